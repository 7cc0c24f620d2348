// The window's system pointer: where it is in client coordinates (SDL's word, or the X
// server's where SDL's lags or books a place the window does not have), its place over the
// picture, and putting it somewhere on request.
#include "platform/window.h"

#include "platform/window_native.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>

namespace plat
{

bool Window::WindowSystemPointer(int& x, int& y) const
{
    if (m_SystemPointerSimulated)
    {
        x = m_SimulatedSystemX;
        y = m_SimulatedSystemY;
        return true;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    // SDL's own idea of the pointer follows the events it has taken, and its idea of the window's
    // place is the one it booked (a full-screen window without a window manager stays where it
    // was): the server knows where the pointer is now, relative to the window.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (m_Native && SDL_GetWindowWMInfo(Sdl(m_Native), &info) && info.subsystem == SDL_SYSWM_X11)
    {
        ::Window root = 0, child = 0;
        int rootX = 0, rootY = 0;
        unsigned int buttons = 0;
        if (XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, &x, &y,
                          &buttons))
            return true;
    }
#endif
    (void)x;
    (void)y;
    return false;
}

bool Window::HasPointer() const
{
    SDL_Window* focus = SDL_GetMouseFocus();
    return focus == Sdl(m_Native) || (!focus && m_PointerSeen && !m_PointerLeft);
}

void Window::ClipCursor(bool clip)
{
    if (m_Native)
        SDL_SetWindowGrab(Sdl(m_Native), clip ? SDL_TRUE : SDL_FALSE);
}

bool Window::GetCursorClientPosition(int& x, int& y) const
{
    if (m_Detached)
    {
        x = m_DetachedCursorX - m_DetachedBounds.left;
        y = m_DetachedCursorY - m_DetachedBounds.top;
        return true;
    }
    if (!m_Native)
        return false;
    if (m_PointerLeft && m_PointerSeen)
    {
        // Gone out of the window: it stays where it left, on the client area.
        const Rect client = GetClientRect();
        x = std::clamp(m_LastPointerX, 0, std::max(client.Width() - 1, 0));
        y = std::clamp(m_LastPointerY, 0, std::max(client.Height() - 1, 0));
        return true;
    }
    // A pointer just put somewhere reaches SDL's position with its motion, later: the server has
    // it there already.
    if (m_WarpPending && WindowSystemPointer(x, y))
        return true;
    // Inside the window its own mouse position, which follows the window's motion events. At
    // the edge, where that position stops, outside, where the pointer is now, and after the
    // window changed its place or size under a pointer that has not moved since, which left that
    // position where the pointer was in the window before: the server's word (or the desktop
    // position minus the client area's).
    if (HasPointer())
    {
        int insideX = 0, insideY = 0, width = 0, height = 0;
        SDL_GetMouseState(&insideX, &insideY);
        ClientSize(width, height);
        const bool inside = insideX > 0 && insideY > 0 && insideX < width - 1 && insideY < height - 1;
        if ((inside && !m_PointerPlaceStale) || !WindowSystemPointer(x, y))
        {
            x = insideX;
            y = insideY;
        }
        return true;
    }
    if (WindowSystemPointer(x, y))
        return true;
    int globalX = 0, globalY = 0, windowX = 0, windowY = 0;
    SDL_GetGlobalMouseState(&globalX, &globalY);
    SDL_GetWindowPosition(Sdl(m_Native), &windowX, &windowY);
    x = globalX - windowX;
    y = globalY - windowY;
    return true;
}

Rect Window::GetPictureRect() const
{
    Rect client = GetClientRect();
    return LetterboxRect(client.Width(), client.Height(), m_BackBufferWidth, m_BackBufferHeight);
}

bool Window::IsCursorOverPicture() const
{
    int x = 0, y = 0;
    if ((!m_Detached && m_PointerLeft) || !GetCursorClientPosition(x, y))
        return false;
    Rect picture = GetPictureRect();
    return x >= picture.left && x < picture.right && y >= picture.top && y < picture.bottom;
}

bool Window::GetCursorPicturePlace(float& u, float& v) const
{
    int x = 0, y = 0;
    if ((!m_Detached && m_PointerLeft) || !GetCursorClientPosition(x, y))
        return false;
    const Rect picture = GetPictureRect();
    if (x < picture.left || x >= picture.right || y < picture.top || y >= picture.bottom)
        return false;
    u = static_cast<float>(x - picture.left) / static_cast<float>(picture.Width());
    v = static_cast<float>(y - picture.top) / static_cast<float>(picture.Height());
    return true;
}

bool Window::WarpCursorToPicture(float u, float v)
{
    const Rect picture = GetPictureRect();
    if (picture.Width() <= 0 || picture.Height() <= 0 || !std::isfinite(u) || !std::isfinite(v))
        return false;
    const auto place = [](float f, int start, int length)
    {
        const long p = std::lround(static_cast<double>(f) * length);
        return start + static_cast<int>(std::clamp<long>(p, 0, length - 1));
    };
    return WarpCursor(place(u, picture.left, picture.Width()), place(v, picture.top, picture.Height()));
}

bool Window::WarpCursor(int x, int y)
{
    if (!m_Native || m_Detached || m_PointerLeft || !HasPointer())
        return false;
    int nowX = 0, nowY = 0;
    if (GetCursorClientPosition(nowX, nowY) && nowX == x && nowY == y)
        return true; // there already: no motion would come of it
    m_WarpPending = true;
    m_WarpX = x;
    m_WarpY = y;
    SDL_WarpMouseInWindow(Sdl(m_Native), x, y);
    m_LastPointerX = x;
    m_LastPointerY = y;
    return true;
}

bool Window::TakeWarpArrival(int x, int y)
{
    if (!m_WarpPending || x != m_WarpX || y != m_WarpY)
        return false;
    m_WarpPending = false;
    return true;
}

void Window::ShowSystemCursor(bool show)
{
    // Always passed on: the graphics device may have shown or hidden the pointer meanwhile.
    m_SystemCursorShown = show;
    if (m_Native)
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace plat
