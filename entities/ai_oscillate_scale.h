// Lets its owner's axis lengths swing between a minimum and a maximum, linearly (bouncing at
// the ends) or on a sine, in the trajectory or the local matrix. Each axis has a weight; an
// axis of weight 0 is left alone.
#pragma once

#include "entities/ai.h"
#include "platform/vec.h"

class enXml;

class CAIOscillateScale : public C_AI
{
  public:
    explicit CAIOscillateScale(const enXml* element);
    void Tick() override;

    float m_fMinScale = 0.0f;
    float m_fMaxScale = 1.0f;
    float m_fInitialScale = 0.0f;
    float m_fSpeed = 0.01f; // scale units per tick (linear) or radians of phase per tick (sine)
    bool m_bSin = false;
    bool m_bInvertPhase = false;
    bool m_bApplyToTrajectory = true;
    plat::Vec3 m_vAxisWeights{1.0f, 1.0f, 1.0f};
    float m_fValue = 0.0f;
    float m_fPhase = 0.0f;
    float m_fMid = 0.0f;
    float m_fHalfRange = 1.0f;
};
