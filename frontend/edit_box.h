// The edit box: a one-line text entry. While its owner is visible it takes the bytes typed on
// the keyboard since the last tick (Windows-1252, 8 for Backspace), shows the text with a
// blinking "|" in its child "Text" and mirrors it into the broker string sBrokerPath. There is
// no focus: every visible edit box takes the typed text.
#pragma once

#include "frontend/frontend_control.h"

#include <string>

class CAIEditBox : public CAIFrontendControl
{
  public:
    static constexpr int kKeySpace = 57;

    explicit CAIEditBox(const enXml* element);
    ~CAIEditBox() override;

    void Tick() override;
    void HandleTyping();

    std::string m_sBrokerPath;
    std::string m_sText;
    int m_iMaxCharacters = 10;
    bool m_bShowCursor = true;
    int m_iCursorBlinkDelay = 15; // ticks; at least 1
    bool m_bCursorShown = true;
    int m_iTickCount = 0;
};
