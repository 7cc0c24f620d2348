// The engine's particle generator with one change for weak devices: where the device has no
// vertex shaders, its clouds come fThinOutFactor times less often.
#pragma once

#include "entities/ai_particle_generator.h"

class enXml;

class CAICloudsGenerator : public CAIParticleGenerator
{
  public:
    explicit CAICloudsGenerator(const enXml* element);
    ~CAICloudsGenerator() override = default;

    float m_fThinOutFactor = 2.0f;
};
