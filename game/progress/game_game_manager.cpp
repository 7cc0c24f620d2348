// The game manager's state, scoring, the game-finished flag and its message handling.
#include "game/progress/game_game_manager.h"

#include "app/registry_key.h"
#include "core/broker.h"
#include "core/debug_log.h"
#include "core/messages_broker.h"
#include "core/split_string.h"
#include "core/xml.h"
#include "game/field/level_manager.h"
#include "platform/ascii.h"
#include "platform/numconv.h"

gaGameManager* GetGameManager()
{
    if (!tmSingletonGI<enGameManager>::s_Creator)
        gaGameManager::Register();
    return static_cast<gaGameManager*>(enGameManager::Instance());
}

gaGameManager::~gaGameManager()
{
    for (enXml* profile : m_Profiles)
        delete profile;
}

void gaGameManager::StopGame()
{
    m_iEpisode = -1;
    m_iLevel = -1;
    m_bPaused = false;
}

int gaGameManager::ScaledScore(int points) const
{
    if (m_iDifficulty == 0)
        return points / 2; // toward zero: -7 gives -3
    if (m_iDifficulty == 2)
        return points * 2;
    return points;
}

void gaGameManager::AddScore(int points)
{
    CBroker::Instance()->AddIntSubParameter("Game\\Score\\iScore", ScaledScore(points));
}

void gaGameManager::SetGameFinished(bool finished)
{
    m_bGameFinished = finished;
    if (!finished)
        return;
    CRegistryKey key;
    if (key.Open()) // a key that cannot be opened is ignored
    {
        WriteIntRegKey(&key, "GameFinished", 1);
        key.Close();
    }
}

bool gaGameManager::SaveRefused(const char* what) const
{
    if (!RunFailed())
        return false;
    CDebugLog::Instance()->Print(
        1, "The %s file is not saved: the run has failed, and the file stays as it was.", what);
    return true;
}

void gaGameManager::HandleMessages()
{
    for (const CMessagesBroker::tMessage& message : CMessagesBroker::Instance()->m_CurrentMessages)
    {
        switch (message.m_Type)
        {
        case MT_LoadLevel:
            HandleLoadLevel(message.m_Argument);
            break;
        case MT_ClearLevel:
            CLevelManager::Instance()->ClearLevel(); // made first when missing
            break;
        case MT_StopGame:
            StopGame();
            break;
        case MT_LoadGame:
            // Without an argument, the current player's saved game.
            LoadGame(message.m_Argument.empty() ? -1 : plat::ParseInt(message.m_Argument));
            break;
        case MT_PauseGame:
            m_bPaused = message.m_Argument.empty() || plat::EqualsNoCaseAscii(message.m_Argument, "true");
            break;
        case MT_ReplayLastEpisode:
            HandleReplayLastEpisode();
            break;
        case MT_ConfirmReplaceProfile:
        {
            std::string name;
            CBroker::Instance()->GetStringSubParameter("Profile\\sNewPlayerName", name);
            CreateProfile(name); // a fresh one at the front, in place of the old one
            SelectProfile(FindProfile(name));
            break;
        }
        case MT_ConfirmDeleteProfile:
        {
            std::string name;
            CBroker::Instance()->GetStringSubParameter("Profile\\sProfileToDelete", name);
            DeleteProfile(name);
            break;
        }
        default:
            break;
        }
    }
}

void gaGameManager::HandleLoadLevel(const std::string& argument)
{
    std::vector<std::string> pieces;
    SplitString(argument, ",;", pieces);
    if (pieces.size() != 2)
    {
        CDebugLog::Instance()->Print(
            2, "Wrong number of arguments in the LoadLevel message. Expected 2, got %i.",
            static_cast<int>(pieces.size()));
        return;
    }
    const int episode = plat::ParseInt(pieces[0]);
    const int level = plat::ParseInt(pieces[1]);
    // A level that cannot be played starts no game, and the player's saved game stays: the play
    // field says so and goes back to the menu. A level that loaded becomes the current one, and
    // the game is saved under the current player.
    if (!CLevelManager::Instance()->LoadLevel(episode, level))
    {
        CDebugLog::Instance()->Print(1, "Episode %i, level %i did not load: no game is saved for it.",
                                     episode, level);
        PutBackProfilesBeforeNewGame("The new game did not start: the profiles are as they were before it.");
        return;
    }
    m_ProfilesBeforeNewGame.clear(); // the new game starts: it is the player's now
    m_iEpisode = episode;
    m_iLevel = level;
    AutoSave();
}

void gaGameManager::HandleReplayLastEpisode()
{
    if (m_iEpisode == 1 && m_iLevel == 1)
    {
        m_iEpisode = -1;
        m_iLevel = -1;
        CMessagesBroker* messages = CMessagesBroker::Instance();
        for (const char* text : {"ResetScene", "LoadScene(Game.xml)", "LoadScene(WorldInvariants.xml)",
                                 "LoadLevel(1,1)", "MusicStart(action_world1.ogg,CrossFade)"})
            messages->Post(text);
        return;
    }
    LoadGame(0); // the saved game of the first profile
}
