// A lifetime that lasts one run of the owner's animated X file: the owner is killed once it has
// lived as many ticks as the mesh has frames.
#pragma once

#include "entities/ai.h"

#include <cstdint>

class enXml;

class CAISingleLoopAnimationLifeTime : public C_AI
{
  public:
    explicit CAISingleLoopAnimationLifeTime(const enXml* element);
    void Tick() override;

    std::int32_t m_iTicks = 0;
};
