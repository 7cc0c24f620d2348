// The joystick controller and its default table.
#include "app/input/input_controller_joystick.h"

#include "app/global_options.h"
#include "app/input/input_device_joystick.h"

namespace
{

constexpr CInputController::tBindingRow kRows[CInputControllerJoystick::kActionCount] = {
    {0, ""}, {4, ""}, {0x30, "dwShoot"}, {0x31, "dwShootRocket"}, {0x32, "dwChangeRocket"},
};

constexpr float kAxisScale = 1.0f / 7.0f;

bool JoystickActive()
{
    enGlobalOptions* options =
        enGlobalOptions::s_pInstance ? enGlobalOptions::s_pInstance : enGlobalOptions::Instance();
    return options && options->bActivateJoystick;
}

} // namespace

CInputControllerJoystick::CInputControllerJoystick(CInputDeviceJoystick* device)
    : CInputController(device), m_pJoystick(device)
{
}

std::span<const CInputController::tBindingRow> CInputControllerJoystick::Rows() const
{
    return kRows;
}

bool CInputControllerJoystick::IsUsableCode(int action, std::int32_t code) const
{
    if (action >= 2)
        return code >= CInputDeviceJoystick::kButtonOffset &&
               code < CInputDeviceJoystick::kButtonOffset + CInputDeviceJoystick::kButtonCount;
    return code >= 0 && (code & ~3) + 4 <= CInputDeviceJoystick::kStateSize;
}

void CInputControllerJoystick::Update(tActionStates& block)
{
    if (!m_pJoystick || !JoystickActive())
        return;
    tButtonState* buttons[] = {&block.JoystickShoot, &block.JoystickShootRocket, &block.ChangeRocket};
    for (int action = 0; action < kActionCount; ++action)
    {
        std::int32_t code = Binding(action);
        if (code == -1)
            continue;
        if (action < 2)
        {
            float value = static_cast<float>(m_pJoystick->GetValue(code)) * kAxisScale;
            (action == 0 ? block.fJoystickX : block.fJoystickY) += value;
            continue;
        }
        int button = code - CInputDeviceJoystick::kButtonOffset;
        tButtonState& state = *buttons[action - 2];
        state.down |= m_pJoystick->IsButtonDown(button);
        state.pressed |= m_pJoystick->IsButtonPressed(button);
        state.released |= m_pJoystick->IsButtonReleased(button);
    }
}
