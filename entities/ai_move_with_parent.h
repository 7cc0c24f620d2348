// Keeps its owner at a fixed offset from its parent's position: the translation of the
// trajectory (from the parent's trajectory) or of the local matrix (from the parent's world
// matrix) is set each tick, the rest of the matrix kept. A root sits at the offset itself.
#pragma once

#include "entities/ai.h"
#include "platform/vec.h"

class enXml;

class CAIMoveWithParent : public C_AI
{
  public:
    explicit CAIMoveWithParent(const enXml* element);
    void Tick() override;

    plat::Vec3 m_vOffset{0.0f, 0.0f, 0.0f};
    bool m_bApplyToTrajectory = true;
};
