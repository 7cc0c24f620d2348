// The broker keys of the five HUD bonuses ("Bonuses\Bonus<n>\<leaf>"), built in one place so
// that every part of the field reads and writes the same node.
#pragma once

#include <string>

inline std::string BonusKey(int bonus, const char* leaf)
{
    return "Bonuses\\Bonus" + std::to_string(bonus) + "\\" + leaf;
}

// The stock of a bonus (0 to 3).
inline std::string BonusAmountKey(int bonus)
{
    return BonusKey(bonus, "iAmount");
}
