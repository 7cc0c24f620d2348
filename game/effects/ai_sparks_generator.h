// Drops a spark, an entity made by its registered name, every iDelay ticks at one of a table of
// fixed positions (absolute, not relative to the generator), scaled at random between two
// bounds. Sparks come on the generator's first two ticks, then every iDelay ticks.
#pragma once

#include "entities/ai.h"
#include "platform/vec.h"

#include <string>
#include <vector>

class enXml;

class CAISparksGenerator : public C_AI
{
  public:
    explicit CAISparksGenerator(const enXml* element);
    void Tick() override;

    int m_iDelay = 60; // at least 1
    bool m_bRandomSpawn = true;
    std::vector<std::string> m_aParticleNames;
    std::vector<plat::Vec3> m_aPositions; // empty: sparks come at (0, 0, 0)
    float m_fScaleMin = 1.0f, m_fScaleMax = 1.0f;

    int m_iNameIndex = 0;
    int m_iTickCounter = 0;
};
