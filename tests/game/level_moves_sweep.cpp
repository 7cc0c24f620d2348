// level_moves_sweep: the broad sweep over the game's own levels, run by hand (not by ctest):
// every level played by the self-test player following the move search, over several seeds, a
// hundred moves a run. It prints one line per level (moves made, fields left without a move,
// time-outs, levels cleared; a cleared level starts again) and the whole figure: fields without a
// move per hundred moves. Release build: about a minute.
//
// ZEPHON_SWEEP_LEVELS (default "1-100": a range, or levels separated by commas),
// ZEPHON_SWEEP_SEEDS (default 5: seeds 1..N), ZEPHON_SWEEP_MOVES (default 100), ZEPHON_SWEEP_SHOW
// (1: print the lattice of every field left without a move), ZEPHON_SWEEP_DATA (another data
// folder holding Levels/, such as the output of a trial run of mklevels).
#include "tests/game/level_moves_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

int EnvInt(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

std::vector<int> Levels()
{
    const char* env = std::getenv("ZEPHON_SWEEP_LEVELS");
    const std::string text = env && *env ? env : "1-100";
    std::vector<int> levels;
    std::size_t at = 0;
    while (at < text.size())
    {
        std::size_t end = text.find(',', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string piece = text.substr(at, end - at);
        const std::size_t dash = piece.find('-');
        const int first = std::atoi(piece.c_str());
        const int last = dash == std::string::npos ? first : std::atoi(piece.c_str() + dash + 1);
        for (int level = first; level <= last; ++level)
            if (level >= 1 && level <= 100)
                levels.push_back(level);
        at = end + 1;
    }
    return levels;
}

TEST_F(LevelMovesTest, Sweep)
{
    const int seeds = EnvInt("ZEPHON_SWEEP_SEEDS", 5);
    const int moves = EnvInt("ZEPHON_SWEEP_MOVES", 100);
    m_bShowStuck = EnvInt("ZEPHON_SWEEP_SHOW", 0) != 0;
    if (const char* data = std::getenv("ZEPHON_SWEEP_DATA"); data && *data)
        m_sDataFolder = data;
    int totalMoves = 0, totalNoMoves = 0, totalTimeOuts = 0, cleared = 0, stalled = 0, runs = 0,
        levelsHit = 0;
    std::printf("level  moves  no-moves  time-outs  cleared\n");
    for (const int level : Levels())
    {
        tRun sum;
        int levelCleared = 0;
        for (int seed = 1; seed <= seeds; ++seed)
        {
            const tRun run = PlayLevel(level, static_cast<std::uint32_t>(seed), moves);
            sum.m_iMoves += run.m_iMoves;
            sum.m_iNoMoves += run.m_iNoMoves;
            sum.m_iTimeOuts += run.m_iTimeOuts;
            levelCleared += run.m_iCleared;
            stalled += run.m_bStalled;
            ++runs;
        }
        std::printf("%5d  %5d  %8d  %9d  %7d\n", level, sum.m_iMoves, sum.m_iNoMoves, sum.m_iTimeOuts,
                    levelCleared);
        std::fflush(stdout);
        totalMoves += sum.m_iMoves;
        totalNoMoves += sum.m_iNoMoves;
        totalTimeOuts += sum.m_iTimeOuts;
        cleared += levelCleared;
        levelsHit += sum.m_iNoMoves > 0;
    }
    std::printf("runs %d, moves %d, no more moves %d (%.2f per hundred moves, on %d levels), time-outs %d, "
                "cleared %d, stalled %d\n",
                runs, totalMoves, totalNoMoves, totalMoves ? 100.0 * totalNoMoves / totalMoves : 0.0,
                levelsHit, totalTimeOuts, cleared, stalled);
}

} // namespace
