// A one-tick lifetime that leaves a timed light behind: on its tick it adds a light that fades
// in, holds and fades out at the owner's world position, then kills the owner.
#pragma once

#include "entities/ai_single_tick_life_time.h"
#include "platform/vec.h"

#include <cstdint>

class enXml;

class CAISpawnDynamicLight : public CAISingleTickLifeTime
{
  public:
    explicit CAISpawnDynamicLight(const enXml* element);
    void Tick() override;

    plat::Vec3 m_vColor{1.0f, 1.0f, 1.0f}; // red, green, blue: "p3Color" times "fMultiplier"
    float m_fRange = 30.0f;
    std::int32_t m_iFadeInTime = 2;  // ticks
    std::int32_t m_iDelay = 2;       // ticks held at full strength
    std::int32_t m_iFadeOutTime = 2; // ticks
};
