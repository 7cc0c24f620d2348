// The input manager: owns the keyboard, the mouse and the joystick and polls them once per frame.
// The three device objects exist from construction on, so callers never meet a missing device:
// before Init, or when the input system cannot start, they are empty and answer "not pressed".
#pragma once

#include "app/input/input_device_joystick.h"
#include "app/input/input_device_keyboard.h"
#include "app/input/input_device_mouse.h"
#include "core/singleton.h"

#include <cstdint>
#include <memory>

namespace plat
{
class Window;
class InputBackend;
} // namespace plat

class CInputManager : public tmSingleton<CInputManager>
{
  public:
    // The result Init gives when the input system cannot start.
    static constexpr std::uint32_t kInitFailed = 0x80004005u;

    CInputManager();
    // Releases and deletes each device, then the backend.
    ~CInputManager();
    CInputManager(const CInputManager&) = delete;
    CInputManager& operator=(const CInputManager&) = delete;

    // Starts the system's input for the window and creates the keyboard, the mouse and the
    // joystick in this order; a device that cannot be had stays empty. 0, or kInitFailed (with
    // the devices empty) when the input system cannot start.
    std::uint32_t Init(plat::Window* window);
    // The same over a given backend (tests give a scripted one).
    std::uint32_t Init(std::unique_ptr<plat::InputBackend> backend, plat::Window* window = nullptr);

    // Polls the keyboard, the mouse and the joystick, in this order.
    void Update();
    // A key message arrived since the last tick, or a mouse or joystick button was newly pressed.
    bool AnyKeyPressed() const;

    // The window procedure's part: key messages set the key-message flag, characters go to the
    // typed text. Other messages are ignored.
    void OnWindowMessage(std::uint32_t message, std::uintptr_t wParam);
    // The end of a game tick: the typed text and the key-message flag are emptied.
    void EndTick();

    // Whether the left Alt key is held (false without an input system).
    bool IsLeftAltDown() const;

    CInputDeviceKeyboard* GetKeyboard() const { return m_pKeyboard.get(); }
    CInputDeviceMouse* GetMouse() const { return m_pMouse.get(); }
    CInputDeviceJoystick* GetJoystick() const { return m_pJoystick.get(); }

  private:
    void ReleaseDevices();

    std::unique_ptr<CInputDeviceKeyboard> m_pKeyboard;
    std::unique_ptr<CInputDeviceMouse> m_pMouse;
    std::unique_ptr<CInputDeviceJoystick> m_pJoystick;
    plat::Window* m_hWnd = nullptr;
    std::unique_ptr<plat::InputBackend> m_pDI;
};
