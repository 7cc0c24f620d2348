// The share of a placing's tiles a field keeps: the run of pairs placed first that keeps moves,
// never fewer tiles than asked for, the card tiles kept, and more pairs taken while play keeps
// moves, up to the count asked for.
#include "tools/level_layout.h"
#include "tools/level_moves.h"
#include "tools/level_tile_share.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

constexpr int kSide = 8;
constexpr int kColours = 6;

CLevelLayout Open()
{
    CLevelLayout layout;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            layout.Set(r, c, CLevelLayout::kPlain);
    return layout;
}

CLevelTileShare::tPair Pair(int r, int c, int kind = CLevelLayout::kSilver)
{
    return {r, c, kSide - 1 - r, kSide - 1 - c, kind};
}

bool Tiled(const CLevelLayout& layout, const CLevelTileShare::tPair& pair)
{
    return layout.Code(pair.m_iRow, pair.m_iColumn) != CLevelLayout::kPlain &&
           layout.Code(pair.m_iRow2, pair.m_iColumn2) != CLevelLayout::kPlain;
}

// Two pairs at the edge first, then a chequer over the field: all of them leave play no move.
struct tPlacing
{
    CLevelLayout m_Layout = Open();
    std::vector<CLevelTileShare::tPair> m_Pairs;
    tPlacing()
    {
        m_Pairs = {Pair(0, 0), Pair(0, 2, CLevelLayout::kGold)};
        for (int r = 0; r < kSide / 2; ++r)
            for (int c = 0; c < kSide; ++c)
                if ((r + c) % 2 == 1)
                    m_Pairs.push_back(Pair(r, c));
        for (const CLevelTileShare::tPair& pair : m_Pairs)
        {
            m_Layout.Set(pair.m_iRow, pair.m_iColumn, pair.m_iKind);
            m_Layout.Set(pair.m_iRow2, pair.m_iColumn2, pair.m_iKind);
        }
        m_Layout.Set(4, 1, CLevelLayout::kCard); // a card tile laid on the last pair's cell
    }
};

const auto kAny = [](const CLevelLayout&) { return true; };

TEST(LevelTileShare, KeepsTheFirstPairsThatKeepMovesAndTheCardTiles)
{
    const tPlacing placing;
    ASSERT_FALSE(CLevelMoves::KeepsMoves(placing.m_Layout, kColours));
    const CLevelTileShare share(kColours, kAny);
    CLevelLayout kept;
    ASSERT_TRUE(share.Keep(placing.m_Layout, placing.m_Pairs, 0, kept));
    EXPECT_TRUE(CLevelMoves::KeepsMoves(kept, kColours));
    EXPECT_TRUE(Tiled(kept, placing.m_Pairs[0]));
    EXPECT_TRUE(Tiled(kept, placing.m_Pairs[1]));
    EXPECT_EQ(kept.Code(0, 2), CLevelLayout::kGold) << "a kept pair keeps its kind";
    EXPECT_EQ(kept.Code(4, 1), CLevelLayout::kCard);
    EXPECT_GT(kept.CountTiles(), 5);
    EXPECT_LT(kept.CountTiles(), placing.m_Layout.CountTiles());
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            if (kept.Code(r, c) != CLevelLayout::kPlain)
            {
                EXPECT_EQ(kept.Code(r, c), placing.m_Layout.Code(r, c)) << r << "," << c;
            }

    // Never fewer tiles than asked for: where that many leave no move, nothing is kept.
    CLevelLayout untouched = Open();
    EXPECT_FALSE(share.Keep(placing.m_Layout, placing.m_Pairs, placing.m_Layout.CountTiles() - 2, untouched));
    EXPECT_EQ(untouched.CountTiles(), 0);
}

TEST(LevelTileShare, GrowsAFieldThatKeepsMovesUpToTheTilesAskedFor)
{
    const CLevelTileShare share(kColours, kAny);
    std::vector<CLevelTileShare::tPair> more = {Pair(0, 0), Pair(0, 7), Pair(0, 3), Pair(3, 0), Pair(1, 1)};
    CLevelLayout layout = Open();
    share.Grow(layout, more, 6);
    EXPECT_EQ(layout.CountTiles(), 6);
    EXPECT_TRUE(Tiled(layout, more[0]) && Tiled(layout, more[1]) && Tiled(layout, more[2]));
    EXPECT_FALSE(Tiled(layout, more[3]));
    EXPECT_TRUE(CLevelMoves::KeepsMoves(layout, kColours));

    // Pairs that leave play no move are refused, and the tries stop once they keep failing.
    std::vector<CLevelTileShare::tPair> chequer;
    for (int r = 0; r < kSide / 2; ++r)
        for (int c = 0; c < kSide; ++c)
            if ((r + c) % 2 == 1)
                chequer.push_back(Pair(r, c));
    CLevelLayout grown = Open();
    share.Grow(grown, chequer, 64);
    EXPECT_TRUE(CLevelMoves::KeepsMoves(grown, kColours));
    EXPECT_LT(grown.CountTiles(), 32);
    // What the level may not take is not added.
    CLevelLayout refused = Open();
    const CLevelTileShare refusing(kColours, [](const CLevelLayout& l) { return l.CountTiles() <= 2; });
    refusing.Grow(refused, more, 10);
    EXPECT_EQ(refused.CountTiles(), 2);
}

} // namespace
