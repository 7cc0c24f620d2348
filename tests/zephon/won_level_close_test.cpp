// A won level is counted once, however the program is closed while its level-complete panel is
// up: by a close signal (SIGINT, SIGTERM, SIGHUP) or by the window's close as the window system
// asks for it, at the panel's arrival or while its time bonus counts down. The real program
// continues a saved game, the level's last tiles go through the field's own removal, and the
// close ends the run; the players' file then holds the game as the panel's button would have
// carried it on: the next level (or the won level with its picture puzzle to come) and the score
// with the level's points and its whole time bonus, once. The next start's Play and Continue go
// on from there.
#include "core/broker.h"
#include "game/dialogs/level_complete_dialog.h"
#include "game/field/ai_game_logic.h"
#include "game/progress/game_game_manager.h"
#include "platform/window.h"
#include "tests/zephon/program_run.h"
#include "tests/zephon/saved_players.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

using namespace program_run;

class WonLevelCloseTest : public ProgramRunTest
{
  protected:
    // A player whose saved game stands at the start of `level` with 1000 points and three lives.
    void SavedPlayer(const std::string& name, int level)
    {
        userData.WriteFile("Tarvik Games/Zephon Puzzle/Profiles/Profiles.lbm",
                           LbmFromText("<Profiles sLastActiveProfile=\"" + name + "\" Version=\"1\"><Profile Name=\"" +
                                       name + "\" iLevel=\"" + std::to_string(level) +
                                       "\" sTime=\"01/01/26\"><Game><iLives Value=\"3\"/><Score><iScore "
                                       "Value=\"1000\"/></Score></Game></Profile></Profiles>"));
    }
};

// A number a control of the panel shows (-1 without one).
int ShownNumber(const char* id)
{
    const std::string text = ProgramRunTest::ControlText(id);
    return text.empty() || text == "<none>" ? -1 : std::atoi(text.c_str());
}

TEST_F(WonLevelCloseTest, ACloseAtTheLevelCompletePanelKeepsTheWinOnceForTheNextStartsContinue)
{
    const struct
    {
        const char* what;
        int signal;        // the close signal sent to the process; 0: the window's close
        int level;         // the level won (level 5 has the first picture puzzle after it)
        bool countingDown; // closed while the time bonus counts down, else as the panel comes
    } cases[] = {
        {"SIGINT as the panel comes", SIGINT, 1, false},
        {"SIGTERM while the time bonus counts down", SIGTERM, 1, true},
        {"SIGHUP as the panel comes", SIGHUP, 1, false},
        {"the window's close as the panel comes", 0, 1, false},
        {"the window's close while the time bonus counts down", 0, 1, true},
        {"SIGTERM while level 5's time bonus counts down, its puzzle to come", SIGTERM, 5, true},
    };
    const std::filesystem::path players = userData.Path() / "Tarvik Games/Zephon Puzzle";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(players);
        SavedPlayer("Pia", c.level);
        const bool puzzleNext = c.level == 5;

        // --- the run that wins the level and is closed over its panel ---
        enum Phase
        {
            WaitMain,
            PressPlay,
            WaitOffer,
            PressContinue,
            WaitField,
            WaitPanel,
            WaitCountdown,
            Closing,
        };
        Phase phase = WaitMain;
        int phaseTick = 0, closedAt = -1;
        int shownScore = -1, shownBonus = -1, timeLeftShown = -1, scoreAtClose = -1;
        Clicker clicker(*this);
        const RunResult run = RunScript(
            *this,
            [&](ProbeGame& game, FakeInputBackend& input, int tick)
            {
                const std::string dialog = CurrentDialog();
                CAIGameLogic* field = CAIGameLogic::s_pInstance;
                const auto next = [&](Phase p)
                {
                    phase = p;
                    phaseTick = tick;
                };
                const auto close = [&]
                {
                    scoreAtClose = BrokerInt("Game\\Score\\iScore");
                    if (c.signal != 0)
                        kill(getpid(), c.signal);
                    else
                        game.m_hWnd->SimulateCloseRequest();
                    closedAt = tick;
                    next(Closing);
                };
                switch (phase)
                {
                case WaitMain:
                    if (dialog == "Main" && !Fading())
                        next(PressPlay);
                    break;
                case PressPlay:
                    if (clicker.Click(input, tick, 320, 166))
                        next(WaitOffer);
                    break;
                case WaitOffer:
                    if (dialog == "Load" && !Fading())
                        next(PressContinue);
                    break;
                case PressContinue:
                    if (clicker.Click(input, tick, 320, 270))
                        next(WaitField);
                    break;
                case WaitField:
                    if (field && FieldAtRest(*field) && GetGameManager()->GetLevelNumber() == c.level)
                    {
                        ClearTilesAndLocks(*field);
                        next(WaitPanel);
                    }
                    break;
                case WaitPanel:
                    // The panel as it comes: the score so far and the time bonus still to count.
                    if (CAILevelCompleteDialog::s_pInstance && field)
                    {
                        shownScore = ShownNumber("LevelComplete\\TotalScore");
                        shownBonus = ShownNumber("LevelComplete\\TimeBonus");
                        timeLeftShown = field->m_iTimeLeft;
                        if (c.countingDown)
                            next(WaitCountdown);
                        else
                            close();
                    }
                    break;
                case WaitCountdown:
                    // Some of the bonus counted, more than a second of it still to count.
                    if (field && field->m_iTimeLeft < timeLeftShown - 60 && field->m_iTimeLeft >= 120)
                        close();
                    break;
                case Closing:
                    break;
                }
                return phase != Closing && tick > phaseTick + 900;
            },
            4000);
        EXPECT_EQ(run.code, 0);
        ASSERT_EQ(phase, Closing) << "stopped in phase " << phase << " after " << run.ticks << " steps";
        EXPECT_LE(run.ticks, closedAt + 3) << "the close ended the program";
        ASSERT_GT(shownBonus, 0) << "the level was won with time left";
        const int whole = shownScore + shownBonus; // the level's points and its whole time bonus
        if (c.countingDown)
        {
            EXPECT_GT(scoreAtClose, shownScore) << "the countdown had begun";
            EXPECT_LT(scoreAtClose, whole) << "the countdown had not ended";
        }
        else
            EXPECT_EQ(scoreAtClose, shownScore) << "the countdown had not begun";

        // The players' file: the game goes on from the win, its points counted once.
        const SavedGame saved = SavedGameOf(players, "Pia");
        ASSERT_TRUE(saved.found);
        EXPECT_EQ(saved.level, puzzleNext ? c.level : c.level + 1);
        EXPECT_EQ(saved.score, whole);
        EXPECT_EQ(saved.puzzleActive, puzzleNext);

        // --- the next start: Play, Continue ---
        phase = WaitMain;
        int level = -1, score = -1;
        bool freshField = false, panelAgain = false, puzzle = false;
        bool resumed = false;
        RunScript(
            *this,
            [&](ProbeGame&, FakeInputBackend& input, int tick)
            {
                const std::string dialog = CurrentDialog();
                const CAIGameLogic* field = CAIGameLogic::s_pInstance;
                const auto next = [&](Phase p)
                {
                    phase = p;
                    phaseTick = tick;
                };
                panelAgain = panelAgain || CAILevelCompleteDialog::s_pInstance != nullptr;
                switch (phase)
                {
                case WaitMain:
                    if (dialog == "Main" && !Fading())
                        next(PressPlay);
                    break;
                case PressPlay:
                    if (clicker.Click(input, tick, 320, 166))
                        next(WaitOffer);
                    break;
                case WaitOffer:
                    if (dialog == "Load" && !Fading())
                        next(PressContinue);
                    break;
                case PressContinue:
                    if (clicker.Click(input, tick, 320, 270))
                        next(WaitField);
                    break;
                case WaitField:
                    // The puzzle of the won level, or the next level's field at rest.
                    if (field && ((puzzleNext && Puzzle()) || (!puzzleNext && FieldAtRest(*field))))
                    {
                        level = GetGameManager()->GetLevelNumber();
                        score = BrokerInt("Game\\Score\\iScore");
                        puzzle = Puzzle() != nullptr;
                        freshField = field->m_iTilesLeft > 0 || field->m_iLocksLeft > 0;
                        resumed = true;
                        return true;
                    }
                    break;
                default:
                    break;
                }
                return tick > phaseTick + 900;
            },
            4000);
        ASSERT_TRUE(resumed) << "the next start stopped in phase " << phase;
        EXPECT_EQ(level, puzzleNext ? c.level : c.level + 1);
        EXPECT_EQ(score, whole);
        EXPECT_EQ(puzzle, puzzleNext);
        if (!puzzleNext)
            EXPECT_TRUE(freshField) << "the next level waits to be played";
        EXPECT_FALSE(panelAgain) << "the won level's panel came again";
    }
}

} // namespace
