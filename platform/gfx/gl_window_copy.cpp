#include "platform/gfx/gl_window_copy.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <epoxy/glx.h>
#endif

namespace gfx
{

std::unique_ptr<GlWindowCopy> GlWindowCopy::Create(void* sdlWindow)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!sdlWindow)
        return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    Display* display = info.info.x11.display;
    // SDL may have made the context through EGL instead: then there is no GLX context.
    if (!display || !glXGetCurrentContext() ||
        !epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer"))
        return nullptr;
    std::unique_ptr<GlWindowCopy> copy(new GlWindowCopy);
    copy->m_Display = display;
    copy->m_Drawable = info.info.x11.window;
    return copy;
#else
    (void)sdlWindow;
    return nullptr;
#endif
}

GlWindowCopy::~GlWindowCopy() = default;

void GlWindowCopy::Show(int x, int y, int width, int height)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (width > 0 && height > 0)
        glXCopySubBufferMESA(static_cast<Display*>(m_Display), m_Drawable, x, y, width, height);
#else
    (void)x, (void)y, (void)width, (void)height;
#endif
}

} // namespace gfx
