// A help page over the main menu: while it is shown, the menu's buttons that would show through
// it are hidden, and they get back the visibility each had when it closes. One table of the
// nine controls and their saved visibility serves every help page.
#pragma once

#include "frontend/dialog.h"

#include <array>
#include <utility>

class CAIHelpDialog : public CAIDialog
{
  public:
    explicit CAIHelpDialog(const enXml* element) : CAIDialog(element) {}
    // Escape only.
    void Tick() override { HandleEscape(); }
    bool Activate(bool on) override;

    static std::array<std::pair<const char*, bool>, 9> s_HiddenControls;
};
