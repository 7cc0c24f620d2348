// The system's first joystick: axes in -100..100 (dead zone and saturation applied), four hats
// and 128 buttons, current and previous poll. A joystick code is a byte offset into the state:
// 0 x axis, 4 y axis, 48 + n button n. A machine without a joystick has an empty device.
#pragma once

#include "app/input/input_button_device.h"

class CInputDeviceJoystick : public tmButtonDevice<plat::JoystickState, 48, 128>
{
  public:
    CInputDeviceJoystick() : tmButtonDevice(plat::InputDeviceKind::Joystick) {}

    // Exclusive, foreground.
    bool Create(plat::InputBackend* backend) override;
    void Poll() override;
};
