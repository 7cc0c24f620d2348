// The alpha-texture shader: a second texture on stage 1 whose alpha masks the alpha of stage 0;
// the colour passes through.
#pragma once

#include "render/shader.h"

#include <string>

class enAlphaTextureShader : public enShader
{
  public:
    // The parameter text is the mask texture's file name, relative to the model document at
    // `path`; it is loaded through the texture cache (null when it fails).
    enAlphaTextureShader(const std::string& parameters, const std::string& path);

    void Apply(gfx::Device* device, const CModel& model) override;

    gfx::Texture* m_pTexture = nullptr; // the texture cache's, not owned
};
