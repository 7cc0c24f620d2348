// The mouse controller: the x and y movement into fMouseX and fMouseY (a seventh of the
// movement), two buttons into MouseShoot and MouseShootRocket, and the wheel into WheelUp
// (away from the user) or ChangeRocket (towards the user).
#pragma once

#include "app/input/input_controller.h"

class CInputDeviceMouse;

class CInputControllerMouse : public CInputController
{
  public:
    static constexpr int kActionCount = 5;

    // `device` may be null: the controller then reads nothing.
    explicit CInputControllerMouse(CInputDeviceMouse* device);

    void Update(tActionStates& block) override;
    const char* GetElementName() const override { return "Mouse"; }

  protected:
    std::span<const tBindingRow> Rows() const override;
    // Axes and the wheel: any value within the state; buttons: 12 + 0..7.
    bool IsUsableCode(int action, std::int32_t code) const override;

  private:
    CInputDeviceMouse* m_pMouse;
};
