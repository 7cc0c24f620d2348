// The texture-factor saturate shader: the texture brightened by the texture factor
// (texture + factor x texture, saturating at white) where the device can multiply-add, the
// bare texture otherwise. Alpha is left as the model set it.
#pragma once

#include "render/shader.h"

class enTFactorSaturateShader : public enShader
{
  public:
    void Apply(gfx::Device* device, const CModel& model) override;
};
