// The real program and the per-user files it saves: a save that fails, a players' file that is
// damaged, files the user may not read.
#include "tests/zephon/real_program.h"
#include "tests/support/permission_overrides.h"
#include "tests/zephon/saved_players.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace real_program;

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
    // Every line the program writes there says whose it is.
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.rfind("zephon: ", 0), 0u) << line;
    // What could be saved was.
    EXPECT_TRUE(fs::exists(base / "Options.lbm"));
    EXPECT_TRUE(fs::exists(home.Path() / "config/Tarvik Games/Zephon Puzzle/settings.ini"));
}

TEST(ProgramSmoke, APlayersFileWithABitFlippedIsKeptAsideAndSaidOnStderrAndInTheBox)
{
    // Five saved players, and one bit of their file flipped so that it no longer decodes.
    TempFolder folder;
    CopyProgramAndData(folder);
    TempFolder home;
    const fs::path user = home.Path() / "data/Tarvik Games/Zephon Puzzle";
    SaveFivePlayers(user);
    const fs::path profiles = user / "Profiles/Profiles.lbm";
    std::string damaged = FileText(profiles);
    damaged[0] = static_cast<char>(damaged[0] ^ 0x80);
    std::ofstream(profiles, std::ios::binary | std::ios::trunc) << damaged;
    const std::string highScores = FileText(user / "HighScores/HighScores.lbm");

    int pid = 0;
    const fs::path errors = home.Path() / "stderr.txt";
    ASSERT_TRUE(SpawnWithErrorsAndHome(folder.Path() / "zephon", errors, home.Path(), pid));
    // Said on stderr as the file is read; the box over the first picture (its log line tells
    // when) does not say it again.
    const std::string boxWords = "zephon: the profiles file \"" + profiles.string() + "\" is damaged;";
    int status = -2;
    bool boxed = false;
    for (int i = 0; i < 3000 && !boxed; ++i)
    {
        boxed = FileText(folder.Path() / "DebugLogs" / "Debug0000.log").find("said in a box") != std::string::npos;
        if (!boxed && plat::WaitProcess(pid, 20, status))
            FAIL() << "the program ended by itself with status " << status;
    }
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    ASSERT_TRUE(plat::WaitProcess(pid, 60000, status));
    EXPECT_TRUE(boxed) << "no box within a minute";
    EXPECT_EQ(status, 0) << "a file set aside fails nothing";

    const std::string printed = FileText(errors);
    EXPECT_EQ(Occurrences(printed,
                          "zephon: the profiles file \"" + profiles.string() +
                              "\" is damaged; it was kept as \"Profiles.lbm.bad\" and the game starts with "
                              "no players.\n"),
              1)
        << printed;
    EXPECT_EQ(Occurrences(printed, boxWords), 1) << printed;
    EXPECT_EQ(Occurrences(printed, "HighScores.lbm"), 0) << printed;
    EXPECT_EQ(FileText(user / "Profiles/Profiles.lbm.bad"), damaged);
    EXPECT_TRUE(fs::exists(profiles)) << "the close saved a new one beside it";
    EXPECT_EQ(FileText(user / "HighScores/HighScores.lbm"), highScores);
}

TEST(ProgramSmoke, PlayersAndSettingsFilesTheUserMayNotReadAreLeftAsTheyAreAndNotSavedOver)
{
    // Five saved players, their high scores and the window settings, all of mode 000.
    TempFolder folder;
    CopyProgramAndData(folder);
    TempFolder home;
    const fs::path user = home.Path() / "data/Tarvik Games/Zephon Puzzle";
    SaveFivePlayers(user);
    home.WriteFile("config/Tarvik Games/Zephon Puzzle/settings.ini",
                   "FullScreen=0\nWidth=1024\nHeight=768\n");
    const struct
    {
        fs::path file;
        const char* what;
        const char* instead;
    } files[] = {
        {home.Path() / "config/Tarvik Games/Zephon Puzzle/settings.ini", "settings file",
         "the default window settings"},
        {user / "Profiles/Profiles.lbm", "profiles file", "no players"},
        // The game brings a table of its own, which stands in.
        {user / "HighScores/HighScores.lbm", "high-score file", "the copy that came with the game"},
    };
    std::map<fs::path, std::string> before;
    for (const auto& f : files)
    {
        before[f.file] = FileText(f.file);
        fs::permissions(f.file, fs::perms::none);
    }

    int pid = 0;
    const fs::path errors = home.Path() / "stderr.txt";
    ASSERT_TRUE(SpawnAsAnyUserWithErrorsAndHome(folder.Path() / "zephon", errors, home.Path(), pid));
    const int status = RunUntilRunningThenTerminate(pid, folder.Path() / "DebugLogs" / "Debug0000.log");
    EXPECT_EQ(status, 1) << "a run whose saves were refused ends as one whose save failed";

    const std::string printed = FileText(errors);
    for (const auto& f : files)
    {
        SCOPED_TRACE(f.what);
        const std::string head = "zephon: the " + std::string(f.what) + " \"" + f.file.string() + "\" ";
        EXPECT_EQ(Occurrences(printed, head +
                                           "cannot be read: Permission denied; it is left as it is, the game "
                                           "starts with " +
                                           f.instead + " and saves nothing over it in this run.\n"),
                  1)
            << printed;
        EXPECT_EQ(
            Occurrences(printed, head + "could not be saved: it could not be read at the start (Permission "
                                        "denied); the copy saved before is kept.\n"),
            1)
            << printed;
        EXPECT_EQ(fs::status(f.file).permissions(), fs::perms::none);
        fs::permissions(f.file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_TRUE(FileText(f.file) == before[f.file]) << "written over";
        EXPECT_FALSE(fs::exists(f.file.string() + ".bad"));
    }
    EXPECT_TRUE(fs::exists(user / "Options.lbm")) << "what could be saved was";
}

} // namespace
