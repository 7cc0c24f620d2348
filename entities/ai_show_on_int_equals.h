// Shows the owner while an int in the broker equals a given value and hides it otherwise; a
// missing key leaves the visibility as it is.
#pragma once

#include "entities/ai.h"

#include <cstdint>
#include <string>

class enXml;

class CAIShowOnIntEquals : public C_AI
{
  public:
    explicit CAIShowOnIntEquals(const enXml* element);
    void Tick() override;

    std::string m_sBrokerValue;
    std::int32_t m_iValue = 0;
};
