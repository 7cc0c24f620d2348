#include "media/texture_renderer.h"

#include "core/debug_log.h"
#include "media/video_pixels.h"
#include "render/texture_cache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

CTextureRenderer::CTextureRenderer(std::int32_t* result, const std::string& texture1,
                                   const std::string& texture2)
    : m_sTexture1Name(texture1), m_sTexture2Name(texture2)
{
    if (result)
        *result = plat::media_result::Ok;
}

CTextureRenderer::~CTextureRenderer() = default;

std::int32_t CTextureRenderer::CheckMediaType(const plat::VideoMediaType* type)
{
    if (!type)
        return plat::media_result::Pointer;
    if (!type->bVideoInfo)
        return plat::media_result::InvalidArg;
    return type->bVideo && type->bRgb24 ? plat::media_result::Ok : plat::media_result::Fail;
}

std::int32_t CTextureRenderer::SetMediaType(const plat::VideoMediaType& type)
{
    m_iVideoWidth = type.Width;
    m_iVideoHeight = std::abs(type.Height);
    m_iSourceStride = (m_iVideoWidth * 3 + 3) & ~3;
    const std::int32_t hr = AcquireTargetTexture(m_sTexture1Name, m_pTexture1, m_Format1);
    if (hr < 0)
        return hr;
    // Without its first texture the renderer has nowhere to put a picture: the connection fails
    // rather than every picture later.
    if (!m_pTexture1)
        return plat::media_result::Fail;
    m_pWriteTexture = m_pTexture1;
    m_WriteFormat = m_Format1;
    AcquireTargetTexture(m_sTexture2Name, m_pTexture2, m_Format2);
    return plat::media_result::Ok;
}

std::int32_t CTextureRenderer::AcquireTargetTexture(const std::string& name, gfx::Texture*& texture,
                                                    gfx::Format& format)
{
    texture = CTextureCache::Instance()->LoadTexture(
        name, gfx::kDefault, gfx::kDefault, 1, 0, gfx::Format::Unknown, gfx::Pool::Managed,
        CTextureCache::kFilterLinearDither, gfx::kDefault, 0, nullptr, nullptr);
    if (!texture)
    {
        CDebugLog::Instance()->Print(
            1, "CAIVideo2TextureDS: Could not obtain the D3DX texture by filename %s!", name.c_str());
        return plat::media_result::False;
    }
    gfx::SurfaceDesc desc;
    const gfx::Result hr = texture->GetLevelDesc(0, &desc);
    if (hr != gfx::result::Ok)
    {
        CDebugLog::Instance()->Print(
            1, "CAIVideo2TextureDS: Could not get level Description of D3DX texture!  hr=0x%x",
            static_cast<unsigned>(hr));
        texture = nullptr;
        return static_cast<std::int32_t>(hr);
    }
    if (!IsVideoTextureFormat(desc.Format))
    {
        CDebugLog::Instance()->Print(1,
                                     "CAIVideo2TextureDS: Texture is format we can't handle! Format = 0x%x",
                                     static_cast<unsigned>(desc.Format));
        texture = nullptr;
        format = gfx::Format::Unknown;
        return plat::media_result::TypeNotAccepted;
    }
    format = desc.Format;
    return plat::media_result::Ok;
}

std::int32_t CTextureRenderer::DoRenderSample(const std::uint8_t* bits, std::size_t size)
{
    const int index = m_iWriteIndex; // only this thread changes it
    gfx::Texture* texture = index == 1 ? m_pTexture2 : m_pTexture1;
    const gfx::Format format = index == 1 ? m_Format2 : m_Format1;
    m_pWriteTexture = texture;
    m_WriteFormat = format;
    if (!bits)
        return plat::media_result::Pointer;
    if (!texture)
        return plat::media_result::Unexpected;
    if (size < static_cast<std::size_t>(m_iSourceStride) * m_iVideoHeight)
        return plat::media_result::InvalidArg;

    // The buffer's last row is the picture's top row.
    const std::size_t rowBytes = static_cast<std::size_t>(m_iVideoWidth) * gfx::TexelBytes(format);
    m_Scratch.resize(rowBytes * m_iVideoHeight);
    for (int row = 0; row < m_iVideoHeight; ++row)
        ConvertBgrRow(bits + static_cast<std::size_t>(m_iVideoHeight - 1 - row) * m_iSourceStride,
                      m_iVideoWidth, format, m_Scratch.data() + row * rowBytes);

    std::lock_guard lock(m_Mutex);
    m_Scratch.swap(m_Pending);
    m_iPendingIndex = index;
    m_PendingFormat = format;
    m_bPending = true;
    if (m_pTexture2)
        m_iWriteIndex = 1 - m_iWriteIndex;
    return plat::media_result::Ok;
}

void CTextureRenderer::PresentFrame()
{
    std::lock_guard lock(m_Mutex);
    if (!m_bPending)
        return;
    m_bPending = false;
    gfx::Texture* texture = m_iPendingIndex == 1 ? m_pTexture2 : m_pTexture1;
    gfx::SurfaceDesc desc;
    if (!texture || texture->GetLevelDesc(0, &desc) != gfx::result::Ok)
        return;
    const std::uint32_t texel = gfx::TexelBytes(m_PendingFormat);
    const std::uint32_t width = std::min(desc.Width, static_cast<std::uint32_t>(m_iVideoWidth));
    const std::uint32_t height = std::min(desc.Height, static_cast<std::uint32_t>(m_iVideoHeight));
    if ((width < static_cast<std::uint32_t>(m_iVideoWidth) ||
         height < static_cast<std::uint32_t>(m_iVideoHeight)) &&
        !m_bSmallerLogged)
    {
        m_bSmallerLogged = true;
        CDebugLog::Instance()->Print(1,
                                     "CAIVideo2TextureDS: Target texture (%s) is smaller than the video "
                                     "(%ix%i): only its top left part is shown.",
                                     CTextureCache::Instance()->GetTextureName(texture).c_str(),
                                     m_iVideoWidth, m_iVideoHeight);
    }
    gfx::LockedRect locked;
    if (texture->LockRect(0, &locked, nullptr, 0) != gfx::result::Ok)
        return;
    const std::size_t sourceRow = static_cast<std::size_t>(m_iVideoWidth) * texel;
    for (std::uint32_t row = 0; row < height; ++row)
        std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + static_cast<std::size_t>(row) * locked.Pitch,
                    m_Pending.data() + row * sourceRow, static_cast<std::size_t>(width) * texel);
    texture->UnlockRect(0);
    m_iPublishedIndex = m_iPendingIndex;
}

gfx::Texture* CTextureRenderer::GetCurrentTexture()
{
    std::lock_guard lock(m_Mutex);
    return m_iPublishedIndex == 1 ? m_pTexture2 : m_pTexture1;
}
