// The system's input backend over SDL2: the keyboard by DirectInput scan codes, the mouse by
// relative motion, wheel steps of 120 and buttons in the order left, right, middle, X1, X2, and
// the first joystick with its axes scaled to -100..100 (dead zone 15 %, saturation 80 %).
// "Foreground" means the window has the input focus.
#pragma once

#include "platform/input_backend.h"

#include <memory>

namespace plat
{

class Window;

// Null when the window is missing or SDL's event system cannot start.
std::unique_ptr<InputBackend> CreateSdlInputBackend(Window* window);

// The DirectInput scan code of an SDL scancode, 0 for a key without one.
int DirectInputScanCode(int sdlScancode);
// The SDL scancode of a DirectInput scan code, 0 (unknown) for a code without one.
int SdlScancodeOf(int scanCode);
// The DirectInput button index of an SDL mouse button (1 left, 2 middle, 3 right, 4 X1, 5 X2),
// -1 for buttons beyond the eight.
int DirectInputMouseButton(int sdlButton);
// An SDL joystick axis (-32768..32767) in -100..100: values within the dead zone of 15 % of the
// way to either end read 0, values beyond 80 % read the end, and the span between is linear.
int ScaleJoystickAxis(int raw);

constexpr int kJoystickRange = 100;
constexpr int kJoystickDeadZone = 1500;   // in hundredths of a percent of the way to either end
constexpr int kJoystickSaturation = 8000; // likewise

} // namespace plat
