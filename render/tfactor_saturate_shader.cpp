#include "render/tfactor_saturate_shader.h"

#include "app/d3d_application.h"

void enTFactorSaturateShader::Apply(gfx::Device* device, const CModel&)
{
    using TSS = gfx::TextureStageState;
    // The capabilities the frame kept when it made the device.
    const bool multiplyAdd =
        g_pD3DApp && (g_pD3DApp->m_d3dCaps.TextureOpCaps & gfx::caps::TexOpMultiplyAdd) != 0;
    if (multiplyAdd)
    {
        device->SetTextureStageState(0, TSS::ColorOp, gfx::top::MultiplyAdd);
        device->SetTextureStageState(0, TSS::ColorArg1, gfx::ta::Texture);
        device->SetTextureStageState(0, TSS::ColorArg2, gfx::ta::TFactor);
        device->SetTextureStageState(0, TSS::ColorArg0, gfx::ta::Texture);
    }
    else
    {
        device->SetTextureStageState(0, TSS::ColorOp, gfx::top::SelectArg1);
        device->SetTextureStageState(0, TSS::ColorArg1, gfx::ta::Texture);
    }
}
