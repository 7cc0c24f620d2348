#include "media/flash_player.h"

#include "app/d3d_application.h"
#include "core/debug_log.h"
#include "core/file_functions.h"

#include <algorithm>
#include <cstring>

namespace
{

bool ApplicationInactive()
{
    return g_pD3DApp && !g_pD3DApp->m_bActive;
}

bool IsEmpty(const gfx::Rect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

gfx::Rect Intersect(const gfx::Rect& a, const gfx::Rect& b)
{
    gfx::Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    return IsEmpty(r) ? gfx::Rect{} : r;
}

gfx::Rect Union(const gfx::Rect& a, const gfx::Rect& b)
{
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

enFlashPlayer::enFlashPlayer(void* owner, enFlashListener* listener) : m_pOwner(owner), m_pListener(listener)
{
}

enFlashPlayer::~enFlashPlayer()
{
    if (m_pControl)
    {
        m_pControl->Advise(nullptr);
        m_pControl->SetClientSite(nullptr);
    }
    m_pControl.reset();
    m_pSink.reset();
    m_pSite.reset();
}

bool enFlashPlayer::Initialize()
{
    CDebugLog* log = CDebugLog::Instance();
    m_pControl = plat::CreateFlashControl();
    if (!m_pControl)
    {
        log->Print(1, "CFlashPlayer::Initialize(): Failed to initialize flash player: can't create "
                      "CLSID_ShockwaveFlash.");
        return false;
    }
    m_pSite = std::make_unique<CFlashControlSite>(this);
    if (!m_pControl->SetClientSite(m_pSite.get()))
    {
        log->Print(
            1, "CFlashPlayer::Initialize(): Failed to initialize flash player: can't obtain IOleClientSite.");
        return false;
    }
    m_pControl->SetWindowMode("Transparent");
    if (!m_pControl->InPlaceActivate())
    {
        log->Print(1,
                   "CFlashPlayer::Initialize(): Failed to initialize flash player: can't perform DoVerb().");
        return false;
    }
    // Without events the movie still plays; its commands are then not heard.
    m_pSink = std::make_unique<CFlashSink>(this);
    if (!m_pControl->Advise(m_pSite.get()))
        m_pSink.reset();
    // Made while the application is inactive, the player starts paused: its count is taken now,
    // so the activation gives it back and starts the movie (a count that went below 0 would
    // never pause the movie again nor report its end).
    m_bPaused = ApplicationInactive();
    m_iPauseCount = m_bPaused ? 1 : 0;
    return true;
}

bool enFlashPlayer::LoadMovie(const std::string& path)
{
    if (!m_pControl)
        return false;
    m_pControl->SetMovie(MakeFullPath(path));
    // While paused the movie waits in state idle: the activation plays it.
    if (m_iPauseCount != 0)
        return true;
    if (!m_pControl->Play())
        return false;
    m_iState = kPlaying;
    return true;
}

bool enFlashPlayer::SetSize(int width, int height)
{
    m_rcMovie = {0, 0, width, height};
    if (m_pControl)
        m_pControl->SetObjectRects(m_rcMovie, m_rcMovie);
    if (!m_Bitmap.empty() && m_pTexture)
        return CreateBitmapBuffer();
    return true;
}

bool enFlashPlayer::SetTargetTexture(gfx::Texture* texture)
{
    m_pTexture = texture;
    return CreateBitmapBuffer();
}

bool enFlashPlayer::CreateBitmapBuffer()
{
    CDebugLog* log = CDebugLog::Instance();
    m_Bitmap.clear();
    m_iStride = 0;
    if (!m_pTexture)
        return false;
    gfx::SurfaceDesc desc;
    if (m_pTexture->GetLevelDesc(0, &desc) != gfx::result::Ok)
        return false;
    switch (desc.Format)
    {
    case gfx::Format::A8R8G8B8:
    case gfx::Format::X8R8G8B8:
        m_iBitsPerPixel = 32;
        break;
    case gfx::Format::R5G6B5:
    case gfx::Format::X1R5G5B5:
    case gfx::Format::A1R5G5B5:
        m_iBitsPerPixel = 16;
        break;
    default:
        log->Print(1, "CFlashPlayer::CreateBitmapBuffer(): Target texture has unsupported format(%i).",
                   static_cast<int>(desc.Format));
        return false;
    }
    log->Print(2, "CFlashPlayer::CreateBitmapBuffer(): Target texture has format %i.",
               static_cast<int>(desc.Format));
    m_TextureFormat = desc.Format;
    m_rcTexture = {0, 0, static_cast<std::int32_t>(desc.Width), static_cast<std::int32_t>(desc.Height)};

    const int width = m_rcMovie.right - m_rcMovie.left, height = m_rcMovie.bottom - m_rcMovie.top;
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
    {
        log->Print(1, "CFlashPlayer::CreateBitmapBuffer():Failed create bitmap buffer %ix%i", height, width);
        return false;
    }
    // Rows padded to whole 32-bit words, as a device-independent bitmap's are.
    m_iStride = (width * m_iBitsPerPixel / 8 + 3) & ~3;
    m_Bitmap.assign(static_cast<std::size_t>(m_iStride) * height, 0xFF);
    log->Print(2, "CFlashPlayer::CreateBitmapBuffer(): bitmap buffer has format: bpp=%i, bmWidthBytes=%i.",
               m_iBitsPerPixel, m_iStride);
    return true;
}

void enFlashPlayer::Update()
{
    if (m_bPauseWhileInactive)
    {
        const bool inactive = ApplicationInactive();
        if (inactive && !m_bPaused)
        {
            ++m_iPauseCount;
            if (m_iState != kFinished)
            {
                m_iState = kIdle;
                if (m_iPauseCount == 1 && m_pControl)
                    m_pControl->StopPlay();
            }
            m_bPaused = true;
            return;
        }
        if (!inactive && m_bPaused)
        {
            if (--m_iPauseCount == 0 && m_iState != kFinished)
            {
                m_iState = kPlaying;
                if (m_pControl)
                    m_pControl->Play();
            }
            m_bPaused = false;
        }
    }
    if (m_iState == kPlaying && m_pControl && !m_pControl->IsPlaying())
    {
        m_iState = kFinished;
        if (m_pListener && m_iPauseCount == 0)
            m_pListener->OnMovieFinished(m_pOwner);
    }
}

bool enFlashPlayer::Draw()
{
    if (!m_bDirty)
        return true;
    const gfx::Rect dirty = Intersect(Intersect(m_rcDirty, m_rcMovie), m_rcTexture);
    if (!m_pControl)
    {
        CDebugLog::Instance()->Print(2, "CFlashPlayer::Draw(): Can't obtain IViewObject.");
        return false;
    }
    CDebugLog::Instance()->Print(2, "SWF. Rendering frame %i of %i.", m_pControl->CurrentFrame(),
                                 m_pControl->TotalFrames());
    const int width = m_rcMovie.right - m_rcMovie.left, height = m_rcMovie.bottom - m_rcMovie.top;
    if (!m_Bitmap.empty())
        m_pControl->Draw(m_Bitmap.data(), width, height, m_iStride, m_TextureFormat);

    gfx::LockedRect locked;
    if (!IsEmpty(dirty) && !m_Bitmap.empty() && m_pTexture &&
        m_pTexture->LockRect(0, &locked, &dirty, 0) == gfx::result::Ok)
    {
        // The bitmap is bottom up; its bytes are already the texture's pixels.
        const int bytes = m_iBitsPerPixel / 8;
        const std::size_t rowBytes = static_cast<std::size_t>(dirty.right - dirty.left) * bytes;
        for (int y = dirty.top; y < dirty.bottom; ++y)
            std::memcpy(static_cast<std::uint8_t*>(locked.pBits) +
                            static_cast<std::size_t>(y - dirty.top) * locked.Pitch,
                        m_Bitmap.data() + static_cast<std::size_t>(height - 1 - y) * m_iStride +
                            static_cast<std::size_t>(dirty.left) * bytes,
                        rowBytes);
        m_pTexture->UnlockRect(0);
    }
    m_rcDirty = {};
    m_bDirty = false;
    return true;
}

std::string enFlashPlayer::GetMovieProperty(const std::string& target, int index)
{
    return m_pControl ? m_pControl->GetProperty(target, index) : std::string();
}

void enFlashPlayer::Invalidate(const gfx::Rect* rect)
{
    if (!rect)
        m_rcDirty = m_rcMovie;
    else
        m_rcDirty = m_bDirty ? Union(m_rcDirty, *rect) : *rect;
    m_bDirty = true;
}

void enFlashPlayer::ForwardFSCommand(const std::string& command, const std::string& arguments)
{
    if (m_pListener)
        m_pListener->OnFSCommand(m_pOwner, command, arguments);
}
