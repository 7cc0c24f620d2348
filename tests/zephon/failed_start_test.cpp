// Starts of the real program that cannot do what they were asked: each ends by itself with a
// failure status and says why on stderr, and leaves the per-user files as a failed start should.
#include "tests/zephon/real_program.h"
#include "platform/terminal_text.h"
#include "tests/support/pack_fixture.h"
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

// A start that cannot do what it was asked ends by itself with a failure status and says why on
// stderr, in words of this platform; one that fails before its window leaves no per-user file,
// and one that fails after it, before a game was set up, leaves the players' files as they were.
struct FailedStart
{
    const char* name;
    std::vector<std::string> args = {};
    std::vector<std::pair<std::string, std::string>> environment = {};
    std::string pack = "copy"; // "copy", "none", "half" (its first half), or the bytes of a damaged one
    int status;
    std::vector<std::string> said; // on stderr
    bool filesWritten = false;     // the window was up and the run closed as runs do
    std::string flipBitIn = {};    // an entry of the copied pack damaged by one bit
    std::vector<std::pair<std::string, std::string>> loose = {}; // documents beside the program, as text XML
    // Five players and a high-score table saved before the run: the run leaves them byte for
    // byte, and writes only the settings and the options, as its close does.
    bool playersSaved = false;
    std::vector<std::string> notSaid = {}; // on stderr
    bool checkedFlip = false;              // the flip keeps the pack's checksums: its open finds it
};

void PrintTo(const FailedStart& start, std::ostream* out)
{
    *out << start.name;
}

class FailedStartTest : public testing::TestWithParam<FailedStart>
{
};

TEST_P(FailedStartTest, SaysWhyOnStderrAndEndsAsAFailure)
{
    const FailedStart& start = GetParam();
    TempFolder folder;
    const fs::path build = ZEPHON_BUILD_DIR;
    fs::copy_file(ZEPHON_PROGRAM, folder.Path() / "zephon");
    fs::copy_file(build / "Localisation.lbm", folder.Path() / "Localisation.lbm");
    if (start.pack == "copy" || start.pack == "half")
    {
        std::ifstream in(build / "ZephonPuzzle.grp", std::ios::binary);
        std::string pack((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (start.pack == "half")
            pack.resize(pack.size() / 2);
        if (!start.flipBitIn.empty())
        {
            ASSERT_TRUE(start.checkedFlip ? FlipBitInCheckedPackEntry(pack, start.flipBitIn)
                                          : FlipBitInPackEntry(pack, start.flipBitIn))
                << start.flipBitIn;
        }
        folder.WriteFile("ZephonPuzzle.grp", pack);
    }
    else if (start.pack != "none")
        folder.WriteFile("ZephonPuzzle.grp", start.pack);
    folder.WriteFile("Scenes/Broken.lbm", "not a document");
    for (const auto& [path, xml] : start.loose)
        folder.WriteFile(path, LbmFromText(xml));

    const fs::path players = folder.Path() / "user/.local/share/Tarvik Games/Zephon Puzzle";
    std::map<std::string, std::string> before;
    if (start.playersSaved)
    {
        SaveFivePlayers(players);
        before = SavedPlayerBytes(players);
    }

    const EndedRun run = RunToItsEnd(folder, start.args, start.environment);
    ASSERT_TRUE(run.endedByItself) << "the program ran on";
    EXPECT_EQ(run.status, start.status);
    for (const std::string& words : start.said)
        EXPECT_NE(run.stderrText.find(words), std::string::npos) << "stderr lacks \"" << words << "\":\n"
                                                                 << run.stderrText;
    for (const std::string& words : start.notSaid)
        EXPECT_EQ(run.stderrText.find(words), std::string::npos) << "stderr says \"" << words << "\":\n"
                                                                 << run.stderrText;
    if (start.playersSaved)
    {
        ExpectPlayersKept(before, players);
        std::vector<std::string> files = FilesUnder(folder.Path() / "user");
        std::sort(files.begin(), files.end());
        const std::string data = ".local/share/Tarvik Games/Zephon Puzzle/";
        EXPECT_EQ(files, (std::vector<std::string>{".config/Tarvik Games/Zephon Puzzle/settings.ini",
                                                   data + "HighScores/HighScores.lbm", data + "Options.lbm",
                                                   data + "Profiles/Profiles.lbm"}));
    }
    for (const char* foreign : {"DirectX", "sample", "ALSA lib"})
        EXPECT_EQ(run.stderrText.find(foreign), std::string::npos) << run.stderrText;
    if (!start.filesWritten)
    {
        EXPECT_EQ(FilesUnder(folder.Path() / "user"), std::vector<std::string>());
    }
}

// The display is the tests' offscreen one unless a case says otherwise.
INSTANTIATE_TEST_SUITE_P(
    ProgramSmoke, FailedStartTest,
    testing::Values(
        FailedStart{"NoDisplay",
                    {},
                    {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}},
                    "copy",
                    1,
                    {"Could not start the display.",
                     "There is no display to show the game on: neither DISPLAY nor WAYLAND_DISPLAY is set."}},
        FailedStart{"OpenGLTooOld",
                    {},
                    {{"MESA_GL_VERSION_OVERRIDE", "2.1"}},
                    "copy",
                    1,
                    {"Could not start the display.", "OpenGL 3.3 is needed; this system offers OpenGL 2.1"}},
        FailedStart{"NoPack", {}, {{"DISPLAY", ""}}, "none", 1, {"ZephonPuzzle.grp is missing."}},
        FailedStart{"PackOfAnotherKind",
                    {},
                    {{"DISPLAY", ""}},
                    "not a pack",
                    1,
                    {"ZephonPuzzle.grp is not a pack of version 1"}},
        FailedStart{"LevelItDoesNotHave",
                    {"/level", "101"},
                    {},
                    "copy",
                    2,
                    {"/level 101: episode 1 has no level 101; its levels are 1 to 100."}},
        FailedStart{"EpisodeItDoesNotHave",
                    {"/episode", "2", "/level", "1"},
                    {},
                    "copy",
                    2,
                    {"/episode 2: the game has no episode 2; it has episode 1 (levels 1 to 100)."}},
        FailedStart{"LevelZero",
                    {"/level", "0"},
                    {},
                    "copy",
                    2,
                    {"zephon: /level 0: episode 1 has no level 0; its levels are 1 to 100.\n"}},
        FailedStart{"NegativeLevel",
                    {"/level", "-3"},
                    {},
                    "copy",
                    2,
                    {"zephon: /level -3: episode 1 has no level -3; its levels are 1 to 100.\n"}},
        FailedStart{"LevelThatIsNoNumber",
                    {"/level", "abc"},
                    {},
                    "copy",
                    2,
                    {"zephon: /level abc: \"abc\" is not a number; the levels of episode 1 are 1 to 100.\n"}},
        FailedStart{"LevelWithoutItsNumber",
                    {"/level"},
                    {},
                    "copy",
                    2,
                    {"zephon: /level: the level number is missing; the levels of episode 1 are 1 to 100.\n"}},
        FailedStart{
            "EpisodeWithoutItsNumber",
            {"/level", "3", "/episode"},
            {},
            "copy",
            2,
            {"zephon: /episode: the episode number is missing; the game has episode 1 (levels 1 to 100).\n"}},
        FailedStart{"SceneWithoutItsName",
                    {"/scene"},
                    {},
                    "copy",
                    2,
                    {"zephon: /scene: the scene file name is missing.\n"}},
        FailedStart{"HalfAPack",
                    {},
                    {{"DISPLAY", ""}},
                    "half",
                    1,
                    {"Could not load required media.",
                     "ZephonPuzzle.grp is damaged: its directory names data up to byte ",
                     " Reinstall the game to replace it."}},
        // Bits flipped in an entry the game would otherwise show broken or not at all, and in
        // one nothing would ever say was damaged: the open refuses the pack, naming the entry.
        FailedStart{
            .name = "PackEntryDamaged",
            .environment = {{"DISPLAY", ""}},
            .status = 1,
            .said = {"Could not load required media.",
                     "ZephonPuzzle.grp is damaged: the bytes of its entry \"Fonts\\AllFonts.lbm\" differ "
                     "from those it was made with. Reinstall the game to replace it."},
            .flipBitIn = "Fonts/AllFonts.lbm",
            .checkedFlip = true},
        FailedStart{.name = "PackSoundDamaged",
                    .status = 1,
                    .said = {"Could not load required media.", "\"Sound\\combo08.wav\" differ",
                             " Reinstall the game to replace it."},
                    .flipBitIn = "Sound/combo08.wav",
                    .checkedFlip = true},
        // A scene the game runs on that cannot be read or runs nothing: its fatal message. A
        // start that got no further than the intro writes nothing; one with a level writes the
        // player that the level made.
        FailedStart{"DamagedIntroScene",
                    {},
                    {},
                    "copy",
                    1,
                    {"Could not load required media.", "The scene \"Intro.xml\" cannot be loaded:\nzephon: its copy in the data file ",
                     "ZephonPuzzle.grp is damaged (its checksum does not match its contents)."},
                    false,
                    "Scenes/Intro.lbm"},
        FailedStart{"DamagedGameSceneAtALevel",
                    {"/level", "1"},
                    {},
                    "copy",
                    1,
                    {"The scene \"Game.xml\" cannot be loaded:\nzephon: its copy in the data file ",
                     "ZephonPuzzle.grp is damaged (its checksum does not match its contents)."},
                    true,
                    "Scenes/Game.lbm",
                    {},
                    true},
        FailedStart{
            "GameSceneWithoutTheFieldAtALevel",
            {"/level", "1"},
            {},
            "copy",
            1,
            {"Could not load required media.", "The scene \"Game.xml\" loads without the play field:"},
            true,
            "",
            {{"Scenes/Game.lbm",
              R"(<Scene><AllEntities><Entity FileName="Game\HUD.xml"/></AllEntities></Scene>)"}},
            true},
        FailedStart{"DamagedGameSceneNamedOnTheLine",
                    {"/scene", "Game.xml"},
                    {},
                    "copy",
                    1,
                    {"The scene \"Game.xml\" cannot be loaded:\nzephon: its copy in the data file "},
                    true,
                    "Scenes/Game.lbm",
                    {},
                    true,
                    {"the scene \"Game.xml\" could not be loaded"}}, // said once, by the fatal message
        FailedStart{"LooseGameSceneOverADamagedCopy",
                    {"/level", "1"},
                    {},
                    "copy",
                    1,
                    {"zephon: The scene \"Game.xml\" cannot be loaded:\nzephon: ",
                     "/Scenes/Game.lbm names no entity,\nzephon: and its copy in the data file ",
                     "ZephonPuzzle.grp is damaged (its checksum does not match its contents)."},
                    true,
                    "Scenes/Game.lbm",
                    {{"Scenes/Game.lbm", "<Level/>"}},
                    true},
        // The fonts every text is drawn with: a font list or font description that cannot be
        // read ends the run on its fatal message rather than leaving the menu's texts blank.
        FailedStart{"DamagedFontList",
                    {},
                    {},
                    "copy",
                    1,
                    {"Could not load required media.",
                     "The font list (Fonts\\AllFonts.lbm) cannot be loaded:\n"
                     "zephon: its copy in the data file ",
                     "ZephonPuzzle.grp is damaged (its checksum does not match its contents)."},
                    true,
                    "Fonts/AllFonts.lbm"},
        FailedStart{"DamagedFontDescription",
                    {},
                    {},
                    "copy",
                    1,
                    {"Could not load required media.",
                     "The font \"Caption\" (Fonts\\Caption.lbm) cannot be loaded:\n"
                     "zephon: its copy in the data file ",
                     "ZephonPuzzle.grp is damaged (its checksum does not match its contents)."},
                    true,
                    "Fonts/Caption.lbm"},
        // A level that cannot be played: nothing of its game is saved, no player is pushed out.
        FailedStart{"LevelDamagedInThePack",
                    {"/level", "5"},
                    {},
                    "copy",
                    1,
                    {"zephon: Could not load required media.\n",
                     "zephon: /level 5: the level cannot be played: its copy in the data file ",
                     "ZephonPuzzle.grp is damaged (its checksum does not match its contents).\n"},
                    true,
                    "Levels/e1l5.lbm",
                    {},
                    true,
                    {"autosave"}},
        FailedStart{"LooseLevelThatCannotBePlayedOverADamagedCopy",
                    {"/level", "5"},
                    {},
                    "copy",
                    1,
                    {"/Levels/e1l5.lbm: the level has no playable cell, and its copy in the data file ",
                     "ZephonPuzzle.grp is damaged (its checksum does not match its contents).\n"},
                    true,
                    "Levels/e1l5.lbm",
                    {{"Levels/e1l5.lbm", "<Level/>"}},
                    true,
                    {"autosave"}},
        FailedStart{"SceneItDoesNotHave", {"/scene", "NoSuch.xml"}, {}, "copy", 2, {"NoSuch.xml"}},
        // Words echoed on stderr show their control characters and bytes that are no UTF-8
        // escaped: each line keeps its "zephon: " start.
        FailedStart{"UnknownWordsWithControlCharacters",
                    {"--x\ny", "\x1B[2J", "/level", "101"},
                    {},
                    "copy",
                    2,
                    {"zephon: skipping the unknown switches \"--x\\ny\" and \"\\x1B[2J\"; the switches the "
                     "game knows",
                     "\nzephon: /level 101: episode 1 has no level 101;"}},
        FailedStart{
            "SceneNameWithALineBreakAndBytesThatAreNoUtf8",
            {"/scene", "No\nSuch\xFF.xml"},
            {},
            "copy",
            2,
            {"zephon: /scene No\\nSuch\\xFF.xml: there is no Scenes\\No\\nSuch\\xFF.lbm beside the program or in "
             "the data file "}},
        FailedStart{"SceneThatDoesNotLoad",
                    {"/scene", "Broken.xml"},
                    {},
                    "copy",
                    1,
                    {"the scene \"Broken.xml\" could not be loaded"},
                    true,
                    "",
                    {},
                    true},
        FailedStart{"SceneThatDoesNotLoadBeforeALevel",
                    {"/scene", "Broken.xml", "/level", "3"},
                    {},
                    "copy",
                    1,
                    {"the scene \"Broken.xml\" could not be loaded"},
                    true,
                    "",
                    {},
                    true},
        // The cache rebuild is a run of its own: a scene with it would keep it from ever starting.
        FailedStart{
            "CacheRebuildWithAScene",
            {"/autorebuildcache", "/scene", "Test.xml"},
            {},
            "copy",
            2,
            {"zephon: /scene Test.xml: /autorebuildcache only builds the level caches and ends; it takes no "
             "scene, episode, level or saved game.\n"}}),
    [](const testing::TestParamInfo<FailedStart>& info) { return std::string(info.param.name); });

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
                            [](const std::string& l) {
                                return l.find("There is no display to show the game on") != std::string::npos;
                            }))
        << "the log does not say why";
}

} // namespace
