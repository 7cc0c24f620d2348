#include "platform/gfx/state_vector.h"

namespace gfx
{

int TransformSlot(TransformType type)
{
    switch (type)
    {
    case TransformType::World:
        return 0;
    case TransformType::View:
        return 1;
    case TransformType::Projection:
        return 2;
    default:
        break;
    }
    auto t = static_cast<std::uint32_t>(type);
    if (t >= static_cast<std::uint32_t>(TransformType::Texture0) &&
        t <= static_cast<std::uint32_t>(TransformType::Texture7))
        return 3 + static_cast<int>(t - static_cast<std::uint32_t>(TransformType::Texture0));
    return -1;
}

void StateVector::SetDefaults(bool depthBuffer, std::uint32_t width, std::uint32_t height)
{
    auto rs = [this](RenderState s, std::uint32_t v) { renderStates[static_cast<std::uint32_t>(s)] = v; };
    for (auto& value : renderStates)
        value = 0;
    rs(RenderState::ZEnable, depthBuffer ? 1 : 0);
    rs(RenderState::FillMode, fill::Solid);
    rs(RenderState::ShadeMode, 2); // Gouraud
    rs(RenderState::ZWriteEnable, 1);
    rs(RenderState::LastPixel, 1);
    rs(RenderState::SrcBlend, blend::One);
    rs(RenderState::DestBlend, blend::Zero);
    rs(RenderState::CullMode, cull::Ccw);
    rs(RenderState::ZFunc, cmp::LessEqual);
    rs(RenderState::AlphaFunc, cmp::Always);
    rs(RenderState::FogEnd, FloatBits(1.0f));
    rs(RenderState::FogDensity, FloatBits(1.0f));
    rs(RenderState::StencilFail, 1); // keep
    rs(RenderState::StencilZFail, 1);
    rs(RenderState::StencilPass, 1);
    rs(RenderState::StencilFunc, cmp::Always);
    rs(RenderState::StencilMask, 0xFFFFFFFF);
    rs(RenderState::StencilWriteMask, 0xFFFFFFFF);
    rs(RenderState::TextureFactor, 0xFFFFFFFF);
    rs(RenderState::Clipping, 1);
    rs(RenderState::Lighting, 1);
    rs(RenderState::ColorVertex, 1);
    rs(RenderState::LocalViewer, 1);
    rs(RenderState::DiffuseMaterialSource, mcs::Color1);
    rs(RenderState::SpecularMaterialSource, mcs::Color2);
    rs(RenderState::AmbientMaterialSource, mcs::Material);
    rs(RenderState::EmissiveMaterialSource, mcs::Material);
    rs(RenderState::PointSize, FloatBits(1.0f));
    rs(RenderState::PointSizeMin, FloatBits(1.0f));
    rs(RenderState::PointScaleA, FloatBits(1.0f));
    rs(RenderState::MultisampleAntialias, 1);
    rs(RenderState::MultisampleMask, 0xFFFFFFFF);
    rs(RenderState::PatchSegments, FloatBits(1.0f));
    rs(RenderState::PointSizeMax, FloatBits(64.0f));
    rs(RenderState::ColorWriteEnable, 0xF);
    rs(RenderState::BlendOp, blend::OpAdd);

    for (std::uint32_t stage = 0; stage < kMaxTextureStages; ++stage)
    {
        auto ts = [this, stage](TextureStageState s, std::uint32_t v)
        { stageStates[stage][static_cast<std::uint32_t>(s)] = v; };
        for (auto& value : stageStates[stage])
            value = 0;
        ts(TextureStageState::ColorOp, stage == 0 ? top::Modulate : top::Disable);
        ts(TextureStageState::ColorArg1, ta::Texture);
        ts(TextureStageState::ColorArg2, ta::Current);
        ts(TextureStageState::AlphaOp, stage == 0 ? top::SelectArg1 : top::Disable);
        ts(TextureStageState::AlphaArg1, ta::Texture);
        ts(TextureStageState::AlphaArg2, ta::Current);
        ts(TextureStageState::TexCoordIndex, stage);
        ts(TextureStageState::AddressU, taddress::Wrap);
        ts(TextureStageState::AddressV, taddress::Wrap);
        ts(TextureStageState::AddressW, taddress::Wrap);
        ts(TextureStageState::MagFilter, texf::Point);
        ts(TextureStageState::MinFilter, texf::Point);
        ts(TextureStageState::MipFilter, texf::None);
        ts(TextureStageState::MaxAnisotropy, 1);
        ts(TextureStageState::TextureTransformFlags, ttff::Disable);
        ts(TextureStageState::ColorArg0, ta::Current);
        ts(TextureStageState::AlphaArg0, ta::Current);
        ts(TextureStageState::ResultArg, ta::Current);
    }
    for (auto& m : transforms)
        m = Matrix::Identity();
    material = Material{};
    for (std::uint32_t i = 0; i < kMaxLights; ++i)
    {
        lights[i] = Light{};
        lightSet[i] = lightEnabled[i] = false;
    }
    for (auto& plane : clipPlanes)
        plane[0] = plane[1] = plane[2] = plane[3] = 0.0f;
    viewport = gfx::Viewport{0, 0, width, height, 0.0f, 1.0f};
    fvf = 0;
    streamStride = 0;
    baseVertexIndex = 0;
}

} // namespace gfx
