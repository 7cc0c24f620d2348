// Spins its owner about its own Z axis at a constant rate (see CAIAxisRotator).
#pragma once

#include "entities/ai_axis_rotator.h"
#include "platform/gfx/math.h"

class CAIRotateZ : public CAIAxisRotator
{
  public:
    explicit CAIRotateZ(const enXml* element) : CAIAxisRotator(element, gfx::MatrixRotationZ) {}
};
