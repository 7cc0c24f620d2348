// The scenes the game runs on, damaged or overridden, in the real program: a loose game scene
// that names no entity gives way to the pack's copy and the level plays; a game, start-up or
// pause-menu scene (reached by Play, at the start, by Escape in play) that cannot be read, or
// loads without what it runs, ends the run with the fatal message (box and log) and status 1;
// with players saved, such a run leaves their files byte for byte, also where Play started a
// new game over a saved one.
#include "frontend/frontend_manager.h"
#include "game/field/ai_game_logic.h"
#include "platform/message_box.h"
#include "tests/support/pack_fixture.h"
#include "tests/zephon/program_run.h"
#include "tests/zephon/saved_players.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using namespace program_run;

struct NeededSceneCase
{
    const char* name;
    std::string looseScene;       // text XML of the loose scene `looseFile`; empty: none
    std::string damagedPackEntry; // a pack entry damaged by one bit; empty: none
    bool play;                    // Play and Start are pressed in the menu
    std::vector<std::string> boxSays; // empty: no box, the level plays
    std::string logSays;
    bool pause = false; // Escape is pressed once the level plays
    std::string looseFile = "Scenes/Game.lbm";
    // Five players saved, Ann the last active one with her saved game, and a high-score table,
    // in place of a player without a game: Play offers Ann's game, and `loadButton` is pressed
    // (Continue it, or New: a new game, which would replace it). A run that fails before a game
    // was set up leaves their files byte for byte.
    bool fivePlayers = false;
    const char* loadButton = "Load\\New";
};

void PrintTo(const NeededSceneCase& c, std::ostream* out)
{
    *out << c.name;
}

class NeededScenesTest : public ProgramRunTest, public testing::WithParamInterface<NeededSceneCase>
{
};

TEST_P(NeededScenesTest, AFailedSceneEndsTheRunWithItsMessageAndARefusedLooseOneGivesWayToThePack)
{
    const NeededSceneCase& c = GetParam();
    const std::filesystem::path players = userData.Path() / "Tarvik Games/Zephon Puzzle";
    std::map<std::string, std::string> before;
    if (c.fivePlayers)
    {
        SaveFivePlayers(players);
        before = SavedPlayerBytes(players);
    }
    else
        KnownPlayer("Zoe");
    if (!c.looseScene.empty())
        exe.WriteFile(c.looseFile, LbmFromText(c.looseScene));
    if (!c.damagedPackEntry.empty())
    {
        std::string pack = exe.ReadFile("ZephonPuzzle.grp");
        ASSERT_TRUE(FlipBitInPackEntry(pack, c.damagedPackEntry));
        exe.WriteFile("ZephonPuzzle.grp", pack);
    }
    std::vector<std::string> boxes;
    plat::SetMessageBoxHook([&](const std::string&, const std::string& text, plat::MessageBoxIcon)
                            { boxes.push_back(text); });

    enum Phase
    {
        WaitMain,
        PressPlay,
        WaitHelpStart,
        PressLoadButton,
        PressStart,
        WaitField,
        WaitPause,
    };
    Phase phase = WaitMain;
    bool fieldPlays = false;
    Clicker clicker(*this);
    const RunResult run = RunScript(
        *this,
        [&](ProbeGame&, FakeInputBackend& input, int tick)
        {
            const std::string dialog = CurrentDialog();
            const bool still = !CFrontendManager::Instance()->m_bFading;
            switch (phase)
            {
            case WaitMain:
                if (c.play && dialog == "Main" && still)
                    phase = PressPlay;
                break;
            case PressPlay:
                if (clicker.Click(input, tick, 320, 166))
                    phase = WaitHelpStart;
                break;
            case WaitHelpStart:
                if (dialog == "HelpStart" && still)
                    phase = PressStart;
                else if (dialog == "Load" && still)
                    phase = PressLoadButton;
                break;
            case PressLoadButton:
                if (ClickControl(input, c.loadButton))
                    phase = std::string(c.loadButton) == "Load\\New" ? WaitHelpStart : WaitField;
                break;
            case PressStart:
                if (clicker.Click(input, tick, 320, 392))
                    phase = WaitField;
                break;
            case WaitField:
                if (const CAIGameLogic* logic = CAIGameLogic::s_pInstance)
                    fieldPlays = !logic->m_bFirstTick && logic->m_bSlideInDone;
                if (fieldPlays && c.pause)
                {
                    input.Press(kEscape);
                    phase = WaitPause;
                }
                return fieldPlays && !c.pause;
            case WaitPause:
                input.Release(kEscape);
                return dialog == "Pause" && still;
            }
            return false;
        },
        c.play ? 2500 : 600);

    const auto logged = [this](const std::string& text)
    { return std::any_of(log.begin(), log.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }); };
    EXPECT_TRUE(logged(c.logSays)) << c.logSays;
    if (c.boxSays.empty())
    {
        EXPECT_EQ(run.code, 0);
        EXPECT_TRUE(fieldPlays) << "stopped in phase " << phase << " after " << run.ticks << " steps";
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        return;
    }
    if (c.fivePlayers)
    {
        ExpectPlayersKept(before, players);
    }
    // The run ended by itself, long before the script would have ended it.
    EXPECT_EQ(run.code, 1);
    EXPECT_LT(run.ticks, c.play ? 2500 : 600);
    EXPECT_EQ(fieldPlays, c.pause) << "the level played before the failure";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Could not load required media.\n", 0), 0u) << boxes[0];
    for (const std::string& words : c.boxSays)
        EXPECT_NE(boxes[0].find(words), std::string::npos) << "the box lacks \"" << words << "\":\n" << boxes[0];
    EXPECT_TRUE(logged("Message (code 8200000b): Could not load required media."));
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, NeededScenesTest,
    testing::Values(
        NeededSceneCase{"LooseSceneNamingNoEntity", "<Scene/>", "", true, {},
                        "Scenes/Game.lbm names no entity; the copy in the data file "},
        NeededSceneCase{"LooseLevelInThePlaceOfTheScene", "<Level/>", "", true, {},
                        "ZephonPuzzle.grp is used instead."},
        NeededSceneCase{"LooseSceneWithoutTheField",
                        R"(<Scene><AllEntities><Entity FileName="Game\HUD.xml"/></AllEntities></Scene>)",
                        "",
                        true,
                        {"The scene \"Game.xml\" loads without the play field:\nnone of the entities it names runs it",
                         "Scenes/Game.lbm,\nwhich stands over the copy in the data file "},
                        "Error! The scene \"Game.xml\" loads without the play field"},
        NeededSceneCase{"DamagedGameScene", "", "Scenes/Game.lbm", true,
                        {"The scene \"Game.xml\" cannot be loaded:\nits copy in the data file ",
                         "ZephonPuzzle.grp is damaged (its checksum does not match its contents)."},
                        "Failed to load XML"},
        NeededSceneCase{"DamagedGameSceneUnderALooseOneNamingNoEntity", "<Scene/>", "Scenes/Game.lbm", true,
                        {"Scenes/Game.lbm names no entity,\nand its copy in the data file "},
                        "Error! The scene \"Game.xml\" cannot be loaded"},
        NeededSceneCase{"DamagedStartUpScene", "", "Scenes/StartUp.lbm", false,
                        {"The scene \"StartUp.xml\" cannot be loaded:\nits copy in the data file "},
                        "Error! The scene \"StartUp.xml\" cannot be loaded"},
        NeededSceneCase{"DamagedPauseMenuScene", "", "Scenes/IngameFrontend.lbm", true,
                        {"The scene \"IngameFrontend.xml\" cannot be loaded:", "its copy in the data file ",
                         "ZephonPuzzle.grp is damaged (its checksum does not match its contents)."},
                        "Error! The scene \"IngameFrontend.xml\" cannot be loaded", true},
        NeededSceneCase{"LoosePauseMenuSceneRunningNothing",
                        R"(<Scene><AllEntities><Entity FileName="Map\Backdrop.xml"/></AllEntities></Scene>)",
                        "",
                        true,
                        {"The scene \"IngameFrontend.xml\" loads without the pause menu's panels:",
                         "none of the entities it names runs it", "Scenes/IngameFrontend.lbm,",
                         "which stands over the copy in the data file "},
                        "Error! The scene \"IngameFrontend.xml\" loads without the pause menu's panels",
                        true,
                        "Scenes/IngameFrontend.lbm"},
        // With players saved: the menu that fails after the intro, a new game and a continued
        // one that fail at Play.
        NeededSceneCase{"DamagedStartUpSceneWithPlayersSaved", "", "Scenes/StartUp.lbm", false,
                        {"The scene \"StartUp.xml\" cannot be loaded:"},
                        "Error! The scene \"StartUp.xml\" cannot be loaded", false, "Scenes/Game.lbm", true},
        NeededSceneCase{"DamagedGameSceneAtANewGameOfASavedPlayer", "", "Scenes/Game.lbm", true,
                        {"The scene \"Game.xml\" cannot be loaded:"},
                        "Error! The scene \"Game.xml\" cannot be loaded", false, "Scenes/Game.lbm", true},
        NeededSceneCase{"GameSceneWithoutTheFieldAtASavedGame",
                        R"(<Scene><AllEntities><Entity FileName="Game\HUD.xml"/></AllEntities></Scene>)",
                        "",
                        true,
                        {"The scene \"Game.xml\" loads without the play field:"},
                        "Error! The scene \"Game.xml\" loads without the play field",
                        false,
                        "Scenes/Game.lbm",
                        true,
                        "Load\\Continue"}),
    [](const testing::TestParamInfo<NeededSceneCase>& info) { return std::string(info.param.name); });

} // namespace
