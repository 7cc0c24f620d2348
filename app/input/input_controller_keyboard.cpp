// The keyboard controller and its default table.
#include "app/input/input_controller_keyboard.h"

#include "app/input/input_device_keyboard.h"

namespace
{

using Row = CInputController::tBindingRow;

// Action 10 holds a code above the 256 keys (its low byte is F2's); it has no state, so it is
// never tested.
constexpr Row kRows[CInputControllerKeyboard::kActionCount] = {
    {0xCB, "dwLeft"},
    {0xCD, "dwRight"},
    {0xC8, "dwUp"},
    {0xD0, "dwDown"},
    {0x4B, ""},
    {0x4D, ""},
    {0x48, ""},
    {0x50, ""},
    {0x4E, ""},
    {0x4A, ""},
    {0x13C, ""},
    {0x1D, "dwShoot"},
    {0x39, "dwShootRocket"},
    {0x0F, ""},
    {0x9D, ""},
    {0x2A, ""},
    {0x36, ""},
    {0x39, ""},
    {0x1C, ""},
    {0x37, ""},
    {0xC5, ""},
    {0x01, ""},
    {0x58, ""},
    {0x57, ""},
    {0x02, ""},
    {0x03, ""},
    {0x04, ""},
    {0x05, ""},
    {0x06, ""},
    {0x07, ""},
    {0x08, ""},
    {0x09, ""},
    {0x0A, ""},
    {0x0B, ""},
    {0x2D, "dwChangeLaser"},
    {0x2C, "dwChangeRocket"},
};

using Field = tButtonState tActionStates::*;

// The state each action fills; null for actions without one.
constexpr Field kFields[CInputControllerKeyboard::kActionCount] = {
    &tActionStates::Left,
    &tActionStates::Right,
    &tActionStates::Up,
    &tActionStates::Down,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    &tActionStates::Shoot,
    &tActionStates::ShootRocket,
    &tActionStates::Tab,
    nullptr,
    &tActionStates::LeftShift,
    &tActionStates::RightShift,
    &tActionStates::Space,
    &tActionStates::Enter,
    nullptr,
    &tActionStates::Pause,
    &tActionStates::Escape,
    &tActionStates::F12,
    &tActionStates::F11,
    &tActionStates::Digit1,
    &tActionStates::Digit2,
    &tActionStates::Digit3,
    &tActionStates::Digit4,
    &tActionStates::Digit5,
    &tActionStates::Digit6,
    &tActionStates::Digit7,
    &tActionStates::Digit8,
    &tActionStates::Digit9,
    &tActionStates::Digit0,
    &tActionStates::ChangeLaser,
    &tActionStates::ChangeRocket,
};

} // namespace

CInputControllerKeyboard::CInputControllerKeyboard(CInputDeviceKeyboard* device)
    : CInputController(device), m_pKeyboard(device)
{
}

std::span<const CInputController::tBindingRow> CInputControllerKeyboard::Rows() const
{
    return kRows;
}

bool CInputControllerKeyboard::IsUsableCode(int, std::int32_t code) const
{
    return code >= 0 && code <= 255;
}

void CInputControllerKeyboard::Update(tActionStates& block)
{
    if (!m_pKeyboard)
        return;
    for (int action = 0; action < kActionCount; ++action)
    {
        std::int32_t code = Binding(action);
        if (code == -1 || !kFields[action])
            continue;
        tButtonState& state = block.*kFields[action];
        state.down |= m_pKeyboard->IsKeyDown(code);
        state.pressed |= m_pKeyboard->IsKeyPressed(code);
        state.released |= m_pKeyboard->IsKeyReleased(code);
    }
}
