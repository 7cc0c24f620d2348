// Gives its owner's axes the lengths of its parent's axes times a factor per axis, in the
// trajectory (against the parent's trajectory) or in the local matrix (against the parent's
// world matrix); the axes keep their directions.
#pragma once

#include "entities/ai.h"
#include "platform/vec.h"

class enXml;

class CAIScaleWithParent : public C_AI
{
  public:
    explicit CAIScaleWithParent(const enXml* element);
    void Tick() override;

    plat::Vec3 m_vScale{1.0f, 1.0f, 1.0f};
    bool m_bApplyToTrajectory = true;
};
