// Spins its owner about its own X axis at a constant rate (see CAIAxisRotator).
#pragma once

#include "entities/ai_axis_rotator.h"
#include "platform/gfx/math.h"

class CAIRotateX : public CAIAxisRotator
{
  public:
    explicit CAIRotateX(const enXml* element) : CAIAxisRotator(element, gfx::MatrixRotationX) {}
};
