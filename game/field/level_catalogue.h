// The levels the game has: every level document "e<episode>l<level>" of the Levels folder, loose
// beside the program or in the pack, found by its name without reading it. The start asks it
// whether a level or an episode named on the command line is there, and what is there instead.
#pragma once

#include <map>
#include <set>
#include <string>

class CLevelCatalogue
{
  public:
    // Lists the Levels folder beside the program and the open pack's.
    static CLevelCatalogue Read();

    bool HasEpisode(int episode) const { return m_Levels.count(episode) != 0; }
    bool HasLevel(int episode, int level) const;
    // The episode's levels as runs: "1 to 100", "1 to 20, 22 and 25 to 30"; empty for none.
    std::string DescribeLevels(int episode) const;
    // What the game has: "episode 1 (levels 1 to 100)", "episodes 1 (levels 1 to 100) and 2
    // (level 1)", or "no levels at all".
    std::string DescribeEpisodes() const;

    // Adds a document by its file name ("e1l7.lbm", any letter case); other names are ignored.
    void AddFile(const std::string& fileName);

    std::map<int, std::set<int>> m_Levels; // episode -> its levels
};
