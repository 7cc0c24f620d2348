// Spins its owner about a given axis (of any non-zero length) at a constant rate, multiplying
// the rotation by the angle so far into the trajectory each tick. A zero axis turns nothing.
#pragma once

#include "entities/ai.h"
#include "platform/vec.h"

class enXml;

class CAIRotateAroundAxis : public C_AI
{
  public:
    explicit CAIRotateAroundAxis(const enXml* element);
    void Tick() override;
    void Reset() override { m_fAngle = 0.0f; }

    float m_fAngle = 0.0f;                      // radians
    float m_fRotateSpeed = 3.14159265f / 60.0f; // radians per tick
    plat::Vec3 m_vAxis{0.0f, 0.0f, 0.0f};
};
