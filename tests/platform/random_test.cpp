#include "platform/random.h"

#include <gtest/gtest.h>

// The generator is the classic linear congruential one: these are its first values from seed 1.
TEST(Random, SeededSequenceIsTheClassicOne)
{
    plat::SeedRandom(1);
    EXPECT_EQ(plat::Random(), 41);
    EXPECT_EQ(plat::Random(), 18467);
    EXPECT_EQ(plat::Random(), 6334);
    EXPECT_EQ(plat::Random(), 26500);
}

TEST(Random, StaysInFifteenBitsAndRepeatsAfterReseeding)
{
    plat::SeedRandom(12345);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i)
    {
        int v = plat::Random();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, plat::kRandomMax);
        first.push_back(v);
    }
    plat::SeedRandom(12345);
    for (int v : first)
        EXPECT_EQ(plat::Random(), v);
}
