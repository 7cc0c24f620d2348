#include "render/alpha_texture_shader.h"

#include "core/file_functions.h"
#include "render/texture_cache.h"

enAlphaTextureShader::enAlphaTextureShader(const std::string& parameters, const std::string& path)
    : m_sTextureName(ResolveRelativePath(parameters, path))
{
    LoadTexture();
}

void enAlphaTextureShader::LoadTexture()
{
    m_pTexture = CTextureCache::Instance()->LoadTexture(
        m_sTextureName, gfx::kDefault, gfx::kDefault, 0, 0, gfx::Format::Unknown, gfx::Pool::Managed,
        CTextureCache::kFilterLinearDither, gfx::kDefault, 0, nullptr, nullptr);
}

void enAlphaTextureShader::Apply(gfx::Device* device, const CModel&)
{
    using TSS = gfx::TextureStageState;
    LoadTexture();
    device->SetTexture(1, m_pTexture);
    device->SetTextureStageState(1, TSS::ColorOp, gfx::top::SelectArg1);
    device->SetTextureStageState(1, TSS::ColorArg1, gfx::ta::Current);
    device->SetTextureStageState(1, TSS::AlphaOp, gfx::top::Modulate);
    device->SetTextureStageState(1, TSS::AlphaArg1, gfx::ta::Texture);
    device->SetTextureStageState(1, TSS::AlphaArg2, gfx::ta::Current);
}
