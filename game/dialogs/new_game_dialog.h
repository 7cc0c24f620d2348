// The new-profile form: a name typed into its edit box (kept in the broker's
// Profile\sNewPlayerName) becomes a new profile, or asks through "ReplaceProfile" when the name
// is taken; the very first profile of an installation is greeted once by "Welcome". On its first
// tick, when profiles exist, it selects the last active one and goes straight to "Main".
#pragma once

#include "frontend/dialog.h"

class CAINewGameDialog : public CAIDialog
{
  public:
    explicit CAINewGameDialog(const enXml* element) : CAIDialog(element) {}
    void Tick() override;
    // Opening the form empties its name field, so a name is never typed onto an old one.
    bool Activate(bool on) override;

    bool m_bFirstTick = true;

  private:
    void HandleButton(const std::string& id, const std::string& name, const std::string& last);
};
