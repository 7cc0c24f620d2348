// Moves its owner along the Y axis at a constant speed, through the trajectory (the distance so
// far) or, without bApplyToTrajectory, by one step a tick on the local matrix.
#pragma once

#include "entities/ai.h"

class enXml;

class CAIMoveY : public C_AI
{
  public:
    explicit CAIMoveY(const enXml* element);
    void Tick() override;
    void Reset() override { m_fDistance = 0.0f; }

    float m_fDistance = 0.0f;
    float m_fSpeed = 1.5f; // per tick
    bool m_bApplyToTrajectory = true;
};
