// What the mouse and the joystick share: a state with a block of buttons at a fixed offset,
// current and previous poll, button tests that never read outside the block, and the code of a
// button (its byte offset in the state). The devices add how they open and read.
#pragma once

#include "app/input/input_device.h"
#include "core/localisation.h"

#include <cstdint>
#include <cstdio>
#include <string>

template <class State, int ButtonOffset, int ButtonCount> class tmButtonDevice : public CInputDevice
{
  public:
    static constexpr int kStateSize = sizeof(State);
    static constexpr int kButtonOffset = ButtonOffset;
    static constexpr int kButtonCount = ButtonCount;

    using CInputDevice::CInputDevice;

    std::string GetKeyName(int button) override
    {
        if (!m_pDevice || !InRange(button))
            return "";
        return m_pDevice->ObjectName(m_Kind, kButtonOffset + button);
    }
    // The localised "Button %d", numbered from 1.
    std::string GetDefaultKeyName(int code) override
    {
        char text[64];
        std::snprintf(text, sizeof text, CLocalisation::Instance()->Translate("Button %d"), code - kButtonOffset + 1);
        return text;
    }
    int GetFirstPressed() override
    {
        const int button = FirstPressedButton();
        return button < 0 ? -1 : kButtonOffset + button;
    }

    // Button indices outside the block are never down.
    bool IsButtonDown(int button) const { return InRange(button) && m_State.rgbButtons[button] != 0; }
    bool IsButtonPressed(int button) const
    {
        return InRange(button) && m_State.rgbButtons[button] != 0 && m_PrevState.rgbButtons[button] == 0;
    }
    bool IsButtonReleased(int button) const
    {
        return InRange(button) && m_State.rgbButtons[button] == 0 && m_PrevState.rgbButtons[button] != 0;
    }
    bool AnyButtonPressed() const { return FirstPressedButton() >= 0; }

    // The signed 32-bit value of the current state at the offset rounded down to a multiple of
    // 4; 0 outside the state.
    std::int32_t GetValue(int offset) const { return ValueAt(&m_State, sizeof m_State, offset); }
    const State& GetState() const { return m_State; }

  protected:
    static bool InRange(int button) { return button >= 0 && button < kButtonCount; }

    // Previous state = current state, then one read; a failed read leaves a cleared state.
    template <class Read> void PollWith(Read read)
    {
        m_PrevState = m_State;
        if (!m_pDevice)
            return;
        if (!ReadState([&] { return read(m_State); }))
            m_State = State{};
    }

    State m_State{};
    State m_PrevState{};

  private:
    int FirstPressedButton() const
    {
        for (int button = 0; button < kButtonCount; ++button)
            if (IsButtonPressed(button))
                return button;
        return -1;
    }
};
