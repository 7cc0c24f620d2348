#include "game/dialogs/start_game_dialog.h"

#include "core/broker.h"
#include "core/messages_broker.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "frontend/frontend_manager.h"
#include "game/dialogs/menu_buttons.h"
#include "game/progress/baloon_help.h"
#include "game/progress/game_game_manager.h"

#include <cmath>

CAIStartGameDialog::CAIStartGameDialog(const enXml* element) : CAIDialog(element)
{
    float delay = 0.0f;
    if (element && element->GetFloatValue(CNameAtom("fSceneResetDelay"), delay))
        m_iSceneResetDelay = static_cast<int>(std::trunc(delay * 60.0f));
    // A level the map chose for an earlier dialog is not this one's.
    s_iPendingMapLevel = 0;
}

bool CAIStartGameDialog::BeforeShow()
{
    int lives = 0;
    CBroker::Instance()->GetIntSubParameter("Game\\iLives", lives);
    gaGameManager* game = GetGameManager();
    if (!game->HasNoSavedGame(game->GetPlayerName()) && lives >= 0)
        return true;
    CFrontendManager::Instance()->SwitchDialog("HelpStart");
    return false;
}

void CAIStartGameDialog::Tick()
{
    HandleEscape();
    if (m_bStartRequested)
    {
        ++m_iWaitCounter;
        if (m_iWaitCounter < m_iSceneResetDelay)
            return;
        Start();
        return;
    }
    for (const std::string& pressed : CurrentButtonPresses())
        HandleButton(pressed);
}

void CAIStartGameDialog::Start()
{
    // Whatever the map chose while the screen faded out is not left for a later start.
    s_iPendingMapLevel = 0;
    gaGameManager* game = GetGameManager();
    CMessagesBroker* messages = CMessagesBroker::Instance();
    if (game->HasNoSavedGame(game->GetPlayerName()))
    {
        CBaloonHelp::Instance()->ResetAll();
        messages->Post("ResetScene");
        messages->Post("FrontendStop");
        messages->Post("LoadScene(Game.xml)");
        messages->Post("LoadLevel(1," + std::to_string(game->GetLevelNumber()) + ")");
    }
    else
    {
        messages->Post("FrontendStop");
        messages->Post("LoadGame");
    }
    if (m_pOwner)
        m_pOwner->Kill();
}

void CAIStartGameDialog::HandleButton(const std::string& id)
{
    gaGameManager* game = GetGameManager();
    if (IsButton(id, "Load\\Continue"))
    {
        s_iPendingMapLevel = 0;
        const int index = game->FindProfile(game->GetPlayerName());
        int level = 0;
        if (index >= 0 && game->m_Profiles[static_cast<std::size_t>(index)]->GetIntAttribute(CNameAtom("iLevel"), level) &&
            level > 100)
        {
            CFrontendManager::Instance()->SwitchDialog("Victory");
            return;
        }
        enEntityManager::Instance()->CreateEntityByName("FadeOut Screen");
        m_bStartRequested = true;
    }
    else if (IsButton(id, "Load\\New"))
    {
        s_iPendingMapLevel = 0;
        game->m_iLevel = 1;
    }
    else if (IsButton(id, "HelpStart\\Ok"))
    {
        game->RecreateProfile(game->GetPlayerName());
        game->SelectLastActiveProfile();
        if (s_iPendingMapLevel > 0)
            game->m_iLevel = s_iPendingMapLevel;
        s_iPendingMapLevel = 0;
        enEntityManager::Instance()->CreateEntityByName("FadeOut Screen");
        m_bStartRequested = true;
    }
}
