// The keyboard controller: 36 actions bound to scan codes, each with its state in the action
// block (or none).
#pragma once

#include "app/input/input_controller.h"

class CInputDeviceKeyboard;

class CInputControllerKeyboard : public CInputController
{
  public:
    static constexpr int kActionCount = 36;

    // `device` may be null: the controller then reads nothing.
    explicit CInputControllerKeyboard(CInputDeviceKeyboard* device);

    void Update(tActionStates& block) override;
    const char* GetElementName() const override { return "Keyboard"; }

  protected:
    std::span<const tBindingRow> Rows() const override;
    bool IsUsableCode(int action, std::int32_t code) const override;

  private:
    CInputDeviceKeyboard* m_pKeyboard;
};
