// The rain the combo meter sets off ("Rain Bonus"): it launches "Rain Drop" children one every
// few ticks at random x above the 640 by 480 frame and lets each fall straight down, tested
// against the field in sub-steps of at most 6 units. A drop that meets a locked ball or a tile
// opens the locks within its explosion radius, or hits the tiles there when no lock was in
// reach, and vanishes; one that falls past the bottom border bursts into death particles with
// a sound. With every drop launched and gone, the rain kills its entity. It acts only while a
// play field exists.
#pragma once

#include "entities/ai.h"

#include <cstdint>
#include <string>
#include <vector>

class enXml;

class CAIRainLifeTime : public C_AI
{
  public:
    static constexpr float kStartY = -40.0f;
    static constexpr float kDropDepth = 0.41f;
    static constexpr float kSubStep = 6.0f;

    explicit CAIRainLifeTime(const enXml* element);
    void Tick() override;

    float m_fMarginLeft = 0.0f, m_fMarginRight = 0.0f;
    int m_iNumDropsToLaunch = 10;
    int m_iDropDelayTicks = 0; // below 1: a drop every tick
    float m_fExplosionRadius = 24.0f;
    float m_fDropMoveSpeed = 1.0f; // per tick
    float m_fBottomBorderY = 480.0f;
    std::vector<std::string> m_aDeathParticles;
    std::string m_sDeathSound;
    bool m_bOneHitTileDestroy = true;

    int m_iLaunched = 0;
    int m_iTickCounter = 0;
    // The live drops by serial ID, in launch order: a drop that ended through its own data is
    // dropped from the list instead of being walked again.
    std::vector<std::int32_t> m_aDrops;

  private:
    void Launch();
    // Moves one drop; false when it is gone (hit, burst or no longer there).
    bool Fall(std::int32_t id);
};
