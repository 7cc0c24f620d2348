#include "game/progress/read_ranges.h"

#include "core/debug_log.h"
#include "core/xml.h"

#include <algorithm>

namespace
{

// The int value child `leaf` of `node` taken into low..high; a missing node or value, or one
// that does not read as an int, is left alone.
void KeepChildInRange(const std::string& file, const std::string& key, enXml* node, const char* leaf, int low,
                      int high)
{
    int value = 0;
    if (!node || !node->GetIntValue(leaf, value))
        return;
    const int kept = IntInRange(file, key, value, low, high);
    if (kept != value)
        node->SetIntValue(leaf, kept);
}

} // namespace

int IntInRange(const std::string& file, const std::string& key, int value, int low, int high)
{
    const int kept = std::clamp(value, low, high);
    if (kept != value)
        CDebugLog::Instance()->Print(1, "Warning! \"%s\": %s is %i, outside %i..%i; %i is taken instead.",
                                     file.c_str(), key.c_str(), value, low, high, kept);
    return kept;
}

void LogPlayerNameCut(const std::string& file, const std::string& key, std::size_t length,
                      const std::string& name)
{
    CDebugLog::Instance()->Print(
        1, "Warning! \"%s\": %s has %zu characters, more than %i; \"%s\" is taken instead.", file.c_str(),
        key.c_str(), length, kMaxPlayerNameLength, name.c_str());
}

void CutPlayerName(const std::string& file, const std::string& key, std::string& name)
{
    constexpr auto kLength = static_cast<std::size_t>(kMaxPlayerNameLength);
    if (name.size() <= kLength)
        return;
    const std::size_t length = name.size();
    name.resize(kLength);
    LogPlayerNameCut(file, key, length, name);
}

void CutPlayerNameApart(const std::string& file, const std::string& key, std::string& name,
                        std::set<std::string>& taken)
{
    constexpr auto kLength = static_cast<std::size_t>(kMaxPlayerNameLength);
    if (name.size() <= kLength)
        return;
    const std::size_t length = name.size();
    std::string cut = name.substr(0, kLength);
    for (int n = 2; taken.count(cut) != 0; ++n)
    {
        const std::string mark = "~" + std::to_string(n);
        cut = name.substr(0, kLength - mark.size()) + mark;
    }
    taken.insert(cut);
    name = cut;
    LogPlayerNameCut(file, key, length, name);
}

void KeepSavedGameInRange(const std::string& file, enXml& profile)
{
    std::string name;
    profile.GetStringAttribute("Name", name);
    const std::string of = " of the profile \"" + name + "\"";
    if (enXml* game = profile.FindChild("Game"))
    {
        KeepChildInRange(file, "Game\\iLives" + of, game, "iLives", kMinLives, kMaxLives);
        KeepChildInRange(file, "Game\\Score\\iScore" + of, game->FindChild("Score"), "iScore", 0, kMaxScore);
        KeepChildInRange(file, "Game\\Crystal\\iLevel" + of, game->FindChild("Crystal"), "iLevel", 0,
                         kMaxCards);
    }
    if (enXml* bonuses = profile.FindChild("Bonuses"))
        for (int bonus = 1; bonus <= 5; ++bonus)
        {
            const std::string node = "Bonus" + std::to_string(bonus);
            KeepChildInRange(file, "Bonuses\\" + node + "\\iAmount" + of, bonuses->FindChild(node.c_str()),
                             "iAmount", 0, kMaxBonusAmount);
        }
    if (enXml* field = profile.FindChild("GameLogic"))
        for (int bonus = 0; bonus < 5; ++bonus)
        {
            const std::string leaf = "iBonus" + std::to_string(bonus) + "Progresses";
            KeepChildInRange(file, "GameLogic\\" + leaf + of, field, leaf.c_str(), 0, kMaxBonusProgress);
        }
}
