// The frame's loop and the game's application over a fake platform: the fixed step, sleeping,
// the backlog, pausing, the lost device, the full-screen switch, the close, the game step's
// order, and start-up and shutdown.
#include "frontend/frontend_manager.h"
#include "game/progress/game_game_manager.h"
#include "tests/zephon/game_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace
{

bool Contains(const std::vector<std::string>& v, const std::string& s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

// True when `wanted` appears in `all` in this order (other entries between them allowed).
bool InOrder(const std::vector<std::string>& all, const std::vector<std::string>& wanted)
{
    auto it = all.begin();
    for (const std::string& w : wanted)
    {
        it = std::find(it, all.end(), w);
        if (it == all.end())
            return false;
        ++it;
    }
    return true;
}

using Steps = std::vector<std::string>;

TEST_F(GameFixture, StartsWindowedRunsAndShutsDownInOrder)
{
    EXPECT_TRUE(Contains(LogLines(), "=========== Program Started ============"));
    EXPECT_FALSE(game->m_bActive); // constructed paused

    ASSERT_EQ(game->Create(), 0);
    EXPECT_EQ(game->steps, (Steps{"OneTimeSceneInit", "Init", "Restore"}));
    EXPECT_TRUE(InOrder(LogLines(),
                        {"=========== Program Started ============", "Timer started.", "Scene init finished.",
                         "--- Creating D3D Device ---", "3D Environment initialized."}));
    EXPECT_TRUE(game->m_bActive);
    EXPECT_EQ(game->m_iPauseCount, 0);
    EXPECT_TRUE(game->m_bWindowed);
    EXPECT_EQ(game->m_d3dsdBackBuffer.Width, 800u);
    EXPECT_EQ(game->m_d3dsdBackBuffer.Height, 600u);
    EXPECT_EQ(game->m_strWindowTitle, "Zephon Puzzle");

    // Ticks at 60 a second until the game asks to quit on its third step.
    g_Drift = 100;
    game->onTick = [this](int tick)
    {
        if (tick == 3)
            CMessagesBroker::Instance()->Post("ExitApplication");
    };
    game->steps.clear();
    plat::Window* window = game->m_pWindow.get();
    EXPECT_EQ(game->Run(), 0);
    EXPECT_EQ(game->ticks, 4); // the quit message is current on the step after its post
    const Steps& s = game->steps;
    ASSERT_GE(s.size(), 4u);
    EXPECT_EQ(Steps(s.end() - 4, s.end()), (Steps{"StatisticsPage", "Invalidate", "Delete", "FinalCleanup"}));
    EXPECT_TRUE(InOrder(s, {"FrameMove", "Tick", "Render", "FrameMove", "Tick", "Render"}));
    EXPECT_EQ(game->m_pd3dDevice, nullptr);
    EXPECT_EQ(game->m_pD3D, nullptr);
    EXPECT_EQ(game->m_hWnd, nullptr);
    EXPECT_FALSE(window->IsOpen());
    for (int ms : sleeps)
        EXPECT_LE(ms, 15);

    game.reset();
    EXPECT_EQ(LogLines().back(), "=========== Program Finished ===========");
}

TEST_F(GameFixture, SleepsNinetyPercentOfTheTimeLeftToTheNextStep)
{
    Start();
    // Half a step sleeps 7 ms (7.5, truncated).
    Advance(1);
    EXPECT_EQ(game->Render3DEnvironment(), 0);
    EXPECT_EQ(sleeps, (std::vector<int>{7}));

    // Frame moving on: no time at all returns at once and adds nothing.
    AppTimer(TimerElapsedTime); // the time the sleep took
    EXPECT_EQ(game->Render3DEnvironment(), 0);
    EXPECT_EQ(sleeps.size(), 1u);
    EXPECT_FLOAT_EQ(game->m_fTimeAccumulator, 1.0f / 120.0f);

    // Frame moving off: an elapsed time of 0 is taken, and an empty accumulator sleeps 15 ms.
    game->m_bFrameMoving = false;
    game->m_fTimeAccumulator = 0.0f;
    EXPECT_EQ(game->Render3DEnvironment(), 0);
    EXPECT_EQ(sleeps, (std::vector<int>{7, 15}));
    EXPECT_EQ(game->ticks, 0);
    EXPECT_EQ(device->presents, 0);

    // Less than 1/900 s left asks for 0 ms and hands over the time left, which the platform's
    // sleep waits out: the next pass makes the step instead of waking early to sleep again.
    game->m_bFrameMoving = true;
    AppTimer(TimerElapsedTime);
    game->m_fTimeAccumulator = g_fFixedTimeStep - 0.0015f;
    Advance(0.05); // 0.42 ms
    EXPECT_EQ(game->Render3DEnvironment(), 0);
    EXPECT_EQ(sleeps.back(), 0);
    EXPECT_FLOAT_EQ(sleepsLeft.back(), g_fFixedTimeStep - game->m_fTimeAccumulator);
    EXPECT_GT(sleepsLeft.back(), 0.0f);
    EXPECT_LT(sleepsLeft.back(), 1.0f / 900.0f);
    EXPECT_EQ(game->ticks, 0);
}

TEST(PlatformSleep, WaitsAtLeastTheTimeAskedFor)
{
    // The application's own hook: the time left to the step, and never less than asked for.
    CD3DApplication::tPlatform platform = CD3DApplication::DefaultPlatform();
    struct Case
    {
        int milliseconds;
        float secondsLeft;
        double atLeast;
    } cases[] = {{14, 0.0165f, 0.0165}, {3, 0.001f, 0.003}, {1, 0.0015f, 0.0015},
                 {0, 0.001f, 0.001},    {0, 0.0f, 0.0},     {-1, 0.0f, 0.0}};
    for (const Case& c : cases)
    {
        const auto start = std::chrono::steady_clock::now();
        platform.sleep(c.milliseconds, c.secondsLeft);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EXPECT_GE(took.count(), c.atLeast) << c.milliseconds << " ms, " << c.secondsLeft << " s";
    }
}

TEST_F(GameFixture, OneStepPerPassAndABacklogIsFolded)
{
    Start();
    struct Case
    {
        float before; // steps in the accumulator after the time is added
        float after;
    } cases[] = {{4.99f, 3.99f}, {5.01f, 0.01f}, {4.5f, 3.5f}, {7.25f, 0.25f}, {1.0f, 0.0f}};
    for (const Case& c : cases)
    {
        game->steps.clear();
        int ticks = game->ticks, presents = device->presents;
        game->m_fTimeAccumulator = (c.before - 0.5f) * g_fFixedTimeStep;
        Advance(1); // half a step
        EXPECT_EQ(game->Render3DEnvironment(), 0);
        EXPECT_EQ(game->ticks, ticks + 1) << c.before;
        EXPECT_EQ(device->presents, presents + 1) << c.before;
        EXPECT_EQ(game->steps, (Steps{"FrameMove", "Tick", "Render"})) << c.before;
        EXPECT_NEAR(game->m_fTimeAccumulator / g_fFixedTimeStep, c.after, 1e-3) << c.before;
    }
    EXPECT_TRUE(sleeps.empty());
    EXPECT_EQ(device->clears, 1); // only the run's first frame clears the target
}

TEST_F(GameFixture, PausedTimeIsNeverAccumulated)
{
    Start();
    game->Pause(true);
    game->Pause(true);
    game->Pause(false); // one pause still stands
    EXPECT_FALSE(game->m_bActive);
    Advance(600); // five seconds while paused
    game->Pause(false);
    EXPECT_TRUE(game->m_bActive);
    game->Pause(false); // an unpause without a pause changes nothing
    EXPECT_EQ(game->m_iPauseCount, 0);
    EXPECT_TRUE(game->m_bActive);

    Advance(1);
    EXPECT_EQ(game->Render3DEnvironment(), 0);
    EXPECT_FLOAT_EQ(game->m_fTimeAccumulator, 1.0f / 120.0f);
    EXPECT_EQ(game->ticks, 0);

    // Minimising pauses and restoring undoes it, through the window's messages.
    game->m_hWnd->SendMessage(plat::wm::Size, plat::wm::SizeMinimized);
    EXPECT_FALSE(game->m_bActive);
    Advance(600);
    game->m_hWnd->SendMessage(plat::wm::Size, plat::wm::SizeRestored, plat::MakeLParam(800, 600));
    EXPECT_TRUE(game->m_bActive);
    Advance(1);
    EXPECT_EQ(game->Render3DEnvironment(), 0);
    EXPECT_EQ(game->ticks, 1);
    EXPECT_TRUE(device->resets.empty()); // same client size: no reset
}

TEST_F(GameFixture, LostDeviceWaitsThenIsResetAndStepsResume)
{
    Start();
    device->presentResult = gfx::result::DeviceLost;
    Advance(2);
    EXPECT_EQ(game->Render3DEnvironment(), 0);
    EXPECT_TRUE(game->m_bDeviceLost);
    game->steps.clear();

    device->cooperative = {gfx::result::DeviceLost, gfx::result::DeviceNotReset};
    Advance(2);
    EXPECT_EQ(game->Render3DEnvironment(), 0); // still lost: nothing runs
    EXPECT_TRUE(game->steps.empty());
    EXPECT_EQ(game->Render3DEnvironment(), 0); // can be reset now
    EXPECT_EQ(game->steps, (Steps{"Invalidate", "Restore"}));
    ASSERT_EQ(device->resets.size(), 1u);
    EXPECT_TRUE(game->m_bDeviceLost); // cleared by the next pass that finds the device well

    EXPECT_EQ(game->Render3DEnvironment(), 0);
    EXPECT_FALSE(game->m_bDeviceLost);
    EXPECT_EQ(game->ticks, 2);
    // Every pass with the device marked lost says so, the one that finds it well again too.
    EXPECT_EQ(CountLines("Device Lost -- restoring..."), 3);

    // Any other answer fails the pass, which closes the window in the loop.
    device->cooperative = {gfx::result::InvalidCall, gfx::result::InvalidCall};
    EXPECT_EQ(game->Render3DEnvironment(), gfx::result::InvalidCall);
}

TEST_F(GameFixture, LostDeviceIsPolledEveryHundredMillisecondsByTheLoop)
{
    Start();
    g_Drift = 100;
    device->presentResult = gfx::result::DeviceLost;
    device->cooperative = {gfx::result::DeviceLost, gfx::result::DeviceLost, gfx::result::DeviceLost};
    game->onTick = [this](int tick)
    {
        if (tick == 2)
            game->Exit();
    };
    EXPECT_EQ(game->Run(), 0);
    EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 100), 3);
    EXPECT_EQ(game->ticks, 2);
}

TEST_F(GameFixture, FullScreenSwitchResetsTheDeviceBothWays)
{
    Start();
    game->m_hWnd->SendMessage(plat::wm::Command, plat::wm::CommandToggleFullscreen);
    EXPECT_FALSE(game->m_bWindowed);
    EXPECT_FALSE(game->m_d3dSettings.bWindowed);
    ASSERT_EQ(device->resets.size(), 1u);
    EXPECT_FALSE(device->resets[0].Windowed);
    EXPECT_EQ(device->resets[0].BackBufferWidth, 800u);
    EXPECT_EQ(device->resets[0].FullScreen_RefreshRateInHz, 75u);
    EXPECT_EQ(game->steps, (Steps{"Invalidate", "Restore"}));
    EXPECT_TRUE(game->m_bActive);
    EXPECT_FALSE(game->m_bIgnoreSizeChange);

    game->m_hWnd->SendMessage(plat::wm::Command, plat::wm::CommandToggleFullscreen);
    EXPECT_TRUE(game->m_bWindowed);
    ASSERT_EQ(device->resets.size(), 2u);
    EXPECT_TRUE(device->resets[1].Windowed);
    EXPECT_EQ(device->resets[1].BackBufferWidth, 800u);
    EXPECT_EQ(device->resets[1].BackBufferHeight, 600u);
    EXPECT_EQ(display->creates.size(), 1u); // never a new device
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GameFixture, FailedFullScreenSwitchIsFatalAndReturnsToAWindow)
{
    Start();
    device->resetResult = gfx::result::InvalidCall;
    game->m_hWnd->SendMessage(plat::wm::Command, plat::wm::CommandToggleFullscreen);
    EXPECT_TRUE(game->m_bWindowed);
    EXPECT_TRUE(game->m_d3dSettings.bWindowed);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Could not reset the OpenGL device to the\nwindow's new size or display mode.", 0), 0u);
    EXPECT_EQ(Queued(), (std::vector<std::uint32_t>{plat::wm::Close}));
}

// How a run ends, and the exit status it ends with: a fatal error at any time, or a frame
// that fails, ends it as a failure, as a failed start does; only an ordinary close ends it well.
struct RunEnding
{
    const char* name;
    int status;
    // Before Start (the display) and at the second step (the game).
    std::function<void(ScriptedDisplay&)> before;
    std::function<void(ProbeGame&, ScriptedDevice&)> atSecondStep;
};

class RunEndingTest : public GameFixture, public testing::WithParamInterface<RunEnding>
{
};

TEST_P(RunEndingTest, EndsWithItsStatus)
{
    const RunEnding& ending = GetParam();
    if (ending.before)
        ending.before(*display);
    Start();
    g_Drift = 100;
    game->onTick = [&](int tick)
    {
        if (tick == 2)
            ending.atSecondStep(*game, *device);
    };
    ScriptedDevice* kept = device;
    EXPECT_EQ(game->Run(), ending.status);
    EXPECT_EQ(game->steps.back(), "FinalCleanup"); // the ordinary close ran in every case
    for (std::uint32_t i = 0; i < display->leakedDeviceReferences; ++i)
        kept->Release();
}

INSTANTIATE_TEST_SUITE_P(
    MainLoop, RunEndingTest,
    testing::Values(RunEnding{"TheGameQuits", 0, nullptr,
                              [](ProbeGame& game, ScriptedDevice&) { game.Exit(); }},
                    RunEnding{"AFullScreenSwitchCannotResetTheDevice", 1, nullptr,
                              [](ProbeGame& game, ScriptedDevice& device)
                              {
                                  device.resetResult = gfx::result::InvalidCall;
                                  game.m_hWnd->SendMessage(plat::wm::Command,
                                                           plat::wm::CommandToggleFullscreen);
                              }},
                    RunEnding{"AFrameFails", 1, nullptr,
                              [](ProbeGame&, ScriptedDevice& device) {
                                  device.cooperative = {gfx::result::InvalidCall, gfx::result::InvalidCall};
                              }},
                    RunEnding{"TheCloseFindsTheDeviceStillHeld", 1,
                              [](ScriptedDisplay& display) { display.leakedDeviceReferences = 1; },
                              [](ProbeGame& game, ScriptedDevice&) { game.Exit(); }}),
    [](const testing::TestParamInfo<RunEnding>& info) { return std::string(info.param.name); });

TEST_F(GameFixture, FullScreenSwitchAskedForDuringAStepRunsAfterIt)
{
    Start();
    game->onTick = [this](int tick)
    {
        if (tick == 1)
        {
            game->m_hWnd->SendMessage(plat::wm::Command, plat::wm::CommandToggleFullscreen);
            EXPECT_TRUE(device->resets.empty()); // not in the middle of the step
        }
    };
    Advance(2);
    EXPECT_EQ(game->Render3DEnvironment(), 0);
    EXPECT_EQ(game->steps, (Steps{"FrameMove", "Tick", "Invalidate", "Restore", "Render"}));
    EXPECT_EQ(device->resets.size(), 1u);
    EXPECT_FALSE(game->m_bWindowed);
    EXPECT_TRUE(game->m_bActive);
}

TEST_F(GameFixture, CloseRunsOnceEvenWhenAFatalErrorHappensDuringIt)
{
    display->leakedDeviceReferences = 1; // something never let the device go
    Start();
    ScriptedDevice* kept = device;
    game->m_hWnd->SendMessage(plat::wm::Close);
    EXPECT_EQ(game->steps, (Steps{"StatisticsPage", "Invalidate", "Delete", "FinalCleanup"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("An object of the OpenGL device has a non-zero\nreference", 0), 0u);

    // The fatal message asked for no second close; only the quit waits.
    std::vector<std::uint32_t> queued = Queued();
    EXPECT_EQ(queued, (std::vector<std::uint32_t>{plat::wm::Quit}));

    // A late close (the system's, say) finds everything released.
    game->m_pWindow->SendMessage(plat::wm::Close);
    EXPECT_EQ(game->steps.size(), 4u);
    EXPECT_TRUE(Queued().empty());
    kept->Release();
}

TEST_F(GameFixture, NothingTouchesTheDeviceOrTheFreedServicesOnceTheCloseHasBegun)
{
    // Fast input during the close: an Alt+Enter, a lost focus and more wait behind it.
    Start();
    plat::Window* window = game->m_pWindow.get();
    window->PostMessage(plat::wm::Close);
    window->PostMessage(plat::wm::Command, plat::wm::CommandToggleFullscreen);
    window->PostMessage(plat::wm::Activate, plat::wm::ActivateInactive);
    window->PostMessage(plat::wm::Size, plat::wm::SizeMinimized);
    window->PostMessage(plat::wm::Size, plat::wm::SizeRestored, 640 | 480 << 16);
    window->PostMessage(plat::wm::Activate, plat::wm::ActivateActive);
    window->PostMessage(plat::wm::Paint);
    window->PostMessage(plat::wm::KeyDown, 0x71); // F2: the device settings
    window->PostMessage(plat::wm::Char, 'a');
    window->PostMessage(plat::wm::MouseMove, 0, 10 | 10 << 16);

    EXPECT_EQ(game->Run(), 0);
    EXPECT_EQ(game->steps, (Steps{"StatisticsPage", "Invalidate", "Delete", "FinalCleanup"}));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_FALSE(CD3DApplication::s_bFatalErrorShown);
    EXPECT_EQ(game->m_pd3dDevice, nullptr);
    // What the close freed is not made again.
    EXPECT_EQ(g_pMusicManager, nullptr);
    EXPECT_EQ(CInputManager::s_pInstance, nullptr);
}

TEST_F(GameFixture, SecondMarkEveryThirtyStepsAndMessagesFlowOnePerStep)
{
    Start();
    auto step = [this]
    {
        Advance(2);
        ASSERT_EQ(game->Render3DEnvironment(), 0);
    };
    step();
    EXPECT_EQ(CountLines("--- Game second mark ---"), 0);
    for (int i = 1; i < 29; ++i)
        step();
    EXPECT_EQ(CountLines("--- Game second mark ---"), 0);
    step(); // the 30th
    EXPECT_EQ(CountLines("--- Game second mark ---"), 1);
    for (int i = 0; i < 30; ++i)
        step();
    EXPECT_EQ(game->ticks, 60);
    EXPECT_EQ(CountLines("--- Game second mark ---"), 2);

    // Two posts take two steps; the quit check sees the exit on the step that makes it current.
    CMessagesBroker::Instance()->Post("TextMessage(Hello,60)");
    CMessagesBroker::Instance()->Post("ExitApplication");
    step();
    EXPECT_TRUE(Queued().empty());
    step();
    EXPECT_EQ(Queued(), (std::vector<std::uint32_t>{plat::wm::Close}));
}

TEST_F(GameFixture, FailedCreateShowsItsMessageAndChoosesNothing)
{
    display->adapters[0].devices.clear(); // no device to be found
    gfx::Result hr = game->Create();
    EXPECT_EQ(hr, D3DAPP_E_NO_COMPATIBLE_DEVICES);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(game->m_bDisplaySettingsChosen);
    EXPECT_EQ(game->m_pD3D, nullptr);
    EXPECT_FALSE(game->m_bActive);
    // The close is posted, not run: nothing was torn down or written from inside Create.
    EXPECT_FALSE(Contains(game->steps, "FinalCleanup"));
    EXPECT_EQ(Queued(), (std::vector<std::uint32_t>{plat::wm::Close}));

    // The entry point's teardown runs once.
    EXPECT_TRUE(game->Cleanup3DEnvironment());
    EXPECT_TRUE(game->Cleanup3DEnvironment());
    EXPECT_EQ(std::count(game->steps.begin(), game->steps.end(), "FinalCleanup"), 1);
    EXPECT_FALSE(Contains(game->steps, "StatisticsPage"));
}

TEST_F(GameFixture, CreateWithoutADisplaySystemFails)
{
    offerDisplay = false;
    EXPECT_EQ(game->Create(), D3DAPP_E_NO_DIRECT3D);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(game->m_hWnd, nullptr);
    EXPECT_TRUE(game->steps.empty());
}

} // namespace

namespace
{
// No saved settings: the program's first run on this machine.
class FirstRunFixture : public GameFixture
{
  protected:
    FirstRunFixture() { savedSettings.clear(); }
};

// A run after the game was once finished.
class FinishedGameFixture : public GameFixture
{
  protected:
    FinishedGameFixture() { savedSettings = "FullScreen=0\nGameFinished=1\n"; }
};
} // namespace

TEST_F(FirstRunFixture, FirstRunStartsFullScreenAndTheNextFollowsWhatWasSaved)
{
    Start();
    EXPECT_FALSE(game->m_bWindowed);
    EXPECT_EQ(game->m_d3dSettings.Fullscreen.DisplayMode.Width, 800u);
    EXPECT_EQ(game->m_d3dSettings.Fullscreen.DisplayMode.Height, 600u);
    EXPECT_EQ(game->m_d3dSettings.Fullscreen.DisplayMode.RefreshRate, 75u); // offered, so taken
    game->m_pWindow->PostMessage(plat::wm::Command, plat::wm::CommandToggleFullscreen);
    game->m_pWindow->PostMessage(plat::wm::Close);
    EXPECT_EQ(game->Run(), 0);
    game.reset();

    const std::string saved = config.ReadFile("Tarvik Games/Zephon Puzzle/settings.ini");
    for (const char* line : {"Width=800\n", "Height=600\n", "FullScreen=0\n", "FullScreenWidth=800\n",
                             "FullScreenRefreshRate=75\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
    EXPECT_EQ(saved.find("GameFinished"), std::string::npos); // never written while unset
    // The options went to the per-user folder, made on the way.
    const std::string data = std::getenv("XDG_DATA_HOME");
    EXPECT_TRUE(std::filesystem::exists(data + "/Tarvik Games/Zephon Puzzle/Options.lbm"));
}

TEST_F(FinishedGameFixture, GameFinishedOnceSetStaysSet)
{
    Start();
    EXPECT_TRUE(GetGameManager()->m_bGameFinished);
    game->m_pWindow->PostMessage(plat::wm::Close);
    EXPECT_EQ(game->Run(), 0);
    game.reset();
    EXPECT_NE(config.ReadFile("Tarvik Games/Zephon Puzzle/settings.ini").find("GameFinished=1\n"), std::string::npos);
}

namespace
{
// A player who named the host of the statistics page in settings.ini.
class StatisticsHostFixture : public GameFixture
{
  protected:
    StatisticsHostFixture() { savedSettings = "FullScreen=0\nStatisticsHost=stats.example.org\n"; }
};
} // namespace

TEST_F(StatisticsHostFixture, TheCloseOpensTheStatisticsPageOnlyOnTheHostTheSettingsName)
{
    std::vector<std::string> opened;
    CFrontendManager::s_LinkOpener = [&](const std::string& url) { opened.push_back(url); };
    game->CMyD3DApplication::OpenStatisticsPage();
    EXPECT_EQ(opened, (Steps{"https://stats.example.org/stats/zephonpuzzle.html"}));

    // None set: nothing opens and one line says why.
    game->m_sStatisticsHost.clear();
    game->CMyD3DApplication::OpenStatisticsPage();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(CountLines("The statistics page is not opened: settings.ini sets no StatisticsHost."), 1);
    CFrontendManager::s_LinkOpener = nullptr;

    // Only a host name, an address or a port: nothing that could change the address's meaning.
    struct Case
    {
        const char* host;
        const char* url;
    } cases[] = {
        {"stats.example.org", "https://stats.example.org/stats/zephonpuzzle.html"},
        {"192.0.2.7:8080", "https://192.0.2.7:8080/stats/zephonpuzzle.html"},
        {"[2001:db8::1]", "https://[2001:db8::1]/stats/zephonpuzzle.html"},
        {"", ""},
        {"evil.example/x?", ""},
        {"a b", ""},
        {"user@host", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMyD3DApplication::StatisticsUrl(c.host), c.url) << c.host;
}

namespace
{

// A window size in the saved settings, and the size the window opens with (the desktop is
// 1024 by 768).
struct WindowSizeCase
{
    std::string_view settings; // may hold a zero byte
    std::uint32_t width, height;
    int lines; // the values taken instead
};

void PrintTo(const WindowSizeCase& c, std::ostream* out)
{
    *out << testing::PrintToString(std::string(c.settings));
}

class WindowSizeFixture : public GameFixture, public testing::WithParamInterface<WindowSizeCase>
{
  protected:
    WindowSizeFixture() { savedSettings = std::string("FullScreen=0\n") + std::string(GetParam().settings); }
};

constexpr char kZeroInWidth[] = "Width=10\0"
                                "24\nHeight=600\n";

const WindowSizeCase kWindowSizes[] = {
    {"Width=0\nHeight=0\n", 800, 600, 2},
    {"Width=16385\nHeight=600\n", 800, 600, 1},
    {"Width=800\nHeight=2147483647\n", 800, 600, 1},
    {"Width=4294967295\nHeight=4294967295\n", 800, 600, 2},
    {"Width=1025\nHeight=100\n", 800, 600, 2},
    {"Width=1024\nHeight=768\n", 1024, 768, 0}, // the whole desktop still shows
    {"Width=320\nHeight=240\n", 320, 240, 0},
    {"Width=319\nHeight=240\n", 800, 240, 1},
    // Values that are no number at all get their line too.
    {"Width=wide\nHeight=600\n", 800, 600, 1},
    {"Width=-5\nHeight=-1\n", 800, 600, 2},
    {"Width=99999999999\nHeight=600\n", 800, 600, 1},
    {std::string_view(kZeroInWidth, sizeof kZeroInWidth - 1), 800, 600, 1},
    {"Width=\nHeight=600\n", 800, 600, 1},
};

} // namespace

TEST_P(WindowSizeFixture, ASizeTheDisplayCannotShowIsReplacedByTheDefaultAndWrittenBack)
{
    const WindowSizeCase& c = GetParam();
    Start();
    EXPECT_EQ(game->m_pWindow->GetClientRect().Width(), static_cast<int>(c.width));
    EXPECT_EQ(game->m_pWindow->GetClientRect().Height(), static_cast<int>(c.height));
    EXPECT_EQ(game->m_d3dsdBackBuffer.Width, c.width);
    EXPECT_EQ(game->m_d3dsdBackBuffer.Height, c.height);
    int lines = 0;
    for (const std::string& line : LogLines())
        if (line.find("settings.ini\": ") != std::string::npos &&
            line.find("is taken instead") != std::string::npos)
            ++lines;
    EXPECT_EQ(lines, c.lines);
    game->m_pWindow->PostMessage(plat::wm::Close);
    EXPECT_EQ(game->Run(), 0);
    game.reset();
    const std::string saved = config.ReadFile("Tarvik Games/Zephon Puzzle/settings.ini");
    EXPECT_NE(saved.find("Width=" + std::to_string(c.width) + "\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Height=" + std::to_string(c.height) + "\n"), std::string::npos) << saved;
    EXPECT_FALSE(config.Exists("Tarvik Games/Zephon Puzzle/settings.ini.bad")); // sound, only out of range
}

INSTANTIATE_TEST_SUITE_P(DamagedSettings, WindowSizeFixture, testing::ValuesIn(kWindowSizes));
