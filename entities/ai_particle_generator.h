// The engine's spawner: every few ticks it creates a particle, an ordinary entity, from one of
// a list of entity files (in turn or at random) and places it relative to its own entity. The
// placement is handed over as matrix carriers on the particle, so the particle re-applies it
// every tick while its own behaviours move it. Spawns fall on the generator's 1st, 2nd, then
// every iDelay-th tick after the 2nd (2nd, 2 + iDelay, ...). The play field's clouds generator
// derives from it.
#pragma once

#include "entities/ai.h"
#include "platform/vec.h"

#include <string>
#include <vector>

class enXml;

class CAIParticleGenerator : public C_AI
{
  public:
    explicit CAIParticleGenerator(const enXml* element);
    void Tick() override;

    plat::Vec3 m_vSource{0.0f, 0.0f, 0.0f};    // spawn position in the generator's frame
    plat::Vec3 m_vDirection{0.0f, 0.0f, 0.0f}; // spawn turn about x, y, z in radians
    bool m_bRandomDirection = false;
    int m_iDelay = 5; // ticks between spawns, at least 1
    std::vector<std::string> m_ParticleFiles;
    int m_iTickCount = 0;
    bool m_bInheritSpawnerMatrix = true;
    bool m_bRandomSpawn = false;
    bool m_bSpawnAsChild = false;
    unsigned m_iNextParticle = 0; // the file used last
};
