// The joystick device.
#include "app/input_device_joystick.h"

#include "core/localisation.h"

#include <cstdio>

bool CInputDeviceJoystick::Create(plat::InputBackend* backend)
{
    return Open(backend, plat::InputCooperation{true, false});
}

void CInputDeviceJoystick::Poll()
{
    m_PrevState = m_State;
    if (!m_pDevice)
        return;
    if (!ReadState([this] { return m_pDevice->ReadJoystick(m_State); }))
        m_State = plat::JoystickState{};
}

std::string CInputDeviceJoystick::GetKeyName(int button)
{
    if (!m_pDevice || !InRange(button))
        return "";
    return m_pDevice->ObjectName(m_Kind, kButtonOffset + button);
}

std::string CInputDeviceJoystick::GetDefaultKeyName(int code)
{
    char text[64];
    std::snprintf(text, sizeof text, CLocalisation::Instance()->Translate("Button %d"), code - 47);
    return text;
}

int CInputDeviceJoystick::GetFirstPressed()
{
    for (int button = 0; button < kButtonCount; ++button)
        if (IsButtonPressed(button))
            return kButtonOffset + button;
    return -1;
}

bool CInputDeviceJoystick::IsButtonDown(int button) const
{
    return InRange(button) && m_State.rgbButtons[button] != 0;
}

bool CInputDeviceJoystick::IsButtonPressed(int button) const
{
    return InRange(button) && m_State.rgbButtons[button] != 0 && m_PrevState.rgbButtons[button] == 0;
}

bool CInputDeviceJoystick::IsButtonReleased(int button) const
{
    return InRange(button) && m_State.rgbButtons[button] == 0 && m_PrevState.rgbButtons[button] != 0;
}

bool CInputDeviceJoystick::AnyButtonPressed() const
{
    for (int button = 0; button < kButtonCount; ++button)
        if (IsButtonPressed(button))
            return true;
    return false;
}
