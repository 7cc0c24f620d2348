#include "game/dialogs/level_complete_dialog.h"

#include "entities/entity.h"
#include "frontend/frontend_manager.h"
#include "platform/ascii.h"

CAILevelCompleteDialog::CAILevelCompleteDialog(const enXml* element) : CAIDialog(element)
{
    s_pInstance = this;
    EnableControl("Menu", false);
    m_Panel.ReadKeys(element, false);
}

CAILevelCompleteDialog::~CAILevelCompleteDialog()
{
    if (s_pInstance == this)
        s_pInstance = nullptr;
    if (CFrontendManager::s_pInstance)
    {
        CFrontendManager::s_pInstance->DeactivateDialog();
        EnableControl("Menu", true);
    }
}

void CAILevelCompleteDialog::Tick()
{
    HandleEscape();
    switch (m_Panel.m_iState)
    {
    case kOpening:
        if (m_Panel.Open(*this, CDialogPanel::eFade::None))
            m_Panel.SetState(kOpen);
        break;
    case kOpen:
        if (m_bActive && (CDialogPanel::KeyPressed(CDialogPanel::kKeyEscape) ||
                          CDialogPanel::KeyPressed(CDialogPanel::kKeySpace)))
        {
            m_Panel.SetState(kClosing);
            break;
        }
        CDialogPanel::ForEachButtonPress(
            [this](const std::string& id)
            {
                if (plat::EqualsNoCaseAscii(id, "LevelComplete\\Ok"))
                    m_Panel.SetState(kClosing);
            });
        break;
    case kClosing:
        if (m_Panel.Close(m_pOwner, false))
        {
            m_Panel.Finish(m_pOwner, false);
            m_Panel.SetState(kClosed);
            if (m_pOwner)
                m_pOwner->Kill();
        }
        break;
    default:
        break;
    }
}
