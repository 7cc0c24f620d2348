#include "media/ai_video2_texture.h"

#include "app/d3d_application.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/media_files.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "media/video_failure.h"
#include "media/video_pixels.h"
#include "render/texture_cache.h"

#include <algorithm>
#include <cmath>

CAIVideo2Texture::CAIVideo2Texture(const enXml* element)
{
    if (element)
    {
        if (element->GetStringValue(CNameAtom("sSourceFile"), m_sSourceFile) && !m_sSourceFile.empty())
            m_sSourceFile = MakeFullPath(m_sSourceFile);
        if (element->GetStringValue(CNameAtom("sTargetTexture"), m_sTargetTexture) &&
            !m_sTargetTexture.empty())
            m_sTargetTexture = MakeFullPath(m_sTargetTexture);
        element->GetBoolValue(CNameAtom("bLooped"), m_bLooped);
        element->GetBoolValue(CNameAtom("bDieOnFinish"), m_bDieOnFinish);
        element->GetBoolValue(CNameAtom("bPingPong"), m_bPingPong);
    }

    if (!OpenVideo())
    {
        CDebugLog::Instance()->Print(
            1, "CAIVideo2Texture Error: Failed to initialize video file renderer for %s",
            m_sSourceFile.c_str());
        // Only a file that states no frame rate opens without a problem and still fails.
        LogVideoCannotBePlayed(m_sSourceFile,
                               m_Video.Problem().empty() ? "it states no frame rate" : m_Video.Problem());
        return;
    }
    if (!FetchTexture())
    {
        m_Video.Close();
        m_iStreamStart = m_iStreamLength = -1;
        return;
    }
    m_bReady = true;
}

CAIVideo2Texture::~CAIVideo2Texture() = default;

bool CAIVideo2Texture::FramesPerSecondOf(std::uint32_t rate, std::uint32_t scale, float& framesPerSecond)
{
    framesPerSecond = static_cast<float>(rate) / static_cast<float>(scale);
    return std::isfinite(framesPerSecond) && framesPerSecond > 0;
}

bool CAIVideo2Texture::OpenVideo()
{
    if (!m_Video.Open(m_sSourceFile))
        return false;
    m_iStreamStart = m_Video.Start();
    m_iStreamLength = m_Video.Length();
    // A file that states no rate (or a zero scale) cannot be timed: it counts as not opened.
    if (!FramesPerSecondOf(m_Video.Rate(), m_Video.Scale(), m_fFramesPerSecond) || m_iStreamStart == -1 ||
        m_iStreamLength == -1)
    {
        m_Video.Close();
        m_iStreamStart = m_iStreamLength = -1;
        return false;
    }
    m_fPlayTime = static_cast<float>(m_iStreamStart) / m_fFramesPerSecond;
    return true;
}

bool CAIVideo2Texture::FetchTexture()
{
    m_pTexture = CTextureCache::Instance()->LoadTexture(
        m_sTargetTexture, gfx::kDefault, gfx::kDefault, 0, 0, gfx::Format::Unknown, gfx::Pool::Managed,
        CTextureCache::kFilterLinearDither, gfx::kDefault, 0, nullptr, nullptr);
    if (!m_pTexture)
    {
        CDebugLog::Instance()->Print(1, "CAIVideo2Texture: Could not obtain the D3DX texture by filename %s!",
                                     m_sTargetTexture.c_str());
        return false;
    }
    gfx::SurfaceDesc desc;
    const gfx::Result hr = m_pTexture->GetLevelDesc(0, &desc);
    if (hr != gfx::result::Ok)
    {
        CDebugLog::Instance()->Print(
            1, "CAIVideo2Texture: Could not get level Description of D3DX texture!  hr=0x%x",
            static_cast<unsigned>(hr));
        return false;
    }
    if (!IsVideoTextureFormat(desc.Format))
    {
        CDebugLog::Instance()->Print(1, "CAIVideo2Texture: Texture is format we can't handle! Format = 0x%x",
                                     static_cast<unsigned>(desc.Format));
        return false;
    }
    m_Format = desc.Format;
    m_uWidth = desc.Width;
    m_uHeight = desc.Height;
    return true;
}

void CAIVideo2Texture::Tick()
{
    if (!m_bReady)
        return;
    const int length = m_iStreamLength, start = m_iStreamStart;
    const float rate = m_fFramesPerSecond;
    m_fPlayTime += g_fFixedTimeStep * (m_bForward ? 1.0f : -1.0f);
    int frame = static_cast<int>(m_fPlayTime * rate);

    if (m_bLooped)
    {
        if (frame >= length)
        {
            if (m_bPingPong)
            {
                m_bForward = false;
                frame = length - 2 > 0 ? length - 2 : 0;
            }
            else
                frame = start;
            m_fPlayTime = static_cast<float>(frame) / rate;
        }
        else if (!m_bForward && frame < start)
        {
            m_bForward = true;
            frame = std::min(1, length - 1);
            m_fPlayTime = static_cast<float>(frame) / rate;
        }
    }
    else if (frame >= length)
    {
        if (m_bDieOnFinish && m_pOwner)
            m_pOwner->Kill();
        frame = std::max(length - 1, start);
        m_fPlayTime = static_cast<float>(frame) / rate;
    }

    if (frame != m_iLastFrame)
    {
        m_iLastFrame = frame;
        CopyFrame(frame);
    }
}

void CAIVideo2Texture::CopyFrame(int frame)
{
    const plat::VideoFrame* bitmap = m_Video.GetFrame(frame - m_iStreamStart);
    if (!bitmap)
    {
        CDebugLog::Instance()->Print(1, "CAIVideo2Texture: Failed to extract frame (%i) from AVI file (%s).",
                                     frame - m_iStreamStart, m_sSourceFile.c_str());
        return;
    }
    if (bitmap->BitCount != 24)
        return;
    const int width = bitmap->Width, height = bitmap->Height;
    const std::size_t stride = static_cast<std::size_t>((width * 3 + 3) & ~3);
    if (m_uWidth < static_cast<std::uint32_t>(width) || m_uHeight < static_cast<std::uint32_t>(height))
    {
        CDebugLog::Instance()->Print(
            1, "CAIVideo2Texture: Target texture (%s) is smaller than source video file (%s).",
            m_sTargetTexture.c_str(), m_sSourceFile.c_str());
        return;
    }
    if (bitmap->ImageSize == 0 || bitmap->ImageSize < stride * static_cast<std::size_t>(height))
        return;

    gfx::LockedRect locked;
    if (m_pTexture->LockRect(0, &locked, nullptr, 0) != gfx::result::Ok)
        return;
    // Bitmap rows are stored bottom up: its last row is the texture's top row.
    for (int row = 0; row < height; ++row)
        ConvertBgrRow(bitmap->Bits + static_cast<std::size_t>(height - 1 - row) * stride, width, m_Format,
                      static_cast<std::uint8_t*>(locked.pBits) +
                          static_cast<std::size_t>(row) * locked.Pitch);
    m_pTexture->UnlockRect(0);
}
