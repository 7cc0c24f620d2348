// What the pack's check against its checksums costs a start, beside the time to the first
// picture, on the built pack (about 30 MB). Each round starts the game in a process of its own
// (this program again, with --first-picture) and takes its time from the process's main to the
// first frame presented: the real application object, its pack opened and checked, its window
// and OpenGL device made (SDL's offscreen driver, Mesa llvmpipe), the command line taken, one
// frame of the intro stepped, drawn and shown, as the program's main and loop do it. It leaves out
// the process's loading before main and the frames after the first, so the real time to a picture
// is longer and the share below an upper bound. Then, in this process, the open of the same pack
// (its directory read and every byte of it summed and compared), the median of five. Counters:
// first_picture_ms, open_ms and their ratio in percent, share_percent.
#include "app/command_line.h"
#include "core/group_file.h"
#include "platform/host_paths.h"
#include "platform/video_system.h"
#include "tests/support/temp_folder.h"
#include "zephon/my_d3d_application.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The child's part: the program's start as its main does it, to the first frame shown; prints
// the milliseconds it took.
int FirstPicture(const char* folder)
{
    const Clock::time_point start = Clock::now();
    plat::SetExeFolderOverride(folder);
    plat::SetDriverDefaults();
    PreParseCommandLine({});
    CMyD3DApplication::Register();
    auto* app = static_cast<CMyD3DApplication*>(CD3DApplication::Instance());
    if (!app || !CGroupFile::Instance()->IsOpen() || !CGroupFile::Instance()->IsChecked() ||
        app->Create() < 0)
        return 1;
    app->ParseCommandLine({});
    if (app->Render3DEnvironment() < 0)
        return 1;
    std::printf("%.3f\n", Milliseconds(Clock::now() - start));
    std::fflush(stdout);
    std::_Exit(0); // the rest of the run is not measured
}

// The game's folder for the children: the built pack, the translations and the films, and
// per-user folders of its own, kept for the whole run.
struct tGameFolder
{
    TempFolder exe, user;
    std::string self; // this program
    bool ready = false;

    tGameFolder()
    {
        const fs::path build = ZEPHON_BUILD_DIR;
        std::error_code ec;
        for (const char* data : {"Localisation.lbm", "ZephonPuzzle.grp"})
            fs::copy_file(build / data, exe.Path() / data, ec);
        if (fs::exists(build / "Video"))
            fs::create_directory_symlink(build / "Video", exe.Path() / "Video", ec);
        user.WriteFile("config/Tarvik Games/Zephon Puzzle/settings.ini", "FullScreen=0\n");
        self = fs::read_symlink("/proc/self/exe", ec).string();
        ready = !ec && fs::exists(exe.Path() / "ZephonPuzzle.grp");
    }
};

// One child's time to its first picture; negative when it failed.
double ChildFirstPicture(const tGameFolder& game)
{
    const std::string user = game.user.Path().string();
    const std::string command =
        "env HOME='" + user + "' XDG_CONFIG_HOME='" + user + "/config' XDG_DATA_HOME='" + user +
        "/data' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ZEPHON_NO_BROWSER=1 '" + game.self +
        "' --first-picture '" + game.exe.Path().string() + "' 2>/dev/null";
    std::FILE* child = popen(command.c_str(), "r");
    if (!child)
        return -1;
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, child) != nullptr;
    const int status = pclose(child);
    return read && status == 0 ? std::atof(line) : -1;
}

void BM_PackCheckAgainstFirstPicture(benchmark::State& state)
{
    static tGameFolder game;
    if (!game.ready)
    {
        state.SkipWithError("the built pack is not there");
        return;
    }
    const std::string pack = plat::ToEnginePath((game.exe.Path() / "ZephonPuzzle.grp").string());
    double firstPicture = 0, open = 0;
    for (auto _ : state)
    {
        firstPicture = ChildFirstPicture(game);
        if (firstPicture <= 0)
        {
            state.SkipWithError("the game did not show its first picture");
            return;
        }
        std::vector<double> opens;
        for (int i = 0; i < 5; ++i)
        {
            CGroupFile reader;
            const Clock::time_point start = Clock::now();
            const bool opened = reader.Open(pack) && reader.IsChecked();
            opens.push_back(Milliseconds(Clock::now() - start));
            if (!opened)
            {
                state.SkipWithError("the pack did not open checked");
                return;
            }
        }
        std::nth_element(opens.begin(), opens.begin() + 2, opens.end());
        open = opens[2];
        state.SetIterationTime((firstPicture + open) / 1000.0);
    }
    state.counters["first_picture_ms"] = firstPicture;
    state.counters["open_ms"] = open;
    state.counters["share_percent"] = 100.0 * open / firstPicture;
}
// One round an iteration: repetitions give the rounds, and their medians and spread.
BENCHMARK(BM_PackCheckAgainstFirstPicture)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--first-picture") == 0)
        return FirstPicture(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
