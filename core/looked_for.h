// Where a file of the game's data was looked for, in the words every message of a file that
// cannot be had uses: beside the program (its loose copy, named by its host path) and in the
// pack (named by the entry, as the pack lists its entries: "Scenes\Game.lbm").
#pragma once

#include <string>
#include <vector>

// A copy that was there but would not do: in the pack or loose at `m_sPath` (a full engine path),
// and why, in words that follow its name ("is damaged (...)").
struct tRefusedCopy
{
    bool m_bPacked = false;
    std::string m_sPath;
    std::string m_sRefused;
};

// The path under the executable's folder as the pack lists its entries, '\' between folders
// ("Z:\Textures\Balls.png" is "Textures\Balls.png"); another path as it is.
std::string PackEntryName(const std::string& path);

// Each place the file `path` was looked for, in the order tried: every refused copy with why
// (the pack's as "its copy in the data file ..."), then that the pack holds none when the last
// one tried was loose; with none refused, "there is no Scenes\Game.lbm beside the program or in
// the data file /games/zephon/ZephonPuzzle.grp". Lines break where a clause ends: a box shows
// each line whole, and a line with two paths would run off the screen.
std::string WhereLookedFor(const std::string& path, const std::vector<tRefusedCopy>& refused);
