// A scripted input backend: tests set the key bytes, mouse movement and buttons, joystick values
// and the focus, and the devices read them as they would read the system's.
#pragma once

#include "platform/input_backend.h"

#include <array>
#include <string>

class FakeInputBackend : public plat::InputBackend
{
  public:
    bool Open(plat::InputDeviceKind device, const plat::InputCooperation& cooperation) override
    {
        if (device == plat::InputDeviceKind::Joystick && !joystickAttached)
            return false;
        Slot(device) = true;
        (device == plat::InputDeviceKind::Mouse ? mouseCooperation : otherCooperation) = cooperation;
        return true;
    }
    void Close(plat::InputDeviceKind device) override { Slot(device) = false; }
    bool Acquire(plat::InputDeviceKind) override
    {
        ++acquireCalls;
        return focus;
    }
    bool ReadKeyboard(plat::KeyboardState& state) override
    {
        if (!focus)
            return false;
        state = keys;
        for (int code = 0; code < 256; ++code)
            if (tappedKeys[code])
                state[code] = 0x80;
        tappedKeys = {};
        return true;
    }
    bool ReadMouse(plat::MouseState& state) override
    {
        if (!focus)
            return false;
        state = mouse;
        for (int button = 0; button < 8; ++button)
            if (tappedButtons[button])
                state.rgbButtons[button] = 0x80;
        tappedButtons = {};
        mouse.lX = mouse.lY = mouse.lZ = 0; // movement is reported once
        return true;
    }
    bool ReadJoystick(plat::JoystickState& state) override
    {
        if (!focus)
            return false;
        state = joystick;
        return true;
    }
    std::string ObjectName(plat::InputDeviceKind, int offset) override { return names[offset & 0xFF]; }
    bool IsLeftAltDown() override { return keys[0x38] != 0; }

    void Press(int scanCode) { keys[scanCode] = 0x80; }
    void Release(int scanCode) { keys[scanCode] = 0; }
    // A press and release both before the next read, as the system's backend reports it: down
    // in that read, up in the one after.
    void TapKey(int scanCode) { tappedKeys[scanCode] = true; }
    void TapButton(int button) { tappedButtons[button] = true; }

    plat::KeyboardState keys{};
    plat::MouseState mouse;
    plat::JoystickState joystick;
    bool focus = true;
    bool joystickAttached = true;
    int acquireCalls = 0;
    plat::InputCooperation mouseCooperation, otherCooperation;
    bool open[3] = {};
    std::string names[256];
    std::array<bool, 256> tappedKeys{};
    std::array<bool, 8> tappedButtons{};

  private:
    bool& Slot(plat::InputDeviceKind device) { return open[static_cast<int>(device)]; }
};
