// Shows the owner while a bool in the broker equals a given value and hides it otherwise; a
// missing key leaves the visibility as it is.
#pragma once

#include "entities/ai.h"

#include <string>

class enXml;

class CAIShowOnBool : public C_AI
{
  public:
    explicit CAIShowOnBool(const enXml* element);
    void Tick() override;

    std::string m_sBrokerValue;
    bool m_bValue = true;
};
