// Drawing a model: its one recorded state block, the camera, lights and texture transforms set
// around it, the choice between the deferral buffer and a direct draw, user clip planes, the
// custom mesh's draw, the texture factor, the frame index and the device-object steps.
#include "app/d3d_application.h"
#include "platform/gfx/math.h"
#include "platform/prefetch.h"
#include "render/camera_manager.h"
#include "render/d3d_file.h"
#include "render/deferral_buffer.h"
#include "render/light_manager.h"
#include "render/model.h"

#include <algorithm>

namespace
{

using gfx::RenderState;
using gfx::TextureStageState;

// The factor with alpha 255 and each colour byte c as floor(c x alpha / 255): what additive
// blending of ONE, ONE needs to show the factor's alpha as brightness. The deferral buffer's
// VertexColour premultiplies the vertices' colour with >> 8 instead: the two differ by design
// (each matches what its path always drew), so do not make them one.
gfx::Color PremultipliedFactor(gfx::Color factor)
{
    const std::uint32_t alpha = factor >> 24;
    gfx::Color out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8)
        out |= (((factor >> shift) & 0xFFu) * alpha / 255u) << shift;
    return out;
}

// The custom mesh's world: x mirrored after the given transform, fourth column (0, 0, 0, 1).
gfx::Matrix MirroredWorld(const gfx::Matrix& world)
{
    gfx::Matrix m = world;
    for (auto& row : m.m)
    {
        row[0] = -row[0];
        row[3] = 0.0f;
    }
    m.m[3][3] = 1.0f;
    return m;
}

} // namespace

void CModel::Render(const gfx::Matrix& world)
{
    gfx::Device* device = AppDevice();
    if (!device)
        return; // nothing to draw on (and no reason to stop deferring)
    const gfx::Matrix matrix = bLocalTransform ? gfx::MatrixMultiply(m_matLocal, world) : world;
    if (bDeferrable)
    {
        // A clipped model cannot share a batch: the planes belong to it alone.
        if (!m_ClipPlanes.empty())
            bDeferrable = false;
        else if (CDeferralBuffer::Instance()->Add(m_DeferralEntry, *this, matrix))
            return;
        else
            bDeferrable = false;
    }
    // What was batched before this model lies under it.
    CDeferralBuffer::Instance()->FlushAll();
    ApplyRenderStates(device);
    DrawMesh(matrix);
}

void CModel::PrefetchDrawData(int link) const
{
    if (m_pCustomMesh)
    {
        if (link == 0)
        {
            plat::PrefetchBytes(m_pCustomMesh->m_Vertices.data(),
                                m_pCustomMesh->m_Vertices.size() * sizeof(tCustomVertex));
            plat::PrefetchBytes(m_pCustomMesh->m_Indices.data(),
                                m_pCustomMesh->m_Indices.size() * sizeof(std::uint16_t));
        }
    }
    else if (m_pMesh)
        m_pMesh->PrefetchDrawData(link);
}

void CModel::ApplyRenderStates(gfx::Device* device)
{
    if (b2D)
        CCameraManager::Instance()->SetTransforms2D(device);
    else
        CCameraManager::Instance()->SetTransforms3D(device);

    if (m_dwStateBlock == 0)
        RecordStateBlock(device);
    device->ApplyStateBlock(m_dwStateBlock);

    if (bEnableLighting || bEnableDynamicLighting)
    {
        device->SetRenderState(RenderState::Lighting, 1);
        CLightManager::Instance()->ApplyLights(device, bEnableLighting, bEnableDynamicLighting);
    }
    else
        device->SetRenderState(RenderState::Lighting, 0);

    for (std::uint32_t stage = 0; stage < 2; ++stage)
        if (bTextureTransform[stage])
        {
            device->SetTextureStageState(stage, TextureStageState::TextureTransformFlags, gfx::ttff::Count2);
            device->SetTransform(static_cast<gfx::TransformType>(
                                     static_cast<std::uint32_t>(gfx::TransformType::Texture0) + stage),
                                 &m_matTexture[stage]);
        }
}

void CModel::RecordStateBlock(gfx::Device* device)
{
    device->BeginStateBlock();

    // Depth: with the test off but writes on, depth is written everywhere without a test.
    device->SetRenderState(RenderState::ZEnable, bZBufferEnable);
    device->SetRenderState(RenderState::ZWriteEnable, bZWriteEnable);
    if (!bZBufferEnable && bZWriteEnable)
    {
        device->SetRenderState(RenderState::ZEnable, 1);
        device->SetRenderState(RenderState::ZFunc, gfx::cmp::Always);
    }
    else
        device->SetRenderState(RenderState::ZFunc, gfx::cmp::LessEqual);

    device->SetRenderState(RenderState::SpecularMaterialSource, gfx::mcs::Material);
    device->SetRenderState(RenderState::SpecularEnable, bEnableSpecular);
    device->SetRenderState(RenderState::CullMode, m_dwCullMode);
    device->SetRenderState(RenderState::NormalizeNormals, bNormalizeNormals);

    device->SetTextureStageState(0, TextureStageState::MaxAnisotropy,
                                 m_dwMinMagFilter == gfx::texf::Anisotropic ? 2 : 1);
    for (std::uint32_t stage = 0; stage < 2; ++stage)
    {
        device->SetTextureStageState(stage, TextureStageState::MagFilter, m_dwMinMagFilter);
        device->SetTextureStageState(stage, TextureStageState::MinFilter, m_dwMinMagFilter);
        device->SetTextureStageState(stage, TextureStageState::MipFilter, m_dwMipFilter);
    }
    device->SetTextureStageState(0, TextureStageState::AddressU, gfx::taddress::Wrap);
    device->SetTextureStageState(0, TextureStageState::AddressV, gfx::taddress::Wrap);

    device->SetRenderState(RenderState::AlphaBlendEnable, bUseAlpha);
    device->SetRenderState(RenderState::TextureFactor, m_dwTextureFactor);

    device->SetTextureStageState(1, TextureStageState::ColorOp, gfx::top::Disable);
    device->SetTextureStageState(2, TextureStageState::ColorOp, gfx::top::Disable);
    for (std::uint32_t stage = 0; stage < 2; ++stage)
    {
        device->SetTextureStageState(stage, TextureStageState::TexCoordIndex, 0);
        device->SetTextureStageState(stage, TextureStageState::TextureTransformFlags, gfx::ttff::Disable);
    }

    const bool lit = bEnableLighting || bEnableDynamicLighting;
    // Stage 1 multiplying what stage 0 made by the diffuse colour.
    auto stage1TimesDiffuse = [device](std::uint32_t op)
    {
        device->SetTextureStageState(1, TextureStageState::ColorOp, op);
        device->SetTextureStageState(1, TextureStageState::ColorArg0, gfx::ta::Current);
        device->SetTextureStageState(1, TextureStageState::ColorArg1, gfx::ta::Current);
        device->SetTextureStageState(1, TextureStageState::ColorArg2, gfx::ta::Diffuse);
    };
    if (bUseAlpha)
    {
        device->SetTextureStageState(0, TextureStageState::ColorOp, gfx::top::Modulate);
        device->SetTextureStageState(0, TextureStageState::ColorArg1, gfx::ta::Texture);
        device->SetTextureStageState(0, TextureStageState::ColorArg2, gfx::ta::TFactor);
        device->SetTextureStageState(0, TextureStageState::AlphaOp, gfx::top::Modulate);
        device->SetTextureStageState(0, TextureStageState::AlphaArg1, gfx::ta::Texture);
        device->SetTextureStageState(0, TextureStageState::AlphaArg2, gfx::ta::TFactor);
        switch (m_iAlphaFunction)
        {
        case kAlphaAdd:
            device->SetRenderState(RenderState::SrcBlend, gfx::blend::One);
            device->SetRenderState(RenderState::DestBlend, gfx::blend::One);
            if (lit)
            {
                device->SetTextureStageState(0, TextureStageState::ColorOp, gfx::top::Modulate);
                device->SetTextureStageState(0, TextureStageState::ColorArg1, gfx::ta::Texture);
                device->SetTextureStageState(0, TextureStageState::ColorArg2,
                                             gfx::ta::TFactor | gfx::ta::AlphaReplicate);
                stage1TimesDiffuse(gfx::top::MultiplyAdd);
            }
            else
                device->SetRenderState(RenderState::TextureFactor, PremultipliedFactor(m_dwTextureFactor));
            break;
        case kAlphaSaturate:
            device->SetRenderState(RenderState::SrcBlend, gfx::blend::DestColor);
            device->SetRenderState(RenderState::DestBlend, gfx::blend::One);
            device->SetRenderState(RenderState::TextureFactor, PremultipliedFactor(m_dwTextureFactor));
            break;
        case kAlphaTFactor:
            device->SetRenderState(RenderState::SrcBlend, gfx::blend::SrcAlpha);
            device->SetRenderState(RenderState::DestBlend, gfx::blend::InvSrcAlpha);
            device->SetTextureStageState(0, TextureStageState::AlphaOp, gfx::top::SelectArg2);
            stage1TimesDiffuse(gfx::top::Modulate);
            break;
        default: // Normal
            device->SetRenderState(RenderState::SrcBlend, gfx::blend::SrcAlpha);
            device->SetRenderState(RenderState::DestBlend, gfx::blend::InvSrcAlpha);
            if (lit)
                stage1TimesDiffuse(gfx::top::Modulate);
            break;
        }
        // Fully transparent pixels write neither colour nor depth.
        device->SetRenderState(RenderState::AlphaTestEnable, 1);
        device->SetRenderState(RenderState::AlphaFunc, gfx::cmp::Greater);
        device->SetRenderState(RenderState::AlphaRef, 0);
    }
    else
    {
        if (bAlphaTest)
        {
            device->SetRenderState(RenderState::AlphaTestEnable, 1);
            device->SetRenderState(RenderState::AlphaFunc, gfx::cmp::Greater);
            device->SetRenderState(RenderState::AlphaRef, 0);
        }
        else
            device->SetRenderState(RenderState::AlphaTestEnable, 0);
        device->SetTextureStageState(0, TextureStageState::ColorArg1, gfx::ta::Texture);
        device->SetTextureStageState(0, TextureStageState::ColorArg2, gfx::ta::Diffuse);
        // Dynamic lights alone add their light to the texture.
        device->SetTextureStageState(0, TextureStageState::ColorOp,
                                     bEnableDynamicLighting && !bEnableLighting ? gfx::top::Add
                                                                                : gfx::top::Modulate);
        device->SetTextureStageState(0, TextureStageState::AlphaArg1, gfx::ta::Texture);
        device->SetTextureStageState(0, TextureStageState::AlphaArg2, gfx::ta::Diffuse);
        device->SetTextureStageState(0, TextureStageState::AlphaOp, gfx::top::Modulate);
    }

    device->SetRenderState(RenderState::ColorWriteEnable, gfx::colorwrite::Red | gfx::colorwrite::Green |
                                                              gfx::colorwrite::Blue | gfx::colorwrite::Alpha);
    if (m_pCustomShader)
        m_pCustomShader->Apply(device, *this);

    std::uint32_t token = 0;
    device->EndStateBlock(&token);
    m_dwStateBlock = token;
}

void CModel::DrawMesh(const gfx::Matrix& world)
{
    gfx::Device* device = AppDevice();
    if (!device)
        return;
    // A custom mesh is drawn when the model has one; a copy of a custom-mesh template that was
    // given an X file draws that file, and a model with neither draws nothing.
    const bool custom = m_pCustomMesh != nullptr;
    if (!custom && !m_pMesh)
        return;

    // Never more planes than the device has.
    std::size_t planes = m_ClipPlanes.size();
    if (planes > 0)
    {
        gfx::DeviceCaps caps;
        if (device->GetDeviceCaps(&caps) < 0)
            caps.MaxUserClipPlanes = 0;
        planes = std::min<std::size_t>({planes, caps.MaxUserClipPlanes, gfx::kMaxClipPlanes});
    }
    if (planes > 0)
    {
        device->SetRenderState(RenderState::ClipPlaneEnable, (1u << planes) - 1u);
        // The planes follow the matrix the mesh is drawn with: for an X file the world and then
        // its root frame's matrix, for a custom mesh the world with x mirrored.
        const gfx::Matrix space = custom ? MirroredWorld(world) : AffineMultiply(world, m_pMesh->m_mat);
        gfx::Matrix inverse;
        if (!gfx::MatrixInverse(space, &inverse))
            inverse = space; // singular: the matrix itself stands in
        for (std::size_t i = 0; i < planes; ++i)
        {
            // inverse x plane as a column: the plane carried by the inverse transpose.
            const std::array<float, 4>& p = m_ClipPlanes[i];
            float out[4];
            for (int r = 0; r < 4; ++r)
                out[r] = inverse.m[r][0] * p[0] + inverse.m[r][1] * p[1] + inverse.m[r][2] * p[2] +
                         inverse.m[r][3] * p[3];
            device->SetClipPlane(static_cast<std::uint32_t>(i), out);
        }
    }

    if (custom)
        m_pCustomMesh->Render(device, world);
    else
        m_pMesh->RenderLod(device, world, m_iFrameIndex < 0 ? 0 : m_iFrameIndex);

    if (planes > 0)
        device->SetRenderState(RenderState::ClipPlaneEnable, 0);
}

void CModel::tCustomMesh::Render(gfx::Device* device, const gfx::Matrix& world) const
{
    if (m_Vertices.empty() || m_Indices.size() < 3 || !m_pTexture)
        return;
    device->SetTexture(0, m_pTexture);
    const gfx::Matrix mirrored = MirroredWorld(world);
    device->SetTransform(gfx::TransformType::World, &mirrored);
    device->SetVertexShader(kCustomVertexFvf);
    device->DrawIndexedPrimitiveUP(gfx::PrimitiveType::TriangleList, 0,
                                   static_cast<std::uint32_t>(m_Vertices.size()),
                                   static_cast<std::uint32_t>(m_Indices.size() / 3), m_Indices.data(),
                                   gfx::Format::INDEX16, m_Vertices.data(), sizeof(tCustomVertex));
}

void CModel::SetTextureFactor(gfx::Color colour)
{
    m_dwTextureFactor = colour;
    ResetStateBlocks();
}

std::int32_t CModel::SetTFactorAlpha(std::uint8_t alpha)
{
    m_dwTextureFactor = (m_dwTextureFactor & 0x00FFFFFFu) | (static_cast<gfx::Color>(alpha) << 24);
    ResetStateBlocks();
    return 0;
}

std::size_t CModel::AddClipPlane(const std::array<float, 4>& plane)
{
    m_ClipPlanes.push_back(plane);
    return m_ClipPlanes.size() - 1;
}

void CModel::SetClipPlane(std::size_t index, const std::array<float, 4>& plane)
{
    if (index < m_ClipPlanes.size())
        m_ClipPlanes[index] = plane;
}

void CModel::AdvanceFrame()
{
    if (!m_pMesh)
        return;
    const int count = m_pMesh->GetFrameCount();
    if (count <= 0)
        return;
    if (++m_iFrameIndex >= count)
        m_iFrameIndex = 0;
}

std::int32_t CModel::InitDeviceObjects(gfx::Device*)
{
    ResetStateBlocks();
    return 0;
}

std::int32_t CModel::RestoreDeviceObjects()
{
    ResetStateBlocks();
    if (!bCachable && m_pMesh)
    {
        const gfx::Result hr = m_pMesh->RestoreDeviceObjects(AppDevice());
        if (hr < 0)
            return hr;
    }
    return 0;
}

std::int32_t CModel::InvalidateDeviceObjects()
{
    ResetStateBlocks();
    if (!bCachable && m_pMesh)
    {
        const gfx::Result hr = m_pMesh->InvalidateDeviceObjects();
        if (hr < 0)
            return hr;
    }
    return 0;
}

std::int32_t CModel::DeleteDeviceObjects()
{
    ResetStateBlocks();
    if (!bCachable && m_pMesh)
        m_pMesh->Destroy();
    return 0;
}
