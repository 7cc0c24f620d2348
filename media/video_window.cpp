#include "media/video_window.h"

#include "media/video_pixels.h"

#include <algorithm>
#include <cstring>

namespace
{

// The open windows, oldest first (window thread only).
std::vector<CVideoWindow*>& OpenWindows()
{
    static std::vector<CVideoWindow*> windows;
    return windows;
}

struct ScreenVertex
{
    float x, y, z, rhw, u, v;
};

} // namespace

CVideoWindow::CVideoWindow()
{
    OpenWindows().push_back(this);
}

CVideoWindow::~CVideoWindow()
{
    auto& windows = OpenWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    if (m_pTexture)
        m_pTexture->Release();
}

std::int32_t CVideoWindow::CheckMediaType(const plat::VideoMediaType* type)
{
    if (!type)
        return plat::media_result::Pointer;
    return type->bVideo && type->bRgb24 && type->bVideoInfo ? plat::media_result::Ok
                                                            : plat::media_result::Fail;
}

std::int32_t CVideoWindow::SetMediaType(const plat::VideoMediaType& type)
{
    if (type.Width <= 0 || type.Height == 0)
        return plat::media_result::TypeNotAccepted;
    m_iWidth = type.Width;
    m_iHeight = type.Height < 0 ? -type.Height : type.Height;
    return plat::media_result::Ok;
}

std::int32_t CVideoWindow::DoRenderSample(const std::uint8_t* bits, std::size_t size)
{
    const std::size_t stride = static_cast<std::size_t>((m_iWidth * 3 + 3) & ~3);
    if (!bits)
        return plat::media_result::Pointer;
    if (size < stride * m_iHeight)
        return plat::media_result::InvalidArg;
    const std::size_t rowBytes = static_cast<std::size_t>(m_iWidth) * 4;
    m_Scratch.resize(rowBytes * m_iHeight);
    for (int row = 0; row < m_iHeight; ++row)
        ConvertBgrRow(bits + (m_iHeight - 1 - row) * stride, m_iWidth, gfx::Format::X8R8G8B8,
                      m_Scratch.data() + row * rowBytes);
    std::lock_guard lock(m_Mutex);
    m_Scratch.swap(m_Pending);
    m_bFresh = true;
    return plat::media_result::Ok;
}

bool CVideoWindow::RenderTopmost(gfx::Device* device)
{
    if (!device)
        return false;
    const auto& windows = OpenWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->m_bVisible)
        {
            (*it)->Render(device);
            return true;
        }
    return false;
}

void CVideoWindow::Render(gfx::Device* device)
{
    {
        std::lock_guard lock(m_Mutex);
        if (m_bFresh)
        {
            m_bFresh = false;
            gfx::SurfaceDesc desc;
            if (m_pTexture && (m_pTexture->GetLevelDesc(0, &desc) != gfx::result::Ok ||
                               desc.Width != static_cast<std::uint32_t>(m_iWidth) ||
                               desc.Height != static_cast<std::uint32_t>(m_iHeight)))
            {
                m_pTexture->Release();
                m_pTexture = nullptr;
            }
            if (!m_pTexture && device->CreateTexture(m_iWidth, m_iHeight, 1, 0, gfx::Format::X8R8G8B8,
                                                     gfx::Pool::Managed, &m_pTexture) != gfx::result::Ok)
                m_pTexture = nullptr;
            gfx::LockedRect locked;
            if (m_pTexture && m_pTexture->LockRect(0, &locked, nullptr, 0) == gfx::result::Ok)
            {
                for (int row = 0; row < m_iHeight; ++row)
                    std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + row * locked.Pitch,
                                m_Pending.data() + static_cast<std::size_t>(row) * m_iWidth * 4,
                                static_cast<std::size_t>(m_iWidth) * 4);
                m_pTexture->UnlockRect(0);
            }
        }
    }

    device->BeginScene();
    device->Clear(0, nullptr, gfx::clear::Target, 0xFF000000, 1.0f, 0);
    gfx::SurfaceDesc back;
    if (m_pTexture && device->GetBackBufferDesc(&back) == gfx::result::Ok)
    {
        // The scene's own states come back after the picture.
        std::uint32_t saved = 0;
        device->CreateStateBlock(gfx::StateBlockType::All, &saved);
        using RS = gfx::RenderState;
        using TS = gfx::TextureStageState;
        device->SetRenderState(RS::ZEnable, 0);
        device->SetRenderState(RS::AlphaBlendEnable, 0);
        device->SetRenderState(RS::AlphaTestEnable, 0);
        device->SetRenderState(RS::CullMode, gfx::cull::None);
        device->SetRenderState(RS::Lighting, 0);
        device->SetRenderState(RS::FogEnable, 0);
        device->SetRenderState(RS::ClipPlaneEnable, 0);
        device->SetRenderState(RS::ColorWriteEnable, 0xF);
        device->SetTexture(0, m_pTexture);
        device->SetTextureStageState(0, TS::ColorOp, gfx::top::SelectArg1);
        device->SetTextureStageState(0, TS::ColorArg1, gfx::ta::Texture);
        device->SetTextureStageState(0, TS::AlphaOp, gfx::top::SelectArg1);
        device->SetTextureStageState(0, TS::AlphaArg1, gfx::ta::Texture);
        device->SetTextureStageState(0, TS::TexCoordIndex, 0);
        device->SetTextureStageState(0, TS::TextureTransformFlags, gfx::ttff::Disable);
        device->SetTextureStageState(0, TS::MinFilter, gfx::texf::Linear);
        device->SetTextureStageState(0, TS::MagFilter, gfx::texf::Linear);
        device->SetTextureStageState(0, TS::MipFilter, gfx::texf::None);
        device->SetTextureStageState(1, TS::ColorOp, gfx::top::Disable);
        device->SetTextureStageState(1, TS::AlphaOp, gfx::top::Disable);
        device->SetVertexShader(gfx::fvf::XyzRhw | gfx::fvf::Tex1);
        const float w = static_cast<float>(back.Width) - 0.5f, h = static_cast<float>(back.Height) - 0.5f;
        const ScreenVertex quad[4] = {
            {-0.5f, -0.5f, 0, 1, 0, 0}, {w, -0.5f, 0, 1, 1, 0}, {-0.5f, h, 0, 1, 0, 1}, {w, h, 0, 1, 1, 1}};
        device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, quad, sizeof(ScreenVertex));
        device->SetTexture(0, nullptr);
        if (saved)
        {
            device->ApplyStateBlock(saved);
            device->DeleteStateBlock(saved);
        }
    }
    device->EndScene();
}
