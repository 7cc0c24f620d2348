// Shows part of a window's back buffer: the rectangle is copied to the window and the rest of the
// window keeps what it showed. Only where the window system offers it (X11 with GLX and its
// GLX_MESA_copy_sub_buffer extension, as Mesa's drivers, llvmpipe among them, do): a frame that
// changed a corner of the picture then costs the window system a corner, not the whole window.
// Elsewhere `Create` answers null and the device shows whole frames.
#pragma once

#include <memory>

namespace gfx
{

class GlWindowCopy
{
  public:
    // For the SDL window whose GL context is current; null where partial copies are not offered.
    static std::unique_ptr<GlWindowCopy> Create(void* sdlWindow);
    ~GlWindowCopy();

    // Copies the rectangle of the back buffer (GL's window coordinates: x, y from the lower left,
    // width, height) to the window. The back buffer keeps its contents.
    void Show(int x, int y, int width, int height);

  private:
    GlWindowCopy() = default;
    void* m_Display = nullptr; // the X display
    unsigned long m_Drawable = 0;
};

} // namespace gfx
