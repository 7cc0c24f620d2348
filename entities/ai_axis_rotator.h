// The shared body of the fixed-axis spinners (CAIRotateX, CAIRotateY, CAIRotateZ): the angle
// grows by the speed each tick and its turn about the one axis is multiplied into the owner's
// trajectory (with a physics behaviour the entity shows that angle; without one the turns pile up).
#pragma once

#include "entities/ai.h"
#include "platform/gfx/states.h"

class enXml;

class CAIAxisRotator : public C_AI
{
  public:
    using tTurn = gfx::Matrix (*)(float angle);

    void Tick() override;
    // A reset rotator stands still.
    void Reset() override { m_fAngle = m_fRotateSpeed = 0.0f; }

    float m_fAngle = 0.0f;       // radians
    float m_fRotateSpeed = 0.0f; // radians per tick

  protected:
    // Reads fRotateAngle (degrees) and fRotateSpeed (degrees per second); `turn` builds the
    // rotation about the spinner's axis.
    CAIAxisRotator(const enXml* element, tTurn turn);

  private:
    tTurn m_pTurn;
};
