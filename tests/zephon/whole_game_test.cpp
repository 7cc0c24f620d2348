// The whole game end to end in the real program (its own loop and input layer over the built
// pack): a player continues a saved game at a level that ends in a picture puzzle; the level's
// last tiles and locks go through the field's own removal, the level-complete panel's button
// (clicked with the game cursor, steered by the mouse) leads to the puzzle, presses of the hint
// button alone solve it, the puzzle-complete panel's OK and a key lead on. Then either
// - the world map shows the new building standing among the earlier ones with its tooltip, and
//   "Continue" leads to the next level, which the saved game names; or
// - after the last puzzle the start-up scene comes back in relax mode, a key ends it, the
//   victory throws its fireworks, and once the menu is back the high-score table opens with
//   the player's score highlighted.
// Each run's log names nothing missing. A world map's scene that is damaged, or runs no map,
// ends the run after the puzzle with the fatal message.
#include "core/messages_broker.h"
#include "core/xml.h"
#include "core/xml_bml_converter.h"
#include "frontend/dialog.h"
#include "frontend/list_box.h"
#include "game/dialogs/level_complete_dialog.h"
#include "game/field/ai_game_logic.h"
#include "game/field/field_ball.h"
#include "game/map/ai_puzzle_game_logic.h"
#include "game/map/ai_puzzle_panel.h"
#include "game/map/ai_zaxis_dialog.h"
#include "platform/message_box.h"
#include "tests/game/field_invariants.h"
#include "tests/support/pack_fixture.h"
#include "tests/zephon/program_run_fixture.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{

constexpr int kEscapeKey = 0x01, kSpaceKey = 0x39;          // scan codes
constexpr std::uintptr_t kEscapeVk = 0x1B, kSpaceVk = 0x20; // the window's virtual keys
constexpr int kCards = 20;                                  // pieces of every puzzle

bool BrokerBool(const char* key)
{
    bool value = false;
    CBroker::Instance()->GetBoolSubParameter(key, value);
    return value;
}

// Where a control's entity stands on the 640 by 480 screen, and whether it takes clicks.
struct ControlAt
{
    bool found = false, enabled = false;
    float x = 0, y = 0;
};
ControlAt Control(const char* id)
{
    ControlAt at;
    if (const CAIFrontendControl* control = CFrontendManager::Instance()->FindControl(id);
        control && control->m_pOwner)
    {
        at = {true, control->m_bEnabled, control->m_pOwner->m_mWorld.m[3][0],
              control->m_pOwner->m_mWorld.m[3][1]};
    }
    return at;
}

class WholeGameTest : public ProgramRunTest
{
  public:
    // A returning player whose saved game stands at `level` with the first `won` buildings
    // standing, three lives and a score.
    void SavedGameAt(int level, int won)
    {
        std::string buildings;
        for (int i = 1; i <= won; ++i)
            buildings += "<b" + BuildingName(i) + "Unlocked Value=\"true\"/>";
        userData.WriteFile(
            "Tarvik Games/Zephon Puzzle/Profiles/Profiles.lbm",
            LbmFromText("<Profiles sLastActiveProfile=\"Ann\" Version=\"1\"><Profile Name=\"Ann\" iLevel=\"" +
                        std::to_string(level) +
                        "\" sTime=\"01/01/26\"><Game><iLives Value=\"3\"/><Score><iScore Value=\"40000\"/>"
                        "</Score><Buildings>" +
                        buildings + "</Buildings></Game></Profile></Profiles>"));
    }

    // The level that the players' file, as the program left it, resumes Ann's game at (-1 without
    // her profile).
    int LevelInTheFile() const
    {
        const std::string bytes = userData.ReadFile("Tarvik Games/Zephon Puzzle/Profiles/Profiles.lbm");
        const std::unique_ptr<enXml> root(
            CXmlBmlConverter::BmlToXml(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        for (const enXml* profile = root ? root->m_pFirstChild : nullptr; profile;
             profile = profile->m_pNextSibling)
        {
            std::string name;
            int level = -1;
            if (profile->GetStringAttribute("Name", name) && name == "Ann" &&
                profile->GetIntAttribute("iLevel", level))
                return level;
        }
        return -1;
    }

    // The level the current player's profile would resume at (-1 without one).
    static int SavedLevel()
    {
        gaGameManager* game = GetGameManager();
        const int index = game->FindProfile(game->GetPlayerName());
        int level = -1;
        if (index >= 0)
            game->m_Profiles[static_cast<std::size_t>(index)]->GetIntAttribute("iLevel", level);
        return level;
    }

    // A key as both the window and the keyboard report it.
    static void Key(ProbeGame& game, FakeInputBackend& input, int scanCode, std::uintptr_t virtualKey)
    {
        game.m_hWnd->PostMessage(plat::wm::KeyDown, virtualKey, 0);
        input.TapKey(scanCode);
    }

    // The pointer on a point of the menu, the button held for three steps; true once it is over.
    bool MenuClick(FakeInputBackend& input, int tick, float x, float y)
    {
        if (clickStart < 0)
        {
            clickStart = tick;
            PointAt(x, y);
        }
        if (tick >= clickStart + 3 && tick < clickStart + 6)
            input.mouse.rgbButtons[0] = 0x80;
        if (tick < clickStart + 7)
            return false;
        clickStart = -1;
        return true;
    }

    // The game cursor steered onto a point by the mouse's movement, then the button held for
    // three steps; true once the click is over.
    bool GameClick(FakeInputBackend& input, float x, float y)
    {
        if (held == 0 && !SteerGameCursor(input, x, y))
            return false;
        ++held;
        if (held <= 3)
            input.mouse.rgbButtons[0] = 0x80;
        if (held < 5)
            return false;
        held = 0;
        return true;
    }

    int clickStart = -1, held = 0;
};

// The steps both journeys share, from the menu to the key after the puzzle-complete panel, and
// what they saw on the way.
enum Phase
{
    WaitMenu,
    PressPlay,
    WaitLoad,
    PressContinue,
    WaitField,
    WaitLevelComplete,
    ClickLevelOk,
    WaitPuzzle,
    Hinting,
    WaitPuzzleDialog,
    ClickPuzzleOk,
    WaitPressAnyKey,
    // After the map's puzzles
    WaitMap,
    ClickMapContinue,
    WaitNextLevel,
    // After the last puzzle
    WaitRelax,
    WaitVictory,
    WatchVictory,
    WaitHighScores,
    Done,
    GaveUp, // the hint did not solve the puzzle
};

struct Journey
{
    Phase phase = WaitMenu;
    int phaseTick = 0;
    std::string firstFault;          // the field's invariants
    int levelPlayed = -1;            // the level the saved game resumed at
    std::string cardsText;           // the level-complete panel's count of cards
    int puzzleID = -1, unlocks = -1; // the puzzle entity and the building it unlocks
    int puzzleCells = 0;
    int hints = 0, missedHintClicks = 0; // presses that started no swap
    std::vector<int> placedAfterHint;    // pieces at home after each hint's swap
    int hintEmptiedByPress = -1;         // the first press emptied the hint and disabled its button (1)
    bool puzzleDialogShown = false;
    int puzzleFireworks = 0;
    bool pressAnyKeyShown = false;

    void Next(Phase p, int tick)
    {
        phase = p;
        phaseTick = tick;
    }
};

class JourneyDriver
{
  public:
    JourneyDriver(WholeGameTest& test, Journey& journey, Phase afterPuzzle)
        : m_Test(test), m_J(journey), m_AfterPuzzle(afterPuzzle)
    {
    }

    CAIPuzzleGameLogic* Puzzle() const
    {
        return Behaviour<CAIPuzzleGameLogic>(enEntityManager::Instance()->GetEntityByID(m_J.puzzleID));
    }

    // What every step of a journey does first: the button let go, the intro shortened by Space,
    // and the run ended at its step limit or once the journey is done. True when that ended it.
    bool Ended(ProbeGame& game, FakeInputBackend& input, int tick)
    {
        input.mouse.rgbButtons[0] = 0;
        if (tick % 10 == 0 && ProgramRunTest::Exists("Intro"))
            WholeGameTest::Key(game, input, kSpaceKey, kSpaceVk);
        if (tick > 9000 || m_J.phase >= Done)
        {
            CMessagesBroker::Instance()->Post("ExitApplication");
            return true;
        }
        return false;
    }

    // One step of the shared part; false once it has handed over to the journey's own end.
    bool Step(ProbeGame& game, FakeInputBackend& input, int tick)
    {
        const std::string dialog = ProgramRunTest::CurrentDialog();
        CAIGameLogic* field = CAIGameLogic::s_pInstance;
        if (field && !field->m_bFirstTick && m_J.firstFault.empty())
            m_J.firstFault = FieldInvariantFaults(*field, 7);
        switch (m_J.phase)
        {
        case WaitMenu:
            if (dialog == "Main" && !ProgramRunTest::Fading())
                m_J.Next(PressPlay, tick);
            break;
        case PressPlay:
            if (m_Test.MenuClick(input, tick, 320, 166))
                m_J.Next(WaitLoad, tick);
            break;
        case WaitLoad:
            // The saved game is offered: continue it.
            if (dialog == "Load" && !ProgramRunTest::Fading())
                m_J.Next(PressContinue, tick);
            break;
        case PressContinue:
            if (m_Test.MenuClick(input, tick, 320, 270))
                m_J.Next(WaitField, tick);
            break;
        case WaitField:
            if (field && FieldAtRest(*field) && tick > m_J.phaseTick + 30)
            {
                m_J.levelPlayed = GetGameManager()->GetLevelNumber();
                ClearTilesAndLocks(*field);
                m_J.Next(WaitLevelComplete, tick);
            }
            break;
        case WaitLevelComplete:
            if (const CAILevelCompleteDialog* complete = CAILevelCompleteDialog::s_pInstance;
                complete && dialog == "LevelComplete" &&
                complete->m_Panel.m_iState == CAILevelCompleteDialog::kOpen)
            {
                m_J.cardsText = ProgramRunTest::ControlText("LevelComplete\\Cards");
                m_J.Next(ClickLevelOk, tick);
            }
            break;
        case ClickLevelOk:
        {
            const ControlAt ok = Control("LevelComplete\\Ok");
            if (ok.found && m_Test.GameClick(input, ok.x, ok.y))
                m_J.Next(WaitPuzzle, tick);
            break;
        }
        case WaitPuzzle:
            if (field && field->m_iPuzzleEntityID >= 0)
                m_J.puzzleID = field->m_iPuzzleEntityID;
            if (const CAIPuzzleGameLogic* puzzle = Puzzle(); puzzle && puzzle->m_iState == 1)
            {
                m_J.unlocks = puzzle->m_iUnlockBuilding;
                m_J.puzzleCells = puzzle->CellCount();
                m_J.Next(Hinting, tick);
            }
            break;
        case Hinting:
            Hint(input, tick);
            break;
        case WaitPuzzleDialog:
            for (const CEntity* e : enEntityManager::Instance()->GetActiveEntities())
                m_J.puzzleFireworks += e->m_sName == "Puzzle FireWork Burst";
            if (dialog == "PuzzleComplete" && tick > m_J.phaseTick + 60)
            {
                m_J.puzzleDialogShown = true;
                m_J.Next(ClickPuzzleOk, tick);
            }
            break;
        case ClickPuzzleOk:
        {
            for (const CEntity* e : enEntityManager::Instance()->GetActiveEntities())
                m_J.puzzleFireworks += e->m_sName == "Puzzle FireWork Burst";
            const ControlAt ok = Control("PuzzleComplete\\Ok");
            if (ok.found && m_Test.GameClick(input, ok.x, ok.y))
                m_J.Next(WaitPressAnyKey, tick);
            break;
        }
        case WaitPressAnyKey:
        {
            const CEntity* owner = enEntityManager::Instance()->GetEntityByID(m_J.puzzleID);
            const CEntity* press = owner ? owner->FindChild("PressAnyKeyMessage") : nullptr;
            if (press && press->m_bVisible)
            {
                m_J.pressAnyKeyShown = true;
                WholeGameTest::Key(game, input, kSpaceKey, kSpaceVk);
                m_J.Next(m_AfterPuzzle, tick);
            }
            break;
        }
        default:
            return false;
        }
        return true;
    }

  private:
    // The hint button, clicked with the game cursor whenever the panel has filled it; the
    // panel's own refill takes half a minute a press, so after the first press the test tops
    // the bar up to just short of full and lets the panel fill the rest.
    void Hint(FakeInputBackend& input, int tick)
    {
        CAIPuzzleGameLogic* puzzle = Puzzle();
        if (!puzzle)
            return;
        if (m_Swapping)
        {
            // The press starts a swap; once it is over the pieces at home are counted.
            m_SawSwap = m_SawSwap || puzzle->m_iState == 2;
            if (m_SawSwap && puzzle->m_iState != 2)
            {
                m_Swapping = false;
                m_J.placedAfterHint.push_back(puzzle->PlacedCount());
            }
            else if (!m_SawSwap && ++m_SwapWait > 30)
            {
                m_Swapping = false;
                ++m_J.missedHintClicks;
            }
        }
        if (puzzle->m_iState >= 3)
        {
            m_J.Next(WaitPuzzleDialog, tick);
            return;
        }
        if (m_Swapping)
            return;
        CAIPuzzlePanel* panel =
            Behaviour<CAIPuzzlePanel>(enEntityManager::Instance()->FindEntityByName("Puzzle Panel"));
        if (!panel || panel->m_iState != CAIPuzzlePanel::kShown || puzzle->m_iState != 1)
            return;
        const ControlAt hint = Control("Puzzle\\Hint");
        if (!hint.found)
            return;
        if (m_J.hints == 1 && !m_Clicking && m_J.hintEmptiedByPress < 0)
            m_J.hintEmptiedByPress = !hint.enabled && panel->m_fHintProgress < 10.0f;
        if (!hint.enabled && !m_Clicking)
        {
            if (m_J.hints > 0 && panel->m_fHintProgress < 100.0f - 2 * panel->m_fHintRefillStep)
                panel->m_fHintProgress = 100.0f - panel->m_fHintRefillStep / 2;
            return;
        }
        m_Clicking = true;
        if (!m_Test.GameClick(input, hint.x, hint.y))
            return;
        m_Clicking = false;
        ++m_J.hints;
        m_Swapping = true;
        m_SawSwap = false;
        m_SwapWait = 0;
        if (m_J.hints + m_J.missedHintClicks > 3 * kCards)
            m_J.Next(GaveUp, tick);
    }

    WholeGameTest& m_Test;
    Journey& m_J;
    Phase m_AfterPuzzle;
    bool m_Clicking = false, m_Swapping = false, m_SawSwap = false;
    int m_SwapWait = 0;
};

TEST_F(WholeGameTest, ALevelItsPuzzleSolvedByHintsAndTheWorldMapWithTheNewBuildingThenTheNextLevel)
{
    // Buildings 1 and 2 stand; level 15 ends in the puzzle of building 3.
    SavedGameAt(15, 2);
    Journey j;
    JourneyDriver driver(*this, j, WaitMap);
    std::vector<int> standing;
    bool tooltipShown = false, kept = false, fadeMade = false;
    int mapID = -1, nextLevel = -1, savedLevel = -1, livesBefore = -1, livesOnMap = -1;
    const int code = RunProgram(
        [&](ProbeGame& game, FakeInputBackend& input, int tick)
        {
            if (driver.Ended(game, input, tick))
                return;
            if (j.phase == WaitPuzzle && livesBefore < 0)
                livesBefore = BrokerInt("Game\\iLives");
            if (driver.Step(game, input, tick))
                return;
            CAIGameLogic* field = CAIGameLogic::s_pInstance;
            switch (j.phase)
            {
            case WaitMap:
            {
                // The map, over the game scene, once it has faded the new building in.
                const CAIZAxisDialog* map = CAIZAxisDialog::s_pInstance;
                if (!map || map->m_iState != 3 || !map->m_pOwner)
                    break;
                mapID = map->m_pOwner->m_iID;
                for (int i = 1; i <= 20; ++i)
                    if (const CEntity* building = map->m_pOwner->FindChild(BuildingName(i));
                        building && building->m_bVisible)
                        standing.push_back(i);
                char tip[32];
                std::snprintf(tip, sizeof tip, "ZAxis ToolTip %02i", j.unlocks);
                tooltipShown = map->m_pOwner->FindChild(tip) != nullptr;
                livesOnMap = BrokerInt("Game\\iLives");
                j.Next(ClickMapContinue, tick);
                break;
            }
            case ClickMapContinue:
            {
                kept = BrokerBool(("Game\\Buildings\\b" + BuildingName(j.unlocks) + "Unlocked").c_str());
                const ControlAt button = Control("Continue");
                if (button.found && GameClick(input, button.x, button.y))
                    j.Next(WaitNextLevel, tick);
                break;
            }
            case WaitNextLevel:
                if (const CEntity* map = enEntityManager::Instance()->GetEntityByID(mapID))
                    fadeMade = fadeMade || map->FindChild("FadeOut Screen") != nullptr;
                if (field && FieldAtRest(*field) && field->m_iPuzzleEntityID < 0 &&
                    GetGameManager()->GetLevelNumber() != j.levelPlayed)
                {
                    nextLevel = GetGameManager()->GetLevelNumber();
                    savedLevel = SavedLevel();
                    j.Next(Done, tick);
                }
                break;
            default:
                break;
            }
        });
    EXPECT_EQ(code, 0);
    RecordProperty("Steps", ticks);
    RecordProperty("Hints", j.hints);
    ASSERT_EQ(j.phase, Done) << "stopped in phase " << j.phase << " after " << ticks << " steps";
    EXPECT_EQ(j.firstFault, "");

    // The saved game resumed at its level, which ended in its puzzle.
    EXPECT_EQ(j.levelPlayed, 15);
    EXPECT_NE(j.cardsText.find("/20"), std::string::npos) << j.cardsText;
    EXPECT_EQ(j.unlocks, 3);
    EXPECT_EQ(j.puzzleCells, kCards);
    // The hint alone solved it: every press put at least one more piece home.
    EXPECT_EQ(j.hintEmptiedByPress, 1) << "a press empties the hint until the panel refills it";
    EXPECT_EQ(j.missedHintClicks, 0);
    ASSERT_FALSE(j.placedAfterHint.empty());
    EXPECT_EQ(j.placedAfterHint.back(), kCards);
    for (std::size_t i = 1; i < j.placedAfterHint.size(); ++i)
        EXPECT_GT(j.placedAfterHint[i], j.placedAfterHint[i - 1]) << "hint " << i + 1;
    EXPECT_LT(j.hints, kCards);
    EXPECT_TRUE(j.puzzleDialogShown);
    EXPECT_GT(j.puzzleFireworks, 0);
    EXPECT_TRUE(j.pressAnyKeyShown);

    // The map: the earlier buildings and the new one stand, its tooltip shows, it is kept, and
    // the solved puzzle gave a life.
    EXPECT_EQ(standing, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(tooltipShown);
    EXPECT_TRUE(kept);
    EXPECT_EQ(livesOnMap, livesBefore + 1);
    // "Continue" darkened the screen and the next level started; the saved game names it.
    EXPECT_TRUE(fadeMade);
    EXPECT_EQ(nextLevel, 16);
    EXPECT_EQ(savedLevel, 16);
    EXPECT_EQ(LevelInTheFile(), 16);
    const std::vector<std::string> problems = ProblemLines(log);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
}

TEST_F(WholeGameTest, TheLastPuzzleLeadsToTheStartUpSceneRelaxModeAKeyTheVictoryAndTheHighScores)
{
    // Nineteen buildings stand; level 100 ends in the puzzle of the last one.
    SavedGameAt(100, 19);
    Journey j;
    JourneyDriver driver(*this, j, WaitRelax);
    std::vector<std::string> dialogs; // each dialog as it became current after the puzzle
    std::vector<std::string> shownBesideTheMenu; // dialogs shown in relax mode other than the menu
    bool relaxOn = false, relaxEndedByKey = false, menuMovedAside = false, victoryHeld = false,
         victoryBeforeKey = true;
    int victoryFireworks = 0, finalScore = -1, lastPosition = -1, selectedRow = -1;
    std::vector<CHighScoreEntry> table;
    std::vector<std::string> highlightedRow;
    int levelAfter = -1, savedLevel = -1;
    const int code = RunProgram(
        [&](ProbeGame& game, FakeInputBackend& input, int tick)
        {
            if (driver.Ended(game, input, tick))
                return;
            if (driver.Step(game, input, tick))
                return;
            const std::string dialog = CurrentDialog();
            if (dialogs.empty() || dialogs.back() != dialog)
                dialogs.push_back(dialog);
            switch (j.phase)
            {
            case WaitRelax:
                // The start-up scene is back and the menu steps aside for the scenery.
                if (!CAIGameLogic::s_pInstance && BrokerBool("Frontend\\bRelaxModeOn") &&
                    tick > j.phaseTick + 240)
                {
                    relaxOn = true;
                    // Only the menu stands (slid aside): no other dialog of the scene shows.
                    for (const CAIDialog* d : CFrontendManager::Instance()->m_Dialogs)
                        if (d->m_sID != "Main" && d->m_pOwner && d->m_pOwner->m_bVisible)
                            shownBesideTheMenu.push_back(d->m_sID);
                    if (const CEntity* menu = enEntityManager::Instance()->FindEntityByName("MainDialog"))
                        menuMovedAside = menu->m_mLocal.m[3][1] < -400.0f;
                    finalScore = BrokerInt("Game\\Score\\iScore");
                    levelAfter = GetGameManager()->GetLevelNumber();
                    savedLevel = SavedLevel();
                    victoryBeforeKey = std::find(dialogs.begin(), dialogs.end(), "Victory") != dialogs.end();
                    Key(game, input, kSpaceKey, kSpaceVk);
                    j.Next(WaitVictory, tick);
                }
                break;
            case WaitVictory:
                if (tick == j.phaseTick + 2)
                    relaxEndedByKey = !BrokerBool("Frontend\\bRelaxModeOn");
                if (dialog == "Victory" && !Fading())
                    j.Next(WatchVictory, tick);
                break;
            case WatchVictory:
                for (const CEntity* e : enEntityManager::Instance()->GetActiveEntities())
                    victoryFireworks += e->m_sName.rfind("Victory Firework", 0) == 0;
                if (tick > j.phaseTick + 180)
                {
                    victoryHeld = dialog == "Victory";
                    Key(game, input, kEscapeKey, kEscapeVk);
                    j.Next(WaitHighScores, tick);
                }
                break;
            case WaitHighScores:
                if (dialog == "HighScores" && !Fading())
                {
                    table = GetGameManager()->m_HighScores;
                    lastPosition = GetGameManager()->GetLastScorePosition();
                    if (const auto* list = dynamic_cast<const CAIListBox*>(
                            CFrontendManager::Instance()->FindControl("HighScores\\ListBox")))
                    {
                        selectedRow = list->m_iSelectedRow;
                        if (lastPosition >= 0 && lastPosition < static_cast<int>(list->m_Rows.size()))
                            for (const CEntity* cell : list->m_Rows[static_cast<std::size_t>(lastPosition)])
                                highlightedRow.push_back(cell ? cell->m_sText : "<none>");
                    }
                    j.Next(Done, tick);
                }
                break;
            default:
                break;
            }
        });
    EXPECT_EQ(code, 0);
    RecordProperty("Steps", ticks);
    ASSERT_EQ(j.phase, Done) << "stopped in phase " << j.phase << " after " << ticks << " steps; dialogs "
                             << testing::PrintToString(dialogs);
    EXPECT_EQ(j.firstFault, "");
    EXPECT_EQ(j.levelPlayed, 100);
    EXPECT_EQ(j.unlocks, 20);
    ASSERT_FALSE(j.placedAfterHint.empty());
    EXPECT_EQ(j.placedAfterHint.back(), kCards);
    EXPECT_TRUE(j.puzzleDialogShown);
    EXPECT_TRUE(j.pressAnyKeyShown);

    // The game is won: the game and the saved game stand beyond the last level (which makes the
    // menu's Continue show the victory).
    EXPECT_GT(levelAfter, 100);
    EXPECT_GT(savedLevel, 100);
    EXPECT_GT(LevelInTheFile(), 100);
    // Relax mode first; a key ends it and the victory follows; the high scores once the menu
    // is current again.
    EXPECT_TRUE(relaxOn);
    EXPECT_EQ(shownBesideTheMenu, std::vector<std::string>{});
    EXPECT_TRUE(menuMovedAside);
    EXPECT_TRUE(relaxEndedByKey);
    EXPECT_FALSE(victoryBeforeKey) << "the victory waits for the end of relax mode";
    const auto victory = std::find(dialogs.begin(), dialogs.end(), "Victory");
    EXPECT_LT(victory - dialogs.begin(),
              std::find(dialogs.begin(), dialogs.end(), "HighScores") - dialogs.begin())
        << testing::PrintToString(dialogs);
    EXPECT_TRUE(victoryHeld) << "the victory stays until the player leaves it";
    EXPECT_EQ(dialogs.back(), "HighScores");
    EXPECT_GT(victoryFireworks, 0);

    // The table holds the player's score at the place it earned, highlighted.
    ASSERT_GE(lastPosition, 0);
    ASSERT_LT(lastPosition, static_cast<int>(table.size()));
    EXPECT_EQ(table[static_cast<std::size_t>(lastPosition)].sName, "Ann");
    EXPECT_EQ(table[static_cast<std::size_t>(lastPosition)].iLevel, 101);
    EXPECT_EQ(table[static_cast<std::size_t>(lastPosition)].iScore, finalScore);
    EXPECT_GT(finalScore, 40000);
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end(),
                               [](const CHighScoreEntry& a, const CHighScoreEntry& b)
                               { return a.iScore > b.iScore; }));
    EXPECT_NE(userData.ReadFile("Tarvik Games/Zephon Puzzle/HighScores/HighScores.lbm").find("Ann"),
              std::string::npos)
        << "the table is saved with the player's entry";
    EXPECT_EQ(selectedRow, lastPosition);
    EXPECT_EQ(highlightedRow, (std::vector<std::string>{std::to_string(lastPosition + 1), "Ann",
                                                        std::to_string(finalScore)}));
    const std::vector<std::string> problems = ProblemLines(log);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
}

// The world map's scene as the solved puzzle loads it, damaged or overridden by a loose one that
// runs no map: the run ends with the fatal message naming the scene and why, status 1.
struct BrokenMap
{
    const char* name;
    std::string damagedPackEntry; // damaged by one bit; empty: none
    std::string looseScene;       // text XML of a loose Scenes\ZAxis.lbm; empty: none
    std::vector<std::string> boxSays;
};

void PrintTo(const BrokenMap& c, std::ostream* out)
{
    *out << c.name;
}

class BrokenMapTest : public WholeGameTest, public testing::WithParamInterface<BrokenMap>
{
};

TEST_P(BrokenMapTest, AfterThePuzzleTheMapsSceneEndsTheRunWithTheFatalMessage)
{
    const BrokenMap& c = GetParam();
    SavedGameAt(15, 2);
    if (!c.damagedPackEntry.empty())
    {
        std::string pack = exe.ReadFile("ZephonPuzzle.grp");
        ASSERT_TRUE(FlipBitInPackEntry(pack, c.damagedPackEntry));
        exe.WriteFile("ZephonPuzzle.grp", pack);
    }
    if (!c.looseScene.empty())
        exe.WriteFile("Scenes/ZAxis.lbm", LbmFromText(c.looseScene));
    std::vector<std::string> boxes;
    plat::SetMessageBoxHook([&](const std::string&, const std::string& text, plat::MessageBoxIcon)
                            { boxes.push_back(text); });
    Journey j;
    JourneyDriver driver(*this, j, WaitMap);
    const int code = RunProgram(
        [&](ProbeGame& game, FakeInputBackend& input, int tick)
        {
            if (!driver.Ended(game, input, tick))
                driver.Step(game, input, tick);
        });
    // The key after the puzzle asked for the map; the run ended there by itself.
    EXPECT_EQ(j.phase, WaitMap) << "after " << ticks << " steps";
    EXPECT_EQ(code, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Could not load required media.", 0), 0u) << boxes[0];
    for (const std::string& words : c.boxSays)
        EXPECT_NE(boxes[0].find(words), std::string::npos) << "the box lacks \"" << words << "\":\n" << boxes[0];
}

INSTANTIATE_TEST_SUITE_P(
    WholeGame, BrokenMapTest,
    testing::Values(
        BrokenMap{"DamagedCopy", "Scenes/ZAxis.lbm", "",
                  {"The scene \"ZAxis.xml\" cannot be loaded:", "its copy in the data file ",
                   "ZephonPuzzle.grp is damaged (its checksum does not match its contents)."}},
        BrokenMap{"LooseSceneRunningNothing", "",
                  R"(<Scene><AllEntities><Entity FileName="Map\Backdrop.xml"/></AllEntities></Scene>)",
                  {"The scene \"ZAxis.xml\" loads without the world map:", "none of the entities it names runs it",
                   "Scenes/ZAxis.lbm,", "which stands over the copy in the data file "}}),
    [](const testing::TestParamInfo<BrokenMap>& info) { return std::string(info.param.name); });

} // namespace
