// The game's application over a fake platform: a scripted display system and device, a
// detached window, a clock the test moves and a sleeper that moves it, with the debug log in a
// temporary executable folder and message boxes captured instead of shown.
#pragma once

#include "app/global_options.h"
#include "app/user_file_read.h"
#include "zephon/my_d3d_application.h"
#include "app/input/input_controller_set.h"
#include "app/input/input_manager.h"
#include "app/timer.h"
#include "core/broker.h"
#include "core/debug_log.h"
#include "core/media_files.h"
#include "core/messages_broker.h"
#include "core/xml_cache.h"
#include "entities/game_manager.h"
#include "frontend/frontend_manager.h"
#include "frontend/mouse_abs.h"
#include "game/field/level_manager.h"
#include "media/music_manager.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "render/deferral_buffer.h"
#include "render/draw_queue.h"
#include "render/light_manager.h"
#include "tests/app/fake_display_system.h"
#include "tests/entities/entity_fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The test clock: counts of 1/1,200,000 s (1/120 s is 10,000 counts), moving on by `g_Drift`
// counts at every reading, as a real clock moves while the loop works.
inline std::int64_t g_Clock = 0;
inline std::int64_t g_Drift = 0;
constexpr std::int64_t kClockFrequency = 1'200'000;
inline std::int64_t TestCounter()
{
    return g_Clock += g_Drift;
}

// A device whose cooperative level, reset and present answer from a script.
class ScriptedDevice : public FakeDevice
{
  public:
    using FakeDevice::FakeDevice;

    gfx::Result TestCooperativeLevel() override
    {
        if (cooperative.empty())
            return 0;
        gfx::Result r = cooperative.front();
        cooperative.pop_front();
        return r;
    }
    gfx::Result Reset(gfx::PresentParameters* params) override
    {
        resets.push_back(*params);
        return resetResult < 0 ? resetResult : FakeDevice::Reset(params);
    }
    gfx::Result Present() override
    {
        ++presents;
        gfx::Result r = presentResult;
        presentResult = 0;
        return r;
    }
    gfx::Result Clear(std::uint32_t, const gfx::ClearRect*, std::uint32_t, gfx::Color, float,
                      std::uint32_t) override
    {
        ++clears;
        return 0;
    }

    std::deque<gfx::Result> cooperative; // then cooperative for good
    gfx::Result resetResult = 0;
    gfx::Result presentResult = 0; // for the next present only
    std::vector<gfx::PresentParameters> resets;
    int presents = 0, clears = 0;
};

class ScriptedDisplay : public FakeDisplaySystem
{
  public:
    gfx::Result CreateDevice(std::uint32_t a, gfx::DevType type, plat::Window*, std::uint32_t behaviour,
                             gfx::PresentParameters* params, gfx::Device** device) override
    {
        creates.push_back({a, type, behaviour, *params});
        gfx::DeviceCaps caps;
        GetDeviceCaps(a, type, &caps);
        *device = device_ = new ScriptedDevice(caps, *params, leakedDeviceReferences);
        return 0;
    }
    ScriptedDevice* device_ = nullptr;
};

// Every service a run of the game's application makes or changes, gone or put back, so that the
// next test in the process starts as a fresh program does. The application itself frees some of
// them only when it is closed (the sound library, the input, the options it saves), and a test
// may end it without a close.
inline void ResetProgramServices()
{
    CAIMouseAbs::s_pWindow = nullptr;
    EntityTest::ResetServices();
    CLevelManager::DestroyInstance();
    CLightManager::DestroyInstance();
    CCameraManager::DestroyInstance();
    CDeferralBuffer::DestroyInstance();
    CDrawQueue::DestroyInstance();
    CFrontendManager::DestroyInstance();
    CInputControllerSet::DestroyInstance();
    CInputManager::DestroyInstance();
    CBroker::DestroyInstance();
    delete g_pMusicManager; // a later run reads its own sound registry
    g_pMusicManager = nullptr;
    if (enGameManager::s_pInstance)
        enGameManager::s_pInstance->DestroyInstance();
    CD3DApplication::s_bFatalErrorShown = false;
    TakeUserFileNoticesForScreen(); // a refused file of this run is not the next run's
    // The options go before the log they give its level to: the next run's log takes the level
    // of the next run's options.
    if (enGlobalOptions::s_pInstance)
        enGlobalOptions::s_pInstance->DestroyInstance();
    CDebugLog::DestroyInstance();
    SetAppTimerClock(nullptr, 0);
    plat::SetMessageBoxHook(nullptr);
}

// The game with every step it takes recorded.
class ProbeGame : public CMyD3DApplication
{
  public:
    gfx::Result OneTimeSceneInit() override
    {
        steps.push_back("OneTimeSceneInit");
        return CMyD3DApplication::OneTimeSceneInit();
    }
    gfx::Result InitDeviceObjects() override
    {
        steps.push_back("Init");
        return CMyD3DApplication::InitDeviceObjects();
    }
    gfx::Result RestoreDeviceObjects() override
    {
        steps.push_back("Restore");
        return CMyD3DApplication::RestoreDeviceObjects();
    }
    gfx::Result InvalidateDeviceObjects() override
    {
        steps.push_back("Invalidate");
        return CMyD3DApplication::InvalidateDeviceObjects();
    }
    gfx::Result DeleteDeviceObjects() override
    {
        steps.push_back("Delete");
        return CMyD3DApplication::DeleteDeviceObjects();
    }
    gfx::Result FrameMove() override
    {
        steps.push_back("FrameMove");
        return CMyD3DApplication::FrameMove();
    }
    gfx::Result Render() override
    {
        steps.push_back("Render");
        return CMyD3DApplication::Render();
    }
    gfx::Result FinalCleanup() override
    {
        steps.push_back("FinalCleanup");
        return CMyD3DApplication::FinalCleanup();
    }
    void Tick() override
    {
        steps.push_back("Tick");
        CMyD3DApplication::Tick();
        ++ticks;
        if (onTick)
            onTick(ticks);
    }
    void OpenStatisticsPage() override { steps.push_back("StatisticsPage"); }

    std::vector<std::string> steps;
    std::function<void(int tick)> onTick;
    int ticks = 0;
};

class GameFixture : public testing::Test
{
  protected:
    void SetUp() override
    {
        g_Clock = 1'000'000;
        g_Drift = 0;
        SetAppTimerClock(TestCounter, kClockFrequency);
        CDebugLog::DestroyInstance();
        CDebugLog::Instance()->SetLevel(startLogLevel);
        CMessagesBroker::DestroyInstance();
        // Every run starts with a fresh game manager (the program never deletes its own).
        if (enGameManager::s_pInstance)
            enGameManager::s_pInstance->DestroyInstance();
        CD3DApplication::s_bFatalErrorShown = false;
        plat::SetMessageBoxHook([this](const std::string&, const std::string& text, plat::MessageBoxIcon)
                                { boxes.push_back(text); });

        display = new ScriptedDisplay;
        FakeDisplaySystem::Adapter a;
        a.desktop = Mode(1024, 768, 60);
        a.modes = {Mode(800, 600, 75), a.desktop};
        a.devices[gfx::DevType::Hal] = HardwareCaps();
        display->adapters = {a};

        // Saved settings of an earlier run (none: the first run on this machine).
        if (!savedSettings.empty())
            config.WriteFile("Tarvik Games/Zephon Puzzle/settings.ini", savedSettings);
        const char* oldConfig = getenv("XDG_CONFIG_HOME");
        savedConfigHome = oldConfig ? oldConfig : "";
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        game = std::make_unique<ProbeGame>();
        // The game's own scenes, fonts and media are not there (the fixture has none of the
        // game's data): the tests' scenes take their names, and none is needed, nor is any
        // document or medium.
        CSceneManager::Instance()->ClearNeeds();
        CXmlCache::Instance()->SetNeededFailureHandler(nullptr);
        CMediaFiles::Instance()->ClearNeeds();
        // Start-up steps are logged at level 3, which the options then set.
        enGlobalOptions::Instance()->iDebugInfoLevel = 3;
        game->m_Platform.createDisplaySystem = [this](std::string* error) -> gfx::DisplaySystem*
        {
            if (!offerDisplay)
            {
                *error = "The test offers no display.";
                return nullptr;
            }
            display->AddRef();
            return display;
        };
        game->m_Platform.createWindow = [](const std::string&, int w, int h, std::string*)
        { return plat::Window::CreateDetached(w, h); };
        game->m_Platform.sleep = [this](int ms, float secondsLeft)
        {
            sleeps.push_back(ms);
            sleepsLeft.push_back(secondsLeft);
            g_Clock += ms * (kClockFrequency / 1000);
        };
    }
    void TearDown() override
    {
        game.reset();
        display->Release();
        ResetProgramServices();
        setenv("XDG_CONFIG_HOME", savedConfigHome.c_str(), 1);
    }

    // Create over the fake platform; the device is the scripted one.
    void Start()
    {
        ASSERT_EQ(game->Create(), 0);
        device = display->device_;
        ASSERT_EQ(game->m_pd3dDevice, device);
        game->steps.clear();
    }
    // The clock moves on by a number of 1/120 s.
    static void Advance(double halfSteps) { g_Clock += static_cast<std::int64_t>(halfSteps * 10'000); }

    std::vector<std::string> LogLines() const { return exe.LogMessages(); }
    int CountLines(const std::string& text) const
    {
        int n = 0;
        for (const std::string& l : LogLines())
            n += l == text;
        return n;
    }
    // The messages waiting in the window's queue.
    std::vector<std::uint32_t> Queued()
    {
        std::vector<std::uint32_t> out;
        plat::WindowMessage msg;
        while (game->m_pWindow->PeekMessage(msg))
            out.push_back(msg.message);
        return out;
    }

    TempExeFolder exe;
    TempFolder config; // $XDG_CONFIG_HOME: the saved settings
    std::string savedConfigHome; // put back at the end
    std::string savedSettings = "FullScreen=0\n"; // a second run, after a windowed one
    ScriptedDisplay* display = nullptr;
    ScriptedDevice* device = nullptr;
    std::unique_ptr<ProbeGame> game;
    std::vector<std::string> boxes;
    std::vector<int> sleeps;
    std::vector<float> sleepsLeft; // the time left to the step that each sleep was given
    bool offerDisplay = true;
    int startLogLevel = 3; // the log's level until options exist (the program's own is 1)
};
