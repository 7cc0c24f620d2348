// The real program in its cache-rebuild mode ("/autorebuildcache") on the game's own data: it
// starts every level of the episode and ends with exit code 0 even when a level is missing, so
// the log must show each of the hundred levels loaded and none failed or skipped.
#include "platform/process.h"
#include "tests/support/pack_fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

TEST(LevelRebuild, EveryLevelOfTheGameLoadsAndStarts)
{
    TempFolder folder;
    const fs::path build = ZEPHON_BUILD_DIR;
    fs::copy_file(ZEPHON_PROGRAM, folder.Path() / "zephon");
    for (const char* data : {"Localisation.lbm", "ZephonPuzzle.grp"})
        fs::copy_file(build / data, folder.Path() / data);

    int pid = 0;
    ASSERT_TRUE(plat::SpawnProcess((folder.Path() / "zephon").string(), {"/autorebuildcache"}, pid));
    int status = -2;
    ASSERT_TRUE(plat::WaitProcess(pid, 540000, status)) << "the rebuild did not end";
    EXPECT_EQ(status, 0);

    const std::vector<std::string> lines = LogMessages(folder.Path() / "DebugLogs" / "Debug0000.log");
    const auto count = [&](const std::string& part)
    { return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }); };
    for (int level = 1; level <= 100; ++level)
    {
        const std::string line = "Load level: Episode 1, Level " + std::to_string(level);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
    }
    EXPECT_EQ(count("Load level: Success"), 100);
    for (const char* fault : {"Failed!", "did not load; skipped.", "This is not a level XML", "Wrong XML branch name",
                              "Levels stats xml has wrong format", "Not enough actual parameters for the level stats"})
        EXPECT_EQ(count(fault), 0) << fault;
}

} // namespace
