// Spins its owner about its own Y axis at a constant rate: the angle so far is multiplied into
// the trajectory each tick (with a physics behaviour the entity shows that angle; without one
// the turns pile up).
#pragma once

#include "entities/ai.h"

class enXml;

class CAIRotateY : public C_AI
{
  public:
    explicit CAIRotateY(const enXml* element);
    void Tick() override;
    // A reset rotator stands still.
    void Reset() override { m_fAngle = m_fRotateSpeed = 0.0f; }

    float m_fAngle = 0.0f;       // radians
    float m_fRotateSpeed = 0.0f; // radians per tick
};
