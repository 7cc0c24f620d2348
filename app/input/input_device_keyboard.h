// The keyboard: 256 key bytes by scan code (current and previous poll), the text typed through
// the window's character messages since the last game tick, and whether a key message arrived.
#pragma once

#include "app/input/input_device.h"

#include <string>

class CInputDeviceKeyboard : public CInputDevice
{
  public:
    CInputDeviceKeyboard() : CInputDevice(plat::InputDeviceKind::Keyboard) {}

    bool Create(plat::InputBackend* backend) override;
    void Poll() override;
    // The backend's name of the key; empty when it is longer than 20 characters or holds a '?'.
    std::string GetKeyName(int code) override;
    std::string GetDefaultKeyName(int code) override { return GetKeyName(code); }
    int GetFirstPressed() override;

    // Codes outside 0..255 are never down.
    bool IsKeyDown(int code) const;
    bool IsKeyPressed(int code) const;
    bool IsKeyReleased(int code) const;
    // The key no longer counts as newly pressed or released for the rest of the frame.
    void ConsumeKey(int code);

    // Filled from the window procedure, emptied at the end of every game tick.
    void AddTypedChar(char c) { m_sTypedText.push_back(c); }
    void SetKeyMessage() { m_bKeyMessage = true; }
    void ClearTypedText()
    {
        m_sTypedText.clear();
        m_bKeyMessage = false;
    }
    const std::string& GetTypedText() const { return m_sTypedText; }
    bool HasKeyMessage() const { return m_bKeyMessage; }

  private:
    static bool InRange(int code) { return code >= 0 && code < 256; }

    plat::KeyboardState m_KeyState{};
    plat::KeyboardState m_PrevKeyState{};
    std::string m_sTypedText; // Windows-1252 bytes, control characters included
    bool m_bKeyMessage = false;
};
