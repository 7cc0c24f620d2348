// The push button: a control whose owner entity's direct children are the pictures of its
// states ("Normal", "HighLighted", "Pressed", "Disabled"); the one named after the current state
// is shown and every other child hidden. A mouse or joystick click fires on the release over
// the button (its click sound plays at the press); Space or Enter fires at once while it is the
// active control. A firing posts ButtonPressed with the button's ID, then its sMessage list;
// held down, it repeats after iFirstDelay ticks every iDelay ticks, the delay halving every
// iDoubleSpeedDelay ticks while it is above 2. Sounds play by name through the music manager.
#pragma once

#include "core/messages_broker.h"
#include "frontend/frontend_control.h"

#include <string>
#include <vector>

class CAIButton : public CAIFrontendControl
{
  public:
    enum eState
    {
        BS_Normal = 0,
        BS_HighLighted = 1,
        BS_Pressed = 2,
        BS_Disabled = 3,
    };
    // DirectInput scan codes of the firing keys.
    static constexpr int kKeySpace = 57, kKeyEnter = 28;

    // Reads the keys after the base's, builds the message list and registers the control.
    explicit CAIButton(const enXml* element);
    ~CAIButton() override;

    // Shows the state's picture, then the input step (its changes show from the next tick).
    void Tick() override;
    bool Activate(bool on) override;
    bool Unpress() override;
    bool Press() override;
    // While the owner is effectively visible (always before it has one).
    bool CanActivate() override;
    void Enable(bool on) override;

    // The caption of the owner and of every descendant with a text label.
    void SetText(const std::string& text);
    void AutoRepeat();
    void HandleInput();

    // "Normal", "HighLighted", "Pressed", "Disabled"; empty for any other value.
    static std::string GetButtonStateName(int state);

    int m_iState = BS_Normal;
    std::vector<CMessagesBroker::tMessage> m_Messages;
    bool m_bHeld = false;
    bool m_bMouseOver = false;
    int m_iProcessInputDelay = 0; // ticks
    int m_iInputCountdown = 0;    // no keyboard firing and no release while above 0
    int m_iFirstDelay = 0;
    int m_iRepeatDelay = 0;
    int m_iDelay = 0;
    int m_iDoubleSpeedDelay = 0;
    int m_iTicksSinceHalving = 0;
    bool m_bRepeating = false;
    int m_iTicksSinceRepeat = 0;
    std::string m_sMouseEnterSound;
    std::string m_sMouseLeaveSound;
    std::string m_sButtonClickSound;
    std::string m_sMouseCursor;

  private:
    // Posts the list and starts the input countdown.
    void Fire();
};
