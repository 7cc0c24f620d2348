// The level maker's count of the moves a field offers and its short play of the field: where
// lines can form, the rays between locks, fields that never offer a move and open fields that
// always do, and the same figures from the same layout.
#include "tools/level_layout.h"
#include "tools/level_moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A layout from rows of text: '.' plain cell, 'L' locked plain cell, 's' silver tile, '#' hole.
CLevelLayout Drawn(const std::vector<std::string>& rows)
{
    CLevelLayout layout;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
        {
            const char ch = rows[r][c];
            if (ch != '#')
                layout.Set(static_cast<int>(r), static_cast<int>(c),
                           ch == 's' ? CLevelLayout::kSilver : CLevelLayout::kPlain, ch == 'L');
        }
    return layout;
}

CLevelLayout Open(int side)
{
    return Drawn(std::vector<std::string>(static_cast<std::size_t>(side),
                                          std::string(static_cast<std::size_t>(side), '.')));
}

TEST(LevelMoves, WindowsAreThreeCellsInALineFreeOfTilesAndRays)
{
    struct tCase
    {
        const char* about;
        std::vector<std::string> rows;
        int windows;
    };
    const tCase cases[] = {
        {"open", {"...", "...", "..."}, 6},
        {"a tile in the middle", {"...", ".s.", "..."}, 4},
        {"a ray between two locks", {"L.L", "...", "..."}, 4}, // locks join lines, the ray cell does not
        {"a hole", {"...", "..#", "..."}, 4},
        {"a strip of two", {"..", "..", ".."}, 2},
    };
    for (const tCase& test : cases)
        EXPECT_EQ(CLevelMoves::CountWindows(Drawn(test.rows)), test.windows) << test.about;
}

TEST(LevelMoves, RaysJoinTwoLocksOfALineOverCellsWithNoLockOrHoleBetween)
{
    struct tCase
    {
        const char* about;
        std::string row;
        std::vector<int> rayColumns;
    };
    const tCase cases[] = {
        {"two locks", "L...L", {1, 2, 3}}, {"neighbours", "LL...", {}}, {"a hole between", "L.#.L", {}},
        {"three locks", "L.L.L", {1, 3}},  {"one lock", "..L..", {}},
    };
    for (const tCase& test : cases)
    {
        const CLevelMoves::tMask ray = CLevelMoves::RayCells(Drawn({test.row}));
        std::vector<int> columns;
        for (int c = 0; c < CLevelLayout::kSize; ++c)
            if (ray[0][c])
                columns.push_back(c);
        EXPECT_EQ(columns, test.rayColumns) << test.about;
    }
    // Along a column too.
    const CLevelMoves::tMask ray = CLevelMoves::RayCells(Drawn({"L", ".", ".", "L"}));
    EXPECT_TRUE(ray[1][0] && ray[2][0]);
}

TEST(LevelMoves, AFieldCutIntoPiecesOfTwoNeverOffersAMove)
{
    // Every third cell of each row and column has a tile: no three free cells in a line.
    std::vector<std::string> rows;
    for (int r = 0; r < 9; ++r)
    {
        std::string row;
        for (int c = 0; c < 9; ++c)
            row += (r + c) % 3 == 0 ? 's' : '.';
        rows.push_back(row);
    }
    const CLevelLayout bands = Drawn(rows);
    EXPECT_EQ(CLevelMoves::CountWindows(bands), 0);
    EXPECT_EQ(CLevelMoves::Average(bands, 5), 0.0f);
    const CLevelMoves::tPlay play = CLevelMoves::Play(bands, 5, 1, 10);
    EXPECT_EQ(play.m_iMoves, 0);
    EXPECT_GT(play.m_iStuck, 0);
    EXPECT_EQ(CLevelMoves::Play(bands, 5, 6, 10).m_iStuck, 6) << "each run meets a field without a move";
    EXPECT_EQ(CLevelMoves::Play(bands, 5, 6, 10, 1, 2).m_iStuck, 2) << "play stops once it has failed";
    EXPECT_FALSE(CLevelMoves::KeepsMoves(bands, 5));
}

TEST(LevelMoves, AnOpenFieldKeepsMovesAndMoreColoursOfferFewer)
{
    const CLevelLayout open = Open(9);
    const float five = CLevelMoves::Average(open, 5), seven = CLevelMoves::Average(open, 7);
    EXPECT_GT(five, seven);
    EXPECT_GT(seven, 5.0f);
    const CLevelMoves::tPlay play = CLevelMoves::Play(open, 5, 2, 100);
    EXPECT_EQ(play.m_iMoves, 200);
    EXPECT_EQ(play.m_iStuck, 0);
    EXPECT_TRUE(CLevelMoves::KeepsMoves(open, 5));
    // A narrow strip in many colours runs out of moves: lines only along it.
    EXPECT_FALSE(CLevelMoves::KeepsMoves(Drawn(std::vector<std::string>(12, "..")), 7));
}

TEST(LevelMoves, LocksCannotBeSwappedAndTheSameLayoutGivesTheSameFigures)
{
    // Three by three cells: with every ball locked, none can be swapped.
    const CLevelLayout free = Drawn({"...", "...", "..."});
    const CLevelLayout locked = Drawn({"LLL", "LLL", "LLL"});
    EXPECT_GT(CLevelMoves::Average(free, 4), 0.0f);
    EXPECT_EQ(CLevelMoves::Average(locked, 4), 0.0f);

    const CLevelLayout tiled = Drawn({"..........", "..........", "...ssss...", "...ssss...", ".........."});
    EXPECT_EQ(CLevelMoves::Average(tiled, 6, 20, 3), CLevelMoves::Average(tiled, 6, 20, 3));
    const CLevelMoves::tPlay a = CLevelMoves::Play(tiled, 6, 2, 50, 3),
                             b = CLevelMoves::Play(tiled, 6, 2, 50, 3);
    EXPECT_EQ(a.m_iMoves, b.m_iMoves);
    EXPECT_EQ(a.m_iStuck, b.m_iStuck);
}

} // namespace
