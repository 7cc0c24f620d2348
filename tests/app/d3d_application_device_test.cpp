// Choosing the device configuration, the present parameters and device creation with its
// fallback to the reference device, over the scripted display system.
#include "tests/app/app_fixture.h"

#include <algorithm>

namespace
{

class DeviceSettingsTest : public AppFixture
{
  protected:
    // One adapter with a 1024x768 desktop and the given modes, a hardware device.
    void OneAdapter(std::vector<gfx::DisplayMode> modes, bool pure = false)
    {
        FakeDisplaySystem::Adapter a;
        a.desktop = Mode(1024, 768, 60);
        a.modes = std::move(modes);
        a.modes.push_back(a.desktop);
        a.devices[gfx::DevType::Hal] = HardwareCaps(pure);
        display->adapters = {a};
    }
    void Enumerate() { ASSERT_EQ(app.m_d3dEnumeration.Enumerate(), 0); }
    bool HasLine(const std::string& line) const
    {
        auto lines = LogLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(DeviceSettingsTest, StartsFullScreenInThePreferredModeOrWindowedWhenAsked)
{
    OneAdapter({Mode(800, 600, 60), Mode(800, 600, 75), Mode(800, 600, 85)});
    Enumerate();
    ASSERT_EQ(app.ChooseInitialD3DSettings(), 0);
    EXPECT_FALSE(app.m_d3dSettings.bWindowed);
    const auto& full = app.m_d3dSettings.Fullscreen;
    EXPECT_EQ(full.DisplayMode.Width, 800u);
    EXPECT_EQ(full.DisplayMode.RefreshRate, 75u); // the exact match, not the highest rate
    EXPECT_EQ(full.PresentInterval, gfx::present::IntervalDefault);
    EXPECT_EQ(full.VertexProcessingType, HARDWARE_VP);

    // The windowed half: the desktop mode, the client size, the combination's first interval.
    const auto& window = app.m_d3dSettings.Windowed;
    EXPECT_EQ(window.DisplayMode.Width, 1024u);
    EXPECT_EQ(window.Width, 800u);
    EXPECT_EQ(window.Height, 600u);
    EXPECT_EQ(window.PresentInterval, gfx::present::IntervalImmediate);
    EXPECT_EQ(window.pDeviceCombo->BackBufferFormat, gfx::Format::X8R8G8B8); // matches the desktop

    app.m_bStartFullscreen = false;
    ASSERT_EQ(app.ChooseInitialD3DSettings(), 0);
    EXPECT_TRUE(app.m_d3dSettings.bWindowed);
}

TEST_F(DeviceSettingsTest, PreferredRateMissingTakesTheHighestThenTheChosenModeStays)
{
    OneAdapter({Mode(800, 600, 60), Mode(800, 600, 85), Mode(800, 600, 70)});
    Enumerate();
    ASSERT_EQ(app.ChooseInitialD3DSettings(), 0);
    EXPECT_EQ(app.m_d3dSettings.Fullscreen.DisplayMode.RefreshRate, 85u);

    OneAdapter({Mode(640, 480, 60)});
    Enumerate();
    ASSERT_EQ(app.ChooseInitialD3DSettings(), 0);
    EXPECT_EQ(app.m_d3dSettings.Fullscreen.DisplayMode.Width, 1024u); // the desktop mode
    EXPECT_EQ(app.m_d3dSettings.Fullscreen.DisplayMode.RefreshRate, 60u);
}

TEST_F(DeviceSettingsTest, PreferredModeIsSearchedOnTheFullScreenAdapter)
{
    // Adapter 0 runs windowed only; full screen runs on adapter 1, whose 800x600 is 75 Hz.
    FakeDisplaySystem::Adapter first;
    first.desktop = Mode(1024, 768, 60);
    first.modes = {Mode(800, 600, 60), first.desktop};
    first.devices[gfx::DevType::Hal] = HardwareCaps();
    first.windowedOnly = true;
    FakeDisplaySystem::Adapter second = first;
    second.windowedOnly = false;
    second.modes = {Mode(800, 600, 75), second.desktop};
    display->adapters = {first, second};
    Enumerate();

    ASSERT_EQ(app.ChooseInitialD3DSettings(), 0);
    EXPECT_EQ(app.m_d3dSettings.Windowed.pAdapterInfo->AdapterOrdinal, 0u);
    EXPECT_EQ(app.m_d3dSettings.Fullscreen.pAdapterInfo->AdapterOrdinal, 1u);
    EXPECT_EQ(app.m_d3dSettings.Fullscreen.DisplayMode.Width, 800u);
    EXPECT_EQ(app.m_d3dSettings.Fullscreen.DisplayMode.RefreshRate, 75u);
}

TEST_F(DeviceSettingsTest, DesktopFormatWithoutWindowedDeviceStartsFullScreen)
{
    FakeDisplaySystem::Adapter a;
    a.desktop = Mode(1024, 768, 60, gfx::Format::P8); // a 256-colour desktop
    a.modes = {Mode(800, 600, 60), Mode(1024, 768, 60)};
    a.devices[gfx::DevType::Hal] = HardwareCaps();
    display->adapters = {a};
    app.m_bStartFullscreen = false;
    Enumerate();
    EXPECT_FALSE(app.FindBestWindowedMode(false, false));
    ASSERT_EQ(app.ChooseInitialD3DSettings(), 0);
    EXPECT_FALSE(app.m_d3dSettings.bWindowed);
}

TEST_F(DeviceSettingsTest, NoCompatibleDevice)
{
    FakeDisplaySystem::Adapter a;
    a.desktop = Mode(1024, 768, 60);
    a.modes = {Mode(1024, 768, 60)}; // modes, but no device type at all
    display->adapters = {a};
    Enumerate();
    EXPECT_EQ(app.ChooseInitialD3DSettings(), D3DAPP_E_NO_COMPATIBLE_DEVICES);
}

TEST_F(DeviceSettingsTest, PresentParametersFollowTheHalfInForce)
{
    OneAdapter({Mode(800, 600, 75)});
    Enumerate();
    ASSERT_EQ(app.ChooseInitialD3DSettings(), 0);

    app.m_bWindowed = false;
    app.BuildPresentParamsFromSettings();
    const gfx::PresentParameters& pp = app.m_d3dpp;
    EXPECT_FALSE(pp.Windowed);
    EXPECT_EQ(pp.BackBufferWidth, 800u);
    EXPECT_EQ(pp.BackBufferHeight, 600u);
    EXPECT_EQ(pp.BackBufferFormat, gfx::Format::X8R8G8B8);
    EXPECT_EQ(pp.BackBufferCount, 1u);
    EXPECT_EQ(pp.SwapEffect, gfx::SwapEffect::Discard);
    EXPECT_EQ(pp.FullScreen_RefreshRateInHz, 75u);
    EXPECT_EQ(pp.FullScreen_PresentationInterval, gfx::present::IntervalDefault);
    EXPECT_FALSE(pp.EnableAutoDepthStencil);

    app.m_d3dSettings.bWindowed = true;
    app.m_bWindowed = true;
    app.m_rcWindowClient = plat::Rect{0, 0, 640, 480};
    app.BuildPresentParamsFromSettings();
    EXPECT_TRUE(app.m_d3dpp.Windowed);
    EXPECT_EQ(app.m_d3dpp.BackBufferWidth, 640u);
    EXPECT_EQ(app.m_d3dpp.BackBufferHeight, 480u);
    EXPECT_EQ(app.m_d3dpp.FullScreen_RefreshRateInHz, 0u);
    EXPECT_EQ(app.m_d3dpp.FullScreen_PresentationInterval, 0u);
}

TEST_F(DeviceSettingsTest, AFullScreenModeOfAnotherShapeKeepsThePicturesShape)
{
    OneAdapter({Mode(800, 600, 75)});
    Enumerate();
    ASSERT_EQ(app.ChooseInitialD3DSettings(), 0);
    app.m_bWindowed = false;
    struct Case
    {
        std::uint32_t modeWidth, modeHeight, width, height;
    } cases[] = {
        {800, 600, 800, 600},     {1024, 768, 1024, 768},  // 4:3 as it is
        {1280, 1024, 1280, 960},  {1920, 1080, 1440, 1080}, // 5:4 and 16:9: bars, no stretch
        {2560, 1080, 1440, 1080}, {600, 800, 600, 450},     // very wide, and upright
    };
    for (const Case& c : cases)
    {
        app.m_d3dSettings.Fullscreen.DisplayMode.Width = c.modeWidth;
        app.m_d3dSettings.Fullscreen.DisplayMode.Height = c.modeHeight;
        app.BuildPresentParamsFromSettings();
        EXPECT_EQ(app.m_d3dpp.BackBufferWidth, c.width) << c.modeWidth << "x" << c.modeHeight;
        EXPECT_EQ(app.m_d3dpp.BackBufferHeight, c.height) << c.modeWidth << "x" << c.modeHeight;
        EXPECT_EQ(app.m_d3dSettings.Fullscreen.DisplayMode.Width, c.modeWidth); // the mode itself stays
    }
}

TEST_F(DeviceSettingsTest, CreatesTheDeviceAndRunsTheDeviceObjectSteps)
{
    OneAdapter({Mode(800, 600, 75)}, /*pure=*/true);
    Enumerate();
    ASSERT_EQ(app.ChooseInitialD3DSettings(), 0);
    ASSERT_EQ(app.Initialize3DEnvironment(), 0);

    ASSERT_EQ(display->creates.size(), 1u);
    EXPECT_EQ(display->creates[0].type, gfx::DevType::Hal);
    EXPECT_EQ(app.m_d3dSettings.Fullscreen.VertexProcessingType, PURE_HARDWARE_VP);
    EXPECT_EQ(display->creates[0].behaviour, gfx::create::HardwareVertexProcessing); // never a pure device
    EXPECT_EQ(app.m_dwCreateFlags, gfx::create::HardwareVertexProcessing);
    EXPECT_FALSE(display->creates[0].params.Windowed);
    EXPECT_EQ(app.m_d3dsdBackBuffer.Width, 800u);
    EXPECT_EQ(app.m_d3dCaps.MaxTextureWidth, 2048u);
    EXPECT_EQ(app.steps, (std::vector<std::string>{"Init", "Restore"}));
    EXPECT_TRUE(app.m_bDeviceObjectsInited && app.m_bDeviceObjectsRestored);
    EXPECT_TRUE(HasLine("--- Creating D3D Device ---"));
    EXPECT_TRUE(HasLine("Max Texture Size: 2048x2048"));
    EXPECT_TRUE(HasLine("Available Texture Memory: 64 Mb"));
    EXPECT_TRUE(boxes.empty());

    app.ReleaseDevice();
    EXPECT_EQ(app.steps, (std::vector<std::string>{"Init", "Restore", "Invalidate", "Delete"}));
    EXPECT_EQ(app.m_pd3dDevice, nullptr);
}

class FallbackTest : public DeviceSettingsTest
{
  protected:
    void SetUp() override
    {
        DeviceSettingsTest::SetUp();
        FakeDisplaySystem::Adapter a;
        a.desktop = Mode(1024, 768, 60);
        a.modes = {Mode(800, 600, 75), a.desktop};
        a.devices[gfx::DevType::Hal] = HardwareCaps();
        a.devices[gfx::DevType::Ref] = gfx::DeviceCaps{};
        display->adapters = {a};
        Enumerate();
        ASSERT_EQ(app.ChooseInitialD3DSettings(), 0);
    }
};

TEST_F(FallbackTest, FailingHardwareDeviceFallsBackOnceToTheReferenceDeviceInAWindow)
{
    display->createResults[gfx::DevType::Hal] = gfx::result::OutOfVideoMemory;
    ASSERT_EQ(app.Initialize3DEnvironment(), 0);
    ASSERT_EQ(display->creates.size(), 2u);
    EXPECT_EQ(display->creates[1].type, gfx::DevType::Ref);
    EXPECT_TRUE(display->creates[1].params.Windowed);
    EXPECT_EQ(display->creates[1].behaviour, gfx::create::SoftwareVertexProcessing);
    EXPECT_TRUE(app.m_bWindowed);
    EXPECT_TRUE(HasLine("Failed!"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, plat::MessageBoxIcon::Warning);
    EXPECT_EQ(boxes[0].text,
              "Not enough video memory.\n\nSwitching to a software OpenGL device in a\nwindow, which draws "
              "everything the game\nneeds, but runs very slowly.");
}

TEST_F(FallbackTest, ReferenceDeviceFailingTooReturnsTheCode)
{
    display->createResults[gfx::DevType::Hal] = gfx::result::NotAvailable;
    display->createResults[gfx::DevType::Ref] = gfx::result::OutOfMemory;
    EXPECT_EQ(app.Initialize3DEnvironment(), gfx::result::OutOfMemory);
    EXPECT_EQ(display->creates.size(), 2u); // once each, no loop
    EXPECT_EQ(app.m_pd3dDevice, nullptr);
}

TEST_F(FallbackTest, MissingMediaOrAFailingStepTearsDownWithoutFallback)
{
    app.initResult = D3DAPP_E_MEDIA_NOT_FOUND;
    EXPECT_EQ(app.Initialize3DEnvironment(), D3DAPP_E_MEDIA_NOT_FOUND);
    EXPECT_EQ(display->creates.size(), 1u);
    EXPECT_EQ(app.steps, (std::vector<std::string>{"Init", "Delete"}));
    EXPECT_EQ(app.m_pd3dDevice, nullptr);
    EXPECT_FALSE(app.m_bDeviceObjectsInited);

    // A failing restore on the hardware device: undone, then the reference device in a window.
    app.steps.clear();
    app.initResult = 0;
    app.restoreResult = gfx::result::Fail;
    app.m_d3dSettings.bWindowed = false;
    EXPECT_EQ(app.Initialize3DEnvironment(), gfx::result::Fail);
    EXPECT_EQ(app.steps, (std::vector<std::string>{"Init", "Restore", "Invalidate", "Delete", "Init",
                                                   "Restore", "Invalidate", "Delete"}));
    EXPECT_EQ(display->creates.back().type, gfx::DevType::Ref);
}

TEST_F(FallbackTest, DeviceKeepingReferencesIsFatal)
{
    display->leakedDeviceReferences = 1;
    app.restoreResult = gfx::result::Fail;
    display->createResults[gfx::DevType::Ref] = gfx::result::Fail;
    app.Initialize3DEnvironment();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].icon, plat::MessageBoxIcon::Error);
    EXPECT_EQ(boxes[0].text.rfind("An object of the OpenGL device has a non-zero\nreference", 0), 0u);
    display->lastDevice->Release(); // the reference nobody cleaned up
}

} // namespace
