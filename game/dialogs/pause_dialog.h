// The in-game menu: a panel over the play field that opens on Esc, Pause or Space, on the HUD's
// "Menu" button, or when the game's window loses activation once the field has started (never
// while the world map is shown over the game, nor once the picture puzzle is solved). While it
// is anything but closed the game stays paused. It loads the in-game frontend
// ("IngameFrontend.xml": the dialogs "Options", "Quit" and "Help") at each opening and ends those
// entities when it closes. From the menu the player continues, opens the help page, or swaps the
// panel for the options or the quit panel (one slides in from below while the menu leaves
// upward, and back); the quit panel leads to the main menu, out of the program, back to the menu
// or straight back into the game.
#pragma once

#include "frontend/dialog.h"
#include "game/dialogs/dialog_panel.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CAIPauseDialog : public CAIDialog
{
  public:
    enum eState
    {
        kClosed = 0,
        kOpening = 1,
        kOpen = 2,
        kClosing = 3,
        kSubPanelChosen = 4,
        kSwapIn = 5,
        kSubPanelOpen = 6,
        kSwapBack = 7,
        kBack = 8,
    };

    // Whether the game's window is active (activated and not minimised), and how the program is
    // ended: the application object's by default (an active window when there is none). Tests
    // put their own here.
    static inline std::function<bool()> s_IsWindowActive;
    static inline std::function<void()> s_ExitApplication;

    // Reads the six panel keys.
    explicit CAIPauseDialog(const enXml* element);

    void Tick() override;
    // Esc never switches the menu away.
    void HandleEscape() override {}

    // One button press, by control ID, in the current state.
    void OnButton(const std::string& id);

    CDialogPanel m_Panel;
    std::string m_sSubPanelID;                   // "Options" or "Quit" while one is swapped in
    bool m_bResume = false;                      // the swap back returns to the game
    std::vector<std::int32_t> m_LoadedEntityIDs; // the in-game frontend's entities

  private:
    void TickClosed();
    void TickOpen();
    void TickSwapIn();
    void TickSubPanelOpen();
    void TickSwapBack();
    // The swapped-in dialog, or null (logged) when none of that ID is registered.
    CAIDialog* SubPanel() const;
    // The in-game frontend's entities end; the list empties.
    void EndLoadedEntities();
    // Hides or shows the owner of a registered dialog by ID.
    static void ShowDialogOwner(const std::string& id, bool show);
    static bool IsWindowActive();
};
