// The source of the keyboard, mouse and joystick states the input devices poll. The states keep
// the layout the game's codes address: a keyboard state is one byte per scan code, a mouse state
// is three relative axes then eight buttons (the right button is button 1, the wheel moves in
// steps of 120), a joystick state is its axes in -100..100, four hats and 128 buttons. A key or
// button is down when its byte is non-zero. The system's backend reads SDL
// (sdl_input_backend.h); tests script a backend of their own.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace plat
{

enum class InputDeviceKind
{
    Keyboard,
    Mouse,
    Joystick,
};

using KeyboardState = std::array<std::uint8_t, 256>;

struct MouseState
{
    std::int32_t lX = 0, lY = 0, lZ = 0; // movement since the last read; lZ is the wheel
    std::uint8_t rgbButtons[8] = {};
};
static_assert(sizeof(MouseState) == 20);

struct JoystickState
{
    std::int32_t lX = 0, lY = 0, lZ = 0;    // axes, -100..100
    std::int32_t lRx = 0, lRy = 0, lRz = 0; // rotations, -100..100
    std::int32_t rglSlider[2] = {};
    std::uint32_t rgdwPOV[4] = {}; // hats: hundredths of a degree clockwise from up, 0xFFFFFFFF centred
    std::uint8_t rgbButtons[128] = {};
    std::int32_t rglExtra[24] = {}; // velocities, accelerations and forces: never reported
};
static_assert(sizeof(JoystickState) == 272);

// How a device shares itself with the rest of the system. Foreground devices read only while
// the window has the input focus; an exclusive mouse is captured by the window.
struct InputCooperation
{
    bool exclusive = false;
    bool background = false;
};

class InputBackend
{
  public:
    virtual ~InputBackend() = default;

    // Opens the device; false when there is none (no joystick attached) or it cannot be used.
    virtual bool Open(InputDeviceKind device, const InputCooperation& cooperation) = 0;
    virtual void Close(InputDeviceKind device) = 0;
    // Takes the device again after it was lost (focus gone, joystick unplugged); false while it
    // still cannot be had.
    virtual bool Acquire(InputDeviceKind device) = 0;

    // The current state; false when it cannot be read now (not acquired). Only opened devices
    // are read.
    virtual bool ReadKeyboard(KeyboardState& state) = 0;
    virtual bool ReadMouse(MouseState& state) = 0;
    virtual bool ReadJoystick(JoystickState& state) = 0;

    // The name of the key, button or axis at this offset of the device's state; empty when the
    // device has none there.
    virtual std::string ObjectName(InputDeviceKind device, int offset) = 0;

    // Whether the left Alt key is held, as the window system sees it (focus or not).
    virtual bool IsLeftAltDown() = 0;
};

} // namespace plat
