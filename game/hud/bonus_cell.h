// One HUD bonus slot (bonus 1 to 5): from the stock the player holds it enables the slot's
// button, publishes the level bar's value in thirds and writes the stock as a Roman numeral;
// when the stock rises it plays the "New Bonus Animation" over the bar and blinks the button and
// the bar for a while (the button dims in its off phases: its icon never vanishes, or the slot
// would show a blank where the player knows a bonus to be). While the play field is busy (a failed or
// complete level, the picture puzzle, the game held) the button stays disabled: the field refuses bonus
// presses then.
#pragma once

#include "entities/ai.h"

#include <string>

class enXml;

class CAIBonusCell : public C_AI
{
  public:
    static constexpr int kDefaultBlinkTicks = 120;
    static constexpr int kDefaultBlinkDelay = 10;
    // The level bar's value per unit of stock.
    static constexpr float kThird = 33.333332f;
    // The button's alpha in the blink's off phases: dimmed, still showing which bonus it is.
    static constexpr int kBlinkDimmedAlpha = 96;

    explicit CAIBonusCell(const enXml* element);

    void Tick() override;
    // One step of the blinking; `amount` is the current stock.
    void UpdateBlink(int amount);

    int m_iBonusNumber = 0; // below 1: the cell does nothing
    int m_iLastAmount = 0;
    int m_iBlinkTicks = kDefaultBlinkTicks;
    int m_iBlinkDelay = kDefaultBlinkDelay; // ticks per blink phase; 0 or less: no blinking
    int m_iBlinkCountdown = 0;

  private:
    std::string Key(const char* format) const;
};
