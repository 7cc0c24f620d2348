// The puzzle-complete dialog, spawned when a picture puzzle is solved: a panel that slides in
// over a dimmed screen and launches fireworks for as long as it exists, in every state. Esc or
// Space while it is current, or its button "PuzzleComplete\Ok", slide it out; then it kills its
// owner.
#pragma once

#include "frontend/dialog.h"
#include "game/dialogs/dialog_panel.h"
#include "game/dialogs/firework_launcher.h"

class CAIPuzzleCompleteDialog : public CAIDialog
{
  public:
    // States; once closed it waits to be deleted with its owner.
    static constexpr int kOpening = 0, kOpen = 1, kClosing = 2, kClosed = 3;

    // Reads the six panel keys, then the firework settings.
    explicit CAIPuzzleCompleteDialog(const enXml* element);
    // No dialog is current any more.
    ~CAIPuzzleCompleteDialog() override;

    void Tick() override;

    CDialogPanel m_Panel;
    CFireworkLauncher m_Fireworks;
};
