// A whole game played through the real program's loop and input layer on the built data, with
// a test episode of two short levels put beside the program as loose files. The player acts only
// through the scripted mouse and keyboard: the menu's pointer, the game's own cursor steered by
// the mouse's movement, clicks on the controls where they stand, typed characters and keys.
// - The first run: a first start asks the player's name, Play and the new-game help's OK begin
//   level 1, moves that hit its tiles win it, the level-complete panel's OK leads to the picture
//   puzzle, which is put together piece by piece, its dialog's OK and a key open the world map
//   with the won building, and "Continue" goes on to level 2, where the player closes the window.
// - The second run finds the player, Play offers the saved game and "Continue" resumes it at
//   level 2 with the score and the building the first run won; the player then lets the time run
//   out until no life is left, the game-over panel's OK records the score, the menu tells that
//   the won building stays on the map, and its OK leads to the high-score table with the score.
// - The third run shows the same table from the menu's high-score button.
// Each run's log names nothing missing, and the field's invariants hold at every step.
#include "core/broker.h"
#include "core/messages_broker.h"
#include "frontend/list_box.h"
#include "game/dialogs/game_over_dialog.h"
#include "game/dialogs/level_complete_dialog.h"
#include "game/field/ai_game_logic.h"
#include "game/map/ai_puzzle_game_logic.h"
#include "game/map/ai_zaxis_dialog.h"
#include "game/progress/high_score_entry.h"
#include "tests/game/field_invariants.h"
#include "tests/zephon/program_run_fixture.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

// A level of five by five cells whose middle row lies under silver tiles (stored as 1; a plain
// cell is 0): lines in the rows beside it break the tiles.
std::string LevelText()
{
    std::string text = "<Level iBackGround=\"1\" p3Origin=\"362,370,0\">";
    for (int r = 0; r < 11; ++r)
        text += "<Row><Cell/></Row>";
    for (int r = 0; r < 5; ++r)
    {
        text += "<Row>";
        for (int c = 0; c < 11; ++c)
            text += "<Cell/>";
        for (int c = 0; c < 5; ++c)
            text += r == 2 ? "<Cell iColor=\"1\"/>" : "<Cell iColor=\"0\"/>";
        text += "</Row>";
    }
    return text + "</Level>";
}

std::string LevelStats(int number, int seconds, const std::string& puzzle)
{
    auto value = [](const char* key, const std::string& v) { return "<" + std::string(key) + " Value=\"" + v + "\"/>"; };
    return "<Level Number=\"" + std::to_string(number) + "\">" + value("iNumColors", "3") +
           value("iMaxCountersPerRing", "0") + value("iMaxCountersPerLevel", "0") +
           value("iNumStepsForNewCounter", "12") + value("iMaxBonusesPerLevel", "0") +
           value("iNumStepsForNewBonus", "10") + value("iTime", std::to_string(seconds)) +
           value("fFalloffSpeedB", "3") + value("fFalloffSpeedK", "0.5") + value("fFaloffComboDelay", "2") +
           value("fTimeOutTime", "6") + value("sLevelMusic", "action_world1.ogg") +
           (puzzle.empty() ? "" : value("sPuzzleName", puzzle)) + "</Level>";
}

// Whether a cell holds a tile (a hole is no tile).
bool Tiled(const CFieldCell& cell)
{
    return cell.m_iTileKind != -1 && cell.m_iTileKind != 7;
}

// The move a player who reads the board would make: of the swaps that make a line, one whose
// line lies next to the most tiles (the field's own trial exchange and line test, undone at
// once). Null when no swap makes a line.
std::pair<CFieldBall*, CFieldBall*> MoveTowardTiles(CAIGameLogic& field)
{
    field.SnapshotField();
    std::pair<CFieldBall*, CFieldBall*> best{nullptr, nullptr};
    int bestTiles = -1;
    auto free = [](const CFieldCell& cell)
    {
        return cell.m_pBall && cell.m_pBall->m_iColor >= 0 && cell.m_pBall->m_iColor != 8 && !cell.m_bLocked &&
               !cell.m_bCovered;
    };
    for (CFieldCell& cell : field.m_Cells)
    {
        if (!free(cell))
            continue;
        for (CFieldCell* n : cell.m_Neighbours)
        {
            if (!free(*n) || n->m_pBall->m_iColor == cell.m_pBall->m_iColor)
                continue;
            CFieldBall *a = cell.m_pBall, *b = n->m_pBall;
            std::vector<CFieldBall*> line;
            field.ExchangeBalls(a, b);
            field.CollectMatches(line, a);
            for (CFieldBall* ball : field.m_Balls)
                ball->m_bMatched = false;
            field.CollectMatches(line, b);
            field.ExchangeBalls(a, b);
            for (CFieldBall* ball : field.m_Balls)
                ball->m_bMatched = false;
            if (line.empty())
                continue;
            int tiles = 0;
            for (const CFieldBall* ball : line)
                for (const CFieldCell* near : field.Cell(ball->m_iRow, ball->m_iColumn).m_Neighbours)
                    tiles += Tiled(*near);
            if (tiles > bestTiles)
            {
                bestTiles = tiles;
                best = {a, b};
            }
        }
    }
    return best;
}

// The texts of the high-score table's rows, one line a row ("3 Pia 1630"), and which row is
// selected.
std::pair<std::vector<std::string>, int> HighScoreTable()
{
    std::vector<std::string> rows;
    const auto* list =
        dynamic_cast<const CAIListBox*>(CFrontendManager::Instance()->FindControl("HighScores\\ListBox"));
    if (!list)
        return {rows, -1};
    for (const std::vector<CEntity*>& row : list->m_Rows)
    {
        std::string text;
        for (const CEntity* cell : row)
            text += (text.empty() ? "" : " ") + (cell ? cell->m_sText : std::string("?"));
        rows.push_back(text);
    }
    return {rows, list->m_iSelectedRow};
}

// The game-over panel is in and waits for its button.
bool GameOverOpen()
{
    for (const CAIDialog* dialog : CFrontendManager::Instance()->m_Dialogs)
        if (const auto* over = dynamic_cast<const CAIGameOverDialog*>(dialog))
            return over->m_Panel.m_iState == CAIGameOverDialog::kOpen;
    return false;
}

// One step of a scripted run: what the player waits for or does; done when it answers true.
struct Step
{
    const char* what;
    std::function<bool()> done;
};

class PlayThroughTest : public ProgramRunTest
{
  protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        // The test episode: level 1 leads to the first picture puzzle and leaves twenty minutes
        // unused, whose bonus lifts the score into the shipped high-score table; level 2 lasts
        // two seconds.
        exe.WriteFile("Levels/e1l1.lbm", LbmFromText(LevelText()));
        exe.WriteFile("Levels/e1l2.lbm", LbmFromText(LevelText()));
        exe.WriteFile("Levels/Stats.lbm",
                      LbmFromText("<LevelsStats><Episode Number=\"1\">" + LevelStats(1, 1200, "Puzzle01") +
                                  LevelStats(2, 2, "") + "</Episode></LevelsStats>"));
    }

    // Runs the program with the steps in order, one call a step of the program, until the last
    // is done (it closes the window) or `limit` steps have passed; the step it stopped at, empty
    // when all were done. The intro is shortened by keys; the field's invariants are checked.
    std::string RunSteps(const std::vector<Step>& steps, int limit)
    {
        std::size_t at = 0;
        stoppedWhere.clear();
        const int code = RunProgram(
            [&](ProbeGame& game, FakeInputBackend& input, int tick)
            {
                m_pGame = &game;
                m_pInput = &input;
                input.Release(kSpace);
                input.mouse.rgbButtons[0] = 0;
                if (tick % 10 == 0 && Exists("Intro"))
                    TapSpace();
                if (const CAIGameLogic* field = CAIGameLogic::s_pInstance;
                    field && !field->m_bFirstTick && firstFault.empty())
                    firstFault = FieldInvariantFaults(*field, 3);
                if (at < steps.size() && steps[at].done())
                    ++at;
                if (tick > limit)
                {
                    if (stoppedWhere.empty())
                        stoppedWhere = Where();
                    CMessagesBroker::Instance()->Post("ExitApplication");
                }
            });
        m_pGame = nullptr;
        m_pInput = nullptr;
        EXPECT_EQ(code, 0);
        const std::vector<std::string> problems =
            ProblemLines(log, {"Player failed to complete level. Restarting."}); // each time-out
        EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
        return at < steps.size() ? steps[at].what : "";
    }

    // Where the program stands, for a run that stopped short.
    static std::string Where()
    {
        std::string where =
            "dialog \"" + CurrentDialog() + "\", level " + std::to_string(GetGameManager()->GetLevelNumber());
        if (const CAIGameLogic* field = CAIGameLogic::s_pInstance)
            where += ", field state " + std::to_string(field->m_iFieldState) +
                     (field->m_bLevelComplete ? " complete" : "") + (field->m_bLevelFailed ? " failed" : "") +
                     (field->m_bSlideInDone ? "" : " sliding in");
        if (const CAIPuzzleGameLogic* puzzle = Puzzle())
            where += ", puzzle state " + std::to_string(puzzle->m_iState);
        if (const CAIZAxisDialog* map = CAIZAxisDialog::s_pInstance)
            where += ", map state " + std::to_string(map->m_iState);
        return where;
    }

    // --- what the player does ---

    static constexpr int kSpace = 0x39;

    void TapSpace()
    {
        m_pGame->m_hWnd->PostMessage(plat::wm::KeyDown, 0x20, 0);
        m_pInput->TapKey(kSpace);
    }
    void Type(const std::string& text)
    {
        for (char c : text)
            m_pGame->m_hWnd->PostMessage(plat::wm::Char, static_cast<unsigned char>(c), 0);
    }
    // The player closes the window.
    bool CloseWindow()
    {
        m_pGame->m_hWnd->PostMessage(plat::wm::Close);
        return true;
    }

    // A dialog shown, its fade over.
    static bool Showing(const char* dialog) { return CurrentDialog() == dialog && !Fading(); }

    // The field at rest, ready for a move.
    static bool FieldQuiet(const CAIGameLogic& field)
    {
        return !field.m_bFirstTick && field.m_iFieldState == 0 && field.m_iSwapState == 0 &&
               field.m_iScaleLeft <= 0 && field.m_bSlideInDone && !field.m_bLevelComplete && !field.m_bLevelFailed &&
               !field.m_bOnHold;
    }

    // One step of play on level 1: the balls of the chosen move are clicked one after the other;
    // true once the level is won.
    bool PlayForTiles()
    {
        CAIGameLogic* field = CAIGameLogic::s_pInstance;
        if (!field)
            return false;
        if (field->m_bLevelComplete && m_iBallClicked < 0)
            return true;
        m_iQuietTicks = FieldQuiet(*field) ? m_iQuietTicks + 1 : 0;
        if (m_iBallClicked < 0)
        {
            if (m_iQuietTicks < 2)
                return false;
            m_Move = MoveTowardTiles(*field);
            if (!m_Move.first)
                return false;
            m_iBallClicked = 0;
        }
        const CFieldBall* ball = m_iBallClicked == 0 ? m_Move.first : m_Move.second;
        const plat::Vec2 at = field->GetCellCentre(ball->m_iRow, ball->m_iColumn);
        if (Click(*m_pInput, at.x, at.y) && ++m_iBallClicked == 2)
        {
            m_iBallClicked = -1;
            ++moves;
        }
        return false;
    }

    ProbeGame* m_pGame = nullptr;
    FakeInputBackend* m_pInput = nullptr;
    int m_iQuietTicks = 0, m_iBallClicked = -1;
    std::pair<CFieldBall*, CFieldBall*> m_Move{nullptr, nullptr};

    // What the runs saw.
    std::string firstFault;
    std::string stoppedWhere; // where a run stood when its time was up
    int moves = 0;
};

TEST_F(PlayThroughTest, AWholeGameOverThreeRunsOfTheProgram)
{
    // --- the first run ---
    std::string greeting, cardsText;
    bool buildingShown = false;
    int scoreAtLevel2 = -1;
    std::string stopped = RunSteps(
        {
            {"the new-profile dialog", [] { return Showing("NewProfile"); }},
            {"the name typed", [&] { return Type("Pia"), true; }},
            {"its OK", [&] { return ClickControl(*m_pInput, "NewProfile\\Ok"); }},
            {"the welcome", [] { return Showing("Welcome"); }},
            {"its OK", [&] { return ClickControl(*m_pInput, "Welcome\\Ok"); }},
            {"the menu", [] { return Showing("Main"); }},
            {"Play",
             [&]
             {
                 greeting = ControlText("Main\\WelcomeMessage");
                 return ClickControl(*m_pInput, "Play");
             }},
            {"the new-game help", [] { return Showing("HelpStart"); }},
            {"its OK", [&] { return ClickControl(*m_pInput, "HelpStart\\Ok"); }},
            {"level 1 won", [&] { return PlayForTiles(); }},
            {"the level-complete panel",
             []
             {
                 const CAILevelCompleteDialog* panel = CAILevelCompleteDialog::s_pInstance;
                 return panel && panel->m_Panel.m_iState == CAILevelCompleteDialog::kOpen &&
                        CurrentDialog() == "LevelComplete";
             }},
            {"its OK",
             [&]
             {
                 cardsText = ControlText("LevelComplete\\Cards");
                 return ClickControl(*m_pInput, "LevelComplete\\Ok");
             }},
            {"the puzzle put together", [&] { return PutPuzzleTogether(*m_pInput); }},
            {"the puzzle-complete dialog", [] { return Showing("PuzzleComplete"); }},
            {"its OK", [&] { return ClickControl(*m_pInput, "PuzzleComplete\\Ok"); }},
            {"the press-any-key line",
             [&]
             {
                 const CAIPuzzleGameLogic* puzzle = Puzzle();
                 const CEntity* press =
                     puzzle && puzzle->m_pOwner ? puzzle->m_pOwner->FindChild("PressAnyKeyMessage") : nullptr;
                 if (!press || !press->m_bVisible)
                     return false;
                 // Enter (Space or Escape would open the game's menu).
                 m_pGame->m_hWnd->PostMessage(plat::wm::KeyDown, 0x0D, 0);
                 m_pInput->TapKey(0x1C);
                 return true;
             }},
            {"the world map",
             [&]
             {
                 const CAIZAxisDialog* map = CAIZAxisDialog::s_pInstance;
                 if (!map || map->m_iState != 3 || !map->m_pOwner)
                     return false;
                 const CEntity* building = map->m_pOwner->FindChild("Building01");
                 buildingShown = building && building->m_bVisible;
                 return true;
             }},
            {"Continue", [&] { return ClickControl(*m_pInput, "Continue"); }},
            {"level 2",
             [&]
             {
                 const CAIGameLogic* field = CAIGameLogic::s_pInstance;
                 if (!field || GetGameManager()->GetLevelNumber() != 2 || !FieldQuiet(*field))
                     return false;
                 scoreAtLevel2 = BrokerInt("Game\\Score\\iScore");
                 return true;
             }},
            {"the window closed", [&] { return CloseWindow(); }},
        },
        6000);
    EXPECT_EQ(stopped, "") << "the first run stopped at this step after " << ticks << " steps: " << stoppedWhere;
    RecordProperty("FirstRunSteps", ticks);
    RecordProperty("Moves", moves);
    EXPECT_EQ(greeting, "WELCOME,\nPia !");
    EXPECT_NE(cardsText.find("/20"), std::string::npos) << cardsText;
    // Each swap of the puzzle puts at least one piece home.
    EXPECT_GT(puzzleSwaps, 0);
    EXPECT_LT(puzzleSwaps, 20);
    EXPECT_TRUE(buildingShown) << "the won building stands on the map";
    EXPECT_GT(scoreAtLevel2, 0);
    EXPECT_EQ(firstFault, "");
    ASSERT_EQ(stopped, "");

    // --- the second run ---
    greeting.clear();
    int resumedLevel = -1, resumedScore = -1, resumedLives = -1, scoreAtGameOver = -1, failures = 0;
    bool buildingKept = false, failed = false, continueShown = false, mapContinueHidden = false;
    std::pair<std::vector<std::string>, int> table;
    int position = -1;
    CHighScoreEntry recorded;
    stopped = RunSteps(
        {
            {"the menu",
             [&]
             {
                 if (!Showing("Main"))
                     return false;
                 // The map behind the menu keeps its own "Continue" button hidden.
                 mapContinueHidden =
                     CFrontendManager::Instance()->HasControl("Continue") && !IsControlVisible("Continue");
                 return true;
             }},
            {"Play",
             [&]
             {
                 greeting = ControlText("Main\\WelcomeMessage");
                 return ClickControl(*m_pInput, "Play");
             }},
            {"the saved game offered", [] { return Showing("Load"); }},
            {"Continue", [&] { return ClickControl(*m_pInput, "Load\\Continue"); }},
            {"the saved game",
             [&]
             {
                 const CAIGameLogic* field = CAIGameLogic::s_pInstance;
                 if (!field || field->m_bFirstTick)
                     return false;
                 resumedLevel = GetGameManager()->GetLevelNumber();
                 resumedScore = BrokerInt("Game\\Score\\iScore");
                 resumedLives = BrokerInt("Game\\iLives");
                 CBroker::Instance()->GetBoolSubParameter("Game\\Buildings\\bBuilding01Unlocked", buildingKept);
                 return true;
             }},
            {"the time run out to the game over",
             [&]
             {
                 // The player waits; each time-out costs a life until none is left.
                 const CAIGameLogic* field = CAIGameLogic::s_pInstance;
                 const bool now = field && field->m_bLevelFailed;
                 failures += now && !failed;
                 failed = now;
                 if (CurrentDialog() != "GameOver" || !GameOverOpen())
                     return false;
                 scoreAtGameOver = BrokerInt("Game\\Score\\iScore");
                 return true;
             }},
            {"its OK", [&] { return ClickControl(*m_pInput, "GameOver\\Ok"); }},
            // With a building won, the menu first says that the map keeps it; its OK leads back
            // to the menu, which then shows the table.
            {"the continue page",
             [&]
             {
                 if (!Showing("Continue"))
                     return false;
                 continueShown = true;
                 return true;
             }},
            {"its OK", [&] { return ClickControl(*m_pInput, "Continue\\Ok"); }},
            {"the high-score table",
             [&]
             {
                 if (!Showing("HighScores"))
                     return false;
                 table = HighScoreTable();
                 position = GetGameManager()->GetLastScorePosition();
                 if (position >= 0 && position < static_cast<int>(GetGameManager()->m_HighScores.size()))
                     recorded = GetGameManager()->m_HighScores[static_cast<std::size_t>(position)];
                 return true;
             }},
            {"the window closed", [&] { return CloseWindow(); }},
        },
        6000);
    EXPECT_EQ(stopped, "") << "the second run stopped at this step after " << ticks << " steps: " << stoppedWhere;
    RecordProperty("SecondRunSteps", ticks);
    EXPECT_EQ(greeting, "WELCOME,\nPia !");
    EXPECT_EQ(resumedLevel, 2);
    EXPECT_EQ(resumedScore, scoreAtLevel2);
    EXPECT_TRUE(buildingKept);
    EXPECT_TRUE(mapContinueHidden);
    EXPECT_TRUE(continueShown) << "the game over with a building won shows the continue page";
    EXPECT_EQ(failures, resumedLives + 1) << "one time-out for each life and the last";
    // The score entered the table where it belongs, and the table shows it selected.
    EXPECT_EQ(recorded.sName, "Pia");
    EXPECT_EQ(recorded.iLevel, 2);
    EXPECT_EQ(recorded.iScore, scoreAtGameOver);
    ASSERT_GE(position, 0);
    ASSERT_LT(position, static_cast<int>(table.first.size()));
    EXPECT_EQ(table.first[static_cast<std::size_t>(position)],
              std::to_string(position + 1) + " Pia " + std::to_string(scoreAtGameOver));
    EXPECT_EQ(table.second, position);
    EXPECT_EQ(firstFault, "");

    // --- the third run: the same table from the menu ---
    std::pair<std::vector<std::string>, int> tableAgain;
    stopped = RunSteps(
        {
            {"the menu", [] { return Showing("Main"); }},
            {"High scores", [&] { return ClickControl(*m_pInput, "HighScore"); }},
            {"the high-score table",
             [&]
             {
                 if (!Showing("HighScores"))
                     return false;
                 tableAgain = HighScoreTable();
                 return true;
             }},
            {"the window closed", [&] { return CloseWindow(); }},
        },
        2000);
    EXPECT_EQ(stopped, "") << "the third run stopped at this step after " << ticks << " steps: " << stoppedWhere;
    EXPECT_EQ(tableAgain.first, table.first);
}

} // namespace
