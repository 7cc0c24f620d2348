// The window, the display system and the OpenGL device on SDL's headless driver: one real
// window and device, cleared, presented and read back; plus the window's message queue.
#include "platform/gfx/display_system.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace
{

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
    for (int signal : {SIGTERM, SIGINT})
    {
        std::raise(signal);
        bool closed = false;
        while (window->PeekMessage(msg))
            closed = closed || msg.message == plat::wm::Close;
        EXPECT_TRUE(closed) << "signal " << signal;
    }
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
