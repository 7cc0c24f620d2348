// The joystick controller, active only while the options' bActivateJoystick is set: the x and y
// axes into fJoystickX and fJoystickY (a seventh of the axis), three buttons into JoystickShoot,
// JoystickShootRocket and ChangeRocket.
#pragma once

#include "app/input/input_controller.h"

class CInputDeviceJoystick;

class CInputControllerJoystick : public CInputController
{
  public:
    static constexpr int kActionCount = 5;

    // `device` may be null: the controller then reads nothing.
    explicit CInputControllerJoystick(CInputDeviceJoystick* device);

    void Update(tActionStates& block) override;
    const char* GetElementName() const override { return "Joystick"; }

  protected:
    std::span<const tBindingRow> Rows() const override;
    // Axes: any value within the state; buttons: 48 + 0..127.
    bool IsUsableCode(int action, std::int32_t code) const override;

  private:
    CInputDeviceJoystick* m_pJoystick;
};
