// Moves its owner along a direction with a speed and an acceleration: through the trajectory
// (the whole distance travelled so far, for entities whose physics rebuilds the local matrix
// from it each tick) or, without bApplyToTrajectory, by this tick's step on the local matrix.
// The stars of the play field build it by code and set the speed and direction themselves.
#pragma once

#include "entities/ai.h"
#include "platform/vec.h"

class enXml;

class CAIMoveByVector : public C_AI
{
  public:
    explicit CAIMoveByVector(const enXml* element);
    // For code: everything zero, trajectory mode, no stop at zero speed.
    explicit CAIMoveByVector(CEntity* owner);
    void Tick() override;
    void Reset() override { m_fDistance = 0.0f; }

    float m_fDistance = 0.0f;
    float m_fSpeed = 0.0f;        // per tick
    float m_fAcceleration = 0.0f; // per tick squared
    bool m_bApplyToTrajectory = true;
    bool m_bStopOnZeroSpeed = false;
    plat::Vec3 m_vDirection{0.0f, 0.0f, 0.0f}; // unit length, or zero
};
