// What stands for the child window a full-window video plays in: the sink at the end of the
// video's pin, which keeps the newest picture (converted on the media's worker thread), and the
// drawing of that picture stretched over the whole back buffer, which the frame shows in the
// game's picture rectangle while a full-window video plays. Several may be open at once; the
// newest open one is drawn.
#pragma once

#include "platform/gfx/device.h"
#include "platform/media_graph.h"

#include <cstdint>
#include <mutex>
#include <vector>

class CVideoWindow : public plat::VideoSink
{
  public:
    // Window thread: the window opens (hidden until SetVisible).
    CVideoWindow();
    ~CVideoWindow() override;
    CVideoWindow(const CVideoWindow&) = delete;
    CVideoWindow& operator=(const CVideoWindow&) = delete;

    // Ok for RGB24 video.
    std::int32_t CheckMediaType(const plat::VideoMediaType* type) override;
    std::int32_t SetMediaType(const plat::VideoMediaType& type) override;
    // Worker thread: keeps the picture as the newest one.
    std::int32_t DoRenderSample(const std::uint8_t* bits, std::size_t size) override;

    void SetVisible(bool visible) { m_bVisible = visible; }
    bool IsVisible() const { return m_bVisible; }

    // Window thread: draws the newest visible window's latest picture over the whole back buffer
    // (black before its first picture) inside a scene of its own. False (nothing drawn) when no
    // window is visible.
    static bool RenderTopmost(gfx::Device* device);

    gfx::Texture* m_pTexture = nullptr; // owned; made by the first picture drawn

  private:
    void Render(gfx::Device* device);

    bool m_bVisible = false;
    int m_iWidth = 0, m_iHeight = 0;
    std::mutex m_Mutex;
    std::vector<std::uint8_t> m_Scratch; // worker thread only
    std::vector<std::uint8_t> m_Pending; // the newest picture, X8R8G8B8 rows from the top
    bool m_bFresh = false;
};
