// The profiles table: one row per player profile (number, name, level or "Completed", date of
// the last save), the last active one selected; choosing, deleting after a confirmation, and
// replacing a profile whose name was typed again. The buttons are enabled by the number of
// profiles; with none, only "Profiles\New" is, and Escape does not leave.
#pragma once

#include "frontend/dialog.h"

class CAIListBox;

class CAIProfilesDialog : public CAIDialog
{
  public:
    explicit CAIProfilesDialog(const enXml* element) : CAIDialog(element) {}
    void Tick() override;
    // Fills the table and remembers "Profiles" as the last shown dialog; always true.
    bool BeforeShow() override;

  private:
    static CAIListBox* ListBox();
    static void FillTable();
    // The list's selected row when it names a profile, else -1.
    static int SelectedProfile();
    void HandleButton(const std::string& id);
};
