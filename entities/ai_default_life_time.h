// The usual lifetime behaviour: kills its owner after a set number of ticks, or never.
#pragma once

#include "entities/ai.h"

#include <cstdint>

class enXml;

class CAIDefaultLifeTime : public C_AI
{
  public:
    explicit CAIDefaultLifeTime(const enXml* element);
    void Tick() override;

    std::int32_t m_iTicksToLive = -1; // "fTimeToLive" in seconds; -1: forever
    std::int32_t m_iTicks = 0;        // ticks lived
};
