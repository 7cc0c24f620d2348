// The SDL input backend's code tables, joystick scaling and wheel steps. SDL scancodes are USB
// keyboard usages, so the tests name them by their numbers.
#include "platform/sdl_input_backend.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

constexpr int kUsageA = 4, kUsage1 = 30, kUsage0 = 39, kUsageReturn = 40, kUsageEscape = 41, kUsageTab = 43,
              kUsageSpace = 44, kUsageF2 = 59, kUsageF11 = 68, kUsageF12 = 69, kUsagePause = 72,
              kUsageRight = 79, kUsageLeft = 80, kUsageDown = 81, kUsageUp = 82, kUsageKeypad4 = 92,
              kUsageKeypadEnter = 88, kUsageLeftCtrl = 224, kUsageLeftShift = 225, kUsageLeftAlt = 226,
              kUsageRightCtrl = 228, kUsageRightShift = 229;

} // namespace

TEST(SdlInputBackend, ScanCodesAreTheOnesTheBindingsUse)
{
    struct Case
    {
        int usage, scanCode;
    } cases[] = {
        {kUsageEscape, 0x01},  {kUsage1, 0x02},        {kUsage0, 0x0B},           {kUsageTab, 0x0F},
        {kUsageReturn, 0x1C},  {kUsageLeftCtrl, 0x1D}, {kUsageLeftShift, 0x2A},   {kUsageRightShift, 0x36},
        {kUsageLeftAlt, 0x38}, {kUsageSpace, 0x39},    {kUsageF2, 0x3C},          {kUsageKeypad4, 0x4B},
        {kUsageF11, 0x57},     {kUsageF12, 0x58},      {kUsageKeypadEnter, 0x9C}, {kUsageRightCtrl, 0x9D},
        {kUsagePause, 0xC5},   {kUsageUp, 0xC8},       {kUsageLeft, 0xCB},        {kUsageRight, 0xCD},
        {kUsageDown, 0xD0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(plat::DirectInputScanCode(c.usage), c.scanCode) << "usage " << c.usage;
        EXPECT_EQ(plat::SdlScancodeOf(c.scanCode), c.usage) << "scan code " << c.scanCode;
    }

    // Letters by their rows on the keyboard, digits 1 to 9 then 0.
    const std::string rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    const int rowStarts[] = {0x10, 0x1E, 0x2C};
    for (int r = 0; r < 3; ++r)
        for (std::size_t i = 0; i < rows[r].size(); ++i)
            EXPECT_EQ(plat::DirectInputScanCode(kUsageA + (rows[r][i] - 'A')),
                      rowStarts[r] + static_cast<int>(i))
                << rows[r][i];
    for (int d = 0; d < 10; ++d)
        EXPECT_EQ(plat::DirectInputScanCode(kUsage1 + d), 0x02 + d);

    // Keys without a scan code, and numbers outside either table.
    EXPECT_EQ(plat::DirectInputScanCode(0), 0);
    EXPECT_EQ(plat::DirectInputScanCode(-1), 0);
    EXPECT_EQ(plat::DirectInputScanCode(100000), 0);
    EXPECT_EQ(plat::SdlScancodeOf(0), 0);
    EXPECT_EQ(plat::SdlScancodeOf(256), 0);
}

TEST(SdlInputBackend, MouseButtonsTakeTheRightButtonAsButtonOne)
{
    EXPECT_EQ(plat::DirectInputMouseButton(1), 0); // left
    EXPECT_EQ(plat::DirectInputMouseButton(3), 1); // right
    EXPECT_EQ(plat::DirectInputMouseButton(2), 2); // middle
    EXPECT_EQ(plat::DirectInputMouseButton(4), 3); // X1
    EXPECT_EQ(plat::DirectInputMouseButton(5), 4); // X2
    EXPECT_EQ(plat::DirectInputMouseButton(0), -1);
    EXPECT_EQ(plat::DirectInputMouseButton(9), -1);
}

TEST(SdlInputBackend, JoystickAxesHaveTheirDeadZoneAndSaturation)
{
    struct Case
    {
        int raw, scaled;
    } cases[] = {
        {0, 0},         {4915, 0},      {-4915, 0},   // 15 % of the way: still the dead zone
        {5128, 1},      {-5128, -1},    {15564, 50},  // linear between, 47.5 % is half
        {26214, 100},   {-26214, -100}, {32767, 100}, // 80 % and beyond: the end
        {-32768, -100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::ScaleJoystickAxis(c.raw), c.scaled) << c.raw;

    int previous = -100;
    for (int raw = -32768; raw <= 32767; raw += 37)
    {
        int value = plat::ScaleJoystickAxis(raw);
        ASSERT_GE(value, previous) << raw;
        ASSERT_EQ(plat::ScaleJoystickAxis(-raw), -value) << raw;
        previous = value;
    }
}

TEST(SdlInputBackend, WheelMovesInStepsOf120AndNoJoystickOpensWithoutOne)
{
    auto window = plat::Window::Create("input", 64, 64);
    ASSERT_TRUE(window);
    auto backend = plat::CreateSdlInputBackend(window.get());
    ASSERT_TRUE(backend);
    // The test's window need not have the focus: a background mouse reads regardless.
    ASSERT_TRUE(backend->Open(plat::InputDeviceKind::Mouse, plat::InputCooperation{false, true}));

    plat::WindowMessage msg;
    while (window->PeekMessage(msg))
    {
    }
    plat::MouseState state;
    ASSERT_TRUE(backend->ReadMouse(state));

    window->SimulateMouseWheel(2);
    window->SimulateMouseWheel(-1);
    while (window->PeekMessage(msg))
    {
    }
    ASSERT_TRUE(backend->ReadMouse(state));
    EXPECT_EQ(state.lZ, 120);
    ASSERT_TRUE(backend->ReadMouse(state));
    EXPECT_EQ(state.lZ, 0); // reported once

    window->SimulateMouseWheel(-3);
    while (window->PeekMessage(msg))
    {
    }
    ASSERT_TRUE(backend->ReadMouse(state));
    EXPECT_EQ(state.lZ, -360);

    // The test machines have no joystick; a missing one only fails to open.
    plat::JoystickState joystick;
    if (!backend->Open(plat::InputDeviceKind::Joystick, plat::InputCooperation{true, false}))
    {
        EXPECT_FALSE(backend->ReadJoystick(joystick));
    }
    EXPECT_EQ(backend->ObjectName(plat::InputDeviceKind::Mouse, 13), "Button 1");
    EXPECT_EQ(backend->ObjectName(plat::InputDeviceKind::Keyboard, 0x39), "Space");
}

TEST(SdlInputBackend, APressAndReleaseBetweenTwoReadsReadsDownOnceThenUp)
{
    auto window = plat::Window::Create("input", 64, 64);
    ASSERT_TRUE(window);
    auto backend = plat::CreateSdlInputBackend(window.get());
    ASSERT_TRUE(backend);
    const plat::InputCooperation background{false, true};
    ASSERT_TRUE(backend->Open(plat::InputDeviceKind::Mouse, background));
    ASSERT_TRUE(backend->Open(plat::InputDeviceKind::Keyboard, background));
    auto pump = [&]
    {
        plat::WindowMessage msg;
        while (window->PeekMessage(msg))
        {
        }
    };
    pump();
    plat::MouseState mouse;
    plat::KeyboardState keys;
    ASSERT_TRUE(backend->ReadMouse(mouse));
    ASSERT_TRUE(backend->ReadKeyboard(keys));

    // Both halves of a click, and of a key stroke, arrive before the next read.
    window->SimulateMouseButton(1, true);
    window->SimulateMouseButton(1, false);
    window->SimulateMouseButton(3, true);
    window->SimulateMouseButton(3, false);
    window->SimulateKey(plat::Window::TestKey::Escape, true);
    window->SimulateKey(plat::Window::TestKey::Escape, false);
    pump();
    ASSERT_TRUE(backend->ReadMouse(mouse));
    EXPECT_EQ(mouse.rgbButtons[0], 0x80); // left
    EXPECT_EQ(mouse.rgbButtons[1], 0x80); // right
    EXPECT_EQ(mouse.rgbButtons[2], 0);
    ASSERT_TRUE(backend->ReadKeyboard(keys));
    EXPECT_EQ(keys[0x01], 0x80);
    EXPECT_EQ(keys[0x1C], 0);

    // The next read sees them up: one whole press each.
    ASSERT_TRUE(backend->ReadMouse(mouse));
    EXPECT_EQ(mouse.rgbButtons[0], 0);
    EXPECT_EQ(mouse.rgbButtons[1], 0);
    ASSERT_TRUE(backend->ReadKeyboard(keys));
    EXPECT_EQ(keys[0x01], 0);
}

TEST(SdlInputBackend, TheEnterOfAltEnterIsTheWindowsAlone)
{
    auto window = plat::Window::Create("input", 64, 64);
    ASSERT_TRUE(window);
    auto backend = plat::CreateSdlInputBackend(window.get());
    ASSERT_TRUE(backend);
    ASSERT_TRUE(backend->Open(plat::InputDeviceKind::Keyboard, plat::InputCooperation{false, true}));
    int switches = 0;
    auto pump = [&]
    {
        plat::WindowMessage msg;
        while (window->PeekMessage(msg))
            if (msg.message == plat::wm::Command && msg.wParam == plat::wm::CommandToggleFullscreen)
                ++switches;
    };
    pump();
    plat::KeyboardState keys;
    ASSERT_TRUE(backend->ReadKeyboard(keys));

    // Alt+Enter: the window switches, and no read sees Enter down, held (SDL's keyboard state has
    // it down then, as SimulateKey puts it there) or let go.
    window->SimulateKey(plat::Window::TestKey::Return, true, true);
    pump();
    EXPECT_EQ(switches, 1);
    ASSERT_TRUE(backend->ReadKeyboard(keys));
    EXPECT_EQ(keys[0x1C], 0);
    window->SimulateKey(plat::Window::TestKey::Return, false);
    pump();
    ASSERT_TRUE(backend->ReadKeyboard(keys));
    EXPECT_EQ(keys[0x1C], 0);

    // Enter on its own afterwards is a key stroke again.
    window->SimulateKey(plat::Window::TestKey::Return, true);
    window->SimulateKey(plat::Window::TestKey::Return, false);
    pump();
    EXPECT_EQ(switches, 1);
    ASSERT_TRUE(backend->ReadKeyboard(keys));
    EXPECT_EQ(keys[0x1C], 0x80);
}

// The mouse counts its movement over the picture on the 640 by 480 screen of 2D entities, 7/6
// of a count to a screen unit, so that the game's cursor (10/7 of its default sensitivity 0.6
// per count) moves as far as the pointer moved on the screen, whatever the window's size and
// its letterbox.
TEST(SdlInputBackend, MouseCountsFollowThePointerOverThePicture)
{
    struct Case
    {
        int windowWidth, windowHeight, pixels;
        float screenUnits;
    } cases[] = {
        {800, 600, 80, 64.0f},   // a window at the picture's size: 0.8 of a unit per pixel
        {1024, 768, 128, 80.0f}, // full screen at 1024 by 768
        {1280, 768, 128, 80.0f}, // a wider screen: the picture 1024 wide between black borders
        {640, 480, 3, 3.0f},     // slow movement is not lost to rounding
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.windowWidth) + " by " + std::to_string(c.windowHeight));
        auto window = plat::Window::Create("input", c.windowWidth, c.windowHeight);
        ASSERT_TRUE(window);
        window->SetBackBufferSize(800, 600);
        auto backend = plat::CreateSdlInputBackend(window.get());
        ASSERT_TRUE(backend);
        ASSERT_TRUE(backend->Open(plat::InputDeviceKind::Mouse, plat::InputCooperation{false, true}));
        auto pump = [&]
        {
            plat::WindowMessage msg;
            while (window->PeekMessage(msg))
            {
            }
        };
        pump();
        plat::MouseState state;
        ASSERT_TRUE(backend->ReadMouse(state));

        // The movement one pixel at a time from the corner, read after each, as slow hands give it.
        int countsX = 0, countsY = 0;
        for (int p = 1; p <= c.pixels; ++p)
        {
            window->SimulateMouseMove(p, p);
            pump();
            ASSERT_TRUE(backend->ReadMouse(state));
            countsX += state.lX;
            countsY += state.lY;
        }
        const float perCount = 0.6f * 10.0f / 7.0f; // the game cursor's movement per count
        EXPECT_NEAR(countsX * perCount, c.screenUnits, perCount);
        EXPECT_NEAR(countsY * perCount, c.screenUnits, perCount); // square pixels: alike down and across
    }
}

TEST(SdlInputBackend, NoWindowNoBackend)
{
    EXPECT_FALSE(plat::CreateSdlInputBackend(nullptr));
}
