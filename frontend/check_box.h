// The check box: a control that toggles between checked (0) and unchecked (1) on a mouse or
// joystick press over it, or on Space or Enter while it is the active control, posting
// ButtonPressed with its ID before the state changes (the message reaches its readers in a later
// tick, after the toggle). Its owner entity's direct children are the state pictures:
// "Checked", "CheckedHighlighted", "Unchecked", "UncheckedHighlighted", "Disabled"; a missing
// highlighted picture falls back to the plain one, a missing "Disabled" leaves nothing shown.
// Game dialogs read and write m_iState directly.
#pragma once

#include "frontend/frontend_control.h"

#include <string>

class CAICheckBox : public CAIFrontendControl
{
  public:
    enum eState
    {
        CS_Checked = 0,
        CS_Unchecked = 1,
        CS_Disabled = 2,
    };
    static constexpr int kKeySpace = 57, kKeyEnter = 28;

    // Registers right after the base is built, then reads its keys.
    explicit CAICheckBox(const enXml* element);
    ~CAICheckBox() override;

    void Tick() override;
    bool Activate(bool on) override;
    bool CanActivate() override;
    // Disabling makes it Disabled; enabling makes it Unchecked, whatever it was before.
    void Enable(bool on) override;

    void HandleInput();
    // The picture to show for the state, with the fallbacks described above.
    std::string GetStateName() const;

    int m_iState = CS_Unchecked;
    bool m_bHighlighted = false;
    std::string m_sButtonClickSound;
    std::string m_sMouseCursor;

  private:
    void Toggle();
};
