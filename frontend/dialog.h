// The base of every dialog: the behaviour on the root entity of one screen or panel. It
// registers with the frontend manager under its ID for its whole life, follows the manager's
// activation (the current dialog is the active one), may refuse to be shown, and can switch to
// another dialog when Escape is pressed. The factory's "CAIDialog" is this class as it is: a
// static screen with a way back.
#pragma once

#include "frontend/frontend_element.h"

#include <string>

class CAIDialog : public CAIFrontendElement
{
  public:
    // DirectInput scan code of Escape.
    static constexpr int kKeyEscape = 1;

    // Reads the keys and registers the dialog (the manager refuses a repeated ID).
    explicit CAIDialog(const enXml* element);
    // Unregisters the dialog.
    ~CAIDialog() override;

    // Escape only; dialogs with a tick of their own call HandleEscape from it when they want it.
    void Tick() override;
    // Keeps the flag and accepts; overrides call this too, so the flag follows the manager.
    bool Activate(bool on) override;
    // Asked before a switch to this dialog; false cancels it. Overrides refresh their contents.
    virtual bool BeforeShow();
    virtual std::string GetText();
    // While active: a new Escape press switches to sSwitchToByEscape (the press is not consumed).
    virtual void HandleEscape();

    std::string m_sSwitchToByEscape;
    bool m_bActive = false;
};
