// Moves its owner along a circle while turning it about Z once per revolution: the offset runs
// about the point (radius, 0, 0) of the entity's frame (mirrored with sDirection "Left"), the
// angle advancing by the speed over the radius each tick. A radius of 0 describes no circle:
// it is refused at construction, and the angle stands still should code set it so.
#pragma once

#include "entities/ai.h"

class enXml;

class CAIMoveByCircle : public C_AI
{
  public:
    explicit CAIMoveByCircle(const enXml* element);
    void Tick() override;
    void Reset() override { m_fAngle = 0.0f; }

    float m_fRadius = 1.0f;
    float m_fSpeed = 0.05f; // per tick, along the circle
    bool m_bLeft = false;
    float m_fAngle = 0.0f; // radians
};
