// The episode's levels and their statistics, made by rules: levels 4 to 10 are drawn by hand,
// levels 11 to 100 are laid out from seeded rules (a shape family, tile patterns, locks and
// rays) that leave every field moves as play goes on (see level_moves.h), and every level's
// statistics follow one difficulty curve with a breather after each picture puzzle, a level
// whose field has no room for the curve's colours getting one fewer. The same inputs always give
// the same levels.
#pragma once

#include "tools/level_layout.h"

#include <map>
#include <string>
#include <vector>

class CLevelMaker
{
  public:
    static constexpr int kLevels = 100;
    static constexpr int kFirstMadeLevel = 4;    // levels 1 to 3 are kept as they were drawn
    static constexpr int kFirstRuledLevel = 11;  // levels before it are drawn by hand
    static constexpr int kPuzzleEvery = 5;

    struct tStats
    {
        int m_iNumColors = 5;
        int m_iMaxCountersPerRing = 0;
        int m_iMaxCountersPerLevel = 0;
        int m_iNumStepsForNewCounter = 0;
        int m_iMaxBonusesPerLevel = 0;
        int m_iNumStepsForNewBonus = 0;
        int m_iTime = 240;
        float m_fFalloffSpeedB = 3.0f;
        float m_fFalloffSpeedK = 0.5f;
        float m_fFaloffComboDelay = 2.0f;
        float m_fTimeOutTime = 6.0f;
        std::string m_sPuzzleName;
        std::string m_sLevelMusic;
    };

    // `backgrounds` and `music` are the level backgrounds and music files that exist, one per
    // world of 25 levels at most; a world past the end of a list uses the list's first entry.
    CLevelMaker(std::vector<int> backgrounds, std::vector<std::string> music);

    // The layout of a made level (kFirstMadeLevel..kLevels), centred in the field area.
    CLevelLayout Layout(int level) const;
    // What a made level is about, for the comment atop its document.
    std::string Describe(int level) const;
    // The statistics of any level 1..kLevels; `layout` is that level's grid (its size and
    // tiles set the time of a ruled level).
    tStats Stats(int level, const CLevelLayout& layout) const;
    // The whole statistics document for levels 1..kLevels.
    static std::string StatsXml(const std::vector<tStats>& stats);

    static bool IsPuzzleLevel(int level) { return level % kPuzzleEvery == 0; }
    // The level right after a puzzle: easier than its neighbours.
    static bool IsBreather(int level) { return level > kPuzzleEvery && level % kPuzzleEvery == 1; }

  private:
    static constexpr int kFewestColours = 5;
    // The colours of a ruled level by the episode's curve, before its field has a say.
    static int CurveColours(int level);
    // The curve's colours, or one fewer where the field keeps no moves in them (`keepsMoves`: it
    // is known to keep them).
    static int FieldColours(int curve, const CLevelLayout& layout, bool keepsMoves);
    int World(int level) const { return (level - 1) / 25; }
    CLevelLayout HandDrawn(int level) const;
    struct tRuled
    {
        CLevelLayout m_Layout;
        int m_iFamily = 0;
        int m_iColours = 0; // the colours its field keeps moves in
    };
    // A ruled level's layout, shape family and colours, made once (placing its pieces plays the
    // field), the levels before it first (a level keeps the tiles of its family's last one).
    const tRuled& Ruled(int level) const;
    tRuled MakeRuled(int level) const;

    std::vector<int> m_Backgrounds;
    std::vector<std::string> m_Music;
    mutable std::map<int, tRuled> m_Ruled;
};
