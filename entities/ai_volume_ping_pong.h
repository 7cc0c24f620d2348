// Bounces a point inside a box with a constant velocity, turning a component back when the
// point has left the box on that axis, and translates its owner's trajectory by the point.
#pragma once

#include "entities/ai.h"
#include "platform/vec.h"

class enXml;

class CAIVolumePingPong : public C_AI
{
  public:
    explicit CAIVolumePingPong(const enXml* element);
    void Tick() override;
    void Reset() override { m_vPosition = m_vInitialPosition; }

    plat::Vec3 m_vBoxMin{-20.0f, -10.0f, 0.0f};
    plat::Vec3 m_vBoxMax{20.0f, 10.0f, 10.0f};
    plat::Vec3 m_vInitialPosition{0.0f, 0.0f, 0.0f};
    plat::Vec3 m_vPosition{0.0f, 0.0f, 0.0f};
    plat::Vec3 m_vVelocity{0.05f, 0.0f, 0.1f}; // per tick
};
