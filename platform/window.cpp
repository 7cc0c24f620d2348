#include "platform/window.h"

#include "platform/cp1252.h"
#include "platform/third_party_leaks.h"
#include "platform/video_system.h"
#include "platform/window_native.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>
#include <utility>

namespace plat
{

struct Window::Event
{
    SDL_Event sdl;
};

namespace
{

// The virtual key of an SDL key, 0 for keys the frame has no number for.
std::uint32_t VirtualKey(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return vk::F1 + (key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return vk::Numpad0 + 1 + (key - SDLK_KP_1);
    switch (key)
    {
    case SDLK_BACKSPACE:
        return vk::Back;
    case SDLK_TAB:
        return vk::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return vk::Return;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return vk::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return vk::Control;
    case SDLK_LALT:
    case SDLK_RALT:
        return vk::Menu;
    case SDLK_PAUSE:
        return vk::Pause;
    case SDLK_CAPSLOCK:
        return vk::Capital;
    case SDLK_ESCAPE:
        return vk::Escape;
    case SDLK_SPACE:
        return vk::Space;
    case SDLK_PAGEUP:
        return vk::Prior;
    case SDLK_PAGEDOWN:
        return vk::Next;
    case SDLK_END:
        return vk::End;
    case SDLK_HOME:
        return vk::Home;
    case SDLK_LEFT:
        return vk::Left;
    case SDLK_UP:
        return vk::Up;
    case SDLK_RIGHT:
        return vk::Right;
    case SDLK_DOWN:
        return vk::Down;
    case SDLK_INSERT:
        return vk::Insert;
    case SDLK_DELETE:
        return vk::Delete;
    case SDLK_KP_0:
        return vk::Numpad0;
    case SDLK_KP_MULTIPLY:
        return vk::Multiply;
    case SDLK_KP_PLUS:
        return vk::Add;
    case SDLK_KP_MINUS:
        return vk::Subtract;
    case SDLK_KP_PERIOD:
        return vk::Decimal;
    case SDLK_KP_DIVIDE:
        return vk::Divide;
    default:
        return 0;
    }
}

// The control characters that keys give as WM_CHAR and SDL does not send as text.
int ControlCharacter(SDL_Keycode key)
{
    switch (key)
    {
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_TAB:
        return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 13;
    case SDLK_ESCAPE:
        return 27;
    default:
        return -1;
    }
}

} // namespace

std::unique_ptr<Window> Window::Create(const std::string& title, int clientWidth, int clientHeight,
                                       std::string* error)
{
    std::unique_ptr<Window> window(new Window);
    if (!AcquireVideo(error))
        return nullptr;
    window->m_VideoAcquired = true;

    RequestGlAttributes();

    std::string utf8 = Cp1252ToUtf8(title);
    ThirdPartyAllocations driver;
    SDL_Window* sdl = SDL_CreateWindow(utf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       clientWidth, clientHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!sdl)
    {
        if (error)
            *error = SDL_GetError();
        return nullptr; // the destructor releases the video system
    }
    window->m_Native = sdl;
    window->m_BackBufferWidth = clientWidth;
    window->m_BackBufferHeight = clientHeight;
    // A headless window (SDL's offscreen driver) has no window manager to give it the focus, and
    // no other window to lose it to: it is the focused window from the start, as a player's
    // window is once shown.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "offscreen") == 0)
        window->Push(wm::Activate, wm::ActivateActive);
    return window;
}

std::unique_ptr<Window> Window::CreateDetached(int clientWidth, int clientHeight)
{
    std::unique_ptr<Window> window(new Window);
    window->m_Detached = true;
    window->m_DetachedOpen = true;
    window->m_DetachedBounds = Rect{0, 0, clientWidth, clientHeight};
    window->m_BackBufferWidth = clientWidth;
    window->m_BackBufferHeight = clientHeight;
    return window;
}

Window::~Window()
{
    ReleaseSimulatedKeys();
    Destroy();
    if (m_VideoAcquired)
        ReleaseVideo();
}

void Window::Destroy()
{
    m_DetachedOpen = false;
    if (m_Native)
    {
        ThirdPartyAllocations driver;
        SDL_DestroyWindow(Sdl(m_Native));
        m_Native = nullptr;
    }
}

bool Window::IsOpen() const
{
    return m_Native != nullptr || m_DetachedOpen;
}

void Window::SetTitle(const std::string& title)
{
    if (m_Native)
        SDL_SetWindowTitle(Sdl(m_Native), Cp1252ToUtf8(title).c_str());
}

Rect Window::GetClientRect() const
{
    Rect r;
    if (m_Detached)
        return Rect{0, 0, m_DetachedBounds.Width(), m_DetachedBounds.Height()};
    ClientSize(r.right, r.bottom);
    return r;
}

bool Window::WindowSystemSize(int& width, int& height) const
{
    if (m_SimulatedSystemWidth > 0 && m_SimulatedSystemHeight > 0)
    {
        width = m_SimulatedSystemWidth;
        height = m_SimulatedSystemHeight;
        return true;
    }
    if (m_SurfaceEvents != m_WindowEvents)
    {
        m_SurfaceEvents = m_WindowEvents;
        m_SurfaceWidth = m_SurfaceHeight = 0;
#if defined(SDL_VIDEO_DRIVER_X11)
        // SDL books a full-screen request as granted, with the desktop's size, but without a
        // window manager the X server never resizes the window: drawing or scaling the pointer by
        // SDL's figure would stretch the picture past the window's lower-left corner. The
        // server's own size is the one that holds.
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        XWindowAttributes attributes;
        if (SDL_GetWindowWMInfo(Sdl(m_Native), &info) && info.subsystem == SDL_SYSWM_X11 &&
            XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) &&
            attributes.width > 0 && attributes.height > 0)
        {
            m_SurfaceWidth = attributes.width;
            m_SurfaceHeight = attributes.height;
        }
#endif
    }
    width = m_SurfaceWidth;
    height = m_SurfaceHeight;
    return width > 0;
}

void Window::SurfaceSize(int& width, int& height) const
{
    width = height = 0;
    if (m_Native && !WindowSystemSize(width, height)) // X11 has no points apart from pixels
        SDL_GL_GetDrawableSize(Sdl(m_Native), &width, &height);
}

void Window::ClientSize(int& width, int& height) const
{
    width = height = 0;
    if (m_Native && !WindowSystemSize(width, height))
        SDL_GetWindowSize(Sdl(m_Native), &width, &height);
}

Rect Window::GetWindowRect() const
{
    Rect r;
    if (m_Detached)
        return m_DetachedBounds;
    if (!m_Native)
        return r;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(Sdl(m_Native), &x, &y);
    SDL_GetWindowSize(Sdl(m_Native), &w, &h);
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(Sdl(m_Native), &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    r.left = x - left;
    r.top = y - top;
    r.right = x + w + right;
    r.bottom = y + h + bottom;
    return r;
}

void Window::SetWindowRect(const Rect& bounds)
{
    if (m_Detached && !m_Fullscreen)
        m_DetachedBounds = bounds;
    if (!m_Native || m_Fullscreen)
        return;
    m_SurfaceEvents = ~std::uint64_t{0}; // the size is asked for again
    ++m_PointerJumps;                    // the pointer now lies elsewhere in the window
    m_PointerPlaceStale = true;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(Sdl(m_Native), &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    SDL_SetWindowPosition(Sdl(m_Native), bounds.left + left, bounds.top + top);
    int w = bounds.Width() - left - right, h = bounds.Height() - top - bottom;
    if (w > 0 && h > 0)
        SDL_SetWindowSize(Sdl(m_Native), w, h);
}

void Window::Show()
{
    if (m_Native)
        SDL_ShowWindow(Sdl(m_Native));
}

void Window::SetFullscreen(bool fullscreen)
{
    if (m_Detached)
        m_Fullscreen = fullscreen;
    if (!m_Native || fullscreen == m_Fullscreen)
        return;
    if (SDL_SetWindowFullscreen(Sdl(m_Native), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        m_Fullscreen = fullscreen;
    // The window's size and place change: asked for again, and the pointer lies elsewhere in it
    // (SDL tells of the change with a window event, a jump of the pointer as well).
    m_SurfaceEvents = ~std::uint64_t{0};
    m_PointerPlaceStale = true;
}

bool Window::IsFullscreen() const
{
    return m_Fullscreen;
}

bool Window::IsMinimized() const
{
    return m_Minimized;
}

void Window::SetBackBufferSize(int width, int height)
{
    m_BackBufferWidth = width;
    m_BackBufferHeight = height;
}

void Window::Push(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    m_Pending.push_back(WindowMessage{message, wParam, lParam});
}

void Window::Translate(const Event& event)
{
    const SDL_Event& e = event.sdl;
    if (e.type == PostedMessageEvent() && e.type != 0)
    {
        Push(static_cast<std::uint32_t>(e.user.code), reinterpret_cast<std::uintptr_t>(e.user.data1),
             reinterpret_cast<std::intptr_t>(e.user.data2));
        return;
    }
    switch (e.type)
    {
    case SDL_QUIT: // also what SIGINT, SIGTERM and SIGHUP become
        Push(wm::Close);
        break;
    case SDL_WINDOWEVENT:
        ++m_WindowEvents;
        switch (e.window.event)
        {
        case SDL_WINDOWEVENT_CLOSE:
            Push(wm::Close);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            Push(wm::Paint);
            break;
        case SDL_WINDOWEVENT_ENTER:
            m_PointerLeft = false;
            m_WarpPending = false;
            Push(wm::SetCursor);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            m_PointerLeft = true;
            m_PointerOverPicture = false;
            m_WarpPending = false;
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            ++m_PointerJumps; // the picture moved under the pointer
            m_PointerPlaceStale = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            ++m_PointerJumps; // the pointer's movement was not the game's while it was away
            Push(wm::Activate, wm::ActivateActive);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Push(wm::Activate, wm::ActivateInactive | (m_Minimized ? 1u << 16 : 0u));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            m_Minimized = true;
            Push(wm::Size, wm::SizeMinimized);
            Push(wm::Activate, wm::ActivateInactive | (1u << 16));
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        {
            m_Minimized = false;
            ++m_PointerJumps;
            m_PointerPlaceStale = true;
            Rect client = GetClientRect();
            Push(wm::Size, e.window.event == SDL_WINDOWEVENT_MAXIMIZED ? wm::SizeMaximized : wm::SizeRestored,
                 MakeLParam(client.right, client.bottom));
            break;
        }
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    {
        const int scancode = e.key.keysym.scancode;
        if (IsKeyHeldForDialog(scancode))
        {
            if (e.key.repeat)
                break;                                        // still held for the dialog
            m_KeysHeldForDialog.reset(std::size_t(scancode)); // pressed anew
        }
        SDL_Keycode key = e.key.keysym.sym;
        bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))
        {
            if (!e.key.repeat)
                Push(wm::Command, wm::CommandToggleFullscreen);
            break;
        }
        std::uint32_t code = VirtualKey(key);
        if (code)
            Push(alt || key == SDLK_F10 ? wm::SysKeyDown : wm::KeyDown, code, 1);
        int ch = ControlCharacter(key);
        if (ch >= 0 && !alt)
            Push(wm::Char, static_cast<std::uintptr_t>(ch), 1);
        break;
    }
    case SDL_KEYUP:
    {
        if (IsKeyHeldForDialog(e.key.keysym.scancode))
        {
            m_KeysHeldForDialog.reset(std::size_t(e.key.keysym.scancode)); // let go, the dialog's to the end
            break;
        }
        std::uint32_t code = VirtualKey(e.key.keysym.sym);
        if (code)
            Push((e.key.keysym.mod & KMOD_ALT) || e.key.keysym.sym == SDLK_F10 ? wm::SysKeyUp : wm::KeyUp,
                 code, 1);
        break;
    }
    case SDL_TEXTINPUT:
        for (char byte : Utf8ToCp1252(e.text.text))
            Push(wm::Char, static_cast<std::uint8_t>(byte), 1);
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        if (e.type == SDL_MOUSEMOTION)
        {
            if (m_WarpPending && e.motion.x == m_WarpX && e.motion.y == m_WarpY)
                m_WarpPending = false; // the pointer put there has arrived
            m_LastPointerX = e.motion.x;
            m_LastPointerY = e.motion.y;
            m_PointerSeen = true;
            // The first motion after the window changed its place or size under the pointer
            // carries that change in its movement as well: SDL counts it from the place the
            // pointer had in the window before.
            if (m_PointerPlaceStale)
                ++m_PointerJumps;
            m_PointerPlaceStale = false; // SDL has its place in the window as it is now
            Push(wm::SetCursor); // the frame decides the system pointer's shape here
        }
        int x = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
        int y = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
        if (e.type == SDL_MOUSEMOTION)
        {
            // Coming over the picture from a border (or for the first time) is a jump as well.
            const Rect picture = GetPictureRect();
            const bool over =
                x >= picture.left && x < picture.right && y >= picture.top && y < picture.bottom;
            if (over && !m_PointerOverPicture)
                ++m_PointerJumps;
            m_PointerOverPicture = over;
        }
        Rect client = GetClientRect();
        WindowToPicture(client.right, client.bottom, m_BackBufferWidth, m_BackBufferHeight, x, y);
        std::uint32_t message = wm::MouseMove;
        if (e.type != SDL_MOUSEMOTION)
        {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT)
                message = down ? wm::LButtonDown : wm::LButtonUp;
            else if (e.button.button == SDL_BUTTON_RIGHT)
                message = down ? wm::RButtonDown : wm::RButtonUp;
            else if (e.button.button == SDL_BUTTON_MIDDLE)
                message = down ? wm::MButtonDown : wm::MButtonUp;
            else
                break;
        }
        Push(message, 0, MakeLParam(x, y));
        break;
    }
    case SDL_MOUSEWHEEL:
        Push(wm::MouseWheel, static_cast<std::uint32_t>(e.wheel.y * 120) << 16, 0);
        break;
    default:
        break;
    }
}

void Window::QueueNativeEvent(const void* sdlEvent)
{
    if (!sdlEvent)
        return;
    Event event;
    event.sdl = *static_cast<const SDL_Event*>(sdlEvent);
    Translate(event);
}

void Window::EndModalInput()
{
    static_assert(kScancodes == SDL_NUM_SCANCODES);
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int sc = 0; sc < count && sc < int(kScancodes); ++sc)
        if (keys[sc])
            m_KeysHeldForDialog.set(std::size_t(sc));
    ++m_ModalInputEnds;
}

bool Window::IsKeyHeldForDialog(int scancode) const
{
    return scancode >= 0 && scancode < int(kScancodes) && m_KeysHeldForDialog[std::size_t(scancode)];
}

bool Window::PeekMessage(WindowMessage& message)
{
    Event event;
    while (!m_Detached && m_Pending.empty())
    {
        if (SDL_PollEvent(&event.sdl))
        {
            Translate(event);
            continue;
        }
        // SDL ends a round of polls at a marker it queued as the round began, before the events
        // queued since (a message posted after a peek that left others waiting): those are
        // polled in a new round, so that false means that no event waits.
        if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
            break;
    }
    if (m_Pending.empty())
        return false;
    message = m_Pending.front();
    m_Pending.pop_front();
    return true;
}

void Window::WaitMessage(WindowMessage& message)
{
    Event event;
    if (m_Detached && m_Pending.empty())
        Push(wm::Quit, static_cast<std::uintptr_t>(-1)); // nothing could ever arrive
    while (m_Pending.empty())
    {
        if (SDL_WaitEvent(&event.sdl))
            Translate(event);
        else
            SDL_Delay(10); // the event system failed; do not spin
    }
    message = m_Pending.front();
    m_Pending.pop_front();
}

void Window::PostMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (m_Detached)
    {
        Push(message, wParam, lParam);
        return;
    }
    SDL_Event event{};
    event.type = PostedMessageEvent();
    event.user.code = static_cast<Sint32>(message);
    event.user.data1 = reinterpret_cast<void*>(wParam);
    event.user.data2 = reinterpret_cast<void*>(lParam);
    if (event.type == 0 || SDL_PushEvent(&event) != 1)
        Push(message, wParam, lParam); // the window thread's own queue still carries it
}

void Window::PostQuitMessage(int exitCode)
{
    PostMessage(wm::Quit, static_cast<std::uintptr_t>(exitCode));
}

void Window::SetProcedure(Procedure procedure)
{
    m_Procedure = std::move(procedure);
}

std::intptr_t Window::SendMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (!m_Procedure)
        return 0;
    // A copy: the procedure may replace itself while it runs.
    Procedure procedure = m_Procedure;
    return procedure(this, message, wParam, lParam);
}

std::intptr_t Window::DispatchMessage(const WindowMessage& message)
{
    return SendMessage(message.message, message.wParam, message.lParam);
}

} // namespace plat
