// The window, the display system and the OpenGL device on SDL's headless driver: one real
// window and device, cleared, presented and read back; plus the window's message queue and the
// GL driver's defaults the game sets.
#include "platform/gfx/display_system.h"
#include "platform/message_box.h"
#include "platform/video_system.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include <csignal>
#include <thread>
#include <vector>

namespace
{

TEST(DriverDefaults, TheSoftwareRasteriserDrawsInOneThreadUnlessThePlayerSaysOtherwise)
{
    const char* before = std::getenv("LP_NUM_THREADS");
    const bool wasSet = before != nullptr; // the pointer goes stale with the changes below
    const std::string saved = wasSet ? before : "";
    const struct
    {
        const char* given; // null: unset
        const char* expected;
    } cases[] = {{nullptr, "0"}, {"4", "4"}, {"", ""}};
    for (const auto& c : cases)
    {
        if (c.given)
            setenv("LP_NUM_THREADS", c.given, 1);
        else
            unsetenv("LP_NUM_THREADS");
        plat::SetDriverDefaults();
        const char* now = std::getenv("LP_NUM_THREADS");
        ASSERT_NE(now, nullptr) << (c.given ? c.given : "unset");
        EXPECT_STREQ(now, c.expected);
    }
    if (wasSet)
        setenv("LP_NUM_THREADS", saved.c_str(), 1);
    else
        unsetenv("LP_NUM_THREADS");
}

TEST(WindowDevice, AWindowStaysUsableHoweverOftenTheVideoSystemIsAskedFor)
{
    std::string error;
    auto window = plat::Window::Create("Zephon", 320, 240, &error);
    ASSERT_TRUE(window) << error;
    // More than the 255 users SDL can count: a start for each would begin the video system
    // afresh under the open window.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(plat::AcquireVideo(&error)) << error;
    auto second = plat::Window::Create("Zephon 2", 160, 120, &error);
    ASSERT_TRUE(second) << error;
    const plat::Rect client = window->GetClientRect();
    EXPECT_EQ(client.Width(), 320);
    EXPECT_EQ(client.Height(), 240);
}

TEST(WindowDevice, ClearPresentAndReadBack)
{
    std::string error;
    auto window = plat::Window::Create("Zephon \xC9"
                                       "cran",
                                       320, 240, &error);
    ASSERT_TRUE(window) << error;

    gfx::DisplaySystem* display = gfx::CreateDisplaySystem();
    ASSERT_NE(display, nullptr);
    ASSERT_GE(display->GetAdapterCount(), 1u);

    gfx::DisplayMode desktop;
    ASSERT_EQ(display->GetAdapterDisplayMode(0, &desktop), gfx::result::Ok);
    EXPECT_EQ(desktop.Format, gfx::Format::X8R8G8B8);
    EXPECT_EQ(display->CheckDeviceType(0, gfx::DevType::Hal, desktop.Format, gfx::Format::X8R8G8B8, true),
              gfx::result::Ok);
    gfx::DeviceCaps caps;
    ASSERT_EQ(display->GetDeviceCaps(0, gfx::DevType::Hal, &caps), gfx::result::Ok);
    EXPECT_GE(caps.MaxTextureWidth, 1024u);
    EXPECT_NE(display->GetDeviceCaps(0, gfx::DevType::Ref, &caps), gfx::result::Ok);

    // The back buffer keeps its own size, whatever the window's.
    gfx::PresentParameters pp;
    pp.Windowed = true;
    pp.BackBufferWidth = 64;
    pp.BackBufferHeight = 48;
    pp.BackBufferFormat = gfx::Format::X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.hDeviceWindow = window.get();
    gfx::Device* device = nullptr;
    ASSERT_EQ(display->CreateDevice(0, gfx::DevType::Hal, window.get(), gfx::create::HardwareVertexProcessing,
                                    &pp, &device),
              gfx::result::Ok);
    ASSERT_NE(device, nullptr);

    gfx::SurfaceDesc desc;
    ASSERT_EQ(device->GetBackBufferDesc(&desc), gfx::result::Ok);
    EXPECT_EQ(desc.Width, 64u);
    EXPECT_EQ(desc.Height, 48u);
    EXPECT_EQ(device->TestCooperativeLevel(), gfx::result::Ok);
    EXPECT_GT(device->GetAvailableTextureMem(), 0u);

    ASSERT_EQ(device->Clear(0, nullptr, gfx::clear::Target, gfx::MakeArgb(255, 200, 100, 50), 1.0f, 0),
              gfx::result::Ok);
    gfx::ClearRect corner{0, 0, 2, 1}; // the top-left two pixels of the first row
    ASSERT_EQ(device->Clear(1, &corner, gfx::clear::Target, gfx::MakeArgb(255, 0, 0, 255), 1.0f, 0),
              gfx::result::Ok);
    ASSERT_EQ(device->Present(), gfx::result::Ok);

    std::uint32_t pixels[3] = {};
    ASSERT_EQ(device->ReadBackBuffer(1, 0, 3, 1, pixels), gfx::result::Ok);
    EXPECT_EQ(pixels[0], 0xFF0000FFu);
    EXPECT_EQ(pixels[1], 0xFFC86432u);
    std::uint32_t last = 0;
    ASSERT_EQ(device->ReadBackBuffer(63, 47, 1, 1, &last), gfx::result::Ok);
    EXPECT_EQ(last, 0xFFC86432u);
    EXPECT_EQ(device->ReadBackBuffer(63, 47, 2, 1, &last), gfx::result::InvalidCall);

    // A reset to another size keeps the device working.
    pp.BackBufferWidth = 32;
    pp.BackBufferHeight = 16;
    ASSERT_EQ(device->Reset(&pp), gfx::result::Ok);
    ASSERT_EQ(device->GetBackBufferDesc(&desc), gfx::result::Ok);
    EXPECT_EQ(desc.Width, 32u);
    ASSERT_EQ(device->Clear(0, nullptr, gfx::clear::Target, gfx::MakeArgb(255, 1, 2, 3), 1.0f, 0),
              gfx::result::Ok);
    ASSERT_EQ(device->ReadBackBuffer(31, 15, 1, 1, &last), gfx::result::Ok);
    EXPECT_EQ(last, 0xFF010203u);

    // Full screen covers the desktop; the back buffer keeps the mode's size.
    pp.Windowed = false;
    pp.BackBufferWidth = 800;
    pp.BackBufferHeight = 600;
    ASSERT_EQ(device->Reset(&pp), gfx::result::Ok);
    EXPECT_TRUE(window->IsFullscreen());
    ASSERT_EQ(device->GetBackBufferDesc(&desc), gfx::result::Ok);
    EXPECT_EQ(desc.Width, 800u);
    EXPECT_EQ(desc.Height, 600u);
    ASSERT_EQ(device->Clear(0, nullptr, gfx::clear::Target, gfx::MakeArgb(255, 9, 8, 7), 1.0f, 0),
              gfx::result::Ok);
    ASSERT_EQ(device->Present(), gfx::result::Ok);
    ASSERT_EQ(device->ReadBackBuffer(799, 599, 1, 1, &last), gfx::result::Ok);
    EXPECT_EQ(last, 0xFF090807u);
    pp.Windowed = true;
    ASSERT_EQ(device->Reset(&pp), gfx::result::Ok);
    EXPECT_FALSE(window->IsFullscreen());

    EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(display->Release(), 0u);
}

TEST(WindowMessages, PostedMessagesArriveInOrderAndWakeAWait)
{
    auto window = plat::Window::Create("queue", 64, 64);
    ASSERT_TRUE(window);
    plat::WindowMessage msg;
    while (window->PeekMessage(msg))
    {
    } // the window's own start-up events

    window->PostMessage(plat::wm::Command, 40006, 7);
    window->PostQuitMessage(3);
    ASSERT_TRUE(window->PeekMessage(msg));
    EXPECT_EQ(msg.message, plat::wm::Command);
    EXPECT_EQ(msg.wParam, 40006u);
    EXPECT_EQ(msg.lParam, 7);
    ASSERT_TRUE(window->PeekMessage(msg));
    EXPECT_EQ(msg.message, plat::wm::Quit);
    EXPECT_EQ(msg.wParam, 3u);

    // Posted after a peek that left another waiting, a message is there for the peeks that
    // follow: none answers false while one waits.
    window->PostMessage(plat::wm::Command, 1);
    window->PostMessage(plat::wm::Command, 2);
    ASSERT_TRUE(window->PeekMessage(msg));
    EXPECT_EQ(msg.wParam, 1u);
    window->PostMessage(plat::wm::Command, 3);
    std::vector<std::uintptr_t> rest;
    while (window->PeekMessage(msg))
        if (msg.message == plat::wm::Command)
            rest.push_back(msg.wParam);
    EXPECT_EQ(rest, (std::vector<std::uintptr_t>{2, 3}));

    std::thread poster([&] { window->PostMessage(plat::wm::Close); });
    window->WaitMessage(msg);
    poster.join();
    EXPECT_EQ(msg.message, plat::wm::Close);
}

TEST(WindowMessages, TerminationSignalsBecomeClose)
{
    auto window = plat::Window::Create("signals", 64, 64);
    ASSERT_TRUE(window);
    plat::WindowMessage msg;
    while (window->PeekMessage(msg))
    {
    }
    // A hangup (the terminal that started the program was closed) as well.
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
    {
        std::raise(signal);
        bool closed = false;
        while (window->PeekMessage(msg))
            closed = closed || msg.message == plat::wm::Close;
        EXPECT_TRUE(closed) << "signal " << signal;
    }
}

TEST(MessageBoxes, HeadlessBoxesGoToStderrWithoutWaiting)
{
    EXPECT_FALSE(plat::HasDisplay());
    EXPECT_FALSE(plat::ShowMessageBox("Zephon", "Headless note \xE9", plat::MessageBoxIcon::Information));
}

TEST(WindowMessages, SendCallsTheProcedure)
{
    auto window = plat::Window::Create("send", 64, 64);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->SendMessage(plat::wm::Close), 0); // no procedure yet
    int calls = 0;
    window->SetProcedure(
        [&](plat::Window* w, std::uint32_t m, std::uintptr_t, std::intptr_t) -> std::intptr_t
        {
            EXPECT_EQ(w, window.get());
            ++calls;
            return m == plat::wm::Close ? 5 : 0;
        });
    EXPECT_EQ(window->SendMessage(plat::wm::Close), 5);
    EXPECT_EQ(window->DispatchMessage({plat::wm::Paint, 0, 0}), 0);
    EXPECT_EQ(calls, 2);
}

} // namespace

namespace
{

std::vector<plat::WindowMessage> Drain(plat::Window& window)
{
    std::vector<plat::WindowMessage> out;
    plat::WindowMessage msg;
    while (window.PeekMessage(msg))
        out.push_back(msg);
    return out;
}

bool Has(const std::vector<plat::WindowMessage>& messages, std::uint32_t message, std::uintptr_t wParam)
{
    for (const auto& m : messages)
        if (m.message == message && m.wParam == wParam)
            return true;
    return false;
}

TEST(WindowMessages, KeysCharactersAndTheFullScreenCommand)
{
    auto window = plat::Window::Create("keys", 64, 64);
    ASSERT_TRUE(window);
    Drain(*window);

    // Alt+Enter is the full-screen command and nothing else.
    window->SimulateKey(plat::Window::TestKey::Return, true, true);
    auto messages = Drain(*window);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, plat::wm::Command);
    EXPECT_EQ(messages[0].wParam, plat::wm::CommandToggleFullscreen);

    // Enter, Backspace, Tab and Escape give their control characters after the key.
    struct Case
    {
        plat::Window::TestKey key;
        std::uint32_t vk;
        std::uintptr_t ch;
    } cases[] = {{plat::Window::TestKey::Return, plat::vk::Return, 13},
                 {plat::Window::TestKey::Backspace, plat::vk::Back, 8},
                 {plat::Window::TestKey::Tab, plat::vk::Tab, 9},
                 {plat::Window::TestKey::Escape, plat::vk::Escape, 27}};
    for (const Case& c : cases)
    {
        window->SimulateKey(c.key, true);
        messages = Drain(*window);
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].message, plat::wm::KeyDown);
        EXPECT_EQ(messages[0].wParam, c.vk);
        EXPECT_EQ(messages[1].message, plat::wm::Char);
        EXPECT_EQ(messages[1].wParam, c.ch);
    }

    // Letters come as text; keys held with Alt are system keys.
    window->SimulateKey(plat::Window::TestKey::A, true, true);
    window->SimulateKey(plat::Window::TestKey::F1, false);
    window->SimulateText("a\xC3\xA9\xE2\x82\xAC");
    messages = Drain(*window);
    EXPECT_TRUE(Has(messages, plat::wm::SysKeyDown, 'A'));
    EXPECT_TRUE(Has(messages, plat::wm::KeyUp, plat::vk::F1));
    EXPECT_TRUE(Has(messages, plat::wm::Char, 'a'));
    EXPECT_TRUE(Has(messages, plat::wm::Char, 0xE9));
    EXPECT_TRUE(Has(messages, plat::wm::Char, 0x80));
}

TEST(WindowMessages, MousePositionsInBackBufferPixels)
{
    auto window = plat::Window::Create("mouse", 64, 64);
    ASSERT_TRUE(window);
    Drain(*window);
    // A 32x16 picture in a 64x64 window fills 64x32 in the middle: bars above and below.
    window->SetBackBufferSize(32, 16);
    window->SimulateMouseMove(32, 32);
    window->SimulateMouseMove(0, 2);
    auto messages = Drain(*window);
    // Every move asks the frame for the pointer's shape first.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].message, plat::wm::SetCursor);
    EXPECT_EQ(messages[1].message, plat::wm::MouseMove);
    EXPECT_EQ(plat::LowWord(messages[1].lParam), 16);
    EXPECT_EQ(plat::HighWord(messages[1].lParam), 8);
    EXPECT_EQ(messages[2].message, plat::wm::SetCursor);
    EXPECT_EQ(plat::LowWord(messages[3].lParam), 0);
    EXPECT_EQ(plat::HighWord(messages[3].lParam), 0); // on the bar: the picture's edge
}

TEST(WindowCursor, APointerThatLeftTheWindowStaysWhereItLeft)
{
    auto window = plat::Window::Create("leave", 64, 48);
    ASSERT_TRUE(window);
    window->SetBackBufferSize(64, 48);
    Drain(*window);
    window->SimulatePointerCrossing(true);
    window->SimulateMouseMove(40, 20);
    window->SimulatePointerCrossing(false);
    window->SimulateMouseMove(70, -3); // the crossing's last motion, just outside
    Drain(*window);
    int x = -1, y = -1;
    ASSERT_TRUE(window->GetCursorClientPosition(x, y));
    EXPECT_EQ(x, 63); // on the edge it crossed, never a far corner
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(window->IsCursorOverPicture()); // no game cursor asked for out there
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(window->GetCursorClientPosition(x, y));
        EXPECT_EQ(x, 63);
        EXPECT_EQ(y, 0);
    }

    // Back in: it follows again.
    window->SimulatePointerCrossing(true);
    window->SimulateMouseMove(10, 12);
    Drain(*window);
    ASSERT_TRUE(window->GetCursorClientPosition(x, y));
    EXPECT_NE(std::pair(x, y), std::pair(63, 0));
}

// A window that changes its place or size under a pointer that stays where it is gets no motion:
// SDL keeps the place the pointer had in the window before, and the window system's word on where
// it is now holds until the pointer moves again (as a full-screen start shows the menu's cursor
// where the pointer was in the window before the switch, and a click acts there).
TEST(WindowCursor, AWindowThatChangesUnderAStillPointerAsksTheWindowSystemWhereItIs)
{
    const struct
    {
        const char* name;
        void (*change)(plat::Window&);
    } cases[] = {
        {"to full screen", [](plat::Window& w) { w.SetFullscreen(true); }},
        {"moved and resized",
         [](plat::Window& w) {
             w.SetWindowRect(plat::Rect{40, 30, 440, 330});
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto window = plat::Window::Create("still pointer", 320, 240);
        ASSERT_TRUE(window);
        window->SetBackBufferSize(320, 240);
        Drain(*window);
        window->SimulatePointerMove(100, 80);
        Drain(*window);
        int x = -1, y = -1;
        ASSERT_TRUE(window->GetCursorClientPosition(x, y));
        EXPECT_EQ(std::pair(x, y), std::pair(100, 80));

        c.change(*window);
        Drain(*window);
        window->SimulateWindowSystemPointer(150, 90);
        ASSERT_TRUE(window->GetCursorClientPosition(x, y));
        EXPECT_EQ(std::pair(x, y), std::pair(150, 90));

        // Moved again, SDL has the pointer's place in the window as it is.
        window->SimulatePointerMove(160, 100);
        Drain(*window);
        ASSERT_TRUE(window->GetCursorClientPosition(x, y));
        EXPECT_EQ(std::pair(x, y), std::pair(160, 100));
    }
}

// The pointer in client coordinates is its desktop position minus the window's, unclamped, and
// the picture is the letterbox rectangle of the back buffer in the client area.
TEST(WindowCursor, ClientPositionAndPictureRectangle)
{
    auto window = plat::Window::CreateDetached(1000, 600);
    window->SetWindowRect(plat::Rect{100, 50, 1100, 650});
    window->SetBackBufferSize(800, 600); // 800x600 shown in 1000x600: bars of 100 at the sides
    const plat::Rect picture = window->GetPictureRect();
    EXPECT_EQ(picture.left, 100);
    EXPECT_EQ(picture.right, 900);
    EXPECT_EQ(picture.top, 0);
    EXPECT_EQ(picture.bottom, 600);

    const struct
    {
        int screenX, screenY, x, y;
        bool overPicture;
    } cases[] = {
        {600, 350, 500, 300, true},    // the middle
        {150, 100, 50, 50, false},     // the left bar
        {1150, 700, 1050, 650, false}, // right of and below the window
        {40, 20, -60, -30, false},     // left of and above it
        {200, 50, 100, 0, true},       // the picture's top-left pixel
    };
    for (const auto& c : cases)
    {
        window->SetDetachedCursorPosition(c.screenX, c.screenY);
        int x = 0, y = 0;
        ASSERT_TRUE(window->GetCursorClientPosition(x, y));
        EXPECT_EQ(x, c.x) << c.screenX;
        EXPECT_EQ(y, c.y) << c.screenY;
        EXPECT_EQ(window->IsCursorOverPicture(), c.overPicture) << c.screenX << "," << c.screenY;
    }
    EXPECT_TRUE(window->IsSystemCursorShown());
    window->ShowSystemCursor(false);
    EXPECT_FALSE(window->IsSystemCursorShown());
}

} // namespace
