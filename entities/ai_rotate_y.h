// Spins its owner about its own Y axis at a constant rate (see CAIAxisRotator).
#pragma once

#include "entities/ai_axis_rotator.h"
#include "platform/gfx/math.h"

class CAIRotateY : public CAIAxisRotator
{
  public:
    explicit CAIRotateY(const enXml* element) : CAIAxisRotator(element, gfx::MatrixRotationY) {}
};
