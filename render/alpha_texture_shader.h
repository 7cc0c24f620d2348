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

    // The mask on stage 1, asked of the texture cache again first: shaders outlive the
    // cache's textures when the device objects are deleted (a change of device), and a
    // pointer kept from before would be stale.
    void Apply(gfx::Device* device, const CModel& model) override;

    std::string m_sTextureName;         // the resolved file name
    gfx::Texture* m_pTexture = nullptr; // the texture cache's, not owned

  private:
    void LoadTexture();
};
