// A behaviour built by code only: it holds a matrix and multiplies it into its owner's
// trajectory matrix every tick, so a placement given at spawning is applied for as long as the
// entity lives.
#pragma once

#include "entities/ai.h"
#include "platform/gfx/states.h"

class CAIMatrix : public C_AI
{
  public:
    explicit CAIMatrix(CEntity* owner);
    void Tick() override;
    void SetMatrix(const gfx::Matrix& matrix) { m_mMatrix = matrix; }

    gfx::Matrix m_mMatrix = gfx::Matrix::Identity();
};
