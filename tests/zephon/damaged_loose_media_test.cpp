// Damaged loose media beside the real program give way to the pack's copies and are said once.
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

// Damaged loose files beside the program over the pack's good copies: the level plays with the
// pack's copies, and each file is said once on stderr, with why, and in the log.
TEST(ProgramSmoke, DamagedLooseMediaGiveWayToThePacksCopiesAndAreSaidOnce)
{
    TempFolder folder;
    CopyProgramAndData(folder);
    const fs::path staged = fs::path(ZEPHON_BUILD_DIR) / "data-stage/pack";
    const auto half = [&](const char* path)
    {
        std::ifstream in(staged / path, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return bytes.substr(0, bytes.size() / 2);
    };
    folder.WriteFile("Textures/Balls.png", half("Textures/Balls.png"));
    folder.WriteFile("Models/Game/Cell.x", half("Models/Game/Cell.x"));
    folder.WriteFile("Fonts/Body.png", "");
    TempFolder home;
    int pid = 0;
    const fs::path errors = home.Path() / "stderr.txt";
    ASSERT_TRUE(SpawnWithErrorsAndHome(folder.Path() / "zephon", errors, home.Path(), pid, {"/level", "1"}));
    const fs::path log = folder.Path() / "DebugLogs" / "Debug0000.log";
    const std::string pack = (folder.Path() / "ZephonPuzzle.grp").string();
    const std::vector<std::string> said = {
        (folder.Path() / "Textures/Balls.png").string() + " is damaged (PNG: ",
        (folder.Path() / "Models/Game/Cell.x").string() + " is damaged (",
        (folder.Path() / "Fonts/Body.png").string() +
            " is damaged (the file is empty); the copy in the data file " + pack + " is used instead.",
    };
    int status = -2;
    bool all = false;
    for (int i = 0; i < 6000 && !all; ++i)
    {
        const std::vector<std::string> lines = LogMessages(log);
        all = std::all_of(said.begin(), said.end(),
                          [&](const std::string& text)
                          {
                              return std::any_of(lines.begin(), lines.end(),
                                                 [&](const std::string& line)
                                                 { return line.rfind(text, 0) == 0; });
                          });
        if (!all && plat::WaitProcess(pid, 20, status))
            FAIL() << "the program ended by itself with status " << status;
    }
    EXPECT_TRUE(all) << "not all of them were logged within two minutes";
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    ASSERT_TRUE(plat::WaitProcess(pid, 60000, status));
    EXPECT_EQ(status, 0);

    std::ifstream in(errors);
    const std::string printed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (const std::string& text : said)
    {
        const std::size_t at = printed.find("zephon: " + text);
        ASSERT_NE(at, std::string::npos) << printed;
        const std::string line = printed.substr(at, printed.find('\n', at) - at);
        const std::string instead = "; the copy in the data file " + pack + " is used instead.";
        EXPECT_TRUE(line.ends_with(instead)) << line;
        EXPECT_EQ(printed.find(text, at + line.size()), std::string::npos) << "said more than once:\n"
                                                                           << printed;
    }
}

} // namespace
