// The mouse device.
#include "app/input_device_mouse.h"

#include "app/d3d_application.h"
#include "core/localisation.h"

#include <cstdio>

bool CInputDeviceMouse::Create(plat::InputBackend* backend)
{
    plat::InputCooperation cooperation;
    if (CD3DApplication* app = CD3DApplication::s_pInstance)
    {
        cooperation.exclusive = app->m_bExclusiveMouse;
        cooperation.background = app->m_bBackgroundMouse;
    }
    return Open(backend, cooperation);
}

void CInputDeviceMouse::Poll()
{
    m_PrevState = m_State;
    if (!m_pDevice)
        return;
    if (!ReadState([this] { return m_pDevice->ReadMouse(m_State); }))
        m_State = plat::MouseState{};
}

std::string CInputDeviceMouse::GetKeyName(int button)
{
    if (!m_pDevice || !InRange(button))
        return "";
    return m_pDevice->ObjectName(m_Kind, kButtonOffset + button);
}

std::string CInputDeviceMouse::GetDefaultKeyName(int code)
{
    char text[64];
    std::snprintf(text, sizeof text, CLocalisation::Instance()->Translate("Button %d"), code - 11);
    return text;
}

int CInputDeviceMouse::GetFirstPressed()
{
    for (int button = 0; button < kButtonCount; ++button)
        if (IsButtonPressed(button))
            return kButtonOffset + button;
    return -1;
}

bool CInputDeviceMouse::IsButtonDown(int button) const
{
    return InRange(button) && m_State.rgbButtons[button] != 0;
}

bool CInputDeviceMouse::IsButtonPressed(int button) const
{
    return InRange(button) && m_State.rgbButtons[button] != 0 && m_PrevState.rgbButtons[button] == 0;
}

bool CInputDeviceMouse::IsButtonReleased(int button) const
{
    return InRange(button) && m_State.rgbButtons[button] == 0 && m_PrevState.rgbButtons[button] != 0;
}

bool CInputDeviceMouse::AnyButtonPressed() const
{
    for (int button = 0; button < kButtonCount; ++button)
        if (IsButtonPressed(button))
            return true;
    return false;
}
