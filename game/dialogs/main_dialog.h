// The main menu: its buttons enabled only while a player is selected, the greeting with the
// player's name, the switches by itself to the victory, continue or high-score dialog that the
// last game asked for, or to the page of a level that could not be played (each once), and relax
// mode, in which the menu steps aside for the
// scenery until any key is pressed. Its state lives in the broker's Frontend flags.
#pragma once

#include "frontend/dialog.h"

class CAIMainDialog : public CAIDialog
{
  public:
    explicit CAIMainDialog(const enXml* element) : CAIDialog(element) {}
    void Tick() override;

    // The greeting: the first "%s" of the translated template replaced by the name, "%%" made
    // "%", nothing else interpreted; cut to 1023 bytes.
    static std::string FormatWelcome(const std::string& templ, const std::string& name);

  private:
    void AutoActivate();
    void UpdateMenu();
};
