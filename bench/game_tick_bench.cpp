// One tick of the game scene with level 1 loaded (or the level that GAME_TICK_LEVEL names): the
// real application object with the built pack and localisation, started as "/level 1" does, over the recording device (no drawing work of a
// driver, only the engine's update and its draw calls), each step one fixed tick and its frame.
// The level is let run past its spawn-in before the measured steps; they then see the idle field
// as a player who does nothing sees it (the hint, the timer, the glares and the sky). Counters:
// the device's draw calls of one frame, and the ticks a step took (1 when the loop is steady).
// Measured twice: steps back to back, and each after a frame's sleep (below).
#include "app/timer.h"
#include "game/field/ai_game_logic.h"
#include "platform/random.h"
#include "platform/window.h"
#include "tests/app/fake_display_system.h"
#include "tests/support/temp_folder.h"
#include "zephon/my_d3d_application.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace
{

namespace fs = std::filesystem;

// The loop's clock: moved by one step's time before each step, so that each runs one tick.
std::int64_t g_Clock = 1'000'000;
constexpr std::int64_t kFrequency = 1'200'000;
std::int64_t Counter()
{
    return g_Clock;
}

// The game with its step counted.
class CountingGame : public CMyD3DApplication
{
  public:
    void Tick() override
    {
        CMyD3DApplication::Tick();
        ++ticks;
    }
    void OpenStatisticsPage() override {}
    std::int64_t ticks = 0;
};

FakeDisplaySystem* MakeDisplay()
{
    auto* display = new FakeDisplaySystem;
    FakeDisplaySystem::Adapter a;
    a.desktop = Mode(1024, 768, 60);
    a.modes = {Mode(800, 600, 60), a.desktop};
    a.devices[gfx::DevType::Hal] = HardwareCaps();
    display->adapters = {a};
    return display;
}

// The running game, made once for the whole run (the program's services are one a process).
struct tRun
{
    TempExeFolder exe;
    TempFolder config, userData;
    FakeDisplaySystem* display = nullptr; // owned by the game
    std::unique_ptr<CountingGame> game;

    void Step()
    {
        g_Clock += kFrequency / 60 + 1;
        game->Render3DEnvironment();
    }
};
tRun* g_pRun = nullptr;

// The level to play: GAME_TICK_LEVEL when set, else 1.
std::string LevelNumber()
{
    const char* level = std::getenv("GAME_TICK_LEVEL");
    return level && *level ? level : "1";
}

// Starts the game in its level and lets it run past the spawn-in; false with a line when it
// cannot.
bool StartLevel(tRun& run)
{
    const fs::path build = ZEPHON_BUILD_DIR;
    for (const char* data : {"Localisation.lbm", "ZephonPuzzle.grp"})
        fs::copy_file(build / data, run.exe.Path() / data);
    run.config.WriteFile("Tarvik Games/Zephon Puzzle/settings.ini", "FullScreen=0\n");
    setenv("XDG_CONFIG_HOME", run.config.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", run.userData.Path().c_str(), 1);
    setenv("ZEPHON_NO_BROWSER", "1", 1);
    SetAppTimerClock(Counter, kFrequency);
    run.game = std::make_unique<CountingGame>();
    run.game->m_Platform.createDisplaySystem = [&run](std::string*) -> gfx::DisplaySystem*
    {
        run.display = MakeDisplay();
        return run.display;
    };
    run.game->m_Platform.createWindow = [](const std::string&, int w, int h, std::string*)
    { return plat::Window::CreateDetached(w, h); };
    run.game->m_Platform.sleep = [](int ms, float) { g_Clock += ms * (kFrequency / 1000); };
    if (run.game->Create() != 0 || !run.game->m_pd3dDevice || !run.display || !run.display->lastDevice)
    {
        std::fprintf(stderr, "game_tick_bench: the game did not start\n");
        return false;
    }
    run.display->lastDevice->SetStoreDraws(false);
    run.game->ParseCommandLine({"/level", LevelNumber()});
    plat::SeedRandom(2026);
    // Into the level and past its spawn-in (about 3 s); 20 s of game time at most.
    for (int step = 0; step < 1200; ++step)
    {
        run.Step();
        if (step >= 300 && CAIGameLogic::s_pInstance && !CAIGameLogic::s_pInstance->m_Balls.empty())
            return true;
    }
    std::fprintf(stderr, "game_tick_bench: level %s did not start\n", LevelNumber().c_str());
    return false;
}

// Steps of the game, each after the thread slept `napMicroseconds` (not timed) when given. A
// thread that slept as long as the game's loop sleeps between two frames finds the processor's
// caches (and, in a virtual machine, its address translations) lost, and the step runs several
// times slower than back to back: the cost a player's frame has, where the step without the
// sleep is the engine's work alone.
void RunSteps(benchmark::State& state, int napMicroseconds)
{
    if (!g_pRun)
    {
        state.SkipWithError("the game did not start in its level");
        return;
    }
    tRun& run = *g_pRun;
    gfx::RecordingDevice* device = run.display->lastDevice;
    const std::uint32_t drawsBefore = device->DrawCount();
    const std::int64_t ticksBefore = run.game->ticks;
    for (auto _ : state)
    {
        if (napMicroseconds > 0)
        {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::microseconds(napMicroseconds));
            state.ResumeTiming();
        }
        run.Step();
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["draws"] = static_cast<double>(device->DrawCount() - drawsBefore) / steps;
    state.counters["ticks"] = static_cast<double>(run.game->ticks - ticksBefore) / steps;
    const CAIGameLogic* logic = CAIGameLogic::s_pInstance;
    state.counters["balls"] = logic ? static_cast<double>(logic->m_Balls.size()) : 0.0;
}
// A fixed number of steps a run: the game goes on from run to run, so that two builds measured one
// after the other step through the same moments of the level.
void BM_GameSceneTick(benchmark::State& state)
{
    RunSteps(state, 0);
}
BENCHMARK(BM_GameSceneTick)->Unit(benchmark::kMicrosecond)->Iterations(5000);

// 14 ms: a 60 Hz frame less the step and the frame's drawing.
void BM_GameSceneTickAfterIdle(benchmark::State& state)
{
    RunSteps(state, 14000);
}
BENCHMARK(BM_GameSceneTickAfterIdle)->Unit(benchmark::kMicrosecond)->Iterations(1000);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    {
        auto run = std::make_unique<tRun>();
        if (StartLevel(*run))
            g_pRun = run.get();
        benchmark::RunSpecifiedBenchmarks();
        g_pRun = nullptr;
        if (run->game)
            run->game->Cleanup3DEnvironment();
    }
    SetAppTimerClock(nullptr, 0);
    benchmark::Shutdown();
    return 0;
}
