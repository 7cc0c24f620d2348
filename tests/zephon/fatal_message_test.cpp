// Every fatal message of the real program, on stderr once, naming the pack with every byte.
#include "tests/zephon/real_program.h"
#include "platform/terminal_text.h"
#include "tests/support/pack_fixture.h"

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

// Every fatal message the game has, from the program in a folder whose path is long: on stderr
// once, each line saying whose it is, the pack named with every byte of its path (one that is no
// UTF-8 shown as "\xFF"). Its box on a screen is FatalBoxOnScreenTest's.
struct FatalMessage
{
    const char* name;
    std::vector<std::string> args = {};
    std::string pack = "copy"; // as for a failed start
    std::string flipBitIn = {};
    std::vector<std::pair<std::string, std::string>> loose = {}; // documents beside the program
    std::vector<std::pair<std::string, std::string>> environment = {};
    bool namesThePack = true;
    std::string deeper = {}; // folders the program lies in below the usual place
    bool checkedFlip = false; // as for a failed start
};

void PrintTo(const FatalMessage& message, std::ostream* out)
{
    *out << message.name;
}

class FatalMessageTest : public testing::TestWithParam<FatalMessage>
{
};

TEST_P(FatalMessageTest, IsSaidOnceOnStderrNamingThePackWithEveryByte)
{
    const FatalMessage& m = GetParam();
    TempFolder folder;
    const fs::path place =
        folder.Path() / "home/annabelle-marie/Games/zephon-puzzle-complete-edition" / m.deeper;
    fs::create_directories(place);
    const fs::path build = ZEPHON_BUILD_DIR;
    fs::copy_file(ZEPHON_PROGRAM, place / "zephon");
    fs::copy_file(build / "Localisation.lbm", place / "Localisation.lbm");
    const auto write = [&place](const fs::path& relative, const std::string& bytes)
    {
        fs::create_directories((place / relative).parent_path());
        std::ofstream(place / relative, std::ios::binary) << bytes;
    };
    if (m.pack == "copy" || m.pack == "half")
    {
        std::ifstream in(build / "ZephonPuzzle.grp", std::ios::binary);
        std::string pack((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (m.pack == "half")
            pack.resize(pack.size() / 2);
        if (!m.flipBitIn.empty())
        {
            ASSERT_TRUE(m.checkedFlip ? FlipBitInCheckedPackEntry(pack, m.flipBitIn)
                                      : FlipBitInPackEntry(pack, m.flipBitIn))
                << m.flipBitIn;
        }
        write("ZephonPuzzle.grp", pack);
    }
    else if (m.pack != "none")
        write("ZephonPuzzle.grp", m.pack);
    for (const auto& [path, xml] : m.loose)
        write(path, LbmFromText(xml));

    const EndedRun run = RunToItsEnd(place, m.args, m.environment);
    ASSERT_TRUE(run.endedByItself) << "the program ran on";
    EXPECT_EQ(run.status, 1);

    // The message: its lines from "Could not ..." to the last one, each once.
    std::vector<std::string> lines;
    std::istringstream printed(run.stderrText);
    for (std::string line; std::getline(printed, line);)
    {
        ASSERT_EQ(line.rfind("zephon: ", 0), 0u) << line;
        lines.push_back(line.substr(8));
    }
    const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& line)
                                    { return line.rfind("Could not ", 0) == 0; });
    const auto last = std::find(lines.begin(), lines.end(), "The game will now exit.");
    ASSERT_TRUE(first != lines.end() && last != lines.end() && first < last) << run.stderrText;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), *first), 1) << run.stderrText;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), *last), 1) << run.stderrText;
    std::string text;
    for (auto line = first; line <= last; ++line)
        text += *line + (line < last ? "\n" : "");
    const std::string pack = plat::TerminalText((place / "ZephonPuzzle.grp").string());
    EXPECT_EQ(text.find(pack) != std::string::npos, m.namesThePack) << text;
}

// A scene the game runs on whose copy in the pack is damaged, loaded from the command line.
FatalMessage DamagedScene(const char* name, const char* scene, std::vector<std::string> args)
{
    return FatalMessage{name, std::move(args), "copy", std::string("Scenes/") + scene + ".lbm"};
}

INSTANTIATE_TEST_SUITE_P(
    ProgramSmoke, FatalMessageTest,
    testing::Values(
        FatalMessage{"PackMissing", {}, "none"}, FatalMessage{"PackOfAnotherKind", {}, "not a pack"},
        FatalMessage{"PackCutToHalf", {}, "half"},
        FatalMessage{.name = "PackEntryDamaged", .flipBitIn = "Textures/Balls.png", .checkedFlip = true},
        FatalMessage{"PackCutToHalfInAFolderDeeperThanTheScreenIsWide",
                     {},
                     "half",
                     {},
                     {},
                     {},
                     true,
                     "library/collections-of-games-bought-over-the-years/puzzles-and-other-quiet-ones"},
        FatalMessage{
            "PackCutToHalfInAFolderNamedInAnotherEncoding", {}, "half", {}, {}, {}, true, "dir\xFF\xFEname"},
        FatalMessage{"OpenGLTooOld", {}, "copy", {}, {}, {{"MESA_GL_VERSION_OVERRIDE", "2.1"}}, false},
        DamagedScene("Intro", "Intro", {}), DamagedScene("StartUp", "StartUp", {"/scene", "StartUp.xml"}),
        DamagedScene("Game", "Game", {"/level", "1"}),
        DamagedScene("IngameFrontend", "IngameFrontend", {"/scene", "IngameFrontend.xml"}),
        DamagedScene("ZAxis", "ZAxis", {"/scene", "ZAxis.xml"}),
        FatalMessage{"FontList", {}, "copy", "Fonts/AllFonts.lbm"},
        FatalMessage{"FontDescription", {}, "copy", "Fonts/Caption.lbm"},
        FatalMessage{"LevelDamagedInThePack", {"/level", "5"}, "copy", "Levels/e1l5.lbm"},
        // What the field, its HUD or the texts are drawn with, damaged in the pack (one without
        // checksums) and not beside the program.
        FatalMessage{"DamagedBallsTexture", {"/level", "1"}, "copy", "Textures/Balls.png"},
        FatalMessage{"DamagedFieldModel", {"/level", "1"}, "copy", "Models/Game/Quad.x"},
        FatalMessage{"DamagedFontSheet", {}, "copy", "Fonts/Caption.png"},
        FatalMessage{"LooseGameSceneNamingNoEntityOverADamagedCopy",
                     {"/level", "1"},
                     "copy",
                     "Scenes/Game.lbm",
                     {{"Scenes/Game.lbm", "<Level/>"}}},
        FatalMessage{
            "LooseGameSceneRunningNothing",
            {"/level", "1"},
            "copy",
            {},
            {{"Scenes/Game.lbm", "<Scene><AllEntities><Entity FileName=\"idle.xml\"/></AllEntities></Scene>"},
             {"Entities/idle.lbm", "<Entity Name=\"Idle\"><AIList/></Entity>"}}}),
    [](const testing::TestParamInfo<FatalMessage>& info) { return std::string(info.param.name); });

} // namespace
