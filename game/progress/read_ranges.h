// Values the game's own files hand to the game (saved games, names, the high-score table), each
// read into the range the code using it can carry. A file whose values are merely out of range
// is not damaged: the value is taken into its range with one log line naming the file, the key
// and the value taken instead, and the next save writes the corrected value.
#pragma once

#include <set>
#include <string>

class enXml;

// The longest player name: the new-profile name box takes no more (its iMaxCharacters).
constexpr int kMaxPlayerNameLength = 16;
// The lives a saved game may hold: -1 (no game to continue) up to what the HUD shows in two
// digits, above the starting lives and one life per finished picture of an episode.
constexpr int kMinLives = -1;
constexpr int kMaxLives = 99;
// The score a saved game may hold: a whole episode scores some millions, and the HUD's panel
// carries eight digits.
constexpr int kMaxScore = 99'999'999;
// The cards of the HUD's crystal (its 20 slots) and the stock of a HUD bonus (levels I to III).
constexpr int kMaxCards = 20;
constexpr int kMaxBonusAmount = 3;
// The balls counted toward a HUD bonus, kept by the play field as a float: whole counts stay
// exact up to 2^24.
constexpr int kMaxBonusProgress = 1 << 24;

// `value` within low..high; one log line for a value taken instead.
int IntInRange(const std::string& file, const std::string& key, int value, int low, int high);

// `name` cut to kMaxPlayerNameLength characters; one log line when it was cut.
void CutPlayerName(const std::string& file, const std::string& key, std::string& name);
// The same for a name that must stay apart from the names in `taken` (profiles are told apart by
// name): a cut that meets one of them ends in "~2", "~3", ... in place of its last characters,
// the first of those that is free. The name cut to is added to `taken`; a name that fits is left
// as it is.
void CutPlayerNameApart(const std::string& file, const std::string& key, std::string& name,
                        std::set<std::string>& taken);
// The log line of a name of `length` characters cut to `name`.
void LogPlayerNameCut(const std::string& file, const std::string& key, std::size_t length,
                      const std::string& name);

// The values of one saved profile (its "Game" and "Bonuses" children) taken into their ranges
// in place: lives, score, cards, the five bonus stocks and, in its "GameLogic", their progress.
// `file` names the profiles file.
void KeepSavedGameInRange(const std::string& file, enXml& profile);
