// The keyboard device.
#include "app/input/input_device_keyboard.h"

bool CInputDeviceKeyboard::Create(plat::InputBackend* backend)
{
    return Open(backend, plat::InputCooperation{false, false});
}

void CInputDeviceKeyboard::Poll()
{
    m_PrevKeyState = m_KeyState;
    if (!m_pDevice)
        return;
    if (!ReadState([this] { return m_pDevice->ReadKeyboard(m_KeyState); }))
        m_KeyState.fill(0);
}

std::string CInputDeviceKeyboard::GetKeyName(int code)
{
    if (!m_pDevice || !InRange(code))
        return "";
    std::string name = m_pDevice->ObjectName(m_Kind, code);
    if (name.size() > 20 || name.find('?') != std::string::npos)
        return "";
    return name;
}

int CInputDeviceKeyboard::GetFirstPressed()
{
    for (int code = 0; code < 256; ++code)
        if (IsKeyPressed(code))
            return code;
    return -1;
}

bool CInputDeviceKeyboard::IsKeyDown(int code) const
{
    return InRange(code) && m_KeyState[code] != 0;
}

bool CInputDeviceKeyboard::IsKeyPressed(int code) const
{
    return InRange(code) && m_KeyState[code] != 0 && m_PrevKeyState[code] == 0;
}

bool CInputDeviceKeyboard::IsKeyReleased(int code) const
{
    return InRange(code) && m_KeyState[code] == 0 && m_PrevKeyState[code] != 0;
}

void CInputDeviceKeyboard::ConsumeKey(int code)
{
    if (InRange(code))
        m_PrevKeyState[code] = m_KeyState[code];
}
