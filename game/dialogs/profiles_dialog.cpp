#include "game/dialogs/profiles_dialog.h"

#include "app/input/input_manager.h"
#include "core/broker.h"
#include "core/localisation.h"
#include "core/xml.h"
#include "frontend/frontend_manager.h"
#include "frontend/list_box.h"
#include "game/dialogs/menu_buttons.h"
#include "game/progress/game_game_manager.h"

CAIListBox* CAIProfilesDialog::ListBox()
{
    return dynamic_cast<CAIListBox*>(CFrontendManager::Instance()->FindControl("Profiles\\ListBox"));
}

void CAIProfilesDialog::FillTable()
{
    CAIListBox* list = ListBox();
    if (!list)
        return;
    gaGameManager* game = GetGameManager();
    list->Clear();
    for (std::size_t i = 0; i < game->m_Profiles.size(); ++i)
    {
        const enXml* profile = game->m_Profiles[i];
        const int row = list->AddRow();
        std::string name;
        std::string time;
        int level = 1;
        profile->GetStringAttribute(CNameAtom("Name"), name);
        profile->GetIntAttribute(CNameAtom("iLevel"), level);
        profile->GetStringAttribute(CNameAtom("sTime"), time);
        list->SetCellText(row, 0, std::to_string(i + 1));
        list->SetCellText(row, 1, name);
        list->SetCellText(row, 2, level > 100 ? CLocalisation::Instance()->TranslateString("Completed")
                                              : std::to_string(level));
        list->SetCellText(row, 3, time);
    }
    list->SetCursorVisible(true);
    const int last = game->FindProfile(game->m_sLastActiveProfile);
    list->SelectRow(last >= 0 ? last : 0);
}

bool CAIProfilesDialog::BeforeShow()
{
    FillTable();
    CBroker::Instance()->SetStringSubParameter("Frontend\\sLastShownDialogID", "Profiles");
    return true;
}

int CAIProfilesDialog::SelectedProfile()
{
    const CAIListBox* list = ListBox();
    if (!list || list->m_Rows.empty())
        return -1;
    const int row = list->m_iSelectedRow;
    // A row past the profiles (a list out of step with them) names nobody.
    if (row < 0 || row >= static_cast<int>(GetGameManager()->m_Profiles.size()))
        return -1;
    return row;
}

void CAIProfilesDialog::Tick()
{
    HandleEscape();
    const int count = static_cast<int>(GetGameManager()->m_Profiles.size());
    if (m_bActive && count > 0 && CInputManager::Instance()->GetKeyboard()->IsKeyPressed(kKeyEscape))
        CFrontendManager::Instance()->SwitchDialog("Main");

    EnableControl("Profiles\\Ok", count > 0);
    EnableControl("Profiles\\Cancel", count > 0);
    EnableControl("Profiles\\Delete", count > 0);
    EnableControl("Profiles\\New", count < gaGameManager::kMaxProfiles);
    SetControlVisible("Profiles\\Table", count > 0);
    SetControlVisible("Profiles\\Message", count == 0);

    for (const std::string& pressed : CurrentButtonPresses())
        HandleButton(pressed);
}

void CAIProfilesDialog::HandleButton(const std::string& id)
{
    gaGameManager* game = GetGameManager();
    CBroker* broker = CBroker::Instance();
    if (id == "Profiles\\Ok")
    {
        const int row = SelectedProfile();
        if (row >= 0)
            game->SelectProfile(row);
    }
    else if (id == "Profiles\\Delete")
    {
        // Without a valid row the name is cleared, so a later confirmation deletes nobody.
        const int row = SelectedProfile();
        broker->SetStringSubParameter("Profile\\sProfileToDelete", row >= 0 ? game->GetProfileName(row) : "");
    }
    else if (id == "DeleteProfile\\Yes")
    {
        std::string name;
        broker->GetStringSubParameter("Profile\\sProfileToDelete", name);
        if (game->ProfileExists(name))
            game->DeleteProfile(name);
        broker->SetStringSubParameter("Profile\\sProfileToDelete", "");
    }
    else if (id == "DeleteProfile\\No")
        broker->SetStringSubParameter("Profile\\sProfileToDelete", "");
    else if (id == "ReplaceProfile\\Yes")
    {
        std::string name;
        broker->GetStringSubParameter("Profile\\sNewPlayerName", name);
        game->CreateProfile(name);
        game->SelectProfile(game->FindProfile(name));
    }
}
