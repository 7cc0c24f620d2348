// Test support of the window: input fed through the same translation as the system's own, the
// pointer and keys put where SDL's own state has them, and the window system's word where it
// differs from SDL's. The program itself never calls these.
#include "platform/window.h"

#include "platform/window_native.h"

#include <SDL.h>

namespace plat
{

void Window::ReleaseSimulatedKeys()
{
    if (m_SimulatedKeysDown.any())
    {
        // A test's keys are not left down for the next test.
        auto* keys = const_cast<Uint8*>(SDL_GetKeyboardState(nullptr));
        for (std::size_t sc = 0; sc < kScancodes; ++sc)
            if (m_SimulatedKeysDown[sc])
                keys[sc] = 0;
        SDL_SetModState(KMOD_NONE);
    }
}

void Window::SetDetachedCursorPosition(int screenX, int screenY)
{
    m_DetachedCursorX = screenX;
    m_DetachedCursorY = screenY;
}

void Window::SimulateKey(TestKey key, bool down, bool alt)
{
    static const SDL_Keycode kKeys[] = {SDLK_RETURN, SDLK_BACKSPACE, SDLK_TAB, SDLK_ESCAPE, SDLK_a, SDLK_F1};
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = kKeys[static_cast<int>(key)];
    event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
    event.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
    // SDL 2.26 lets no program put a key down in its keyboard state (its own drivers do that as
    // they queue the event, and the headless driver has no keyboard), so the key's byte is set in
    // the array SDL_GetKeyboardState hands out: SDL's own state, read by the input backend.
    auto* keys = const_cast<Uint8*>(SDL_GetKeyboardState(nullptr));
    const SDL_Scancode sc = event.key.keysym.scancode;
    event.key.repeat = down && keys[sc] ? 1 : 0;
    keys[sc] = down ? SDL_PRESSED : SDL_RELEASED;
    keys[SDL_SCANCODE_LALT] = alt ? SDL_PRESSED : SDL_RELEASED;
    m_SimulatedKeysDown[std::size_t(sc)] = down;
    m_SimulatedKeysDown[SDL_SCANCODE_LALT] = alt;
    SDL_SetModState(alt ? KMOD_LALT : KMOD_NONE);
    SDL_PushEvent(&event);
}

void Window::SimulateText(const std::string& utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, utf8.c_str(), sizeof(event.text.text));
    SDL_PushEvent(&event);
}

void Window::SimulateMouseMove(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = x - m_LastPointerX; // from where the last motion the window took left it
    event.motion.yrel = y - m_LastPointerY;
    SDL_PushEvent(&event);
}

void Window::SimulateMouseWheel(int notches)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
}

void Window::SimulateMouseButton(int button, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = static_cast<Uint8>(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    SDL_PushEvent(&event);
}

void Window::SimulatePointerCrossing(bool enter)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = enter ? SDL_WINDOWEVENT_ENTER : SDL_WINDOWEVENT_LEAVE;
    event.window.windowID = m_Native ? SDL_GetWindowID(Sdl(m_Native)) : 0;
    SDL_PushEvent(&event);
}

void Window::SimulateFocus(bool gained)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    event.window.windowID = m_Native ? SDL_GetWindowID(Sdl(m_Native)) : 0;
    SDL_PushEvent(&event);
}

void Window::SimulateCloseRequest()
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = m_Native ? SDL_GetWindowID(Sdl(m_Native)) : 0;
    SDL_PushEvent(&event);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

void Window::SimulatePointerMove(int x, int y, bool counted)
{
    if (!m_Native)
        return;
    int fromX = 0, fromY = 0;
    SDL_GetMouseState(&fromX, &fromY);
    SDL_WarpMouseInWindow(Sdl(m_Native), x, y); // SDL's position, with a motion that moves nothing
    if (!counted)
        return;
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(Sdl(m_Native));
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = x - fromX;
    event.motion.yrel = y - fromY;
    SDL_PushEvent(&event);
}

void Window::SimulateWindowSystemPointer(int x, int y)
{
    m_SystemPointerSimulated = true;
    m_SimulatedSystemX = x;
    m_SimulatedSystemY = y;
}

void Window::SimulateWindowSystemSize(int width, int height)
{
    m_SimulatedSystemWidth = width;
    m_SimulatedSystemHeight = height;
}

} // namespace plat
