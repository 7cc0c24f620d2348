// Emits a star, an entity made by its registered name, every iDelay ticks from a random point
// on a circle around its owner: the star drifts outward at a random speed, turned at random,
// optionally tinted with a random colour of a table and hung under the owner. It spawns only
// while its owner is visible; the rhythm is that of the sparks.
#pragma once

#include "entities/ai.h"

#include <cstdint>
#include <string>
#include <vector>

class enXml;

class CAIStarsGenerator : public C_AI
{
  public:
    explicit CAIStarsGenerator(const enXml* element);
    void Tick() override;

    float m_fSourceRadius = 0.0f;
    float m_fMaxVelocity = 0.0f; // per tick
    bool m_bRandomSpawn = true;
    int m_iDelay = 5; // at least 1
    std::vector<std::string> m_aParticleNames;
    bool m_bSpawnAsChild = false;
    std::vector<std::uint32_t> m_aColors; // ARGB

    int m_iNameIndex = 0;
    int m_iTickCounter = 0;

  private:
    // Creates and sets off one star; false when none could be made.
    bool SpawnStar();
};
