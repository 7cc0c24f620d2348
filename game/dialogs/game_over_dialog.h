// The game-over dialog: a panel that the play field spawns when the last life is lost. It keeps
// the game paused for as long as it lives and says whether the score reaches the high-score
// table; its one button "GameOver\Ok" records the score in the high-score table, ends the game
// (no lives to continue with), saves, leaves the main menu the flags that make it open the
// continue dialog and the high scores by itself, and goes back to the start-up scene. Esc never
// switches it away. A program that closes while the panel is up (the window's close, a signal)
// records and saves the game as the button would, so that a score that earned its place is kept.
#pragma once

#include "frontend/dialog.h"
#include "game/dialogs/dialog_panel.h"

class CAIGameOverDialog : public CAIDialog
{
  public:
    // States; after its button the dialog only waits for the scene reset.
    static constexpr int kOpening = 0, kOpen = 1, kDone = 2;
    // The first level whose lost game may post its score.
    static constexpr int kFirstPublishedLevel = 49;
    // The panel's two notes on the high-score table: one says the score goes into it, the other
    // that it falls short; the opening shows the one that is true.
    static constexpr const char* kEntersTableID = "GameOver\\ScoreEntersTable";
    static constexpr const char* kMissesTableID = "GameOver\\ScoreMissesTable";

    // Reads the six panel keys.
    explicit CAIGameOverDialog(const enXml* element);
    ~CAIGameOverDialog() override;

    void Tick() override;
    void HandleEscape() override {}

    // The button's work, for an ID compared exactly.
    void OnButton(const std::string& id);
    // Shows the note that is true for the current score: whether Ok will put it in the table.
    static void ShowHighScoreNote();
    // The program is closing: the live panel, whatever its state, records and saves the lost game
    // as its button does (once in all). Nothing without a panel.
    static void RecordOnClose();

    CDialogPanel m_Panel;
    // The panel of the lost game, while one lives (one at a time).
    static CAIGameOverDialog* s_pInstance;

  private:
    // The score into the high-score table, no lives left, the profile saved, publishing allowed
    // from the level that earns it; only the first call acts.
    void RecordGame();
    bool m_bRecorded = false;
};
