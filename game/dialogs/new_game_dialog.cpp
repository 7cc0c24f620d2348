#include "game/dialogs/new_game_dialog.h"

#include "app/game_global_options.h"
#include "core/broker.h"
#include "frontend/edit_box.h"
#include "frontend/frontend_manager.h"
#include "game/dialogs/menu_buttons.h"
#include "game/progress/game_game_manager.h"

namespace
{

void SwitchBack(const std::string& last)
{
    CFrontendManager::Instance()->SwitchDialog(last.empty() ? "Main" : last);
}

} // namespace

bool CAINewGameDialog::Activate(bool on)
{
    if (on)
    {
        // The form's field writes the typed name into Profile\sNewPlayerName.
        for (CAIFrontendControl* control : CFrontendManager::Instance()->m_Controls)
        {
            auto* edit = dynamic_cast<CAIEditBox*>(control);
            if (edit && edit->m_sBrokerPath == "Profile\\sNewPlayerName")
                edit->m_sText.clear();
        }
        CBroker::Instance()->SetStringSubParameter("Profile\\sNewPlayerName", "");
    }
    return CAIDialog::Activate(on);
}

void CAINewGameDialog::Tick()
{
    gaGameManager* game = GetGameManager();
    if (m_bFirstTick)
    {
        // Its first tick as a dialog of the running frontend: a switch made before the frontend
        // starts would keep the start from hiding the scene's other dialogs.
        if (!CFrontendManager::Instance()->m_bStarted)
            return;
        m_bFirstTick = false;
        if (!game->m_Profiles.empty())
        {
            game->SelectLastActiveProfile();
            CFrontendManager::Instance()->SwitchDialog("Main");
        }
        return;
    }

    HandleEscape();
    CBroker* broker = CBroker::Instance();
    std::string name;
    std::string last;
    const bool hasName = broker->GetStringSubParameter("Profile\\sNewPlayerName", name);
    broker->GetStringSubParameter("Frontend\\sLastShownDialogID", last);
    EnableControl("NewProfile\\Ok", hasName && !name.empty());
    EnableControl("NewProfile\\Cancel", !last.empty());

    for (const std::string& pressed : CurrentButtonPresses())
        HandleButton(pressed, name, last);
}

void CAINewGameDialog::HandleButton(const std::string& id, const std::string& name, const std::string& last)
{
    gaGameManager* game = GetGameManager();
    if (IsButton(id, "NewProfile\\Ok"))
    {
        if (game->ProfileExists(name))
        {
            CFrontendManager::Instance()->SwitchDialog("ReplaceProfile");
            return;
        }
        game->CreateProfile(name);
        game->SelectProfile(0);
        game->m_iLevel = 1;
        auto* options = dynamic_cast<gaGlobalOptions*>(enGlobalOptions::Instance());
        if (!options || options->bWelcomeDialogShown)
        {
            SwitchBack(last);
            return;
        }
        CFrontendManager::Instance()->SwitchDialog("Welcome");
        options->bWelcomeDialogShown = true;
    }
    else if (IsButton(id, "NewProfile\\Cancel"))
        SwitchBack(last);
}
