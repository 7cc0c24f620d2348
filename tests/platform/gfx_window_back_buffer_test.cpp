// Drawn straight into a window of the back buffer's size, the OpenGL device keeps the window's
// buffer as its picture: the window changing its size, and back.
#include "tests/platform/gfx_pixel_fixture.h"

#include "platform/window.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's allocator, in place of the C library's (its header comes with clang's
// runtime only).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace
{

using namespace gfx_pixel;

// A window exactly the back buffer's size (no depth buffer, no alpha) is drawn into directly;
// a change of the window's size moves the device to its own back buffer, with the picture, and
// a window of the right size again brings it back. Every frame, drawn whole or in part, shows
// its own picture throughout.
TEST(WindowBackBuffer, FramesLookTheSameDrawnIntoTheWindowAndWhenItsSizeChangesAndComesBack)
{
    std::string error;
    auto window = plat::Window::Create("Direct", 48, 32, &error);
    ASSERT_TRUE(window) << error;
    DisplaySystem* display = CreateDisplaySystem();
    ASSERT_NE(display, nullptr);
    Device* d = CreateWindowDevice(display, window.get(), 48, 32);
    ASSERT_NE(d, nullptr);
    const Color blue = MakeArgb(255, 0, 0, 255), red = MakeArgb(255, 255, 0, 0);
    auto pixel = [&](int x, int y)
    {
        std::uint32_t p = 0;
        EXPECT_EQ(d->ReadBackBuffer(x, y, 1, 1, &p), result::Ok);
        return p;
    };
    // A blue frame with a red square at x; the square moves 4 pixels a frame.
    int x = 0;
    auto frame = [&]()
    {
        ASSERT_EQ(d->BeginScene(), result::Ok);
        d->Clear(0, nullptr, clear::Target, blue, 1.0f, 0);
        ClearRect square{x, 8, x + 4, 12};
        d->Clear(1, &square, clear::Target, red, 1.0f, 0);
        ASSERT_EQ(d->EndScene(), result::Ok);
        ASSERT_EQ(d->Present(), result::Ok);
    };
    auto check = [&](const char* when)
    {
        SCOPED_TRACE(when);
        SCOPED_TRACE(x);
        EXPECT_EQ(pixel(x + 1, 9), red);
        if (x >= 4)
        {
            EXPECT_EQ(pixel(x - 3, 9), blue); // where it was a frame ago
        }
        EXPECT_EQ(pixel(47, 31), blue);
    };
    for (; x < 12; x += 4)
    {
        frame();
        check("drawn into the window");
    }
    FrameStats stats;
    ASSERT_TRUE(d->GetFrameStats(&stats));
    EXPECT_FALSE(stats.drawnWhole); // a frame that changed a part was drawn there alone
    EXPECT_LT(stats.drawnArea, 48 * 32 / 2);

    window->SetWindowRect({0, 0, 64, 48});
    for (; x < 24; x += 4)
    {
        frame();
        check("the window grew");
    }
    window->SetWindowRect({0, 0, 48, 32});
    for (; x < 40; x += 4)
    {
        frame();
        check("the window is the back buffer's size again");
    }
    x -= 4;
    frame(); // the last frame again: nothing drawn, the picture stays
    ASSERT_TRUE(d->GetFrameStats(&stats));
    EXPECT_EQ(stats.drawnCommands, 0u);
    check("a repeated frame");
    EXPECT_EQ(d->Release(), 0u);
    EXPECT_EQ(display->Release(), 0u);
}

// The window's buffer is made anew when the window changes its size, and holds nothing known: the
// first frame after the change is drawn whole into the device's own back buffer, with nothing of
// the window's buffer copied, whether the frame was held back to its end (it repeats the last
// frame but for a part) or drawn as it came (a read half-way through it), and whether the change
// came before the frame or during it. Only a change seen after part of the frame was drawn into
// the window copies what the window holds, and has the next frame drawn whole as well.
TEST(WindowBackBuffer, AFrameAfterTheWindowChangedItsSizeIsDrawnWhole)
{
    const Color blue = MakeArgb(255, 0, 0, 255), red = MakeArgb(255, 255, 0, 0);
    struct Case
    {
        const char* name;
        bool readHalfWay;    // a read half-way through the frame draws it as it comes
        bool duringTheFrame; // the window changes its size after the frame's first clear
        bool nextInPart;     // the frame after is compared with it
    };
    const Case cases[] = {
        {"before a frame held back", false, false, true},
        {"before a frame drawn as it came", true, false, true},
        {"during a frame held back", false, true, true},
        {"during a frame drawn as it came", true, true, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        std::string error;
        auto window = plat::Window::Create("Resized", 48, 32, &error);
        ASSERT_TRUE(window) << error;
        DisplaySystem* display = CreateDisplaySystem();
        ASSERT_NE(display, nullptr);
        Device* d = CreateWindowDevice(display, window.get(), 48, 32);
        ASSERT_NE(d, nullptr);
        auto rgb = [&](int x, int y)
        {
            std::uint32_t pixel = 0;
            EXPECT_EQ(d->ReadBackBuffer(x, y, 1, 1, &pixel), result::Ok);
            return pixel | 0xFF000000u;
        };
        // A blue frame with a red square at x; `during` runs after its first clear.
        auto frame = [&](int x, bool read, const std::function<void()>& during)
        {
            ASSERT_EQ(d->BeginScene(), result::Ok);
            d->Clear(0, nullptr, clear::Target, blue, 1.0f, 0);
            if (read)
                rgb(0, 0);
            if (during)
                during();
            ClearRect square{x, 8, x + 4, 12};
            d->Clear(1, &square, clear::Target, red, 1.0f, 0);
            ASSERT_EQ(d->EndScene(), result::Ok);
            ASSERT_EQ(d->Present(), result::Ok);
        };
        auto resize = [&] { window->SetWindowRect({0, 0, 64, 48}); };
        frame(0, false, {});
        frame(4, false, {});
        if (!test.duringTheFrame)
            resize();
        frame(8, test.readHalfWay, test.duringTheFrame ? std::function<void()>(resize) : nullptr);
        FrameStats stats;
        ASSERT_TRUE(d->GetFrameStats(&stats));
        EXPECT_TRUE(stats.drawnWhole);
        EXPECT_EQ(rgb(9, 9), red);
        EXPECT_EQ(rgb(5, 9), blue);
        frame(12, false, {});
        ASSERT_TRUE(d->GetFrameStats(&stats));
        EXPECT_EQ(stats.drawnWhole, !test.nextInPart);
        EXPECT_EQ(rgb(13, 9), red);
        EXPECT_EQ(rgb(9, 9), blue);
        EXPECT_EQ(d->Release(), 0u);
        EXPECT_EQ(display->Release(), 0u);
    }
}

// A switch from full screen to a window of the back buffer's size resets the device: the driver
// may keep the window's buffers at their full-screen size until it swaps (Mesa's software driver
// does), so a picture drawn straight into them would show shifted into a corner. The first frame
// after the reset is drawn into the device's own back buffer and shown by a swap; from the next on
// the device draws into the window. A reset that keeps the window's size does the same.
TEST(WindowBackBuffer, AfterAResetTheWindowIsDrawnIntoOnlyOnceAFrameWasSwapped)
{
    for (const bool windowChanged : {true, false})
    {
        SCOPED_TRACE(windowChanged ? "from a larger window" : "in the same window");
        std::string error;
        auto window = plat::Window::Create("Reset", windowChanged ? 64 : 48, windowChanged ? 48 : 32, &error);
        ASSERT_TRUE(window) << error;
        DisplaySystem* display = CreateDisplaySystem();
        ASSERT_NE(display, nullptr);
        Device* d = CreateWindowDevice(display, window.get(), 48, 32);
        ASSERT_NE(d, nullptr);
        const Color blue = MakeArgb(255, 0, 0, 255), red = MakeArgb(255, 255, 0, 0);
        auto frame = [&](int x)
        {
            ASSERT_EQ(d->BeginScene(), result::Ok);
            d->Clear(0, nullptr, clear::Target, blue, 1.0f, 0);
            ClearRect square{x, 8, x + 4, 12};
            d->Clear(1, &square, clear::Target, red, 1.0f, 0);
            ASSERT_EQ(d->EndScene(), result::Ok);
            ASSERT_EQ(d->Present(), result::Ok);
        };
        FrameStats stats;
        frame(0);
        frame(4);
        ASSERT_TRUE(d->GetFrameStats(&stats));
        EXPECT_EQ(stats.drawnIntoWindow, !windowChanged);

        if (windowChanged)
            window->SetWindowRect({0, 0, 48, 32});
        PresentParameters pp;
        pp.Windowed = true;
        pp.BackBufferWidth = 48;
        pp.BackBufferHeight = 32;
        pp.BackBufferFormat = Format::X8R8G8B8;
        pp.hDeviceWindow = window.get();
        ASSERT_EQ(d->Reset(&pp), result::Ok);
        frame(8);
        ASSERT_TRUE(d->GetFrameStats(&stats));
        EXPECT_FALSE(stats.drawnIntoWindow);
        EXPECT_TRUE(stats.drawnWhole);
        frame(12);
        ASSERT_TRUE(d->GetFrameStats(&stats));
        EXPECT_TRUE(stats.drawnIntoWindow);
        std::uint32_t pixel = 0;
        ASSERT_EQ(d->ReadBackBuffer(13, 9, 1, 1, &pixel), result::Ok);
        EXPECT_EQ(pixel | 0xFF000000u, red);
        ASSERT_EQ(d->ReadBackBuffer(9, 9, 1, 1, &pixel), result::Ok);
        EXPECT_EQ(pixel | 0xFF000000u, blue);
        EXPECT_EQ(d->Release(), 0u);
        EXPECT_EQ(display->Release(), 0u);
    }
}

// Bytes the program has allocated and not freed, the GL driver's included.
std::size_t HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
#endif
}

// A window with one buffer (SDL's headless driver makes such windows) shows a frame once the
// driver is told to finish it: its swap may do nothing. Each frame shown is drawn by then, and
// the driver keeps no frames' work queued: Mesa's software renderer held each frame's drawing,
// hundreds of kilobytes of it, until a limit of its own, tens of megabytes later.
TEST(WindowBackBuffer, FramesShownInAWindowWithOneBufferLeaveNoWorkQueued)
{
    std::string error;
    auto window = plat::Window::Create("Queued", 400, 300, &error);
    ASSERT_TRUE(window) << error;
    DisplaySystem* display = CreateDisplaySystem();
    ASSERT_NE(display, nullptr);
    Device* d = CreateWindowDevice(display, window.get(), 400, 300);
    ASSERT_NE(d, nullptr);
    d->SetRenderState(RenderState::Lighting, 0);
    d->SetRenderState(RenderState::CullMode, cull::None);
    d->SetVertexShader(kScreenFvf);
    // 100 quads over the whole window, in colours of their own every frame: each frame is drawn
    // whole.
    auto frame = [&](int n)
    {
        ASSERT_EQ(d->BeginScene(), result::Ok);
        for (int i = 0; i < 100; ++i)
        {
            const Color c = MakeArgb(255, (n * 7 + i) & 0xFF, i * 2, n & 0xFF);
            const ScreenVertex v[6] = {{0, 0, 0.5f, 1, c, 0, 0},     {400, 0, 0.5f, 1, c, 1, 0},
                                       {0, 300, 0.5f, 1, c, 0, 1},   {400, 0, 0.5f, 1, c, 1, 0},
                                       {400, 300, 0.5f, 1, c, 1, 1}, {0, 300, 0.5f, 1, c, 0, 1}};
            ASSERT_EQ(d->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, v, sizeof(ScreenVertex)),
                      result::Ok);
        }
        ASSERT_EQ(d->EndScene(), result::Ok);
        ASSERT_EQ(d->Present(), result::Ok);
    };
    for (int n = 0; n < 10; ++n)
        frame(n);
    const std::size_t settled = HeapInUse();
    for (int n = 10; n < 40; ++n)
        frame(n);
    const std::size_t after = HeapInUse();
    EXPECT_LT(after, settled + (2u << 20)) << "grew by " << (after - settled) / 1024 << " KB over 30 frames";
    EXPECT_EQ(d->Release(), 0u);
    EXPECT_EQ(display->Release(), 0u);
}

} // namespace
