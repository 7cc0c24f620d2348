// The block of game-action states the input controllers fill on every frame: float axes and one
// {down, pressed, released} byte triple per game action. The application holds one block, clears
// it at the start of each frame, lets the controller set fill it and folds the direction pairs
// into its axes (InputFrameMove).
#pragma once

#include <cstdint>

struct tButtonState
{
    std::uint8_t down = 0;
    std::uint8_t pressed = 0;
    std::uint8_t released = 0;
};

struct tActionStates
{
    float fAxisX = 0; // +1 while Left is down, -1 while Right is down
    float fAxisY = 0; // +1 while Up is down, -1 while Down is down
    tButtonState Left, Right, Up, Down;

    // Actions no controller fills: three more axes folded from three pairs of direction
    // states, the settings request (its pressed byte opens the device settings), four more
    // states and two flag bytes.
    float fExtraAxis[3] = {};
    tButtonState ExtraAxisPairs[6]; // {+, -} for each extra axis in turn
    tButtonState SettingsRequest;
    tButtonState Unassigned[4];
    std::uint8_t bExtraFlags[2] = {};

    tButtonState Pause, Escape, F12, F11;
    tButtonState Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0;
    tButtonState ChangeLaser;
    tButtonState UnassignedWeapon;
    tButtonState ChangeRocket; // also the wheel turned towards the user
    tButtonState WheelUp;      // the wheel turned away from the user
    tButtonState Tab, LeftShift, RightShift, Space, Enter;
    tButtonState Shoot, ShootRocket;
    float fMouseX = 0, fMouseY = 0;
    tButtonState MouseShoot, MouseShootRocket;
    float fJoystickX = 0, fJoystickY = 0;
    tButtonState JoystickShoot, JoystickShootRocket;
    // Set by the window procedure on the full-screen switch; the controllers skip the frame
    // after it, and every frame clears it once the controllers ran.
    bool bDisplayToggle = false;
};

// Sets every axis to 0 and every state triple to {0, 0, 0}; the flag bytes and bDisplayToggle
// keep their values.
void ClearActionStates(tActionStates& block);

// fAxisX from Left/Right, fAxisY from Up/Down and the extra axes from their pairs: +1 while the
// first of a pair is down, -1 while the second is.
void FoldActionAxes(tActionStates& block);

// The input part of a frame: polls the devices, clears the block, lets the controller set fill
// it (when it was initialised), folds the axes and clears bDisplayToggle. True when the settings
// request was newly pressed, so the application opens the device settings.
bool InputFrameMove(tActionStates& block);
