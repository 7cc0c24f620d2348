// The credits page: its roll ("Credits\Roll") runs only while the page is shown, starts from its
// first line each time the page opens, and goes round without a gap for as long as the page
// stays, so the panel never runs empty. While the page is hidden the roll holds no lines.
#pragma once

#include "frontend/dialog.h"

class CAIScrollingTextStatic;

class CAICreditsDialog : public CAIDialog
{
  public:
    explicit CAICreditsDialog(const enXml* element) : CAIDialog(element) {}
    void Tick() override;
    bool Activate(bool on) override;

  private:
    static CAIScrollingTextStatic* Roll();
    // Removes the roll's lines; `running` starts it again from its first line, else holds it.
    static void ResetRoll(bool running);
    bool m_bRollHeld = false;
};
