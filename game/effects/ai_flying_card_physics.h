// The physics of a flying card or crystal: its entity flies in a straight line at a constant
// speed to a target point, keeping the turn its other behaviours give its trajectory, and is
// killed on arrival; a crystal is counted into Game\Crystal\iLevel as it lands (the 21st wraps
// the count to 0). The play field's "Flying Card" takes its target from its document; the
// picture puzzle aims its cards with SetTarget.
#pragma once

#include "entities/ai.h"
#include "platform/vec.h"

class enXml;

class CAIFlyingCardPhysics : public C_AI
{
  public:
    explicit CAIFlyingCardPhysics(const enXml* element);
    void Tick() override;
    // A new goal, taken from the next tick on.
    void SetTarget(const plat::Vec3& target, bool isCrystal);

    plat::Vec3 m_vTarget{0.0f, 0.0f, 0.0f};
    bool m_bTargetIsACristal = true;
    float m_fMoveSpeed = 0.1f; // per tick
    bool m_bArrived = false;   // counted and killed: later ticks do nothing
};
