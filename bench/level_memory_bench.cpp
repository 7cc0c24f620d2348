// The game's memory over a long run of level 100: left idle (no input: its time runs out and the
// level starts again, the lives kept from running out) and played by the field's self-test player
// (a swap whenever the field is at rest; a won level goes on to the next, the last one to the
// first). Each run is a process of its own, the real application object started as "/level 100"
// does, with its OpenGL device on SDL's headless driver (unless SDL_VIDEODRIVER names another) and
// the silent audio device. The game's clock is stepped by hand: a "minute" is 3,600 fixed steps of
// 1/60 s, each with its tick and its frame drawn and shown, as the game's own loop does them, only
// without waiting for real time. After each minute the run prints its resident memory (VmRSS,
// split into anonymous and file pages), the C library's heap (bytes in use, bytes free inside it,
// and mapped beside it), the levels that ended so far, the level played, the sounds decoded and
// the textures loaded so far, and at its end how much the resident memory grew after minute 15.
//
//   level_memory_bench [--runs idle,played] [--minutes 60] [--steps-per-minute 3600]
#include "app/timer.h"
#include "core/broker.h"
#include "game/field/ai_game_logic.h"
#include "game/progress/game_game_manager.h"
#include "media/music_manager.h"
#include "platform/random.h"
#include "platform/video_system.h"
#include "render/texture_cache.h"
#include "tests/support/temp_folder.h"
#include "zephon/my_d3d_application.h"

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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

struct tMemory
{
    double rss = 0, anon = 0, file = 0;            // MiB resident: all, anonymous, file pages
    double heapUsed = 0, heapFree = 0, mapped = 0; // MiB of the C library's heap
};

double MiB(std::size_t bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

tMemory ReadMemory()
{
    tMemory m;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        std::istringstream words(line);
        std::string key;
        double kib = 0;
        words >> key >> kib;
        if (key == "VmRSS:")
            m.rss = kib / 1024.0;
        else if (key == "RssAnon:")
            m.anon = kib / 1024.0;
        else if (key == "RssFile:")
            m.file = kib / 1024.0;
    }
    const struct mallinfo2 heap = mallinfo2();
    m.heapUsed = MiB(heap.uordblks + heap.hblkhd);
    m.heapFree = MiB(heap.fordblks);
    m.mapped = MiB(heap.hblkhd);
    return m;
}

// The game without the statistics page a finished game may open in a browser.
class BenchGame : public CMyD3DApplication
{
  public:
    void OpenStatisticsPage() override {}
};

struct tOptions
{
    std::vector<std::string> runs = {"idle", "played"};
    int minutes = 60;
    int stepsPerMinute = 3600;
};

// One run in this process: the game started in level 100, stepped for the minutes asked, the
// memory printed after each. The exit status is 0 when it ran to its end.
int RunOne(const std::string& name, const tOptions& options)
{
    const bool played = name == "played";
    TempExeFolder exe;
    TempFolder config, userData;
    const fs::path build = ZEPHON_BUILD_DIR;
    for (const char* data : {"Localisation.lbm", "ZephonPuzzle.grp"})
        fs::copy_file(build / data, exe.Path() / data);
    config.WriteFile("Tarvik Games/Zephon Puzzle/settings.ini", "FullScreen=0\nWidth=800\nHeight=600\n");
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", userData.Path().c_str(), 1);
    setenv("ZEPHON_NO_BROWSER", "1", 1);
    plat::SetDriverDefaults();
    SetAppTimerClock(Counter, kFrequency);

    CMyD3DApplication::Register();
    auto game = std::make_unique<BenchGame>();
    game->m_Platform.sleep = [](int ms, float) { g_Clock += ms * (kFrequency / 1000); };
    if (game->Create() != 0 || !game->m_pd3dDevice)
    {
        std::fprintf(stderr, "level_memory_bench: the game did not start\n");
        return 1;
    }
    game->ParseCommandLine({"/level", "100"});
    // The same levels, moves and effects in every run of the bench (the field otherwise seeds its
    // generator from the clock at each level start).
    CAIGameLogic::s_bSeedFromClock = false;
    plat::SeedRandom(2026);

    std::printf("%s: level 100 %s; a minute is %d fixed steps of 1/60 s (the game's clock, not the wall's)\n",
                name.c_str(),
                played ? "played by the field's self-test player"
                       : "left idle (its lives kept from running out)",
                options.stepsPerMinute);
    std::printf("%6s %9s %9s %9s %10s %10s %10s %6s %5s %7s %9s\n", "minute", "rss_MiB", "anon_MiB",
                "file_MiB", "heap_used", "heap_free", "heap_mmap", "ends", "level", "sounds", "textures");
    std::vector<double> rss;
    int ends = 0; // levels that ended (failed or won)
    bool ended = false;
    auto print = [&](int minute)
    {
        const tMemory m = ReadMemory();
        rss.push_back(m.rss);
        const gaGameManager* manager = GetGameManager();
        // The sounds decoded so far and the textures loaded: the music manager keeps a sound decoded
        // from its first play on, the texture cache a texture from its first use.
        int sounds = 0;
        if (g_pMusicManager)
            for (const CMusicManager::tSoundEntry& sound : g_pMusicManager->m_Sounds)
                sounds += sound.m_pSample != nullptr;
        std::printf("%6d %9.1f %9.1f %9.1f %10.1f %10.1f %10.1f %6d %5d %7d %9zu\n", minute, m.rss, m.anon,
                    m.file, m.heapUsed, m.heapFree, m.mapped, ends, manager ? manager->m_iLevel : -1, sounds,
                    CTextureCache::Instance()->size());
        std::fflush(stdout);
    };
    print(0);
    for (int minute = 1; minute <= options.minutes; ++minute)
    {
        for (int step = 0; step < options.stepsPerMinute; ++step)
        {
            CAIGameLogic* field = CAIGameLogic::s_pInstance;
            if (played && field)
                field->m_bMegaSelfTest = true;
            // The idle player never runs out of lives: the level starts again each time its time
            // runs out, for the whole run, instead of ending in the game over after a few.
            int lives = 0;
            if (!played && CBroker::Instance()->GetIntSubParameter("Game\\iLives", lives) && lives < 2)
                CBroker::Instance()->SetIntSubParameter("Game\\iLives", 2);
            const bool end = field && (field->m_bLevelFailed || field->m_bLevelComplete);
            ends += end && !ended;
            ended = end;
            g_Clock += kFrequency / 60 + 1;
            if (game->Render3DEnvironment() < 0)
            {
                std::fprintf(stderr, "level_memory_bench: a frame failed at minute %d\n", minute);
                return 1;
            }
        }
        print(minute);
    }
    if (rss.size() > 16)
    {
        const double at15 = rss[15];
        const double top = *std::max_element(rss.begin() + 15, rss.end());
        std::printf(
            "%s: %.1f MiB at minute 15, %.1f at minute %d, at most %.1f after minute 15 (%+.1f MiB)\n",
            name.c_str(), at15, rss.back(), options.minutes, top, top - at15);
    }
    std::fflush(stdout);
    game->Cleanup3DEnvironment();
    game.reset();
    SetAppTimerClock(nullptr, 0);
    return 0;
}

bool ParseOptions(int argc, char** argv, tOptions& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string word = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (word == "--runs" && value)
        {
            options.runs.clear();
            std::stringstream list(value);
            std::string run;
            while (std::getline(list, run, ','))
            {
                if (run != "idle" && run != "played")
                    return false;
                options.runs.push_back(run);
            }
        }
        else if (word == "--minutes" && value)
            options.minutes = std::atoi(value);
        else if (word == "--steps-per-minute" && value)
            options.stepsPerMinute = std::atoi(value);
        else
            return false;
        ++i;
    }
    return !options.runs.empty() && options.minutes > 0 && options.stepsPerMinute > 0;
}

} // namespace

int main(int argc, char** argv)
{
    tOptions options;
    if (!ParseOptions(argc, argv, options))
    {
        std::fprintf(stderr, "usage: %s [--runs idle,played] [--minutes 60] [--steps-per-minute 3600]\n",
                     argv[0]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // One run goes on in this process (so that a heap profiler started on it sees the game).
    if (options.runs.size() == 1)
        return RunOne(options.runs.front(), options);
    int failures = 0;
    for (const std::string& run : options.runs)
    {
        std::fflush(stdout);
        // Each run in a fresh process, so that one's memory does not start where the last left.
        const pid_t child = fork();
        if (child == 0)
            _exit(RunOne(run, options));
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
