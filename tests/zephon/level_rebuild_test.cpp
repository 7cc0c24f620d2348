// The real program in its cache-rebuild mode ("/autorebuildcache") on the game's own data, laid
// out as shipped (no loose "Levels" folder): it starts every level of the episode and ends with
// exit code 0 even when a level is missing, so the log must show each of the hundred levels
// loaded and none failed or skipped; it writes the three mesh caches of every level, byte for
// byte those the data step made for the pack, and a later run plays a level from the pack's.
#include "platform/process.h"
#include "tests/support/pack_fixture.h"
#include "tests/support/permission_overrides.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LevelRebuild, EveryLevelOfTheGameLoadsAndStarts)
{
    TempFolder folder;
    const fs::path build = ZEPHON_BUILD_DIR;
    fs::copy_file(ZEPHON_PROGRAM, folder.Path() / "zephon");
    for (const char* data : {"Localisation.lbm", "ZephonPuzzle.grp"})
        fs::copy_file(build / data, folder.Path() / data);

    // Warnings and the caches' lines in the log.
    folder.WriteFile("Options.lbm", LbmFromText("<Options Version=\"1\"><iDebugInfoLevel Value=\"2\"/></Options>"));
    ASSERT_FALSE(fs::exists(folder.Path() / "Levels"));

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

    EXPECT_EQ(count("could not be written"), 0);
    for (const char* kind : {"Background", "Border", "Network"})
    {
        EXPECT_EQ(count(std::string(kind) + " cached to the generic file"), 100) << kind;
        for (int level = 1; level <= 100; ++level)
        {
            const std::string name = "Level" + std::string(kind) + "_" + std::to_string(level) + ".dat";
            const fs::path cache = folder.Path() / "Levels" / name;
            ASSERT_TRUE(fs::is_regular_file(cache)) << cache;
            // What the data step packed (from its staged copy) is what the program builds.
            const std::string packed = Bytes(build / "data-stage" / "lbm" / "Levels" / name);
            EXPECT_FALSE(packed.empty()) << name;
            EXPECT_TRUE(Bytes(cache) == packed) << name << " differs from the pack's";
        }
    }

    // A game on level 5 takes its meshes from the pack, whose copies win over the files just written.
    fs::rename(folder.Path() / "DebugLogs", folder.Path() / "RebuildLogs");
    ASSERT_TRUE(plat::SpawnProcess((folder.Path() / "zephon").string(), {"/scene", "Game.xml", "/level", "5"}, pid));
    const fs::path log = folder.Path() / "DebugLogs" / "Debug0000.log";
    int read = 0;
    for (int i = 0; i < 3000 && read < 3; ++i)
    {
        const std::vector<std::string> played = LogMessages(log);
        read = static_cast<int>(std::count_if(played.begin(), played.end(),
                                              [](const std::string& l)
                                              { return l.find("_5.dat") != std::string::npos && l.find("cached from GRP-file") != std::string::npos; }));
        if (read < 3 && plat::WaitProcess(pid, 20, status))
            FAIL() << "the game ended by itself with status " << status;
    }
    EXPECT_EQ(read, 3) << "the three caches of level 5";
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    ASSERT_TRUE(plat::WaitProcess(pid, 60000, status));
    EXPECT_EQ(status, 0);
}

// Starts `program` with `args` and its standard error going to `errors`, without the powers
// that let the superuser write where the permissions forbid it: a folder without write
// permission then refuses this child as it refuses any user (another user's installation, a
// read-only medium). For an ordinary user the permissions hold anyway.
bool SpawnWithoutPermissionOverrides(const fs::path& program, const std::vector<std::string>& args,
                                     const fs::path& errors, int& pid)
{
    std::vector<std::string> words = {program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        const int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file >= 0)
            dup2(file, 2);
        DropPermissionOverridesForExec();
        execv(argv[0], argv.data());
        _exit(127);
    }
    pid = child;
    return true;
}

TEST(LevelRebuild, AGameFolderItCannotWriteIntoIsNamedWithTheRealCause)
{
    const struct
    {
        const char* what;
        bool levelsFolder;
    } cases[] = {{"no loose Levels folder, as shipped", false}, {"a Levels folder", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempFolder folder, outside;
        const fs::path build = ZEPHON_BUILD_DIR;
        fs::copy_file(ZEPHON_PROGRAM, folder.Path() / "zephon");
        for (const char* data : {"Localisation.lbm", "ZephonPuzzle.grp"})
            fs::copy_file(build / data, folder.Path() / data);
        const fs::path levels = folder.Path() / "Levels";
        if (c.levelsFolder)
            fs::create_directory(levels);
        const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
        if (c.levelsFolder)
            fs::permissions(levels, readOnly);
        fs::permissions(folder.Path(), readOnly);

        int pid = 0;
        const fs::path errors = outside.Path() / "stderr.txt";
        const bool spawned = SpawnWithoutPermissionOverrides(folder.Path() / "zephon", {"/autorebuildcache"}, errors, pid);
        int status = -2;
        const bool ended = spawned && plat::WaitProcess(pid, 120000, status);
        if (spawned && !ended)
        {
            kill(pid, SIGKILL);
            plat::WaitProcess(pid, 60000, status);
        }
        fs::permissions(folder.Path(), fs::perms::owner_all, fs::perm_options::add);
        if (c.levelsFolder)
            fs::permissions(levels, fs::perms::owner_all, fs::perm_options::add);
        ASSERT_TRUE(spawned);
        ASSERT_TRUE(ended) << "the rebuild did not end by itself";
        EXPECT_EQ(status, 1);
        const std::string said = Bytes(errors);
        EXPECT_NE(said.find("zephon: Cache rebuild: the cache files cannot be written into \"" + levels.string() +
                            "\": Permission denied.\n"),
                  std::string::npos)
            << said;
        EXPECT_EQ(said.find("No such file or directory"), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(levels / "LevelBorder_1.dat"));
    }
}

} // namespace
