// The game's own levels keep moves as play goes on: the self-test player, making the moves the
// move search finds (as a player following the hint), seldom meets a field without a move, which
// would start the level again at the cost of a life. Levels 50 and 100 and a sample across the
// episode, from fixed seeds; level_moves_sweep plays every level at length.
#include "tests/game/level_moves_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST_F(LevelMovesTest, PlayRarelyLeavesTheFieldWithoutAMove)
{
    int moves = 0, noMoves = 0;
    std::string perLevel;
    for (const int level : {7, 25, 50, 75, 100})
        for (const std::uint32_t seed : {1u, 2u})
        {
            const tRun run = PlayLevel(level, seed, 60);
            EXPECT_FALSE(run.m_bStalled) << "level " << level << " seed " << seed;
            moves += run.m_iMoves;
            noMoves += run.m_iNoMoves;
            perLevel += "level " + std::to_string(level) + " seed " + std::to_string(seed) + ": " +
                        std::to_string(run.m_iNoMoves) + " in " + std::to_string(run.m_iMoves) + " moves\n";
        }
    // Before the levels kept their moves, these met a field without a move every fourth move.
    EXPECT_LE(noMoves * 100, moves) << "fields without a move, at most one in a hundred moves:\n" << perLevel;
}

} // namespace
