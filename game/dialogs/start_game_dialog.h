// Starting play from the menu: continue the current player's saved game or start anew from a
// fresh profile that keeps only the unlocked buildings. Once a start is chosen the screen fades
// out and, after fSceneResetDelay seconds, the messages that replace the start-up scene by the
// game scene are posted and the dialog's entity dies. It ticks while its entity lives, current
// or not, so "HelpStart\Ok" on the help page (or posted by the world map) reaches it.
#pragma once

#include "frontend/dialog.h"

class CAIStartGameDialog : public CAIDialog
{
  public:
    explicit CAIStartGameDialog(const enXml* element);
    void Tick() override;
    // Shows only when there is a game to continue; otherwise switches to "HelpStart".
    bool BeforeShow() override;

    // The level the world map's double click chose; the next "HelpStart\Ok" starts there
    // instead of at the re-created profile's level 1. 0: none. Any other start path clears it,
    // and so do a start when it posts its messages and a new dialog: a choice made during the
    // fade of a start (when the dialog takes no buttons) never reaches a later new game.
    static void SetPendingMapLevel(int level) { s_iPendingMapLevel = level; }
    static int GetPendingMapLevel() { return s_iPendingMapLevel; }

    bool m_bStartRequested = false;
    int m_iSceneResetDelay = 0; // ticks
    int m_iWaitCounter = 0;

  private:
    void Start();
    void HandleButton(const std::string& id);
    static inline int s_iPendingMapLevel = 0;
};
