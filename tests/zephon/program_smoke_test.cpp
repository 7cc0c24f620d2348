// The real program under the headless video driver: started from a folder of its own (so its
// logs stay there), ended with SIGTERM once it runs, it closes through its ordinary close.
#include "platform/process.h"
#include "tests/support/pack_fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The program and the data it starts with (where built) in a folder of their own.
void CopyProgramAndData(const TempFolder& folder)
{
    const fs::path build = ZEPHON_BUILD_DIR;
    fs::copy_file(ZEPHON_PROGRAM, folder.Path() / "zephon");
    for (const char* data : {"Localisation.lbm", "ZephonPuzzle.grp"})
        if (fs::exists(build / data))
            fs::copy_file(build / data, folder.Path() / data);
}

// Starts `program` with the environment variables `names` left out (this process keeps them).
bool SpawnWithout(const fs::path& program, std::initializer_list<const char*> names, int& pid)
{
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : names)
        if (const char* value = std::getenv(name))
        {
            saved.emplace_back(name, value);
            unsetenv(name);
        }
    const bool spawned = plat::SpawnProcess(program.string(), {}, pid);
    for (const auto& [name, value] : saved)
        setenv(name.c_str(), value.c_str(), 1);
    return spawned;
}

TEST(ProgramSmoke, RunsHeadlessAndEndsCleanlyOnSigterm)
{
    TempFolder folder;
    CopyProgramAndData(folder);

    int pid = 0;
    ASSERT_TRUE(plat::SpawnProcess((folder.Path() / "zephon").string(), {}, pid));

    // Running once the device is made (the closing line of its description; the restore step
    // logs after it); then a few steps.
    const fs::path log = folder.Path() / "DebugLogs" / "Debug0000.log";
    bool running = false;
    int status = -2;
    for (int i = 0; i < 3000 && !running; ++i)
    {
        std::vector<std::string> lines = LogMessages(log);
        running = std::find(lines.begin(), lines.end(), "---------------------------") != lines.end();
        if (!running && plat::WaitProcess(pid, 20, status))
            FAIL() << "the program ended by itself with status " << status;
    }
    ASSERT_TRUE(running) << "the program did not get its device within a minute";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    ASSERT_EQ(kill(pid, SIGTERM), 0);
    ASSERT_TRUE(plat::WaitProcess(pid, 60000, status));
    EXPECT_EQ(status, 0);
    std::vector<std::string> lines = LogMessages(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "=========== Program Started ============");
    EXPECT_EQ(lines.back(), "=========== Program Finished ===========");
}

// Starts `program` with its standard error going to the file `errors` and the per-user folders
// (XDG_DATA_HOME, XDG_CONFIG_HOME) below `home` (this process keeps its own).
bool SpawnWithErrorsAndHome(const fs::path& program, const fs::path& errors, const fs::path& home, int& pid)
{
    const int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        saved.emplace_back(name, std::getenv(name) ? std::getenv(name) : "");
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    std::fflush(stderr);
    const int kept = dup(2);
    dup2(file, 2);
    const bool spawned = plat::SpawnProcess(program.string(), {}, pid);
    dup2(kept, 2);
    close(kept);
    close(file);
    for (const auto& [name, value] : saved)
        setenv(name.c_str(), value.c_str(), 1);
    return spawned;
}

// Waits until the program runs (its device made, as the first test), then ends it with SIGTERM;
// its exit status.
int RunUntilRunningThenTerminate(int pid, const fs::path& log)
{
    bool running = false;
    int status = -2;
    for (int i = 0; i < 3000 && !running; ++i)
    {
        std::vector<std::string> lines = LogMessages(log);
        running = std::find(lines.begin(), lines.end(), "---------------------------") != lines.end();
        if (!running && plat::WaitProcess(pid, 20, status))
        {
            ADD_FAILURE() << "the program ended by itself with status " << status;
            return status;
        }
    }
    EXPECT_TRUE(running) << "the program did not get its device within a minute";
    kill(pid, SIGTERM);
    EXPECT_TRUE(plat::WaitProcess(pid, 60000, status));
    return status;
}

TEST(ProgramSmoke, ARunWhoseSavesFailedSaysWhichAndEndsAsAFailure)
{
    // A file where the Profiles and the HighScores folders go: the close cannot save the
    // profiles or the high scores, whoever runs.
    TempFolder folder;
    CopyProgramAndData(folder);
    TempFolder home;
    const std::string user = "data/Tarvik Games/Zephon Puzzle/";
    home.WriteFile(user + "Profiles", "a file where a folder goes");
    home.WriteFile(user + "HighScores", "a file where a folder goes");

    int pid = 0;
    const fs::path errors = home.Path() / "stderr.txt";
    ASSERT_TRUE(SpawnWithErrorsAndHome(folder.Path() / "zephon", errors, home.Path(), pid));
    const int status = RunUntilRunningThenTerminate(pid, folder.Path() / "DebugLogs" / "Debug0000.log");
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1) << "ended by a signal, not by its close";

    std::ifstream in(errors);
    const std::string printed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto count = [&printed](const std::string& part)
    {
        int n = 0;
        for (std::size_t at = printed.find(part); at != std::string::npos; at = printed.find(part, at + 1))
            ++n;
        return n;
    };
    const fs::path base = home.Path() / user;
    EXPECT_EQ(count("the profiles file \"" + (base / "Profiles/Profiles.lbm").string() +
                    "\" could not be saved: Not a directory; no earlier copy of it exists."),
              1)
        << printed;
    EXPECT_EQ(count("the high-score file \"" + (base / "HighScores/HighScores.lbm").string() +
                    "\" could not be saved: Not a directory; no earlier copy of it exists."),
              1)
        << printed;
    // What could be saved was.
    EXPECT_TRUE(fs::exists(base / "Options.lbm"));
    EXPECT_TRUE(fs::exists(home.Path() / "config/Tarvik Games/Zephon Puzzle/settings.ini"));
}

TEST(ProgramSmoke, TheIntroPlaysItsScreensAndItsNextSceneRuns)
{
    // An intro of two short screens whose next scene starts the frontend and asks to quit, so
    // the program ends by itself once it got there.
    TempFolder folder;
    CopyProgramAndData(folder);
    folder.WriteFile("Entities/intro.lbm",
                     LbmFromText(R"(<Entity Name="Intro"><AIList><PrefixAIList><AI Name="CAIIntroDialog">)"
                                 R"(<sID Value="Intro"/><sScreen Value="ScreenA.xml"/><sScreen Value="ScreenB.xml"/>)"
                                 R"(<iScreenDelay Value="20"/><iFadeTime Value="5"/><sSceneToStart Value="Next.xml"/>)"
                                 R"(</AI></PrefixAIList></AIList></Entity>)"));
    for (const char* name : {"ScreenA", "ScreenB"})
        folder.WriteFile(std::string("Entities/") + name + ".lbm",
                         LbmFromText(std::string("<Entity Name=\"") + name + "\"><AIList/></Entity>"));
    folder.WriteFile("Entities/menu.lbm",
                     LbmFromText(R"(<Entity Name="Menu"><AIList><PrefixAIList><AI Name="CAIDialog"><sID Value="Main"/></AI>)"
                                 R"(<AI Name="CAIFrontendStarter"><sMessage Value="ExitApplication"/></AI>)"
                                 R"(</PrefixAIList></AIList></Entity>)"));
    folder.WriteFile("Scenes/Intro.lbm", LbmFromText(R"(<S><AllEntities><Entity FileName="intro.xml"/></AllEntities></S>)"));
    folder.WriteFile("Scenes/Next.lbm", LbmFromText(R"(<S><AllEntities><Entity FileName="menu.xml"/></AllEntities></S>)"));

    int pid = 0;
    ASSERT_TRUE(plat::SpawnProcess((folder.Path() / "zephon").string(), {}, pid));
    int status = -2;
    ASSERT_TRUE(plat::WaitProcess(pid, 90000, status)) << "the program did not end by itself";
    EXPECT_EQ(status, 0);
    const std::vector<std::string> lines = LogMessages(folder.Path() / "DebugLogs" / "Debug0000.log");
    // Only the next scene's starter asks to quit: ending by itself, the program got there.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "=========== Program Finished ===========");
}

TEST(ProgramSmoke, WithoutItsPackTheProgramSaysSoAndEndsAsAFailure)
{
    TempFolder folder;
    const fs::path build = ZEPHON_BUILD_DIR;
    fs::copy_file(ZEPHON_PROGRAM, folder.Path() / "zephon");
    if (fs::exists(build / "Localisation.lbm"))
        fs::copy_file(build / "Localisation.lbm", folder.Path() / "Localisation.lbm");

    // No display to show the box on: its text goes to the log and to stderr, and nothing waits
    // for a click.
    int pid = 0;
    ASSERT_TRUE(SpawnWithout(folder.Path() / "zephon", {"DISPLAY"}, pid));
    int status = -2;
    ASSERT_TRUE(plat::WaitProcess(pid, 60000, status)) << "the program did not end by itself";
    EXPECT_NE(status, 0);
    const std::vector<std::string> lines = LogMessages(folder.Path() / "DebugLogs" / "Debug0000.log");
    const auto has = [&](const std::string& start)
    { return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }); };
    EXPECT_TRUE(has("Failed to open group file"));
    EXPECT_TRUE(has("Message (code 8200000b): Could not load required media."));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "=========== Program Finished ===========");
}

TEST(ProgramSmoke, WithNoDisplayTheProgramSaysSoAndEndsAsAFailureAtOnce)
{
    // No display and no video driver asked for: SDL would fall back to its offscreen driver, and
    // the game would run where nobody sees it.
    TempFolder folder;
    CopyProgramAndData(folder);
    int pid = 0;
    ASSERT_TRUE(SpawnWithout(folder.Path() / "zephon", {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, pid));
    int status = -2;
    if (!plat::WaitProcess(pid, 60000, status))
    {
        kill(pid, SIGKILL);
        plat::WaitProcess(pid, 60000, status);
        FAIL() << "the program ran on without a display";
    }
    EXPECT_NE(status, 0);
    const std::vector<std::string> lines = LogMessages(folder.Path() / "DebugLogs" / "Debug0000.log");
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("No display to show it on") != std::string::npos; }))
        << "the log does not say why";
}

} // namespace
