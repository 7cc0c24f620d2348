// The level-complete dialog: a panel (no "Fade Screen") that the play field spawns when a level
// is won. It slides in, waits for Esc or Space while it is the current dialog or for its button
// "LevelComplete\Ok", slides out and kills its owner. The play field waits on the live instance
// (the time bonus counts down while it lives, the level goes on once it is gone); the HUD's
// "Menu" control is disabled for as long as it lives.
#pragma once

#include "frontend/dialog.h"
#include "game/dialogs/dialog_panel.h"

class CAILevelCompleteDialog : public CAIDialog
{
  public:
    // States of the panel; once closed it waits to be deleted with its owner.
    static constexpr int kOpening = 0, kOpen = 1, kClosing = 2, kClosed = 3;

    // Becomes the live instance and disables "Menu", then reads the four slide and sound keys.
    explicit CAILevelCompleteDialog(const enXml* element);
    // No live instance any more, no current dialog, "Menu" enabled again.
    ~CAILevelCompleteDialog() override;

    void Tick() override;

    // The live level-complete dialog, null while there is none.
    static inline CAILevelCompleteDialog* s_pInstance = nullptr;

    CDialogPanel m_Panel;
};
