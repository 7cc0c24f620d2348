// The mouse: relative x, y and wheel movement since the previous poll (the wheel in steps of
// 120, positive away from the user) and eight buttons (0 left, 1 right, 2 middle), current and
// previous poll. A mouse code is a byte offset into the state: 0 x, 4 y, 8 wheel, 12 + n button n.
#pragma once

#include "app/input_device.h"

#include <cstdint>

class CInputDeviceMouse : public CInputDevice
{
  public:
    static constexpr int kStateSize = sizeof(plat::MouseState);
    static constexpr int kButtonOffset = 12;
    static constexpr int kButtonCount = 8;

    CInputDeviceMouse() : CInputDevice(plat::InputDeviceKind::Mouse) {}

    // Exclusive and background as the application's frame asks (non-exclusive, foreground when
    // there is no application).
    bool Create(plat::InputBackend* backend) override;
    void Poll() override;
    std::string GetKeyName(int button) override;
    // The localised "Button %d", numbered from 1 (code - 11).
    std::string GetDefaultKeyName(int code) override;
    int GetFirstPressed() override;

    // Button indices outside 0..7 are never down.
    bool IsButtonDown(int button) const;
    bool IsButtonPressed(int button) const;
    bool IsButtonReleased(int button) const;
    bool AnyButtonPressed() const;

    // The signed 32-bit value of the current state at the offset rounded down to a multiple of
    // 4; 0 outside the state.
    std::int32_t GetValue(int offset) const { return ValueAt(&m_State, sizeof m_State, offset); }
    const plat::MouseState& GetState() const { return m_State; }

  private:
    static bool InRange(int button) { return button >= 0 && button < kButtonCount; }

    plat::MouseState m_State;
    plat::MouseState m_PrevState;
};
