// An X server of a test's own (Xvfb) and what a test reads from it: the place and size of a
// message box that shows on it. Xlib stays inside screen_of_its_own.cpp, whose macros (None,
// Status, Bool) would clash with the engine's names in the unity build.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Whether the program `name` is found on the PATH.
bool IsInstalled(const std::string& name);

// Xvfb, one screen of 1024 by 768 pixels, with the fonts of `fontPath` ("" for the server's own).
// It takes the first display number from 90 on that no other server has, and is up once it wrote
// that number. `Display()` is empty when it did not start. The server ends with the object.
class ScreenOfItsOwn
{
  public:
    explicit ScreenOfItsOwn(const std::string& fontPath);
    ~ScreenOfItsOwn();
    ScreenOfItsOwn(const ScreenOfItsOwn&) = delete;
    ScreenOfItsOwn& operator=(const ScreenOfItsOwn&) = delete;

    const std::string& Display() const { return m_Display; }

  private:
    int m_Pid = 0;
    std::string m_Display;
};

// A message box as it showed on a screen: its place and size, and the screen's width.
struct BoxSeen
{
    bool shown = false;
    int x = 0, y = 0, width = 0, height = 0;
    int screenWidth = 0;
};

// Waits for a dialog window (SDL's message box) to show on `display`, reads where it stands, and
// closes it as a window manager does (WM_DELETE_WINDOW), as a player closes it. Gives up once
// `stop` is set or after a minute.
BoxSeen CloseTheBoxWhenItShows(const std::string& display, const std::atomic<bool>& stop);

// A window as it shows on a screen: its id, its place on the screen and its size.
struct WindowSeen
{
    unsigned long id = 0; // 0: none
    int x = 0, y = 0, width = 0, height = 0;
};

// Waits up to `seconds` for a top-level window of `display` at least `minWidth` pixels wide to be
// mapped and viewable (the program takes its time to start) while `running` says the program
// runs; the first such window.
WindowSeen WaitForWindow(const std::string& display, int minWidth, int seconds,
                         const std::function<bool()>& running);

// What `window` shows, read from the X server (XGetImage): 0xRRGGBB, rows from the top, its
// width and height in `width` and `height`; empty when it could not be read.
std::vector<std::uint32_t> WindowPicture(const std::string& display, unsigned long window, int& width, int& height);

// Runs `words` (a program on the PATH and what it is given) on `display` and waits for it to
// end, a minute at most; true when it ended with status 0.
bool RunOnDisplay(const std::string& display, const std::vector<std::string>& words);
