// The real program's command line: words that are no switch are named and the rest carried out.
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

TEST(ProgramSmoke, UnknownSwitchesAreNamedOnceOnStderrAndTheGameRunsOn)
{
    TempFolder folder;
    CopyProgramAndData(folder);
    TempFolder home;
    int pid = 0;
    const fs::path errors = home.Path() / "stderr.txt";
    ASSERT_TRUE(SpawnWithErrorsAndHome(folder.Path() / "zephon", errors, home.Path(), pid,
                                       {"/frobnicate", "/level", "2", "--help"}));
    // The rest of the line is carried out: level 2 is played.
    const fs::path log = folder.Path() / "DebugLogs" / "Debug0000.log";
    int status = -2;
    bool played = false;
    for (int i = 0; i < 6000 && !played; ++i)
    {
        const std::vector<std::string> lines = LogMessages(log);
        played = std::find(lines.begin(), lines.end(), "Load level: Episode 1, Level 2") != lines.end();
        if (!played && plat::WaitProcess(pid, 20, status))
            FAIL() << "the program ended by itself with status " << status;
    }
    EXPECT_TRUE(played) << "level 2 was not played within two minutes";
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    ASSERT_TRUE(plat::WaitProcess(pid, 60000, status));
    EXPECT_EQ(status, 0);

    std::ifstream in(errors);
    const std::string printed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string note = "zephon: skipping the unknown switches \"/frobnicate\" and \"--help\"; the switches the "
                             "game knows are /scene FILE, /episode N, /level N, /loadautosave, /autorebuildcache "
                             "and /localisation FILE.\n";
    const std::size_t at = printed.find(note);
    EXPECT_NE(at, std::string::npos) << printed;
    EXPECT_EQ(printed.find("unknown switch", at + note.size()), std::string::npos) << "said more than once:\n" << printed;
}

} // namespace
