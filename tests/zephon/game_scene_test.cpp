// The game scene end to end, in the real program: from the menu, Play and Start reach level 1;
// Escape opens the pause menu over the paused game with its panels loaded, its options panel
// swaps in and Escape swaps it back, its rules page opens (its lines and button on its panel,
// clear of each other, and what each bonus does told) and Escape closes it, and "Continue"
// closes the menu and removes the panels; the self-test player plays; the level's last tiles and locks
// go through the field's own removal, the level-complete panel shows the results and its button
// leads to the next level; a time-out darkens the screen, costs a life and restarts the level;
// with no life left the game-over panel opens and its button returns to the menu. The run's log
// names no missing content. A game over left by SIGTERM, or by Ok and then the window's close,
// puts its score into the high-score table once, where the next start finds it. A game the real
// program started with "/level" and SIGTERM ended is continued by the next start's Play, also
// where five players were saved before (the one its save pushed out named on standard error).
#include "core/broker.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "frontend/dialog.h"
#include "frontend/frontend_control.h"
#include "frontend/frontend_manager.h"
#include "game/dialogs/game_over_dialog.h"
#include "game/dialogs/level_complete_dialog.h"
#include "game/dialogs/pause_dialog.h"
#include "game/field/ai_game_logic.h"
#include "game/field/field_ball.h"
#include "game/field/mouse.h"
#include "game/progress/game_game_manager.h"
#include "platform/process.h"
#include "platform/window.h"
#include "tests/zephon/program_run.h"
#include "tests/zephon/saved_players.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using namespace program_run;

class GameSceneTest : public ProgramRunTest
{
};

// Whether a dialog of that ID is registered (asked without the manager's warning for a missing one).
bool HasDialog(const std::string& id)
{
    for (const CAIDialog* dialog : CFrontendManager::Instance()->m_Dialogs)
        if (dialog->m_sID == id)
            return true;
    return false;
}

template <class T>
T* Dialog(const std::string& id)
{
    for (CAIDialog* dialog : CFrontendManager::Instance()->m_Dialogs)
        if (dialog->m_sID == id)
            return dynamic_cast<T*>(dialog);
    return nullptr;
}

// The game's cursor entity: the one that carries the game mouse behaviour.
CEntity* GameCursor()
{
    for (CEntity* entity : enEntityManager::Instance()->GetActiveEntities())
        for (C_AI* ai : entity->m_PrefixAIs)
            if (dynamic_cast<CAIMouse*>(ai))
                return entity;
    return nullptr;
}

// A click in the game scene: the game's cursor is put on the point, the button held for three
// steps and let go. True on the step the click is over.
class GameClicker
{
  public:
    bool Click(FakeInputBackend& input, int tick, float x, float y)
    {
        if (m_Start < 0)
            m_Start = tick;
        if (CEntity* cursor = GameCursor())
        {
            cursor->m_mLocal.m[3][0] = x;
            cursor->m_mLocal.m[3][1] = y;
        }
        if (tick >= m_Start + 3 && tick < m_Start + 6)
            input.mouse.rgbButtons[0] = 0x80;
        if (tick < m_Start + 7)
            return false;
        m_Start = -1;
        return true;
    }

  private:
    int m_Start = -1;
};

// The level's clock runs and has two steps left.
void RunOutOfTime(CAIGameLogic& logic)
{
    if (logic.m_iTimeTotal <= 0)
        logic.m_iTimeTotal = 600;
    logic.m_iTimeLeft = 2;
    logic.m_bTimerStarted = true;
}

constexpr float kRestY = CDialogPanel::kRestY;

TEST_F(GameSceneTest, PauseLevelCompleteTimeOutAndGameOverInTheRealProgram)
{
    KnownPlayer("Zoe");
    enum Phase
    {
        WaitMain,
        PressPlay,
        WaitHelpStart,
        PressStart,
        WaitField,
        WaitPauseOpen,
        ClickOptions,
        WaitOptions,
        WaitPauseBack,
        ClickHelp,
        WaitHelp,
        WaitPauseAgain,
        ClickContinue,
        WaitPauseClosed,
        SelfPlay,
        ClearLevel,
        WaitLevelComplete,
        ClickNextLevel,
        WaitNextLevel,
        WaitFailure,
        WaitRestart,
        WaitGameOver,
        ClickGameOverOk,
        WaitMenu,
        Done,
    };
    Phase phase = WaitMain;
    int phaseTick = 0;
    Clicker clicker(*this);
    GameClicker gameClicker;

    // What the run saw.
    bool pausedWhileOpen = false, pauseHadPanels = false, fadeShown = false;
    std::size_t loadedWhileOpen = 0;
    bool optionsShown = false, helpShown = false, helpHidden = false;
    std::vector<std::string> helpLayout{"the rules page was not seen"};
    bool pausedAfterClose = true, panelsGoneAfterClose = false;
    int scoreBeforeSelfPlay = 0, scoreAfterSelfPlay = 0, levelBeforeClear = 0, levelAfter = 0;
    std::string cardsText, timeLeftText, totalScoreText;
    bool menuEnabledAfterLevel = false, dialogEntityGone = false, sawFadeOut = false;
    int livesBeforeFailure = 0, livesAfterFailure = 0;
    bool gameOverPaused = false;
    // The big message of each failure, from the tick the level failed on.
    std::string failureText, gameOverText;
    // The newest such message: one of a bonus spun just before (the roulette's "Every tile
    // breaks!") may still be fading out.
    auto failureMessage = []
    {
        const CEntity* newest = nullptr;
        const enEntityManager* entities = enEntityManager::Instance();
        for (const auto* list : {&entities->GetActiveEntities(), &entities->GetNewEntities()})
            for (const CEntity* entity : *list)
                if (entity->m_sName == "Scaling Text Message" && (!newest || entity->m_iID > newest->m_iID))
                    newest = entity;
        return newest ? newest->m_sText : std::string("<none>");
    };

    const RunResult run = RunScript(
        *this,
        [&](ProbeGame&, FakeInputBackend& input, int tick)
        {
            input.Release(kEscape);
            const std::string dialog = CurrentDialog();
            CAIGameLogic* logic = CAIGameLogic::s_pInstance;
            gaGameManager* game = GetGameManager();
            auto next = [&](Phase p)
            {
                phase = p;
                phaseTick = tick;
            };
            switch (phase)
            {
            case WaitMain:
                if (dialog == "Main" && !CFrontendManager::Instance()->m_bFading)
                    next(PressPlay);
                break;
            case PressPlay:
                if (clicker.Click(input, tick, 320, 166))
                    next(WaitHelpStart);
                break;
            case WaitHelpStart:
                if (dialog == "HelpStart" && !CFrontendManager::Instance()->m_bFading)
                    next(PressStart);
                break;
            case PressStart:
                if (clicker.Click(input, tick, 320, 392))
                    next(WaitField);
                break;
            case WaitField:
                // The level is in and has run for a while: Escape opens the menu.
                if (logic && !logic->m_bFirstTick && logic->m_bSlideInDone && tick > phaseTick + 30)
                {
                    input.Press(kEscape);
                    next(WaitPauseOpen);
                }
                break;
            case WaitPauseOpen:
                if (const CAIPauseDialog* pause = Dialog<CAIPauseDialog>("Pause");
                    pause && pause->m_Panel.m_iState == CAIPauseDialog::kOpen && dialog == "Pause")
                {
                    pausedWhileOpen = game->m_bPaused;
                    pauseHadPanels = HasDialog("Options") && HasDialog("Quit") && HasDialog("Help");
                    loadedWhileOpen = pause->m_LoadedEntityIDs.size();
                    const CEntity* fade = pause->m_pOwner ? pause->m_pOwner->FindChild("Fade Screen") : nullptr;
                    fadeShown = fade && fade->m_bEffectivelyVisible;
                    next(ClickOptions);
                }
                else if (tick > phaseTick + 200)
                    return true;
                break;
            case ClickOptions:
                if (gameClicker.Click(input, tick, 320, kRestY - 2))
                    next(WaitOptions);
                break;
            case WaitOptions:
                // The options panel took the menu's place; Escape swaps them back.
                if (const CAIPauseDialog* pause = Dialog<CAIPauseDialog>("Pause");
                    pause && pause->m_Panel.m_iState == CAIPauseDialog::kSubPanelOpen && pause->m_Panel.m_iStep == 1 &&
                    dialog == "Options")
                {
                    const CAIDialog* options = Dialog<CAIDialog>("Options");
                    optionsShown = options && options->m_pOwner && options->m_pOwner->m_bEffectivelyVisible &&
                                   !pause->m_pOwner->m_bEffectivelyVisible;
                    input.Press(kEscape);
                    next(WaitPauseBack);
                }
                else if (tick > phaseTick + 200)
                    return true;
                break;
            case WaitPauseBack:
                if (const CAIPauseDialog* pause = Dialog<CAIPauseDialog>("Pause");
                    pause && pause->m_Panel.m_iState == CAIPauseDialog::kOpen && dialog == "Pause")
                    next(ClickHelp);
                else if (tick > phaseTick + 200)
                    return true;
                break;
            case ClickHelp:
                if (gameClicker.Click(input, tick, 320, kRestY + 54))
                    next(WaitHelp);
                break;
            case WaitHelp:
                // The rules page over the menu; Escape closes it.
                if (dialog == "Help")
                {
                    const CAIDialog* help = Dialog<CAIDialog>("Help");
                    helpShown = help && help->m_pOwner && help->m_pOwner->m_bEffectivelyVisible;
                    helpLayout = PageLayoutFaults(help ? help->m_pOwner : nullptr);
                    for (const std::string& fault : BonusesUntold(help ? help->m_pOwner : nullptr))
                        helpLayout.push_back(fault);
                    input.Press(kEscape);
                    next(WaitPauseAgain);
                }
                else if (tick > phaseTick + 100)
                    return true;
                break;
            case WaitPauseAgain:
                if (dialog == "Pause")
                {
                    const CAIDialog* help = Dialog<CAIDialog>("Help");
                    helpHidden = help && help->m_pOwner && !help->m_pOwner->m_bEffectivelyVisible;
                    next(ClickContinue);
                }
                else if (tick > phaseTick + 100)
                    return true;
                break;
            case ClickContinue:
                if (gameClicker.Click(input, tick, 320, kRestY - 58))
                    next(WaitPauseClosed);
                break;
            case WaitPauseClosed:
                if (const CAIPauseDialog* pause = Dialog<CAIPauseDialog>("Pause");
                    pause && pause->m_Panel.m_iState == CAIPauseDialog::kClosed)
                {
                    pausedAfterClose = game->m_bPaused;
                    panelsGoneAfterClose = !HasDialog("Options") && !HasDialog("Quit") && !HasDialog("Help") &&
                                           pause->m_LoadedEntityIDs.empty() && dialog.empty();
                    scoreBeforeSelfPlay = BrokerInt("Game\\Score\\iScore");
                    // The self-test player, making the moves its search finds.
                    logic->m_bMegaSelfTest = true;
                    logic->m_bMegaSelfTestPrecise = true;
                    next(SelfPlay);
                }
                else if (tick > phaseTick + 200)
                    return true;
                break;
            case SelfPlay:
                // The self-test player makes its moves for a while (a level it ends restarts or
                // goes on by itself).
                if (tick > phaseTick + 150 && logic && FieldAtRest(*logic))
                {
                    logic->m_bMegaSelfTest = false;
                    scoreAfterSelfPlay = BrokerInt("Game\\Score\\iScore");
                    next(ClearLevel);
                }
                break;
            case ClearLevel:
                if (logic && FieldAtRest(*logic) && logic->m_bSlideInDone)
                {
                    levelBeforeClear = game->GetLevelNumber();
                    ClearTilesAndLocks(*logic);
                    next(WaitLevelComplete);
                }
                break;
            case WaitLevelComplete:
                if (const CAILevelCompleteDialog* complete = CAILevelCompleteDialog::s_pInstance;
                    complete && dialog == "LevelComplete" && complete->m_Panel.m_iState == CAILevelCompleteDialog::kOpen)
                {
                    cardsText = ControlText("LevelComplete\\Cards");
                    timeLeftText = ControlText("LevelComplete\\TimeLeft");
                    totalScoreText = ControlText("LevelComplete\\TotalScore");
                    next(ClickNextLevel);
                }
                else if (tick > phaseTick + 300)
                    return true;
                break;
            case ClickNextLevel:
                if (gameClicker.Click(input, tick, 320, kRestY + 106))
                    next(WaitNextLevel);
                break;
            case WaitNextLevel:
                if (!CAILevelCompleteDialog::s_pInstance && logic && game->GetLevelNumber() != levelBeforeClear &&
                    logic->m_iTilesLeft > 0 && FieldAtRest(*logic))
                {
                    levelAfter = game->GetLevelNumber();
                    dialogEntityGone = !enEntityManager::Instance()->FindEntityByName("Level Complete Dialog");
                    if (const CAIFrontendControl* menu = CFrontendManager::Instance()->FindControl("Menu"))
                        menuEnabledAfterLevel = menu->m_bEnabled;
                    else
                        menuEnabledAfterLevel = true; // no HUD button to check
                    // The time runs out on the next step.
                    livesBeforeFailure = BrokerInt("Game\\iLives");
                    RunOutOfTime(*logic);
                    next(WaitFailure);
                }
                else if (tick > phaseTick + 400)
                    return true;
                break;
            case WaitFailure:
                sawFadeOut = sawFadeOut || enEntityManager::Instance()->FindEntityByName("FadeOut Level") != nullptr;
                if (logic && logic->m_bLevelFailed)
                {
                    failureText = failureMessage();
                    next(WaitRestart);
                }
                else if (tick > phaseTick + 60)
                    return true;
                break;
            case WaitRestart:
                sawFadeOut = sawFadeOut || enEntityManager::Instance()->FindEntityByName("FadeOut Level") != nullptr;
                // The fade's FadingFinished ends the attempt: a life goes and the level restarts.
                // The next time-out waits until the first's message is gone.
                if (logic && !logic->m_bLevelFailed && FieldAtRest(*logic) &&
                    !enEntityManager::Instance()->FindEntityByName("Scaling Text Message"))
                {
                    livesAfterFailure = BrokerInt("Game\\iLives");
                    CBroker::Instance()->SetIntSubParameter("Game\\iLives", 0);
                    RunOutOfTime(*logic);
                    next(WaitGameOver);
                }
                else if (tick > phaseTick + 400)
                    return true;
                break;
            case WaitGameOver:
                if (gameOverText.empty() && logic && logic->m_bLevelFailed)
                    gameOverText = failureMessage();
                if (const CAIGameOverDialog* over = Dialog<CAIGameOverDialog>("GameOver");
                    over && dialog == "GameOver" && over->m_Panel.m_iState == CAIGameOverDialog::kOpen)
                {
                    gameOverPaused = game->m_bPaused;
                    next(ClickGameOverOk);
                }
                else if (tick > phaseTick + 400)
                    return true;
                break;
            case ClickGameOverOk:
                if (gameClicker.Click(input, tick, 320, kRestY + 106))
                    next(WaitMenu);
                break;
            case WaitMenu:
                // Back in the start-up scene: no field, the menu's dialogs again.
                if (!CAIGameLogic::s_pInstance && HasDialog("Main"))
                {
                    next(Done);
                    return true;
                }
                return tick > phaseTick + 300;
            case Done:
                return true;
            }
            return false;
        },
        4000);
    EXPECT_EQ(run.code, 0);
    RecordProperty("Steps", run.ticks);
    ASSERT_EQ(phase, Done) << "stopped in phase " << phase << " after " << run.ticks << " steps";

    // The pause menu: open over the paused, dimmed game with its three panels loaded; Continue
    // closes it, resumes the game and removes the panels.
    EXPECT_TRUE(pausedWhileOpen);
    EXPECT_TRUE(fadeShown);
    EXPECT_TRUE(pauseHadPanels);
    EXPECT_GT(loadedWhileOpen, 0u);
    EXPECT_TRUE(optionsShown);
    EXPECT_TRUE(helpShown);
    for (const std::string& fault : helpLayout)
        ADD_FAILURE() << "the rules page: " << fault;
    EXPECT_TRUE(helpHidden);
    EXPECT_FALSE(pausedAfterClose);
    EXPECT_TRUE(panelsGoneAfterClose);

    // The self-test player scored.
    EXPECT_GT(scoreAfterSelfPlay, scoreBeforeSelfPlay);

    // Level complete: the results were shown and its button led to the next level.
    EXPECT_NE(cardsText.find("/20"), std::string::npos) << cardsText;
    EXPECT_NE(timeLeftText.find('/'), std::string::npos) << timeLeftText;
    EXPECT_EQ(totalScoreText, std::to_string(std::stoi(totalScoreText.empty() ? "0" : totalScoreText)));
    EXPECT_EQ(levelAfter, levelBeforeClear + 1);
    EXPECT_TRUE(dialogEntityGone);
    EXPECT_TRUE(menuEnabledAfterLevel);

    // The time-out: the screen darkened, its end cost a life and the level restarted; the last
    // life's time-out says the game is over, not that the level restarts.
    EXPECT_TRUE(sawFadeOut);
    EXPECT_EQ(failureText, "NO MORE TIME LEFT\nRESTARTING");
    EXPECT_EQ(gameOverText, "NO MORE TIME LEFT\nGAME OVER");
    EXPECT_EQ(livesAfterFailure, livesBeforeFailure - 1);
    EXPECT_TRUE(gameOverPaused);

    // Each lost attempt is logged once (the time-out and the game over); nothing is missing.
    const std::string failed = "Player failed to complete level. Restarting.";
    const std::vector<std::string> log = exe.LogMessages();
    EXPECT_EQ(std::count(log.begin(), log.end(), failed), 2);
    std::vector<std::string> missing = MissingThings(log);
    std::erase(missing, failed);
    EXPECT_TRUE(missing.empty()) << missing.front();
}

TEST_F(GameSceneTest, AGameOverEndedBySigtermOrOkThenTheCloseReachesTheTableOnceForTheNextStart)
{
    enum Phase
    {
        WaitMain,
        PressPlay,
        WaitHelpStart,
        PressStart,
        WaitField,
        WaitGameOver,
        ClickOk,
        Closing,
    };
    const struct
    {
        const char* what;
        bool okFirst;
    } cases[] = {
        {"SIGTERM while the panel waits for Ok", false},
        {"Ok, then the window's close before the start-up scene is back", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A player without a saved game, and the table a new installation shows (lowest 3,800).
        std::filesystem::remove_all(userData.Path() / "Tarvik Games/Zephon Puzzle/HighScores");
        KnownPlayer("Zoe");
        Phase phase = WaitMain;
        int phaseTick = 0, closedAt = -1;
        Clicker clicker(*this);
        GameClicker gameClicker;
        const RunResult run = RunScript(
            *this,
            [&](ProbeGame& game, FakeInputBackend& input, int tick)
            {
                const std::string dialog = CurrentDialog();
                CAIGameLogic* logic = CAIGameLogic::s_pInstance;
                const CAIGameOverDialog* over = CAIGameOverDialog::s_pInstance;
                auto next = [&](Phase p)
                {
                    phase = p;
                    phaseTick = tick;
                };
                auto close = [&]
                {
                    if (c.okFirst)
                        game.m_hWnd->PostMessage(plat::wm::Close);
                    else
                        std::raise(SIGTERM);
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
                        next(WaitHelpStart);
                    break;
                case WaitHelpStart:
                    if (dialog == "HelpStart" && !Fading())
                        next(PressStart);
                    break;
                case PressStart:
                    if (clicker.Click(input, tick, 320, 392))
                        next(WaitField);
                    break;
                case WaitField:
                    // 5,500 points and no life left; the time runs out.
                    if (logic && FieldAtRest(*logic))
                    {
                        CBroker::Instance()->SetIntSubParameter("Game\\Score\\iScore", 5500);
                        CBroker::Instance()->SetIntSubParameter("Game\\iLives", 0);
                        RunOutOfTime(*logic);
                        next(WaitGameOver);
                    }
                    break;
                case WaitGameOver:
                    if (over && dialog == "GameOver" && over->m_Panel.m_iState == CAIGameOverDialog::kOpen)
                    {
                        if (c.okFirst)
                            next(ClickOk);
                        else
                            close();
                    }
                    break;
                case ClickOk:
                {
                    gameClicker.Click(input, tick, 320, kRestY + 106);
                    // Ok has acted: the close comes before the scene reset that it asked for.
                    bool recorded = false;
                    CBroker::Instance()->GetBoolSubParameter("Frontend\\bAutoActivateHighScoreDialog",
                                                             recorded);
                    if (recorded)
                        close();
                    break;
                }
                case Closing:
                    break;
                }
                return phase != Closing && tick > phaseTick + 600;
            },
            3000);
        EXPECT_EQ(run.code, 0);
        ASSERT_EQ(phase, Closing) << "stopped in phase " << phase << " after " << run.ticks << " steps";
        EXPECT_LE(run.ticks, closedAt + 3) << "the close ended the program";

        // The next start: the table and the player as the close left them.
        std::vector<CHighScoreEntry> table;
        bool found = false;
        int lives = 99;
        RunScript(
            *this,
            [&](ProbeGame&, FakeInputBackend&, int)
            {
                if (CurrentDialog() != "Main")
                    return false;
                table = GetGameManager()->m_HighScores;
                const int zoe = GetGameManager()->FindProfile("Zoe");
                if (zoe >= 0)
                    if (const enXml* saved =
                            GetGameManager()->m_Profiles[static_cast<std::size_t>(zoe)]->FindChild("Game"))
                        found = saved->GetIntValue("iLives", lives);
                return true;
            });
        ASSERT_EQ(table.size(), 10u);
        EXPECT_EQ(std::count_if(table.begin(), table.end(),
                                [](const CHighScoreEntry& e) { return e.sName == "Zoe"; }),
                  1);
        EXPECT_EQ(table[9].sName, "Zoe");
        EXPECT_EQ(table[9].iScore, 5500);
        EXPECT_EQ(table[8].iScore, 7400);
        EXPECT_TRUE(found);
        EXPECT_EQ(lives, -1) << "Play starts a new game, as after the panel's Ok";
    }
}

TEST_F(GameSceneTest, AGameTheLevelSwitchStartedAndSigtermEndedIsContinuedByTheNextStartsPlay)
{
    // The real program plays level 3 from its command line until SIGTERM ends it: on fresh
    // per-user folders, and with five players saved, where the save under "autosave" pushes out
    // the oldest, Eve, and becomes the player (not the newest of the others, Ann).
    std::filesystem::copy_file(ZEPHON_PROGRAM, exe.Path() / "zephon");
    const std::filesystem::path players = userData.Path() / "Tarvik Games/Zephon Puzzle";
    for (const bool fivePlayers : {false, true})
    {
        SCOPED_TRACE(fivePlayers ? "five players saved" : "fresh per-user folders");
        std::filesystem::remove_all(players);
        std::filesystem::remove_all(exe.Path() / "FirstRunLogs");
        std::filesystem::remove_all(exe.Path() / "DebugLogs");
        if (fivePlayers)
            SaveFivePlayers(players);
        // The program's standard error goes to a file: this process's at the moment it starts.
        const std::filesystem::path errors = exe.Path() / "stderr.txt";
        std::fflush(stderr);
        const int ownStderr = dup(2);
        const int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(file, 2);
        close(file);
        int pid = 0;
        const bool spawned = plat::SpawnProcess((exe.Path() / "zephon").string(), {"/level", "3"}, pid);
        dup2(ownStderr, 2);
        close(ownStderr);
        ASSERT_TRUE(spawned);
        int status = -2;
        bool playing = false;
        for (int i = 0; i < 6000 && !playing; ++i)
        {
            const std::vector<std::string> lines = exe.LogMessages();
            const auto at = std::find(lines.begin(), lines.end(), "Load level: Episode 1, Level 3");
            playing = at != lines.end() && std::find(at, lines.end(), "Load level: Success") != lines.end();
            if (!playing && plat::WaitProcess(pid, 20, status))
                FAIL() << "the program ended by itself with status " << status;
        }
        EXPECT_TRUE(playing) << "level 3 did not start within two minutes";
        ASSERT_EQ(kill(pid, SIGTERM), 0);
        ASSERT_TRUE(plat::WaitProcess(pid, 60000, status));
        EXPECT_EQ(status, 0);
        std::filesystem::rename(exe.Path() / "DebugLogs", exe.Path() / "FirstRunLogs");
        // The player the save pushed out of the full list is named where the line was typed.
        const std::string said = exe.ReadFile("stderr.txt");
        const std::string pushedOut =
            "zephon: /level 3: the game is saved as the player \"autosave\", who takes the "
            "place of \"Eve\", the oldest of the 5 players the game keeps.\n";
        EXPECT_EQ(said.find(pushedOut) != std::string::npos, fivePlayers) << said;

        // The next start greets the player the switch made; Play offers the saved game, and
        // Continue plays level 3 with the lives the game started with.
        enum Phase
        {
            WaitMain,
            PressPlay,
            WaitOffer,
            PressContinue,
            WaitField,
            Done,
        };
        Phase phase = WaitMain;
        std::string greeting, offered;
        std::vector<std::string> names; // the profiles, newest first
        int level = 0, lives = -100, phaseTick = 0;
        Clicker clicker(*this);
        RunScript(*this,
                  [&](ProbeGame&, FakeInputBackend& input, int tick)
                  {
                      const std::string dialog = CurrentDialog();
                      const CAIGameLogic* field = CAIGameLogic::s_pInstance;
                      const auto next = [&](Phase p)
                      {
                          phase = p;
                          phaseTick = tick;
                      };
                      switch (phase)
                      {
                      case WaitMain:
                          if (dialog == "Main" && !Fading())
                          {
                              greeting = Greeting();
                              for (std::size_t i = 0; i < GetGameManager()->m_Profiles.size(); ++i)
                                  names.push_back(GetGameManager()->GetProfileName(static_cast<int>(i)));
                              next(PressPlay);
                          }
                          break;
                      case PressPlay:
                          if (clicker.Click(input, tick, 320, 166))
                              next(WaitOffer);
                          break;
                      case WaitOffer:
                          // "Load" offers the saved game; "HelpStart" ("Ready to Play?") a new one.
                          if ((dialog == "Load" || dialog == "HelpStart") && !Fading())
                          {
                              offered = dialog;
                              next(dialog == "Load" ? PressContinue : Done);
                          }
                          break;
                      case PressContinue:
                          if (clicker.Click(input, tick, 320, 270))
                              next(WaitField);
                          break;
                      case WaitField:
                          if (field && FieldAtRest(*field))
                          {
                              level = GetGameManager()->GetLevelNumber();
                              lives = BrokerInt("Game\\iLives");
                              next(Done);
                          }
                          break;
                      case Done:
                          break;
                      }
                      return phase == Done || tick > phaseTick + 900;
                  },
                  4000);
        EXPECT_EQ(greeting, "WELCOME,\nautosave !");
        const std::vector<std::string> kept = fivePlayers ? std::vector<std::string>{"autosave", "Ann", "Bob", "Cid", "Dan"}
                                                          : std::vector<std::string>{"autosave"};
        EXPECT_EQ(names, kept);
        EXPECT_EQ(offered, "Load") << "Play offers a new game";
        EXPECT_EQ(phase, Done) << "stopped in phase " << phase;
        EXPECT_EQ(level, 3);
        EXPECT_EQ(lives, 3) << "the lives a game starts with";
    }
}

} // namespace
