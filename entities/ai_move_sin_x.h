// Swings its owner along the X axis on a sine: the trajectory's x offset is sin(angle) times
// the amplitude, the angle advancing by a constant step each tick.
#pragma once

#include "entities/ai.h"

class enXml;

class CAIMoveSinX : public C_AI
{
  public:
    explicit CAIMoveSinX(const enXml* element);
    void Tick() override;

    float m_fAngle = 0.0f; // radians
    float m_fAmplitude = 3.0f;
    float m_fAngleSpeed = 0.05235988f; // radians per tick (180 degrees a second)
};
