#include "game/dialogs/puzzle_complete_dialog.h"

#include "entities/entity.h"
#include "frontend/frontend_manager.h"
#include "platform/ascii.h"

CAIPuzzleCompleteDialog::CAIPuzzleCompleteDialog(const enXml* element) : CAIDialog(element)
{
    m_Panel.ReadKeys(element, true);
    m_Fireworks.ReadSettings(element);
}

CAIPuzzleCompleteDialog::~CAIPuzzleCompleteDialog()
{
    if (CFrontendManager::s_pInstance)
        CFrontendManager::s_pInstance->DeactivateDialog();
}

void CAIPuzzleCompleteDialog::Tick()
{
    HandleEscape();
    m_Fireworks.Step();
    switch (m_Panel.m_iState)
    {
    case kOpening:
        if (m_Panel.Open(*this, CDialogPanel::eFade::Shown))
            m_Panel.SetState(kOpen);
        break;
    case kOpen:
        CDialogPanel::SetFadeAlpha(m_pOwner, m_Panel.m_iFadeWindowEndAlpha);
        if (m_bActive && (CDialogPanel::KeyPressed(CDialogPanel::kKeyEscape) ||
                          CDialogPanel::KeyPressed(CDialogPanel::kKeySpace)))
        {
            m_Panel.SetState(kClosing);
            break;
        }
        CDialogPanel::ForEachButtonPress(
            [this](const std::string& id)
            {
                if (plat::EqualsNoCaseAscii(id, "PuzzleComplete\\Ok"))
                    m_Panel.SetState(kClosing);
            });
        break;
    case kClosing:
        if (m_Panel.Close(m_pOwner, true))
        {
            m_Panel.Finish(m_pOwner, true);
            m_Panel.SetState(kClosed);
            if (m_pOwner)
                m_pOwner->Kill();
        }
        break;
    default:
        break;
    }
}
