// The joystick device.
#include "app/input/input_device_joystick.h"

bool CInputDeviceJoystick::Create(plat::InputBackend* backend)
{
    return Open(backend, plat::InputCooperation{true, false});
}

void CInputDeviceJoystick::Poll()
{
    PollWith([this](plat::JoystickState& state) { return m_pDevice->ReadJoystick(state); });
}
