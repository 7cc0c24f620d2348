// The real program under the headless video driver ended by the signals a user's system sends:
// it closes through its ordinary close, with its saves.
#include "tests/zephon/real_program.h"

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

TEST(ProgramSmoke, RunsHeadlessAndEndsCleanlyOnSigterm)
{
    TempFolder folder;
    CopyProgramAndData(folder);

    int pid = 0;
    ASSERT_TRUE(plat::SpawnProcess((folder.Path() / "zephon").string(), {}, pid));

    // Running once the device is made; then a few steps.
    const fs::path log = folder.Path() / "DebugLogs" / "Debug0000.log";
    int status = -2;
    ASSERT_TRUE(WaitUntilRunning(pid, log, status));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    ASSERT_EQ(kill(pid, SIGTERM), 0);
    ASSERT_TRUE(plat::WaitProcess(pid, 60000, status));
    EXPECT_EQ(status, 0);
    std::vector<std::string> lines = LogMessages(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "=========== Program Started ============");
    EXPECT_EQ(lines.back(), "=========== Program Finished ===========");
}

TEST(ProgramSmoke, ACloseSignalEndsAFirstStartThroughItsCloseWithItsSaves)
{
    // A first start, ended by a signal once it runs: its close saves the settings, the options,
    // the profiles and the high scores, and the run ends as a success. SIGHUP (the terminal that
    // started it was closed, or the session ended) closes it as SIGTERM does, also where SIGINT
    // was ignored from the start. A signal the program was started to ignore stays ignored: after
    // an ignored SIGHUP a SIGTERM closes it, and where SIGTERM is ignored a SIGHUP keeps its
    // default end (the program does not run on).
    const struct
    {
        const char* what;
        std::vector<int> ignored; // from the start
        std::vector<int> sent;    // in this order
        bool closes;              // through its close, with its saves; else ended by the signal
    } cases[] = {
        {"SIGTERM", {}, {SIGTERM}, true},
        {"SIGHUP", {}, {SIGHUP}, true},
        {"SIGHUP ignored, then SIGTERM", {SIGHUP}, {SIGHUP, SIGTERM}, true},
        {"SIGINT ignored (a job in the background), then SIGHUP", {SIGINT}, {SIGHUP}, true},
        {"SIGTERM ignored, then SIGHUP", {SIGTERM}, {SIGHUP}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        CopyProgramAndData(folder);
        TempFolder home;
        int pid = 0;
        ASSERT_TRUE(SpawnWithErrorsAndHome(folder.Path() / "zephon", home.Path() / "stderr.txt", home.Path(),
                                           pid, {}, c.ignored));
        const fs::path log = folder.Path() / "DebugLogs" / "Debug0000.log";
        int status = -2;
        if (!WaitUntilRunning(pid, log, status))
        {
            if (status == -2)
            {
                kill(pid, SIGKILL);
                plat::WaitProcess(pid, 60000, status);
            }
            continue;
        }
        for (int signal : {SIGINT, SIGTERM, SIGHUP})
            EXPECT_EQ(IgnoresSignal(pid, signal), std::find(c.ignored.begin(), c.ignored.end(), signal) != c.ignored.end())
                << "signal " << signal;
        for (int signal : c.sent)
            ASSERT_EQ(kill(pid, signal), 0);
        if (!plat::WaitProcess(pid, 60000, status))
        {
            ADD_FAILURE() << "the program runs on a minute after the signal";
            kill(pid, SIGKILL);
            plat::WaitProcess(pid, 60000, status);
            continue;
        }
        const std::vector<std::string> lines = LogMessages(log);
        ASSERT_FALSE(lines.empty());
        if (!c.closes)
        {
            EXPECT_EQ(status, -1) << "ended by the signal";
            EXPECT_NE(lines.back(), "=========== Program Finished ===========");
            continue;
        }
        EXPECT_EQ(status, 0) << "-1: ended by the signal, not by its close";
        const std::string user = "data/Tarvik Games/Zephon Puzzle/";
        const std::vector<std::string> saved = {"config/Tarvik Games/Zephon Puzzle/settings.ini",
                                                user + "HighScores/HighScores.lbm", user + "Options.lbm",
                                                user + "Profiles/Profiles.lbm"};
        std::vector<std::string> files = FilesUnder(home.Path());
        std::erase(files, "stderr.txt");
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, saved);
        EXPECT_EQ(lines.back(), "=========== Program Finished ===========");
    }
}

} // namespace
