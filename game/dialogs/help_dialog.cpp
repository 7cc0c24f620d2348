#include "game/dialogs/help_dialog.h"

#include "frontend/frontend_manager.h"

std::array<std::pair<const char*, bool>, 9> CAIHelpDialog::s_HiddenControls = {{
    {"HighScore", false},
    {"Options", false},
    {"Play", false},
    {"Continue", false},
    {"Help", false},
    {"Quit", false},
    {"Relax", false},
    {"ClickHere", false},
    {"Menu", false},
}};

bool CAIHelpDialog::Activate(bool on)
{
    for (auto& [id, visible] : s_HiddenControls)
    {
        if (!CFrontendManager::Instance()->HasControl(id))
            continue;
        if (on)
        {
            visible = IsControlVisible(id);
            SetControlVisible(id, false);
        }
        else
            SetControlVisible(id, visible);
    }
    return CAIDialog::Activate(on);
}
