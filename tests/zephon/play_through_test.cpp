// A whole game played through the real program's loop and input layer on the built data, with
// a test episode of short levels put beside the program as loose files: a first start asks the
// player's name, Play and Start begin level 1, the player makes moves the field offers with the
// game's own cursor (steered by the mouse's movement) until the level is won or three moves are
// made, and the program ends; a second run finds the player, greets them, and Play continues the
// saved game at the level the first run stood at.
#include "core/messages_broker.h"
#include "game/field/ai_game_logic.h"
#include "game/field/level_manager.h"
#include "tests/game/field_invariants.h"
#include "tests/zephon/program_run_fixture.h"

#include <string>

namespace
{

// A level of five by five cells whose middle row lies under silver tiles (stored as 1; a plain
// cell is 0), or every
// cell under a tile (`allTiles`): only lines through the tiles clear them.
std::string LevelText(bool allTiles)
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
            text += allTiles || r == 2 ? "<Cell iColor=\"1\"/>" : "<Cell iColor=\"0\"/>";
        text += "</Row>";
    }
    return text + "</Level>";
}

std::string LevelStats(int number, int colours, int seconds)
{
    auto value = [](const char* key, const std::string& v) { return "<" + std::string(key) + " Value=\"" + v + "\"/>"; };
    return "<Level Number=\"" + std::to_string(number) + "\">" + value("iNumColors", std::to_string(colours)) +
           value("iMaxCountersPerRing", "0") + value("iMaxCountersPerLevel", "0") +
           value("iNumStepsForNewCounter", "12") + value("iMaxBonusesPerLevel", "0") +
           value("iNumStepsForNewBonus", "10") + value("iTime", std::to_string(seconds)) +
           value("fFalloffSpeedB", "3") + value("fFalloffSpeedK", "0.5") + value("fFaloffComboDelay", "2") +
           value("fTimeOutTime", "6") + value("sLevelMusic", "action_world1.ogg") + "</Level>";
}

class PlayThroughTest : public ProgramRunTest
{
  protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        // The test episode: level 1 is won in a few moves, level 2 runs out of time.
        exe.WriteFile("Levels/e1l1.lbm", LbmFromText(LevelText(false)));
        exe.WriteFile("Levels/e1l2.lbm", LbmFromText(LevelText(true)));
        exe.WriteFile("Levels/Stats.lbm", LbmFromText("<LevelsStats><Episode Number=\"1\">" + LevelStats(1, 3, 240) +
                                                      LevelStats(2, 4, 4) + "</Episode></LevelsStats>"));
    }

    // Waits for a dialog to show with its fade over.
    static bool Showing(const char* dialog) { return CurrentDialog() == dialog && !Fading(); }

    // A scripted click: the pointer on the point, the button held for three steps; true on the
    // step the click is over.
    bool Click(FakeInputBackend& input, int tick, float x, float y)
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

    // The field at rest, ready for a move.
    static bool FieldQuiet(const CAIGameLogic& field)
    {
        return !field.m_bFirstTick && field.m_iFieldState == 0 && field.m_iSwapState == 0 && field.m_iScaleLeft <= 0 &&
               !field.m_bLevelComplete && !field.m_bLevelFailed && !field.m_bOnHold;
    }

    int clickStart = -1;
};

TEST_F(PlayThroughTest, AFirstStartPlaysTheFirstLevelAndTheNextRunContinuesTheGame)
{
    enum Phase
    {
        WaitNewProfile,
        TypeName,
        PressOk,
        WaitWelcome,
        WaitMain,
        PressPlay,
        WaitHelpStart,
        PressStart,
        WaitField,
        Play,
        Won, // the moves are made (or the level won)
    };
    Phase phase = WaitNewProfile;
    int phaseTick = 0, moves = 0, quietTicks = 0, wonTick = -1, wonLevelNumber = -1;
    std::string greeting, firstFault;
    CFieldBall *moveA = nullptr, *moveB = nullptr;
    int cellClick = -1, pressTicks = 0; // which ball of the move is clicked (0, 1; -1 none)
    const int first = RunProgram(
        [&](ProbeGame& game, FakeInputBackend& input, int tick)
        {
            input.Release(0x39);
            input.mouse.rgbButtons[0] = 0;
            auto next = [&](Phase p)
            {
                phase = p;
                phaseTick = tick;
            };
            if (tick % 10 == 0 && Exists("Intro"))
            {
                game.m_hWnd->PostMessage(plat::wm::KeyDown, 0x20, 0);
                input.Press(0x39);
            }
            CAIGameLogic* field = CAIGameLogic::s_pInstance;
            if (field && !field->m_bFirstTick && firstFault.empty())
                firstFault = FieldInvariantFaults(*field, 7);
            if (tick > 6000)
            {
                CMessagesBroker::Instance()->Post("ExitApplication");
                return;
            }
            switch (phase)
            {
            case WaitNewProfile:
                if (Showing("NewProfile"))
                    next(TypeName);
                break;
            case TypeName:
                if (tick == phaseTick + 1)
                    for (char c : std::string("Pia"))
                        game.m_hWnd->PostMessage(plat::wm::Char, static_cast<unsigned char>(c), 0);
                if (tick == phaseTick + 3)
                    next(PressOk);
                break;
            case PressOk:
                if (Click(input, tick, 215, 392))
                    next(WaitWelcome);
                break;
            case WaitWelcome:
                if (Showing("Welcome") && Click(input, tick, 320, 392))
                    next(WaitMain);
                break;
            case WaitMain:
                if (Showing("Main"))
                {
                    greeting = ControlText("Main\\WelcomeMessage");
                    next(PressPlay);
                }
                break;
            case PressPlay:
                if (Click(input, tick, 320, 166))
                    next(WaitHelpStart);
                break;
            case WaitHelpStart:
                if (Showing("HelpStart"))
                    next(PressStart);
                break;
            case PressStart:
                if (Click(input, tick, 320, 392))
                    next(WaitField);
                break;
            case WaitField:
                if (field && !field->m_bFirstTick)
                    next(Play);
                break;
            case Play:
                // Won (the level-complete phase, or already the next level), or three moves made.
                if (field && cellClick < 0 &&
                    (field->m_bLevelComplete || GetGameManager()->GetLevelNumber() > 1 || moves >= 3))
                {
                    wonTick = tick;
                    next(Won);
                    break;
                }
                quietTicks = field && FieldQuiet(*field) ? quietTicks + 1 : 0;
                if (cellClick >= 0)
                {
                    // The cursor is steered onto the ball, then the button held for three steps.
                    const CFieldBall* ball = cellClick == 0 ? moveA : moveB;
                    const plat::Vec2 at = field->GetCellCentre(ball->m_iRow, ball->m_iColumn);
                    if (pressTicks == 0 && !SteerGameCursor(input, at.x, at.y))
                        break;
                    if (++pressTicks <= 3)
                        input.mouse.rgbButtons[0] = 0x80;
                    else if (pressTicks > 4)
                    {
                        pressTicks = 0;
                        cellClick = cellClick == 0 ? 1 : -1;
                        moves += cellClick < 0;
                    }
                }
                else if (quietTicks >= 2 && field->FindMove(&moveA, &moveB) && moveA && moveB)
                    cellClick = 0;
                break;
            case Won:
                // The program is closed during play, as a player may close it.
                if (tick == phaseTick + 60)
                {
                    wonLevelNumber = GetGameManager()->GetLevelNumber();
                    CMessagesBroker::Instance()->Post("ExitApplication");
                }
                break;
            }
        });
    EXPECT_EQ(first, 0);
    EXPECT_EQ(phase, Won) << "stopped in phase " << phase << " after " << ticks << " steps, " << moves << " moves";
    EXPECT_EQ(greeting, "WELCOME,\nPia !");
    EXPECT_EQ(firstFault, "");
    const std::vector<std::string> problems = ProblemLines(log, kContentBeingMade);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
    RecordProperty("Moves", moves);
    RecordProperty("WonAtStep", wonTick);
    const std::string profiles = userData.ReadFile("Tarvik Games/Zephon Puzzle/Profiles/Profiles.lbm");
    EXPECT_NE(profiles.find("Pia"), std::string::npos);
    EXPECT_GE(wonLevelNumber, 1);

    // The second run: the player is found and greeted, Play offers the saved game, and Continue
    // resumes it at the level it was saved at.
    enum Phase2
    {
        WaitMenu,
        PressPlay2,
        WaitLoad,
        PressContinue,
        WaitLevel,
        Resumed,
    };
    Phase2 phase2 = WaitMenu;
    int resumedLevel = -1;
    greeting.clear();
    const int second = RunProgram(
        [&](ProbeGame& game, FakeInputBackend& input, int tick)
        {
            input.Release(0x39);
            input.mouse.rgbButtons[0] = 0;
            if (tick % 10 == 0 && Exists("Intro"))
            {
                game.m_hWnd->PostMessage(plat::wm::KeyDown, 0x20, 0);
                input.Press(0x39);
            }
            if (tick > 3000)
            {
                CMessagesBroker::Instance()->Post("ExitApplication");
                return;
            }
            switch (phase2)
            {
            case WaitMenu:
                if (Showing("Main"))
                {
                    greeting = ControlText("Main\\WelcomeMessage");
                    phase2 = PressPlay2;
                }
                break;
            case PressPlay2:
                if (Click(input, tick, 320, 166))
                    phase2 = WaitLoad;
                break;
            case WaitLoad:
                if (Showing("Load"))
                    phase2 = PressContinue;
                break;
            case PressContinue:
                if (Click(input, tick, 320, 270))
                    phase2 = WaitLevel;
                break;
            case WaitLevel:
                if (CAIGameLogic::s_pInstance && !CAIGameLogic::s_pInstance->m_bFirstTick)
                {
                    resumedLevel = GetGameManager()->GetLevelNumber();
                    phase2 = Resumed;
                    CMessagesBroker::Instance()->Post("ExitApplication");
                }
                break;
            case Resumed:
                break;
            }
        });
    EXPECT_EQ(second, 0);
    EXPECT_EQ(phase2, Resumed) << "stopped in phase " << phase2 << " after " << ticks << " steps";
    EXPECT_EQ(greeting, "WELCOME,\nPia !");
    // The game continues where the first run left it.
    EXPECT_EQ(resumedLevel, wonLevelNumber);
}

} // namespace
