// The base of the frontend's controls: the dialog a control belongs to, its keyboard
// neighbours, activation, pressing, the enabled flag and its tooltip data (read and kept; no
// part of the program draws a control's own tooltip). Concrete controls call Register once in
// their constructor and Unregister once in their destructor; this base calls neither.
#pragma once

#include "frontend/frontend_element.h"

#include <cstdint>
#include <string>

class CAIFrontendControl : public CAIFrontendElement
{
  public:
    // DirectInput scan codes of the navigation keys.
    static constexpr int kKeyTab = 15, kKeyLeftShift = 42, kKeyRightShift = 54, kKeyUp = 200, kKeyDown = 208,
                         kKeyLeft = 203, kKeyRight = 205;

    explicit CAIFrontendControl(const enXml* element);

    bool Activate(bool on) override;
    // Tab, Shift+Tab and the arrows activate the neighbours; called by active controls in their
    // tick. A navigation key is consumed even when its neighbour ID is empty.
    virtual void HandleNavigationKeys();
    virtual bool Unpress();
    virtual bool Press();
    // Whether the control may become the active one; a plain control may not.
    virtual bool CanActivate();
    virtual void Enable(bool on);
    virtual bool IsEnabled();

    bool Register();
    bool Unregister();

    // --- shared by the controls that take clicks ---
    // Whether the entity under the mouse is the owner entity or one of its direct children.
    bool IsMouseOver() const;
    // Asks for a cursor shape for this tick: "Mouse\sCursor" takes `cursor` unless a control
    // asked first in this tick (it holds a non-empty text) or `cursor` is empty.
    static void RequestCursor(const std::string& cursor);
    // Whether the control may take input for its dialog: no owner dialog, or the current
    // dialog's ID equals it ignoring case (during a fade no dialog is current).
    bool IsOwnerDialogCurrent() const;
    // Shows exactly the direct children of the owner whose name equals `name` ignoring case.
    void ShowStateChild(const std::string& name);

    std::string m_sOwnerID;
    std::string m_sNextID;
    std::string m_sPreviousID;
    std::string m_sUpID;
    std::string m_sDownID;
    std::string m_sLeftID;
    std::string m_sRightID;
    std::string m_sToolTipText;
    int m_iToolTipTimeOut = -1; // ticks
    std::string m_sToolTipFont;
    float m_fToolTipTextSizeX = 0, m_fToolTipTextSizeY = 0;
    int m_iToolTipTextFlags = -1;
    std::uint32_t m_dwToolTipTextColor = 0; // 0: none given
    bool m_bEnabled = true;
};
