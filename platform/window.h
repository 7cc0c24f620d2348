// The program's one top-level window and its message queue, over SDL2. SDL's events are
// translated into the frame's own window messages (window_message.h): close (also for SIGINT,
// SIGTERM and SIGHUP, so a run ends cleanly on a signal), activation, minimise and restore, paint, keys,
// characters as Windows-1252 bytes, Alt+Enter as the full-screen command, the mouse in
// back-buffer pixels, and a set-cursor message before every pointer move over the window. The
// pointer itself can be read in client coordinates, inside the window or not. A window
// procedure receives messages that are dispatched or sent.
//
// Only the window thread uses a window, except PostMessage, which any thread may call.
#pragma once

#include "platform/letterbox.h"
#include "platform/window_message.h"

#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace plat
{

class Window
{
  public:
    using Procedure = std::function<std::intptr_t(Window* window, std::uint32_t message,
                                                  std::uintptr_t wParam, std::intptr_t lParam)>;

    // Opens a window with the given client size (title in Windows-1252), shown, ready for an
    // OpenGL device. Null with the reason in `error` when the video system or the window fails.
    static std::unique_ptr<Window> Create(const std::string& title, int clientWidth, int clientHeight,
                                          std::string* error = nullptr);
    // A window with no system window behind it, for tests of code that drives a window: its
    // queue holds only what is posted to it, it keeps the rectangles and full-screen state it is
    // given, and it needs no video system. Waiting on its empty queue cannot end, so it returns
    // a quit message with the exit code -1 instead.
    static std::unique_ptr<Window> CreateDetached(int clientWidth, int clientHeight);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Closes the window on screen; the object and its queue stay usable (a posted quit still
    // arrives). Destroying twice is harmless.
    void Destroy();
    bool IsOpen() const;

    void SetTitle(const std::string& title);
    // The client rectangle: (0, 0, width, height) of the drawable area, in window pixels.
    Rect GetClientRect() const;
    // The outer bounds on the screen, borders included when the system reports them.
    Rect GetWindowRect() const;
    // Moves the window and gives it the bounds' size as its client size (windowed only).
    void SetWindowRect(const Rect& bounds);
    void Show();

    // Full screen covers the whole desktop without changing the display mode; the device keeps
    // its back buffer's size and letterboxes it.
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    bool IsMinimized() const;

    // The back buffer's size, so that mouse positions are reported in its pixels.
    void SetBackBufferSize(int width, int height);

    // ---- The system pointer (window_pointer.cpp; its jumps are counted as the window's events
    // come).
    // The system pointer relative to the client area's top-left corner, in window pixels. At the
    // window's edge, while it still has the pointer, the desktop position minus the client
    // area's. Once the pointer has left the window, the last position it had there, kept on the
    // client area: it stays where the pointer left until it comes back. A detached window
    // answers its desktop position minus its own, inside or not. False without a window.
    bool GetCursorClientPosition(int& x, int& y) const;
    // The part of the client area the back buffer is shown in (scaled, aspect kept, centred).
    Rect GetPictureRect() const;
    // Whether the system pointer lies over that picture now.
    bool IsCursorOverPicture() const;
    // The system pointer's place in the picture as fractions of its width and height (0 at the
    // left and top edges), while it lies over the picture; false elsewhere.
    bool GetCursorPicturePlace(float& u, float& v) const;
    // Puts the system pointer at a client position, only while it is over this window (a pointer
    // elsewhere on the desktop is left alone); true when it was moved. The movement this makes
    // is no movement of the player's: the input backend leaves it out (TakeWarpArrival).
    bool WarpCursor(int x, int y);
    // The same at a place of the picture given as GetCursorPicturePlace gives it (kept on the
    // picture's pixels).
    bool WarpCursorToPicture(float u, float v);
    // Counts the times the pointer may have come to another place of the picture by a way that
    // the mouse's movement does not tell: it came over the picture from a border or from outside
    // the window, the window changed its size, place or mode (and the first motion after that,
    // whose movement SDL counts from the pointer's place in the window before), it got the input
    // focus back, or a modal dialog had the pointer (NotePointerJump). A cursor that moves by the
    // mouse's movement takes the pointer's place again when this changes.
    std::uint64_t PointerJumps() const { return m_PointerJumps; }
    void NotePointerJump() { ++m_PointerJumps; }
    // Platform-internal, for the input backend: whether a pointer motion to (x, y) is the arrival
    // of the last WarpCursor, which it then forgets.
    bool TakeWarpArrival(int x, int y);
    // Hides or shows the system pointer while it is over this window (the game draws its own).
    void ShowSystemCursor(bool show);
    bool IsSystemCursorShown() const { return m_SystemCursorShown; }
    // Keeps the mouse inside the window (full screen) or lets it go.
    void ClipCursor(bool clip);

    // Takes the next message when one waits; false at once when none does.
    bool PeekMessage(WindowMessage& message);
    // Waits for the next message and takes it.
    void WaitMessage(WindowMessage& message);
    // Queues a message; wakes a waiting WaitMessage. Safe from any thread.
    void PostMessage(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    void PostQuitMessage(int exitCode);

    void SetProcedure(Procedure procedure);
    // Calls the window procedure at once (0 without one).
    std::intptr_t SendMessage(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    std::intptr_t DispatchMessage(const WindowMessage& message);

    // Platform-internal: an SDL event taken by someone else (a modal dialog's own loop) that
    // still belongs in this window's queue.
    void QueueNativeEvent(const void* sdlEvent);
    // Platform-internal, for a modal dialog's loop as it ends: the keyboard and the mouse
    // buttons were the dialog's. Every key down now stays the dialog's until it is let go: its
    // repeats and its release queue no message, and the input backend reads it as up. A key or
    // button press that the backend has not reported yet went to the dialog as well: the
    // backend forgets it once it sees ModalInputEnds change.
    void EndModalInput();
    // Whether a key (an SDL scancode) is still held for a dialog that has ended.
    bool IsKeyHeldForDialog(int scancode) const;
    // How often EndModalInput ran.
    std::uint64_t ModalInputEnds() const { return m_ModalInputEnds; }

    // The SDL window behind this one, for the graphics device (platform/gfx only).
    void* NativeHandle() const { return m_Native; }
    // The client area's size in drawable pixels as the window system has it: what drawing into
    // the window covers (platform/gfx). Larger than the client rectangle's on high-density screens.
    void SurfaceSize(int& width, int& height) const;
    // Counts the window system's events about the window (shown, exposed, resized, moved,
    // focus...): while it stays, a picture shown in the window is still there (platform/gfx).
    std::uint64_t WindowEventCount() const { return m_WindowEvents; }
    // Something other than the device drew into the window (a modal dialog): counted as such an
    // event, so that the device shows its picture again.
    void NotePictureReplaced() { ++m_WindowEvents; }

    // ---- Test support (window_test_input.cpp): for tests only, the program never calls these.
    // Input events fed through the same translation as the system's own. A key goes down and up
    // in SDL's own keyboard state as well (a key pressed again while down is a repeat, as SDL
    // reports it), and Alt with it; keys still down are let go when the window is destroyed.
    enum class TestKey
    {
        Return,
        Backspace,
        Tab,
        Escape,
        A,
        F1,
    };
    void SimulateKey(TestKey key, bool down, bool alt = false);
    void SimulateText(const std::string& utf8);
    void SimulateMouseMove(int x, int y); // window pixels, moved from the last motion taken
    void SimulateMouseWheel(int notches); // positive away from the user
    // A mouse button going down or up: 1 left, 2 middle, 3 right, as the window system numbers them.
    void SimulateMouseButton(int button, bool down);
    // The pointer entering or leaving the window.
    void SimulatePointerCrossing(bool enter);
    // The window getting the input focus back, or losing it (SDL lets no program set its own
    // keyboard focus: the window's event alone).
    void SimulateFocus(bool gained);
    // The window's close as the window system asks for it (the title bar's close, a window
    // manager's WM_DELETE_WINDOW): SDL's close event of the window, then its quit, which SDL
    // adds when its last window is asked to close.
    void SimulateCloseRequest();
    // The player's pointer going to a client position through SDL's own pointer, so that SDL's
    // position and the window's idea of the pointer agree. `counted`: the motion carries the
    // movement from where the pointer was, as a hand on the mouse makes it; otherwise it carries
    // none, as when the pointer comes back into the window.
    void SimulatePointerMove(int x, int y, bool counted = true);
    // The window system's own word on where the pointer is, relative to the client area, where
    // it differs from SDL's: a window that changed its place or size under a still pointer gets
    // no motion, and SDL keeps the place the pointer had in the window before.
    void SimulateWindowSystemPointer(int x, int y);
    // The window system's own word on the client area's size, where it differs from SDL's: SDL
    // books a full-screen request as granted with the desktop's size, which no window manager
    // gives the window on a bare X server.
    void SimulateWindowSystemSize(int width, int height);
    // A detached window's pointer: its desktop position.
    void SetDetachedCursorPosition(int screenX, int screenY);

    struct Event;

  private:
    Window() = default;
    // Turns one SDL event into zero or more queued messages.
    void Translate(const Event& event);
    void Push(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    // The client area's size in points (pointer positions are measured in them).
    void ClientSize(int& width, int& height) const;
    // The size the X server gives the window, where it is asked (false elsewhere).
    bool WindowSystemSize(int& width, int& height) const;
    // Where the X server has the pointer now, relative to the client area (false elsewhere).
    bool WindowSystemPointer(int& x, int& y) const;
    // Whether SDL's own pointer position is this window's: it has the mouse focus, or no window
    // has it while a motion over this one was the last word (the headless driver never gives it).
    bool HasPointer() const;
    // Lets go of the keys a test put down in SDL's keyboard state.
    void ReleaseSimulatedKeys();

    void* m_Native = nullptr; // SDL_Window*
    bool m_VideoAcquired = false;
    bool m_Detached = false;     // CreateDetached: no system window, no system queue
    bool m_DetachedOpen = false; // until Destroy
    Rect m_DetachedBounds;       // the detached window's bounds (it has no borders)
    bool m_Fullscreen = false;
    bool m_Minimized = false;
    std::uint64_t m_WindowEvents = 0;
    // SurfaceSize's last answer and the window event count it was asked at: it changes only with
    // an event about the window, and asking the window system costs a round trip.
    mutable std::uint64_t m_SurfaceEvents = ~std::uint64_t{0};
    mutable int m_SurfaceWidth = 0, m_SurfaceHeight = 0;
    int m_BackBufferWidth = 0, m_BackBufferHeight = 0;
    bool m_SystemCursorShown = true;
    bool m_PointerLeft = false;                 // the pointer left the window and is not back
    bool m_PointerSeen = false;                 // a motion over the window was seen
    int m_LastPointerX = 0, m_LastPointerY = 0; // window pixels of the last motion
    bool m_WarpPending = false;                 // a WarpCursor whose motion has not come yet
    int m_WarpX = 0, m_WarpY = 0;               // where it put the pointer
    bool m_PointerOverPicture = false;          // the last motion was over the picture
    // The window changed its place or size since the last motion: SDL's pointer position is its
    // place in the window as it was, and the window system's word holds.
    bool m_PointerPlaceStale = false;
    std::uint64_t m_PointerJumps = 0; // see PointerJumps
    std::deque<WindowMessage> m_Pending;
    Procedure m_Procedure;
    static constexpr std::size_t kScancodes = 512; // SDL's scancodes
    std::bitset<kScancodes> m_KeysHeldForDialog;   // held for a dialog that has ended
    std::uint64_t m_ModalInputEnds = 0;            // EndModalInput's count

    // What tests put in place of the system's word (see the test support above).
    std::bitset<kScancodes> m_SimulatedKeysDown;      // put down in SDL's keyboard state
    int m_DetachedCursorX = 0, m_DetachedCursorY = 0; // desktop position, detached windows
    bool m_SystemPointerSimulated = false;            // SimulateWindowSystemPointer
    int m_SimulatedSystemX = 0, m_SimulatedSystemY = 0;
    int m_SimulatedSystemWidth = 0, m_SimulatedSystemHeight = 0; // SimulateWindowSystemSize
};

} // namespace plat
