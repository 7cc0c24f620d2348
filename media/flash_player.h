// The host of a movie control that plays a vector movie into a texture: it loads and plays the
// movie, stops it while the application is inactive, lets the control draw the whole movie into
// an off-screen bitmap in the texture's own pixel format and copies the areas the control reports
// as changed into the texture once a tick, and tells its listener when the movie has finished.
#pragma once

#include "media/flash_control_site.h"
#include "media/flash_listener.h"
#include "media/flash_sink.h"
#include "platform/flash_control.h"
#include "platform/gfx/resources.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class enFlashPlayer
{
  public:
    static constexpr int kIdle = 0, kPlaying = 1, kFinished = 2;

    enFlashPlayer(void* owner, enFlashListener* listener);
    ~enFlashPlayer();
    enFlashPlayer(const enFlashPlayer&) = delete;
    enFlashPlayer& operator=(const enFlashPlayer&) = delete;

    virtual bool SetSize(int width, int height);
    virtual bool SetTargetTexture(gfx::Texture* texture);
    // Once a tick: the pause while the application is inactive, and the end of the movie.
    virtual void Update();
    // Once a tick after Update: the dirty part of the movie into the texture.
    virtual bool Draw();

    // Makes the control (through the program's factory) and activates it; false, logged, when
    // there is none.
    bool Initialize();
    bool LoadMovie(const std::string& path);
    std::string GetMovieProperty(const std::string& target, int index);
    bool CreateBitmapBuffer();

    // The control's reports, through the site and the sink.
    void Invalidate(const gfx::Rect* rect);
    void ForwardFSCommand(const std::string& command, const std::string& arguments);

    void* m_pOwner;
    enFlashListener* m_pListener;
    gfx::Rect m_rcMovie;
    int m_iState = kIdle;
    std::unique_ptr<CFlashControlSite> m_pSite;
    std::unique_ptr<CFlashSink> m_pSink;
    std::unique_ptr<plat::FlashControl> m_pControl;
    gfx::Texture* m_pTexture = nullptr; // not owned
    gfx::Format m_TextureFormat = gfx::Format::Unknown;
    gfx::Rect m_rcTexture;
    int m_iPauseCount = 0;
    bool m_bPaused = false;
    bool m_bPauseWhileInactive = true;
    gfx::Rect m_rcDirty;
    bool m_bDirty = true;
    std::vector<std::uint8_t> m_Bitmap; // bottom-up rows
    int m_iBitsPerPixel = 32;
    int m_iStride = 0;
};
