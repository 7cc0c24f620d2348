// The level manager: the statistics of every level, read once from "Levels\Stats.xml" beside the
// executable, and the current level's grid. One instance, made on first use; the application
// steps it each tick (ResetScene clears the grid) and deletes it with the device objects.
#pragma once

#include "core/singleton.h"
#include "game/field/level.h"
#include "game/field/level_stats.h"

#include <limits>
#include <map>
#include <string>
#include <vector>

class enXml;

class CLevelManager : public tmSingleton<CLevelManager>
{
  public:
    static constexpr int kMaxColors = 7;
    // The longest level time in seconds: the field counts the time in ticks (60 a second) in an
    // int. Times are read into 0 (the timer does not run) .. this.
    static constexpr int kMaxTime = std::numeric_limits<int>::max() / 60;
    // The levels of one world (one background, one music) in an episode.
    static constexpr int kLevelsPerWorld = 25;

    CLevelManager();
    virtual ~CLevelManager() = default;

    // Loads "e<episode>l<level>.xml" (numbers 1-based); -1 for either fails at once. `quiet`
    // leaves out the log lines (a retry of a load whose failure was logged already); `why`, when
    // given, says why a level that is there cannot be played (`CLevel::LoadFile`).
    bool LoadLevel(int episode, int level, bool quiet = false, std::string* why = nullptr);
    // Loads a level document of the Levels folder by name ("TmpLevel.xml" when testing a level).
    bool LoadLevelFile(const std::string& name, bool quiet = false, std::string* why = nullptr);
    void ClearLevel() { m_Level.Reset(); }
    // Both indices 0-based; null for either out of range (negative ones included).
    CLevelStats* GetLevelStats(int episode, int level);
    // The statistics of a level to be played: the document's, or for a level the document does
    // not hold, what the level maker gives a level of its world when it has no rule of its
    // own (named once in the log). Null only for a negative index.
    CLevelStats* GetLevelStatsOrDefaults(int episode, int level);
    // What the level maker gives a level of world `world` (0-based, 25 levels a world).
    static CLevelStats WorldDefaults(int world);
    // The tick's step: ResetScene clears the grid.
    void HandleMessages();

    // Reads a statistics document in place of the current statistics (the constructor's step).
    void LoadStats(const std::string& path);

    std::vector<std::vector<CLevelStats>> m_Stats; // [episode][level], by position in the document
    CLevel m_Level;
    // The statistics given to levels the document does not hold, by (episode, level).
    std::map<std::pair<int, int>, CLevelStats> m_DefaultStats;
    std::string m_sStatsPath; // the statistics document read

  private:
    bool Load(const std::string& name, bool quiet, std::string* why);
    void ReadEpisode(const enXml* episode, int episodeNumber, const std::string& file);
};
