// The share of a level's tiles that its field can keep: where the tiles placed leave play short
// of moves, the field keeps those placed first (they close the fewest lines) as far as play keeps
// moves, then each later one that still keeps them; and a field that keeps moves with fewer tiles
// than it should hold takes more, pair by pair, while play keeps them. The same inputs always
// give the same result.
#pragma once

#include "tools/level_layout.h"

#include <functional>
#include <utility>
#include <vector>

class CLevelTileShare
{
  public:
    // A tile and its half-turn partner (the same cell in the middle of the field, or a partner
    // that is no cell), with the kind laid where the pair is added.
    struct tPair
    {
        int m_iRow = 0, m_iColumn = 0, m_iRow2 = 0, m_iColumn2 = 0;
        int m_iKind = CLevelLayout::kSilver;
    };
    // Consecutive refusals after which the pairs still to try are given up.
    static constexpr int kRefusalsToStop = 3;

    // Play in `colours` colours; `allowed` tells a layout the level may take (its locks stay
    // breakable).
    CLevelTileShare(int colours, std::function<bool(const CLevelLayout&)> allowed)
        : m_iColours(colours), m_Allowed(std::move(allowed))
    {
    }

    // `placed` holds the tile pairs `pairs` (in the order they were placed) and does not keep
    // moves. Keeps the longest run of them from the first that keeps moves and holds at least
    // `fewest` tiles (card tiles counted; a card tile laid on a pair's cell stays), then each later
    // pair that keeps moves. False, with `out` untouched, where no such run exists.
    bool Keep(const CLevelLayout& placed, const std::vector<tPair>& pairs, int fewest,
              CLevelLayout& out) const;
    // Adds to `layout`, which keeps moves, each pair of `more` (plain cells of it) in turn that
    // keeps moves, until it holds `tiles` tiles or the tries keep failing.
    void Grow(CLevelLayout& layout, const std::vector<tPair>& more, int tiles) const;

  private:
    bool Takes(const CLevelLayout& trial) const;

    int m_iColours;
    std::function<bool(const CLevelLayout&)> m_Allowed;
};
