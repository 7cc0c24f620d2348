// The self-test player plays fixture levels from the fixed seed: the field's invariants hold
// after every tick, and a digest of the run (score, moves, lives, level, final lattice) stays
// the same from build to build, so a change in the order of draws or in the rules shows here.
#include "core/broker.h"
#include "tests/game/field_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{

class FieldSelfTestRunTest : public FieldTest
{
};

std::uint64_t Fnv1a(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char ch : text)
    {
        hash ^= ch;
        hash *= 1099511628211ull;
    }
    return hash;
}

TEST_F(FieldSelfTestRunTest, ASeededRunKeepsTheInvariantsAndItsDigest)
{
    LevelFile(1, 1, {"......", ".s..L.", "......", "......", "......", "......"});
    LevelFile(1, 2, {".....", ".s...", "..L..", ".....", "....."});
    Stats(2, Key("iNumColors", "4") + Key("iTime", "20"));
    Game()->m_iEpisode = 1;
    Game()->m_iLevel = 1;
    CAIGameLogic* logic =
        Field(Key("bMegaSelfTest", "true") + Key("iNumberOfLives", "2") + Key("iScorePerDetonation", "10") + Key("iScorePerDetonationMore", "5") +
              Key("fSwappingTime", "0.1"));
    Step();
    int livesAtStart = -1;
    CBroker::Instance()->GetIntSubParameter("Game\\iLives", livesAtStart);
    int swaps = 0, levels = 0, failures = 0;
    int lastLevel = Game()->m_iLevel;
    for (int tick = 0; tick < 2500; ++tick)
    {
        const bool failed = logic->m_bLevelFailed;
        const int swapState = logic->m_iSwapState;
        Step();
        swaps += swapState == 0 && logic->m_iSwapState == 1;
        failures += !failed && logic->m_bLevelFailed;
        if (Game()->m_iLevel != lastLevel)
        {
            ++levels;
            lastLevel = Game()->m_iLevel;
        }
        const std::string faults = CheckInvariants(4);
        ASSERT_EQ(faults, "") << "after tick " << tick;
    }
    int lives = -1;
    CBroker::Instance()->GetIntSubParameter("Game\\iLives", lives);
    const std::string digest = "score " + std::to_string(Score()) + " swaps " + std::to_string(swaps) + " moves " +
                               std::to_string(logic->m_iMoves) + " lives " + std::to_string(lives) + " levels " +
                               std::to_string(levels) + " failures " + std::to_string(failures) + "\n" + Lattice();
    EXPECT_GT(swaps, 10) << digest;
    EXPECT_EQ(lives, livesAtStart) << "the self-test costs no life";
    EXPECT_EQ(Fnv1a(digest), 759516182411512973ull) << digest;
}

} // namespace
