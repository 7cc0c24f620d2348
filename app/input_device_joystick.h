// The system's first joystick: axes in -100..100 (dead zone and saturation applied), four hats
// and 128 buttons, current and previous poll. A joystick code is a byte offset into the state:
// 0 x axis, 4 y axis, 48 + n button n. A machine without a joystick has an empty device.
#pragma once

#include "app/input_device.h"

#include <cstdint>

class CInputDeviceJoystick : public CInputDevice
{
  public:
    static constexpr int kStateSize = sizeof(plat::JoystickState);
    static constexpr int kButtonOffset = 48;
    static constexpr int kButtonCount = 128;

    CInputDeviceJoystick() : CInputDevice(plat::InputDeviceKind::Joystick) {}

    // Exclusive, foreground.
    bool Create(plat::InputBackend* backend) override;
    void Poll() override;
    std::string GetKeyName(int button) override;
    // The localised "Button %d", numbered from 1 (code - 47).
    std::string GetDefaultKeyName(int code) override;
    int GetFirstPressed() override;

    // Button indices outside 0..127 are never down.
    bool IsButtonDown(int button) const;
    bool IsButtonPressed(int button) const;
    bool IsButtonReleased(int button) const;
    bool AnyButtonPressed() const;

    // The signed 32-bit value of the current state at the offset rounded down to a multiple of
    // 4; 0 outside the state.
    std::int32_t GetValue(int offset) const { return ValueAt(&m_State, sizeof m_State, offset); }
    const plat::JoystickState& GetState() const { return m_State; }

  private:
    static bool InRange(int button) { return button >= 0 && button < kButtonCount; }

    plat::JoystickState m_State;
    plat::JoystickState m_PrevState;
};
