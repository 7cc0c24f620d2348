#include "tools/level_tile_share.h"

#include "tools/level_moves.h"

#include <algorithm>
#include <cstddef>

bool CLevelTileShare::Takes(const CLevelLayout& trial) const
{
    return m_Allowed(trial) && CLevelMoves::KeepsMoves(trial, m_iColours);
}

bool CLevelTileShare::Keep(const CLevelLayout& placed, const std::vector<tPair>& pairs, int fewest,
                           CLevelLayout& out) const
{
    // The first `count` pairs and those numbered in `added`.
    auto share = [&](std::size_t count, const std::vector<std::size_t>& added)
    {
        CLevelLayout trial = placed;
        for (std::size_t i = count; i < pairs.size(); ++i)
            if (std::find(added.begin(), added.end(), i) == added.end())
                for (const auto& [r, c] : {std::pair{pairs[i].m_iRow, pairs[i].m_iColumn},
                                           std::pair{pairs[i].m_iRow2, pairs[i].m_iColumn2}})
                    if (trial.IsCell(r, c) && trial.Code(r, c) != CLevelLayout::kCard)
                        trial.Set(r, c, CLevelLayout::kPlain);
        return trial;
    };
    // The longest run, found by halving between the shortest that holds enough tiles and all but
    // the last pair (all of them did not keep moves).
    int shortest = 0, longest = -1, last = static_cast<int>(pairs.size()) - 1;
    while (shortest <= last && share(static_cast<std::size_t>(shortest), {}).CountTiles() < fewest)
        ++shortest;
    while (shortest <= last)
    {
        const int middle = (shortest + last) / 2;
        if (CLevelMoves::KeepsMoves(share(static_cast<std::size_t>(middle), {}), m_iColours))
        {
            longest = middle;
            shortest = middle + 1;
        }
        else
            last = middle - 1;
    }
    if (longest < 0)
        return false;
    std::vector<std::size_t> added;
    for (std::size_t i = static_cast<std::size_t>(longest) + 1, refused = 0;
         i < pairs.size() && refused < kRefusalsToStop; ++i)
    {
        added.push_back(i);
        if (Takes(share(static_cast<std::size_t>(longest), added)))
            refused = 0;
        else
        {
            added.pop_back();
            ++refused;
        }
    }
    out = share(static_cast<std::size_t>(longest), added);
    return true;
}

void CLevelTileShare::Grow(CLevelLayout& layout, const std::vector<tPair>& more, int tiles) const
{
    for (std::size_t i = 0, refused = 0;
         i < more.size() && refused < kRefusalsToStop && layout.CountTiles() < tiles; ++i)
    {
        CLevelLayout trial = layout;
        for (const auto& [r, c] :
             {std::pair{more[i].m_iRow, more[i].m_iColumn}, std::pair{more[i].m_iRow2, more[i].m_iColumn2}})
            if (trial.IsCell(r, c))
                trial.Set(r, c, more[i].m_iKind);
        if (Takes(trial))
        {
            layout = trial;
            refused = 0;
        }
        else
            ++refused;
    }
}
