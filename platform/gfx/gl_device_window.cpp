// The GL device and the window: which buffer a frame is drawn into (the window's own, or the
// device's back buffer when the window cannot stand in for it), showing each frame there whole
// or in its damaged parts, and reading back what the window shows.
#include "platform/gfx/gl_device.h"

#include "platform/gfx/gl_presenter.h"
#include "platform/gfx/gl_renderer.h"
#include "platform/gfx/gl_window_copy.h"
#include "platform/letterbox.h"
#include "platform/third_party_leaks.h"
#include "platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace gfx
{

Result GlDevice::Present()
{
    // The driver makes the window surface's buffers on first use and keeps them.
    plat::ThirdPartyAllocations driver;
    MakeCurrent();
    int width = 0, height = 0;
    m_Params.hDeviceWindow->SurfaceSize(width, height);
    // A window that changed its size under the frame: its buffer may have been made anew. The
    // frame goes to the device's own back buffer before anything of it is drawn or shown.
    if (m_DrawToWindow && !WindowCanBeBackBuffer(width, height) && m_DrawnAsTheyCame == 0 && m_Frame.HasUndrawn())
        LeaveWindow(true);
    const DrawnFrame drawn = DrawHeld();
    m_Frame.EndFrame(drawn.commands, drawn.area, drawn.whole);
    m_Kept.EndFrame();
    m_DrawnAsTheyCame = 0;

    // The window still shows the last picture when nothing has touched it since (same size, no
    // window event): a frame that repeats it needs nothing, and a frame that damaged part of it
    // needs only that part shown, where the window system can show parts.
    const std::uint64_t windowEvents = m_Params.hDeviceWindow->WindowEventCount();
    const bool untouched = m_ShownValid && width == m_ShownWidth && height == m_ShownHeight &&
                           windowEvents == m_ShownWindowEvents;
    if (drawn.commands == 0 && untouched)
        return result::Ok;
    m_ShownValid = true;
    m_ShownWidth = width;
    m_ShownHeight = height;
    m_ShownWindowEvents = windowEvents;
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (m_DrawToWindow && !WindowCanBeBackBuffer(width, height))
        LeaveWindow(false); // part of the frame was drawn into the window as it came
    m_LastDrawnIntoWindow = m_DrawToWindow;
    if (m_DrawToWindow)
        ShowWindowBuffer(drawn, untouched && !drawn.whole, width, height);
    else
    {
        ShowThroughPresentPass(drawn, untouched && !drawn.whole, width, height);
        // The window came back to the back buffer's size: from the next frame on it is drawn into.
        // The swap left the window's back buffer undefined: it gets the picture, which a read
        // before the next frame (a dialog's backdrop) finds there.
        if (WindowCanBeBackBuffer(width, height))
        {
            ChooseTarget(true);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Framebuffer);
            glDisable(GL_SCISSOR_TEST);
            glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, Target());
        }
    }
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    return result::Ok;
}

void GlDevice::ShowWindowBuffer(const DrawnFrame& drawn, bool partsOnly, int width, int height)
{
    // The picture is in the window's back buffer already: show the damaged parts, or all of it,
    // and keep the buffer (a copy, not a swap, which would leave it undefined).
    if (m_SingleBufferedWindow)
        SwapWindow();
    else if (partsOnly)
    {
        // One copy of the box around the damaged parts: each copy makes the driver finish the
        // frame and wait for the X server, which costs more than the server's copy of the pixels
        // between them. The buffer holds the whole picture: every frame drew its changes into
        // it, and a whole frame is copied, never swapped.
        PixelRect box;
        for (const PixelRect& rect : drawn.damaged)
            box = box.Union(rect);
        if (!box.Empty())
            m_WindowCopy->Show(box.x1, height - box.y2, box.x2 - box.x1, box.y2 - box.y1);
    }
    else
        m_WindowCopy->Show(0, 0, width, height);
}

void GlDevice::ShowThroughPresentPass(const DrawnFrame& drawn, bool partsOnly, int width, int height)
{
    const plat::Rect r = plat::LetterboxRect(width, height, static_cast<int>(m_Width), static_cast<int>(m_Height));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if ((m_WindowCopy || m_SingleBufferedWindow) && partsOnly)
    {
        // Every part is drawn before the first is shown: showing a part makes the driver finish
        // what was drawn so far, so one finish serves them all.
        std::vector<plat::Rect> shownParts;
        for (const PixelRect& rect : drawn.damaged)
        {
            plat::Rect shown = WindowRectOf(rect, r);
            if (shown.Width() <= 0 || shown.Height() <= 0)
                continue;
            m_Presenter->Draw(m_ColorTexture, static_cast<int>(m_Width), static_cast<int>(m_Height), width, height,
                              r, &shown);
            shownParts.push_back(shown);
        }
        // Each part on its own: a whole frame shown through this pass was swapped, and what the
        // window's back buffer holds between the parts is not known.
        if (m_WindowCopy)
            for (const plat::Rect& shown : shownParts)
                m_WindowCopy->Show(shown.left, height - shown.bottom, shown.Width(), shown.Height());
        else
            SwapWindow();
    }
    else
    {
        m_Presenter->Draw(m_ColorTexture, static_cast<int>(m_Width), static_cast<int>(m_Height), width, height, r);
        SwapWindow();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    // The present pass used GL state of its own: the next draw sets the device's state again.
    m_Renderer->Invalidate();
}

void GlDevice::SwapWindow()
{
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_Window));
    // A window with one buffer shows what was drawn once it is flushed, and its swap may do
    // nothing at all (SDL's offscreen driver): unflushed, the driver would hold every frame's
    // drawing, tens of megabytes, until a limit of its own.
    if (m_SingleBufferedWindow)
        glFlush();
}

void GlDevice::LeaveWindow(bool frameHeld)
{
    if (frameHeld)
    {
        // Nothing of the frame is drawn yet: it is drawn whole into the device's own back buffer,
        // which then holds the frame the next one is compared with. Nothing of the window's
        // buffer is copied.
        m_DrawToWindow = false;
        m_ShownValid = false;
        DrawFrameWhole();
        return;
    }
    // Part of the frame went into the window as it came, after it changed its size (the frames
    // that start after a change are drawn into the device's own back buffer from their start):
    // what the window holds of the picture goes there, and the next frame is drawn whole.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Framebuffer);
    int width = 0, height = 0;
    m_Params.hDeviceWindow->SurfaceSize(width, height);
    const int w = std::min(width, static_cast<int>(m_Width)), h = std::min(height, static_cast<int>(m_Height));
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    ChooseTarget(false);
}

bool GlDevice::WindowCanBeBackBuffer(int width, int height) const
{
    // The window's buffer has no depth buffer and no alpha channel, and a swap would leave
    // the back buffer undefined: the window must show parts of it (or have one buffer).
    return (m_WindowCopy || m_SingleBufferedWindow) && !m_DepthBuffer && !m_WindowHasAlpha &&
           m_Params.BackBufferFormat != Format::A8R8G8B8 && width == static_cast<int>(m_Width) &&
           height == static_cast<int>(m_Height);
}

void GlDevice::ChooseTarget(bool window)
{
    if (window != m_DrawToWindow)
    {
        // The other buffer does not hold the last frame.
        m_Frame.Forget();
        m_ShownValid = false;
        m_DrawToWindow = window;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, Target());
}

plat::Rect GlDevice::WindowRectOf(const PixelRect& rect, const plat::Rect& shown) const
{
    // Scaled pictures are filtered: a damaged pixel also tints its neighbours' share of the window.
    const double sx = double(shown.Width()) / m_Width, sy = double(shown.Height()) / m_Height;
    const int mx = 1 + static_cast<int>(std::ceil(sx)), my = 1 + static_cast<int>(std::ceil(sy));
    plat::Rect w;
    w.left = std::max(shown.left, shown.left + static_cast<int>(std::floor(rect.x1 * sx)) - mx);
    w.top = std::max(shown.top, shown.top + static_cast<int>(std::floor(rect.y1 * sy)) - my);
    w.right = std::min(shown.right, shown.left + static_cast<int>(std::ceil(rect.x2 * sx)) + mx);
    w.bottom = std::min(shown.bottom, shown.top + static_cast<int>(std::ceil(rect.y2 * sy)) + my);
    return w;
}

Result GlDevice::ReadWindow(std::int32_t width, std::int32_t height, std::uint32_t* argb)
{
    if (!argb || width <= 0 || height <= 0)
        return result::InvalidCall;
    plat::ThirdPartyAllocations driver;
    MakeCurrent();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(width) * height);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Target());
    for (std::int32_t row = 0; row < height; ++row)
        std::copy_n(rows.data() + static_cast<std::size_t>(height - 1 - row) * width, width,
                    argb + static_cast<std::size_t>(row) * width);
    return glGetError() == GL_NO_ERROR ? result::Ok : result::Fail;
}

} // namespace gfx
