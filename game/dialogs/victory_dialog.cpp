#include "game/dialogs/victory_dialog.h"

CAIVictoryDialog::CAIVictoryDialog(const enXml* element) : CAIDialog(element)
{
    m_Fireworks.ReadSettings(element);
}

void CAIVictoryDialog::Tick()
{
    HandleEscape();
    if (m_bActive)
        m_Fireworks.Step();
}

bool CAIVictoryDialog::Activate(bool on)
{
    if (on && s_pPlayVictoryMusic)
        s_pPlayVictoryMusic();
    return CAIDialog::Activate(on);
}
