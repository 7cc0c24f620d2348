// The end of a level: completion (statistics, the level-complete dialog, the time bonus counted
// down second by second, then the picture puzzle or the next level), what a save counts of a win
// that has not gone on yet, and the lost life after a failed level (a restart, or the game over
// when no life was left).
#include "core/broker.h"
#include "core/debug_log.h"
#include "entities/entity_manager.h"
#include "frontend/frontend_manager.h"
#include "game/field/ai_game_logic.h"
#include "game/field/level.h"
#include "game/field/level_manager.h"
#include "game/field/level_stats.h"
#include "game/progress/baloon_help.h"
#include "game/progress/game_game_manager.h"
#include "game/dialogs/level_complete_dialog.h"
#include "media/music_manager.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{

std::string Format(const char* format, int a, int b = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

} // namespace

void CAIGameLogic::UpdateLevelEnd()
{
    if (m_iTilesLeft > 0 || m_iLocksLeft > 0 || (m_iTilesLeft == -1 && m_iLocksLeft == -1))
        return;
    // A level that failed (its time ran out, or no move was left) is not completed by the balls
    // still falling as it fails: it restarts or the game ends, and a level-complete dialog over
    // that left the game-over dialog unanswerable.
    if (m_bLevelFailed)
        return;
    if (!m_bLevelCompleteShown)
    {
        m_bLevelComplete = true;
        if (m_iFieldState == 1)
            return; // the rest falls first
        CDebugLog* log = CDebugLog::Instance();
        for (int i = 1; i <= 10; ++i)
            log->Print(2, "ComboStats: Comos %.2i -- %i times.", i, m_ComboStats[i - 1]);
        const int t = m_iTick - m_iLevelStartTick;
        const int h = t / 216000;
        const int s = t / 60 - h * 3600;
        for (int i = 1; i <= 7; ++i)
            log->Print(2, "BallsStats: Color %i -- %i times blown", i, m_BallsStats[i - 1]);
        log->Print(2, "Level pass time: %i h, %i min, %i sec", h, s / 60, s % 60);
        if (!m_sLevelCompleteSound.empty())
            m_LevelCompleteChannel = CMusicManager::PlaySoundByName(m_sLevelCompleteSound);
        SetComboKey(-1);
        ShowLevelComplete();
        CBaloonHelp::Instance()->HideAll();
        return;
    }
    if (CAILevelCompleteDialog::s_pInstance)
    {
        UpdateTimeBonus();
        return;
    }
    // The dialog is gone: what the countdown did not convert is paid at once, and no time is
    // left to pay again (the saves below and during the puzzle count none).
    const int bonus = (m_iTimeLeft / 60) * m_iScorePerTimerSecond;
    GetGameManager()->AddScore(bonus);
    m_iLevelScore += bonus;
    m_iTimeLeft = 0;
    if (bonus > 0)
        ShowTimeBonusDigits(bonus);
    m_iLevelStartTick = m_iTick;
    m_fMusicVolumeFactor = 1.0f;
    if (!m_bMegaSelfTest)
    {
        gaGameManager* game = GetGameManager();
        game->AutoSave();
        SetComboKey(-1);
        const CLevelStats* stats =
            CLevelManager::Instance()->GetLevelStats(game->m_iEpisode - 1, game->m_iLevel - 1);
        if (stats && !stats->sPuzzleName.empty() && StartPuzzle(stats->sPuzzleName))
            return;
    }
    NextLevel();
}

CAIGameLogic::tUnfinishedWin CAIGameLogic::UnfinishedWin() const
{
    tUnfinishedWin win;
    // Before the first tick a resumed game's flags are the saved game's, which counted its win
    // already; once the puzzle runs the win has gone on.
    if (!m_bLevelComplete || m_bLevelFailed || m_bFirstTick || m_iPuzzleEntityID != -1)
        return win;
    win.bWon = true;
    // The countdown and the dialog's close pay whole seconds only, as here.
    win.iTimeBonus = (std::max(m_iTimeLeft, 0) / 60) * m_iScorePerTimerSecond;
    const gaGameManager* game = GetGameManager();
    const int level = game->m_iLevel;
    const CLevelStats* stats = CLevelManager::Instance()->GetLevelStats(game->m_iEpisode - 1, level - 1);
    // The self-test player goes on to the next level without the puzzle.
    win.bPuzzleNext = !m_bMegaSelfTest && stats && !stats->sPuzzleName.empty();
    // As NextLevel goes on: the episode's first level after its last.
    const std::string next =
        "e" + std::to_string(game->m_iEpisode) + "l" + std::to_string(level + 1) + ".xml";
    win.iResumeLevel = win.bPuzzleNext ? level : CLevel::FileExists(next) ? level + 1 : 1;
    return win;
}

void CAIGameLogic::ShowLevelComplete()
{
    if (!m_bMegaSelfTest)
    {
        CBaloonHelp::Instance()->HideAll();
        enEntityManager::Instance()->CreateEntityByName("Level Complete Dialog");
        CFrontendManager::Instance()->ActivateDialog("LevelComplete");
        m_iLevelCompletePauseLeft = m_iLevelCompletePause;
        CBroker::Instance()->SetBoolSubParameter("Game\\bBlinkTimer", false);
        m_iTimeBonusShown = 0;
        UpdateLevelCompleteTexts();
    }
    m_bLevelCompleteShown = true;
}

void CAIGameLogic::UpdateLevelCompleteTexts()
{
    SetControlText("LevelComplete\\Cards", Format("%i/20", m_iCrystalLevel + m_iCrystalsThisLevel));
    SetControlText("LevelComplete\\TimeLeft", Format("%i/%i", m_iTimeLeft / 60, m_iTimeTotal / 60));
    SetControlText("LevelComplete\\TimeBonus", Format("%i", (m_iTimeLeft / 60) * m_iScorePerTimerSecond));
    std::string total;
    CBroker::Instance()->GetStringSubParameter("Game\\Score\\iScore", total);
    SetControlText("LevelComplete\\TotalScore", total);
    SetControlText("LevelComplete\\LevelScore", std::to_string(m_iLevelScore));
}

void CAIGameLogic::UpdateTimeBonus()
{
    FadeOutField();
    if (m_iLevelCompletePauseLeft-- >= 2)
        return;
    if (m_iTimeLeft <= 0)
        return;
    if (m_iTimeLeft >= 60)
    {
        m_iTimeLeft -= 60;
        GetGameManager()->AddScore(m_iScorePerTimerSecond);
        m_iLevelScore += m_iScorePerTimerSecond;
        m_iTimeBonusShown += m_iScorePerTimerSecond;
        if (m_iTimeBonusShown > 100)
        {
            ShowTimeBonusDigits(100);
            m_iTimeBonusShown = 0;
        }
        if (!m_TimeBonusChannel.IsPlaying() && !m_sTimeBonusTickSound.empty())
            m_TimeBonusChannel = CMusicManager::PlaySoundByName(m_sTimeBonusTickSound);
    }
    if (m_iTimeLeft < 60)
    {
        m_iTimeLeft = 0;
        if (!m_sTimeBonusFinishSound.empty())
            CMusicManager::PlaySoundByName(m_sTimeBonusFinishSound);
    }
    if (m_iTimeTotal != 0)
        CBroker::Instance()->SetFloatSubParameter("Game\\fTime", m_iTimeLeft * 100.0f / m_iTimeTotal);
    UpdateLevelCompleteTexts();
}

void CAIGameLogic::LoseLife()
{
    if (!m_bLevelFailed || m_iFieldState == 1 || !m_bFadeOutDone)
        return;
    CDebugLog::Instance()->PrintAlways("Player failed to complete level. Restarting.");
    if (!m_bMegaSelfTest)
    {
        CBroker* broker = CBroker::Instance();
        gaGameManager* game = GetGameManager();
        broker->SetIntSubParameter("Game\\iBlinkLivesTimer", 180);
        int lives = 0;
        broker->GetIntSubParameter("Game\\iLives", lives);
        --lives;
        broker->SetIntSubParameter("Game\\iLives", lives);
        game->AutoSave();
        if (lives < 0)
        {
            broker->SetIntSubParameter("Game\\iBlinkLivesTimer", 180);
            broker->SetIntSubParameter("Game\\iLives", lives + 1);
            game->m_bPaused = true;
            if (g_pMusicManager)
                g_pMusicManager->StopMusic(true);
            enEntityManager::Instance()->CreateEntityByName("GameOver Dialog");
            CFrontendManager::Instance()->ActivateDialog("GameOver");
            m_bFadeOutDone = false;
            return;
        }
    }
    CBaloonHelp::Instance()->HideAll();
    RestartLevel();
    enEntityManager::Instance()->CreateEntityByName("FadeIn Level");
}
