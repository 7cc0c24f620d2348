// A small dialog that offers one of the first three HUD bonuses as a prize: it fades in (pausing
// the game unless the player chose otherwise last time), waits for one of its buttons, gives the
// chosen bonus and fades out, consuming one waiting prize; the two "show" buttons close it at
// once and decide whether the next prize panel pauses the game.
#pragma once

#include "frontend/dialog.h"

#include <string>

class CAIPrizePanel : public CAIDialog
{
  public:
    enum eState
    {
        FadeIn = 0,
        Shown = 1,
        FadeOut = 2
    };
    static constexpr int kDefaultFadeTicks = 100;

    explicit CAIPrizePanel(const enXml* element);
    ~CAIPrizePanel() override;

    void Tick() override;

    int m_iState = FadeIn;
    std::string m_sPrizesBrokerPath;
    int m_iFadeTicks = kDefaultFadeTicks; // 0 or less: a fade ends at once
    int m_iCounter = 0;

    // Whether a prize panel pauses the game while it is shown; kept for the whole run.
    static inline bool s_bPauseWhilePrizeShown = true;

  private:
    void HandleButtons();
    void GiveBonus(int bonus);
    // The owner goes, the game runs again and no dialog is current.
    void Close();
    void SetAlpha(int alpha);
};
