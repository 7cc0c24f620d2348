#include "frontend/dialog.h"

#include "app/input/input_manager.h"
#include "core/xml.h"
#include "frontend/frontend_manager.h"

CAIDialog::CAIDialog(const enXml* element) : CAIFrontendElement(element)
{
    if (element)
        element->GetStringValue(CNameAtom("sSwitchToByEscape"), m_sSwitchToByEscape);
    CFrontendManager::Instance()->RegisterDialog(this);
}

CAIDialog::~CAIDialog()
{
    CFrontendManager::Instance()->UnregisterDialog(this);
}

void CAIDialog::Tick()
{
    HandleEscape();
}

bool CAIDialog::Activate(bool on)
{
    m_bActive = on;
    return true;
}

bool CAIDialog::BeforeShow()
{
    return true;
}

std::string CAIDialog::GetText()
{
    return "";
}

void CAIDialog::HandleEscape()
{
    if (!m_bActive || m_sSwitchToByEscape.empty())
        return;
    if (CInputManager::Instance()->GetKeyboard()->IsKeyPressed(kKeyEscape))
        CFrontendManager::Instance()->SwitchDialog(m_sSwitchToByEscape);
}
