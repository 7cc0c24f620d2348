// The game's shader manager: the one instance of enShaderManager, which registers the three
// built-in shader classes.
#pragma once

#include "render/shader_manager.h"

class gaDummyenShaderManager : public tmSingletonGD<gaDummyenShaderManager, enShaderManager>
{
  public:
    // "enAlphaShader", "enAlphaTextureShader", "enTFactorSaturateShader", in this order.
    void RegisterShaders() override;
};
