// A custom shader: a small object that sets fixed-function texture-stage states (and perhaps a
// second texture) while a model's state block is recorded, after the model's own states, so it
// can change how texture, texture factor and vertex colour are combined. Shaders are made from
// a model document's request by enShaderManager and shared by the models copied from one
// template.
#pragma once

#include "platform/gfx/device.h"

class CModel;

class enShader
{
  public:
    virtual ~enShader() = default;

    // Sets the shader's states on `device` (recording the model's block); the model is read for
    // its alpha function. The base shader sets nothing.
    virtual void Apply(gfx::Device* device, const CModel& model);
};
