// Moves its owner along the Z axis at a constant speed, always through the trajectory.
#pragma once

#include "entities/ai.h"

class enXml;

class CAIMoveZ : public C_AI
{
  public:
    explicit CAIMoveZ(const enXml* element);
    void Tick() override;
    void Reset() override { m_fDistance = 0.0f; }

    float m_fDistance = 0.0f;
    float m_fSpeed = 1.5f; // per tick
};
