// The mouse controller and its default table.
#include "app/input/input_controller_mouse.h"

#include "app/input/input_device_mouse.h"

namespace
{

constexpr CInputController::tBindingRow kRows[CInputControllerMouse::kActionCount] = {
    {0, ""}, {4, ""}, {0x0C, "dwShoot"}, {0x0D, "dwShootRocket"}, {8, ""},
};

constexpr float kAxisScale = 1.0f / 7.0f;

void OrButton(tButtonState& state, const CInputDeviceMouse& mouse, int button)
{
    state.down |= mouse.IsButtonDown(button);
    state.pressed |= mouse.IsButtonPressed(button);
    state.released |= mouse.IsButtonReleased(button);
}

} // namespace

CInputControllerMouse::CInputControllerMouse(CInputDeviceMouse* device)
    : CInputController(device), m_pMouse(device)
{
}

std::span<const CInputController::tBindingRow> CInputControllerMouse::Rows() const
{
    return kRows;
}

bool CInputControllerMouse::IsUsableCode(int action, std::int32_t code) const
{
    if (action == 2 || action == 3)
        return code >= CInputDeviceMouse::kButtonOffset &&
               code < CInputDeviceMouse::kButtonOffset + CInputDeviceMouse::kButtonCount;
    return code >= 0 && (code & ~3) + 4 <= CInputDeviceMouse::kStateSize;
}

void CInputControllerMouse::Update(tActionStates& block)
{
    if (!m_pMouse)
        return;
    for (int action = 0; action < kActionCount; ++action)
    {
        std::int32_t code = Binding(action);
        if (code == -1)
            continue;
        switch (action)
        {
        case 0:
            block.fMouseX += static_cast<float>(m_pMouse->GetValue(code)) * kAxisScale;
            break;
        case 1:
            block.fMouseY += static_cast<float>(m_pMouse->GetValue(code)) * kAxisScale;
            break;
        case 2:
            OrButton(block.MouseShoot, *m_pMouse, code - CInputDeviceMouse::kButtonOffset);
            break;
        case 3:
            OrButton(block.MouseShootRocket, *m_pMouse, code - CInputDeviceMouse::kButtonOffset);
            break;
        default:
        {
            float wheel = static_cast<float>(m_pMouse->GetValue(code)) * kAxisScale;
            tButtonState* state = wheel > 0 ? &block.WheelUp : wheel < 0 ? &block.ChangeRocket : nullptr;
            if (state)
                state->down = state->pressed = 1;
            break;
        }
        }
    }
}
