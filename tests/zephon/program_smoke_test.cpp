// The real program under the headless video driver: started from a folder of its own (so its
// logs stay there), ended with SIGTERM once it runs, it closes through its ordinary close.
#include "platform/process.h"
#include "platform/terminal_text.h"
#include "tests/support/pack_fixture.h"
#include "tests/support/permission_overrides.h"
#include "tests/support/temp_folder.h"
#include "tests/zephon/saved_players.h"
#include "tests/zephon/screen_of_its_own.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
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

// A run of the program to its end, with what it said on stderr.
struct EndedRun
{
    int status = -2;
    std::string stderrText;
    bool endedByItself = false;
};

// Runs the program of the folder `place` with `args` and the variables `set` given (an empty value
// leaves the variable out) until it ends by itself, killing it after a minute. Its stderr goes to
// a file of the folder, its per-user files under the folder's "user".
EndedRun RunToItsEnd(const fs::path& place, const std::vector<std::string>& args,
                     const std::vector<std::pair<std::string, std::string>>& set)
{
    const fs::path user = place / "user";
    std::vector<std::pair<std::string, std::string>> all = {
        {"HOME", user.string()}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", ""}};
    all.insert(all.end(), set.begin(), set.end());
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const auto& [name, value] : all)
    {
        const char* old = std::getenv(name.c_str());
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
    // The child's stderr is this process's at the moment it starts.
    const fs::path errors = place / "stderr.txt";
    std::fflush(stderr);
    const int kept = dup(2);
    const int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, 2);
    close(file);
    int pid = 0;
    const bool spawned = plat::SpawnProcess((place / "zephon").string(), args, pid);
    dup2(kept, 2);
    close(kept);
    for (const auto& [name, value] : saved)
    {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

    EndedRun run;
    if (!spawned)
        return run;
    run.endedByItself = plat::WaitProcess(pid, 60000, run.status);
    if (!run.endedByItself)
    {
        kill(pid, SIGKILL);
        plat::WaitProcess(pid, 60000, run.status);
    }
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    run.stderrText = text.str();
    return run;
}

EndedRun RunToItsEnd(const TempFolder& folder, const std::vector<std::string>& args,
                     const std::vector<std::pair<std::string, std::string>>& set)
{
    return RunToItsEnd(folder.Path(), args, set);
}

// The regular files under `folder`, relative.
std::vector<std::string> FilesUnder(const fs::path& folder)
{
    std::vector<std::string> files;
    if (fs::exists(folder))
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files.push_back(fs::relative(entry.path(), folder).string());
    return files;
}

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

// The fonts the box's X server has: those it has of its own, or a face of 12 points at 100 dots an
// inch from xfonts-100dpi alone (files of /usr/share/fonts/X11/100dpi), which the box then draws
// with. Lucida Bright has the widest characters of those faces ("W" and "m" 16 pixels, a "†" from
// its fallback 21); Helvetica's "@" and "…" are 17.
struct BoxFont
{
    const char* name;
    std::vector<std::string> files; // none: the server's own
};

void PrintTo(const BoxFont& font, std::ostream* out)
{
    *out << font.name;
}

class FatalBoxOnScreenTest : public testing::TestWithParam<BoxFont>
{
};

// The fatal box of a damaged pack, from folders whose names are long or of the widest letters or
// not UTF-8, lies within the screen whatever the font, as its window on a real X server has it;
// closed, the run ends as a failed start does.
TEST_P(FatalBoxOnScreenTest, LiesWithinTheScreenWhateverTheFolderIsNamed)
{
    if (!IsInstalled("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (the Debian package xvfb): no X server to show the box on";
    const BoxFont& font = GetParam();
    TempFolder fonts;
    if (!font.files.empty())
    {
        const fs::path system = "/usr/share/fonts/X11/100dpi";
        std::ifstream in(system / "fonts.dir");
        std::vector<std::string> entries;
        for (std::string line; std::getline(in, line);)
            for (const std::string& file : font.files)
                if (line.rfind(file + " ", 0) == 0)
                    entries.push_back(line);
        if (entries.size() != font.files.size())
            GTEST_SKIP() << "the fonts of xfonts-100dpi are not installed";
        std::string list = std::to_string(entries.size()) + "\n";
        for (std::size_t i = 0; i < entries.size(); ++i)
        {
            fs::copy_file(system / font.files[i], fonts.Path() / font.files[i]);
            list += entries[i] + "\n";
        }
        fonts.WriteFile("fonts.dir", list);
    }
    const ScreenOfItsOwn screen(font.files.empty() ? std::string() : fonts.Path().string());
    ASSERT_FALSE(screen.Display().empty()) << "Xvfb did not start";

    std::string widest; // the widest characters of the faces, in UTF-8
    while (widest.size() < 240)
        widest += "W@M\xC3\x86m\xE2\x80\xA0\xE2\x80\xA6\xE2\x80\xB0\xE2\x84\xA2";
    std::string letters;
    for (int i = 0; i < 121; ++i)
        letters += static_cast<char>('a' + i % 26);
    std::string notUtf8 = "dir";
    for (int i = 0; i < 20; ++i)
        notUtf8 += "\xFF\xFE";
    notUtf8 += "name";
    const struct
    {
        const char* what;
        std::string folder;
    } folders[] = {
        {"a folder name of 121 letters", letters},
        {"folder names of \"w\"", std::string(121, 'w') + "/" + std::string(121, 'w')},
        {"a folder name of the widest characters", widest},
        {"a folder name that is no UTF-8", letters + "/" + notUtf8},
    };
    std::ifstream in(fs::path(ZEPHON_BUILD_DIR) / "ZephonPuzzle.grp", std::ios::binary);
    std::string pack((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pack.resize(pack.size() / 2);
    for (const auto& f : folders)
    {
        SCOPED_TRACE(f.what);
        TempFolder folder;
        const fs::path place = folder.Path() / "home/annabelle-marie/Games" / f.folder;
        fs::create_directories(place);
        std::error_code linked;
        fs::create_hard_link(ZEPHON_PROGRAM, place / "zephon", linked);
        if (linked)
            fs::copy_file(ZEPHON_PROGRAM, place / "zephon");
        fs::copy_file(fs::path(ZEPHON_BUILD_DIR) / "Localisation.lbm", place / "Localisation.lbm");
        std::ofstream(place / "ZephonPuzzle.grp", std::ios::binary) << pack;

        std::atomic<bool> ended = false;
        BoxSeen box;
        std::thread player([&] { box = CloseTheBoxWhenItShows(screen.Display(), ended); });
        const EndedRun run = RunToItsEnd(place, {},
                                         {{"DISPLAY", screen.Display()},
                                          {"SDL_VIDEODRIVER", ""},
                                          {"WAYLAND_DISPLAY", ""},
                                          {"LC_ALL", "C.UTF-8"}});
        ended = true;
        player.join();

        ASSERT_TRUE(box.shown)
            << "no box showed (SDL's box needs an X font of 12 points, such as xfonts-base's); stderr:\n"
            << run.stderrText;
        EXPECT_EQ(box.screenWidth, 1024);
        EXPECT_GE(box.x, 0) << "the box is " << box.width << " pixels wide";
        EXPECT_LE(box.x + box.width, box.screenWidth)
            << "the box is " << box.width << " pixels wide at x " << box.x;
        RecordProperty(std::string("box of ") + f.what,
                       std::to_string(box.width) + "x" + std::to_string(box.height) + "+" +
                           std::to_string(box.x) + "+" + std::to_string(box.y));
        EXPECT_TRUE(run.endedByItself);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.stderrText.find("zephon: The game's data file " +
                                      plat::TerminalText((place / "ZephonPuzzle.grp").string()) +
                                      " is damaged: "),
                  std::string::npos)
            << run.stderrText;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ProgramSmoke, FatalBoxOnScreenTest,
    testing::Values(BoxFont{"TheServersOwnFonts", {}},
                    BoxFont{"LucidaBright", {"lubR12-ISO8859-1.pcf.gz", "lubR12.pcf.gz"}},
                    BoxFont{"Helvetica", {"helvR12-ISO8859-1.pcf.gz", "helvR12.pcf.gz"}}),
    [](const testing::TestParamInfo<BoxFont>& info) { return std::string(info.param.name); });

// Waits up to a minute until the program runs: its device is made once the closing line of
// the device's description stands in `log` (the restore step logs after it). False, with a
// failure added, when it ended by itself first (its exit status in `status`) or did not get
// that far.
bool WaitUntilRunning(int pid, const fs::path& log, int& status)
{
    for (int i = 0; i < 3000; ++i)
    {
        const std::vector<std::string> lines = LogMessages(log);
        if (std::find(lines.begin(), lines.end(), "---------------------------") != lines.end())
            return true;
        if (plat::WaitProcess(pid, 20, status))
        {
            ADD_FAILURE() << "the program ended by itself with status " << status;
            return false;
        }
    }
    ADD_FAILURE() << "the program did not get its device within a minute";
    return false;
}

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

void NoteSignal(int) {}

// The per-user folders (XDG_DATA_HOME, XDG_CONFIG_HOME) below `home` while it lives, for a
// program started meanwhile; this process's own come back at its end.
class HomeFolders
{
  public:
    explicit HomeFolders(const fs::path& home)
    {
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            m_Saved.emplace_back(name, std::getenv(name) ? std::getenv(name) : "");
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    }
    ~HomeFolders()
    {
        for (const auto& [name, value] : m_Saved)
            setenv(name.c_str(), value.c_str(), 1);
    }
    HomeFolders(const HomeFolders&) = delete;
    HomeFolders& operator=(const HomeFolders&) = delete;

  private:
    std::vector<std::pair<std::string, std::string>> m_Saved;
};

// Starts `program` with its standard error going to the file `errors` and the per-user folders
// (XDG_DATA_HOME, XDG_CONFIG_HOME) below `home` (this process keeps its own), with `args`. Of the
// close signals, those in `ignored` are ignored in it (SIGHUP under nohup, SIGINT for a job
// started in the background by a shell without job control), the others at their default,
// whatever this process does.
bool SpawnWithErrorsAndHome(const fs::path& program, const fs::path& errors, const fs::path& home, int& pid,
                            const std::vector<std::string>& args = {}, const std::vector<int>& ignored = {})
{
    const int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    const HomeFolders folders(home);
    std::fflush(stderr);
    const int kept = dup(2);
    dup2(file, 2);
    // A handler of this process is the default in the program it starts; an ignored signal stays.
    // This process has its own dispositions back once the program is started.
    const int closeSignals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction before[std::size(closeSignals)] = {};
    for (std::size_t i = 0; i < std::size(closeSignals); ++i)
    {
        struct sigaction action = {};
        const bool ignore = std::find(ignored.begin(), ignored.end(), closeSignals[i]) != ignored.end();
        action.sa_handler = ignore ? SIG_IGN : NoteSignal;
        sigemptyset(&action.sa_mask);
        sigaction(closeSignals[i], &action, &before[i]);
    }
    const bool spawned = plat::SpawnProcess(program.string(), args, pid);
    for (std::size_t i = 0; i < std::size(closeSignals); ++i)
        sigaction(closeSignals[i], &before[i], nullptr);
    dup2(kept, 2);
    close(kept);
    close(file);
    return spawned;
}

// Waits until the program runs, then ends it with SIGTERM; its exit status.
int RunUntilRunningThenTerminate(int pid, const fs::path& log)
{
    int status = -2; // stays so unless the program ended
    if (!WaitUntilRunning(pid, log, status) && status != -2)
        return status;
    kill(pid, SIGTERM);
    EXPECT_TRUE(plat::WaitProcess(pid, 60000, status));
    return status;
}

// Whether the process `pid` ignores `signal`, as the kernel has it.
bool IgnoresSignal(int pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigIgn:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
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

// How often `part` stands in `text`.
int Occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::string FileText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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

// As SpawnWithErrorsAndHome, the program started without the powers that let the superuser read
// and write whatever the permissions say (permission_overrides.h): a file of mode 000 refuses it
// as it refuses any user.
bool SpawnAsAnyUserWithErrorsAndHome(const fs::path& program, const fs::path& errors, const fs::path& home,
                                     int& pid)
{
    const int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    const HomeFolders folders(home);
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(file, 2);
        DropPermissionOverridesForExec();
        execv(argv[0], argv);
        _exit(127);
    }
    close(file);
    pid = child;
    return child > 0;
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
                            [](const std::string& l) {
                                return l.find("There is no display to show the game on") != std::string::npos;
                            }))
        << "the log does not say why";
}

} // namespace
