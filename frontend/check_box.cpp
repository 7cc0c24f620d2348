#include "frontend/check_box.h"

#include "app/input/input_manager.h"
#include "core/messages_broker.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "frontend/frontend_manager.h"
#include "media/music_manager.h"

CAICheckBox::CAICheckBox(const enXml* element) : CAIFrontendControl(element)
{
    Register();
    if (element)
    {
        element->GetStringValue(CNameAtom("sButtonClickSound"), m_sButtonClickSound);
        element->GetStringValue(CNameAtom("sMouseCursor"), m_sMouseCursor);
    }
}

CAICheckBox::~CAICheckBox()
{
    Unregister();
}

std::string CAICheckBox::GetStateName() const
{
    std::string name;
    switch (m_iState)
    {
    case CS_Checked:
        name = m_bHighlighted ? "CheckedHighlighted" : "Checked";
        break;
    case CS_Unchecked:
        name = m_bHighlighted ? "UncheckedHighlighted" : "Unchecked";
        break;
    case CS_Disabled:
        name = "Disabled";
        break;
    default:
        break;
    }
    if (m_pOwner && !m_pOwner->FindChild(name))
    {
        if (m_iState == CS_Checked)
            name = "Checked";
        else if (m_iState == CS_Unchecked)
            name = "Unchecked";
        else
            name.clear();
    }
    return name;
}

void CAICheckBox::Tick()
{
    ShowStateChild(GetStateName());
    HandleInput();
}

bool CAICheckBox::Activate(bool on)
{
    if (m_iState == CS_Disabled)
        return false;
    m_bHighlighted = on;
    return true;
}

bool CAICheckBox::CanActivate()
{
    return !m_pOwner || m_pOwner->m_bEffectivelyVisible;
}

void CAICheckBox::Enable(bool on)
{
    m_bEnabled = on;
    if ((m_iState == CS_Disabled) != on)
        return; // already as asked
    if (!on)
    {
        CFrontendManager* manager = CFrontendManager::Instance();
        if (!m_sID.empty() && manager->m_sActiveControlID == m_sID)
            manager->DeactivateControl();
        m_iState = CS_Disabled;
    }
    else
        m_iState = CS_Unchecked;
}

void CAICheckBox::Toggle()
{
    CMessagesBroker::Instance()->PostParsed(CMessagesBroker::tMessage(MT_ButtonPressed, m_sID));
    m_iState = m_iState == CS_Checked ? CS_Unchecked : CS_Checked;
    CMusicManager::PlaySoundByName(m_sButtonClickSound);
}

void CAICheckBox::HandleInput()
{
    if ((m_pOwner && !m_pOwner->m_bEffectivelyVisible) || m_iState == CS_Disabled || !IsOwnerDialogCurrent())
        return;
    CFrontendManager* manager = CFrontendManager::Instance();
    const bool active = !m_sID.empty() && manager->m_sActiveControlID == m_sID;
    if (active)
    {
        HandleNavigationKeys();
        CInputDeviceKeyboard* keyboard = CInputManager::Instance()->GetKeyboard();
        if (keyboard && (keyboard->IsKeyPressed(kKeySpace) || keyboard->IsKeyPressed(kKeyEnter)))
        {
            Toggle();
            return;
        }
    }
    const bool over = IsMouseOver();
    if (over && !(!m_sID.empty() && manager->m_sActiveControlID == m_sID))
        manager->ActivateControl(m_sID);
    if (!over)
    {
        if (m_bHighlighted && !m_sID.empty() && manager->m_sActiveControlID == m_sID)
            manager->DeactivateControl();
        return;
    }
    RequestCursor(m_sMouseCursor);
    CInputManager* input = CInputManager::Instance();
    if ((input->GetMouse() && input->GetMouse()->IsButtonPressed(0)) ||
        (input->GetJoystick() && input->GetJoystick()->IsButtonPressed(0)))
        Toggle();
}
