// The mouse: relative x, y and wheel movement since the previous poll (the wheel in steps of
// 120, positive away from the user) and eight buttons (0 left, 1 right, 2 middle), current and
// previous poll. A mouse code is a byte offset into the state: 0 x, 4 y, 8 wheel, 12 + n button n.
#pragma once

#include "app/input/input_button_device.h"

class CInputDeviceMouse : public tmButtonDevice<plat::MouseState, 12, 8>
{
  public:
    CInputDeviceMouse() : tmButtonDevice(plat::InputDeviceKind::Mouse) {}

    // Exclusive and background as the application's frame asks (non-exclusive, foreground when
    // there is no application).
    bool Create(plat::InputBackend* backend) override;
    void Poll() override;
};
