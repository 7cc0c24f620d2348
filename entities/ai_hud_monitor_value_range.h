// Sets the owner's alpha from where a number in the broker lies in a range: transparent at or
// below the minimum, opaque at or above the maximum, linear between.
#pragma once

#include "entities/ai.h"

#include <cstdint>
#include <string>

class enXml;

class CAIHUDMonitorValueRange : public C_AI
{
  public:
    explicit CAIHUDMonitorValueRange(const enXml* element);
    void Tick() override;

    std::string m_sBrokerValue;
    std::int32_t m_iRangeMin = -1; // "fRangeMin", read as an integer; -1: unset
    std::int32_t m_iRangeMax = -1; // "fRangeMax", read as an integer; -1: unset
    bool m_bMultiplyAlpha = false;
};
