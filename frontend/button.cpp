#include "frontend/button.h"

#include "app/input/input_manager.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "frontend/frontend_manager.h"
#include "media/music_manager.h"

namespace
{

// Mouse button 0 or joystick button 0, by the device's test.
bool MouseOrJoystick(bool (*mouseTest)(const CInputDeviceMouse&),
                     bool (*joystickTest)(const CInputDeviceJoystick&))
{
    CInputManager* input = CInputManager::Instance();
    return (input->GetMouse() && mouseTest(*input->GetMouse())) ||
           (input->GetJoystick() && joystickTest(*input->GetJoystick()));
}

bool ClickPressed()
{
    return MouseOrJoystick([](const CInputDeviceMouse& m) { return m.IsButtonPressed(0); },
                           [](const CInputDeviceJoystick& j) { return j.IsButtonPressed(0); });
}

bool ClickDown()
{
    return MouseOrJoystick([](const CInputDeviceMouse& m) { return m.IsButtonDown(0); },
                           [](const CInputDeviceJoystick& j) { return j.IsButtonDown(0); });
}

void SetTextRecursive(CEntity* entity, const std::string& text)
{
    if (entity->m_bTextLabel)
        entity->m_sText = text;
    for (CEntity* child = entity->GetFirstChild(); child; child = child->GetNextSibling())
        SetTextRecursive(child, text);
}

} // namespace

CAIButton::CAIButton(const enXml* element) : CAIFrontendControl(element)
{
    m_Messages.emplace_back(MT_ButtonPressed, m_sID);
    if (element)
    {
        CMessagesBroker::ReadMessageList(element, CNameAtom("sMessage"), m_Messages);
        element->GetIntValue(CNameAtom("iProcessInputDelay"), m_iProcessInputDelay);
        element->GetIntValue(CNameAtom("iFirstDelay"), m_iFirstDelay);
        element->GetIntValue(CNameAtom("iDelay"), m_iDelay);
        element->GetIntValue(CNameAtom("iDoubleSpeedDelay"), m_iDoubleSpeedDelay);
        element->GetStringValue(CNameAtom("sMouseEnterSound"), m_sMouseEnterSound);
        element->GetStringValue(CNameAtom("sMouseLeaveSound"), m_sMouseLeaveSound);
        element->GetStringValue(CNameAtom("sButtonClickSound"), m_sButtonClickSound);
        element->GetStringValue(CNameAtom("sMouseCursor"), m_sMouseCursor);
    }
    m_iRepeatDelay = m_iDelay;
    Register();
}

CAIButton::~CAIButton()
{
    Unregister();
}

std::string CAIButton::GetButtonStateName(int state)
{
    switch (state)
    {
    case BS_Normal:
        return "Normal";
    case BS_HighLighted:
        return "HighLighted";
    case BS_Pressed:
        return "Pressed";
    case BS_Disabled:
        return "Disabled";
    default:
        return "";
    }
}

void CAIButton::Tick()
{
    ShowStateChild(GetButtonStateName(m_iState));
    HandleInput();
}

bool CAIButton::Activate(bool on)
{
    if (m_iState == BS_Disabled)
        return false;
    m_iState = on ? (m_bHeld ? BS_Pressed : BS_HighLighted) : BS_Normal;
    return true;
}

bool CAIButton::Unpress()
{
    if (m_iState == BS_Disabled)
        return false;
    m_bHeld = false;
    m_iState = BS_Normal;
    return true;
}

bool CAIButton::Press()
{
    if (m_iState == BS_Disabled)
        return false;
    m_bHeld = true;
    m_iState = BS_Pressed;
    return true;
}

bool CAIButton::CanActivate()
{
    return !m_pOwner || m_pOwner->m_bEffectivelyVisible;
}

void CAIButton::Enable(bool on)
{
    m_bEnabled = on;
    if ((m_iState == BS_Disabled) != on)
        return; // already as asked
    if (!on)
    {
        CFrontendManager* manager = CFrontendManager::Instance();
        if (!m_sID.empty() && manager->m_sActiveControlID == m_sID)
            manager->DeactivateControl();
        m_iState = BS_Disabled;
        Unpress(); // refused while disabled
    }
    else
    {
        m_iState = BS_Normal;
        Unpress();
    }
    m_bRepeating = false;
    m_iTicksSinceRepeat = 0;
}

void CAIButton::SetText(const std::string& text)
{
    if (m_pOwner)
        SetTextRecursive(m_pOwner, text);
}

void CAIButton::Fire()
{
    CFrontendManager::Instance()->ActivateControl(m_sID);
    CMessagesBroker::Instance()->PostList(m_Messages);
    m_iInputCountdown = m_iProcessInputDelay;
}

void CAIButton::AutoRepeat()
{
    if (m_iFirstDelay == 0 && m_iRepeatDelay == 0)
        return;
    ++m_iTicksSinceRepeat;
    ++m_iTicksSinceHalving;
    if (!m_bRepeating)
    {
        if (m_iTicksSinceRepeat >= m_iFirstDelay)
        {
            m_bRepeating = true;
            m_iRepeatDelay = m_iDelay;
            m_iTicksSinceRepeat = 0;
            m_iTicksSinceHalving = 0;
            CMessagesBroker::Instance()->PostList(m_Messages);
        }
        return;
    }
    if (m_iDoubleSpeedDelay > 0 && m_iRepeatDelay > 2 && m_iTicksSinceHalving >= m_iDoubleSpeedDelay)
    {
        m_iRepeatDelay /= 2;
        m_iTicksSinceHalving = 0;
    }
    if (m_iTicksSinceRepeat >= m_iRepeatDelay)
    {
        m_iTicksSinceRepeat = 0;
        CMessagesBroker::Instance()->PostList(m_Messages);
    }
}

void CAIButton::HandleInput()
{
    if (m_iInputCountdown > 0)
        --m_iInputCountdown;
    if ((m_pOwner && !m_pOwner->m_bEffectivelyVisible) || m_iState == BS_Disabled || !IsOwnerDialogCurrent())
        return;
    CFrontendManager* manager = CFrontendManager::Instance();

    // The keyboard, while the button is the highlighted or pressed one.
    if (m_iState == BS_HighLighted || m_iState == BS_Pressed)
    {
        HandleNavigationKeys();
        CInputDeviceKeyboard* keyboard = CInputManager::Instance()->GetKeyboard();
        if (keyboard && m_iInputCountdown == 0)
        {
            if (keyboard->IsKeyPressed(kKeySpace) || keyboard->IsKeyPressed(kKeyEnter))
            {
                Fire();
                CMusicManager::PlaySoundByName(m_sButtonClickSound);
                m_bRepeating = false;
                m_iTicksSinceRepeat = 0;
                return;
            }
            if (keyboard->IsKeyDown(kKeySpace) || keyboard->IsKeyDown(kKeyEnter))
                AutoRepeat();
        }
    }

    const bool over = IsMouseOver();
    if (over != m_bMouseOver)
        CMusicManager::PlaySoundByName(over ? m_sMouseEnterSound : m_sMouseLeaveSound);
    m_bMouseOver = over;
    if (over)
        RequestCursor(m_sMouseCursor);

    if (m_iState == BS_Normal && over)
        manager->ActivateControl(m_sID);

    if (m_iState == BS_HighLighted)
    {
        if (!over)
        {
            if (!m_sID.empty() && manager->m_sActiveControlID == m_sID)
                manager->DeactivateControl();
        }
        else if (ClickPressed())
        {
            manager->SetPressedControl(m_sID);
            m_bRepeating = false;
            m_iTicksSinceRepeat = 0;
        }
    }

    if (m_bHeld)
    {
        if (ClickPressed())
            CMusicManager::PlaySoundByName(m_sButtonClickSound);
        if (ClickDown())
        {
            if (over)
            {
                m_iState = BS_Pressed;
                AutoRepeat();
            }
        }
        else if (m_iInputCountdown == 0)
        {
            manager->SetPressedControl("");
            if (over)
                Fire();
        }
    }
}
