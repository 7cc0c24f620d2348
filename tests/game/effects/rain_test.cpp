// The rain: its launch rhythm, drops falling in tested sub-steps onto locked balls and tiles
// through the field's hooks, the burst at the bottom border, and its end.
#include "game/effects/ai_rain_life_time.h"
#include "tests/game/effects/effects_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class RainTest : public EffectsTest
{
  public:
    RainTest() { Sounds({"Splash"}); }
    // The rain with `keys`, its drops starting at x (both margins fixing it).
    CEntity* Rain(float x, const std::string& keys)
    {
        CEntity* rain = Carrier(AI("CAIRainLifeTime", Key("fMarginLeft", Text(x)) +
                                                         Key("fMarginRight", Text(640.0f - x)) + keys),
                                "", "Rain Bonus");
        rainID = rain ? rain->m_iID : -1;
        return rain;
    }
    static std::string Text(float v) { return std::to_string(v); }
    CAIRainLifeTime* Behaviour() const { return Find<CAIRainLifeTime>(Manager()->GetEntityByID(rainID)); }
    bool RainAlive() const
    {
        const CEntity* rain = Manager()->GetEntityByID(rainID);
        return rain && !rain->m_bKilled;
    }
    std::vector<CEntity*> Drops() const
    {
        std::vector<CEntity*> drops;
        if (const CEntity* rain = Manager()->GetEntityByID(rainID))
            for (CEntity* child = rain->GetFirstChild(); child; child = child->GetNextSibling())
                if (child->m_sName == "Rain Drop")
                    drops.push_back(child);
        return drops;
    }
    // A cell straight below (r, c) (the same x), at least `below` units lower.
    static std::pair<int, int> CellBelow(int r, int c, float below)
    {
        const plat::Vec2 p = Logic()->GetCellCentre(r, c);
        for (int row = 0; row < CAIGameLogic::kSize; ++row)
            for (int column = 0; column < CAIGameLogic::kSize; ++column)
            {
                const plat::Vec2 q = Logic()->GetCellCentre(row, column);
                if (std::fabs(q.x - p.x) < 0.5f && q.y - p.y >= below)
                    return {row, column};
            }
        return {-1, -1};
    }
    std::int32_t rainID = -1;
};

TEST_F(RainTest, DropsLaunchEveryDelayCountedFromTheFirstTick)
{
    struct Case
    {
        const char* name;
        std::string keys;
        std::vector<int> counts; // drops out after ticks 1, 2, ...
    };
    const Case cases[] = {
        {"a delay of 3 ticks", Key("fDropDelay", "0.05"), {0, 0, 1, 1, 1, 2, 2, 2, 3, 3}},
        {"no delay: a drop every tick", "", {1, 2, 3, 3, 3}},
        {"a delay below one tick: a drop every tick", Key("fDropDelay", "0.01"), {1, 2, 3, 3}},
    };
    EmptyField();
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Still drops (speed 0) over an empty field.
        ASSERT_NE(Rain(100, test.keys + Key("iNumDropsToLaunch", "3") + Key("fDropMoveSpeed", "0")), nullptr);
        for (std::size_t tick = 0; tick < test.counts.size(); ++tick)
        {
            Step();
            EXPECT_EQ(static_cast<int>(Drops().size()), test.counts[tick]) << "tick " << tick + 1;
        }
        for (CEntity* drop : Drops())
        {
            EXPECT_EQ(drop->m_mLocal.m[3][0], 100.0f);
            EXPECT_EQ(drop->m_mLocal.m[3][1], CAIRainLifeTime::kStartY);
            EXPECT_FLOAT_EQ(drop->m_mLocal.m[3][2], CAIRainLifeTime::kDropDepth);
        }
        delete Manager()->GetEntityByID(rainID);
    }
}

TEST_F(RainTest, ADropOpensTheLocksInReachOrElseHitsTheTiles)
{
    struct Case
    {
        const char* name;
        bool lock, tile, oneHitDestroy;
        const char* speed; // per second
        int locksLeft, tileKind;
    };
    const Case cases[] = {
        {"a lock opened", true, false, true, "600", 0, -1},
        {"a tile destroyed outright", false, true, true, "600", 0, -1},
        {"a tile taking one hit", false, true, false, "600", 0, 0},
        {"a lock in reach spares the tile", true, true, true, "600", 0, 1},
        {"a speed of 60 a tick cannot pass a lock", true, false, true, "3600", 0, -1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        EmptyField();
        MoveMouse(0, 0);
        audio->channels.clear();
        CFieldBall* ball = test.lock ? PutLocked(15, 15, 1) : nullptr;
        if (test.tile)
            PutTile(15, 16, 1); // gold, beside the lock
        // A drop meets a tile 40 above its centre (its radius 6 and the tiles' reach of 34), so
        // the explosion of 50 reaches it.
        const float x = test.lock ? Logic()->GetCellCentre(15, 15).x : Logic()->GetCellCentre(15, 16).x;
        ASSERT_NE(Rain(x, Key("iNumDropsToLaunch", "1") + Key("fDropMoveSpeed", test.speed) +
                              Key("fExplosionRadius", "50") + Key("sDeathParticles", "Drop Splash") +
                              Key("sDeathSound", "Splash") +
                              Key("bOneHitTileDestroy", test.oneHitDestroy ? "true" : "false")),
                  nullptr);
        int ticks = 0;
        while (RainAlive() && ticks < 200)
        {
            Step();
            ++ticks;
        }
        EXPECT_FALSE(RainAlive());
        if (ball)
        {
            EXPECT_FALSE(ball->m_bLocked);
        }
        if (test.tile)
        {
            EXPECT_EQ(Logic()->Cell(15, 16).m_iTileKind, test.tileKind);
        }
        // A hit has no burst.
        EXPECT_TRUE(Named("Drop Splash").empty());
        EXPECT_TRUE(Played().empty());
        Step();
    }
}

TEST_F(RainTest, TheSubStepsOfATickEndAtTheFirstHit)
{
    EmptyField();
    MoveMouse(0, 0);
    const auto [row, column] = CellBelow(10, 10, 30.0f);
    ASSERT_GE(row, 0);
    CFieldBall* upper = PutLocked(10, 10, 1);
    CFieldBall* lower = PutLocked(row, column, 1);
    // 600 units a tick: one tick reaches both, but the drop stops 18 above the upper lock and
    // its explosion of 20 reaches no further.
    ASSERT_NE(Rain(Logic()->GetCellCentre(10, 10).x, Key("iNumDropsToLaunch", "1") + Key("fDropMoveSpeed", "36000") +
                                                         Key("fExplosionRadius", "20")),
              nullptr);
    Step();
    EXPECT_FALSE(upper->m_bLocked);
    EXPECT_TRUE(lower->m_bLocked);
    EXPECT_FALSE(RainAlive());
}

TEST_F(RainTest, ADropPastTheBottomBurstsWithParticlesAndSound)
{
    EmptyField();
    ASSERT_NE(Rain(200, Key("iNumDropsToLaunch", "1") + Key("fDropMoveSpeed", "6000") + Key("fBottomBorderY", "100") +
                            Key("sDeathParticles", "Drop Splash;;Drop Splash") + Key("sDeathSound", "Splash")),
              nullptr);
    Step(); // launched, falls to 60
    ASSERT_EQ(Drops().size(), 1u);
    EXPECT_FLOAT_EQ(Drops()[0]->m_mLocal.m[3][1], 60.0f);
    Step(); // 160: bursts at 100
    EXPECT_TRUE(Drops().empty());
    const std::vector<CEntity*> splashes = Named("Drop Splash");
    ASSERT_EQ(splashes.size(), 2u);
    EXPECT_FLOAT_EQ(splashes[0]->m_mWorld.m[3][0], 200.0f);
    EXPECT_FLOAT_EQ(splashes[0]->m_mWorld.m[3][1], 100.0f);
    EXPECT_EQ(Played(), std::vector<std::string>{"Splash"});
    EXPECT_FALSE(RainAlive());
}

TEST_F(RainTest, DefaultsZeroDropsAndNoField)
{
    EmptyField();
    ASSERT_NE(Rain(0, ""), nullptr);
    const CAIRainLifeTime* rain = Behaviour();
    EXPECT_EQ(rain->m_fBottomBorderY, 480.0f); // a missing border is the frame's bottom
    EXPECT_EQ(rain->m_iNumDropsToLaunch, 10);
    EXPECT_EQ(rain->m_fDropMoveSpeed, 1.0f);
    EXPECT_EQ(rain->m_fExplosionRadius, 24.0f);
    EXPECT_TRUE(rain->m_bOneHitTileDestroy);
    delete Manager()->GetEntityByID(rainID);

    ASSERT_NE(Rain(0, Key("iNumDropsToLaunch", "0")), nullptr);
    Step();
    EXPECT_FALSE(RainAlive());
    Step();

    delete fieldEntity; // no field: an error every tick, nothing counted
    ASSERT_EQ(Logic(), nullptr);
    ASSERT_NE(Rain(0, ""), nullptr);
    Step();
    Step();
    EXPECT_EQ(log.Count("Error! CAIRainLifeTime should work only with existing instance of CAIGameLogic!"), 2);
    EXPECT_EQ(Behaviour()->m_iTickCounter, 0);
    EXPECT_TRUE(Drops().empty());
}

TEST_F(RainTest, DropsThatEndedByThemselvesAreNotWalkedAgain)
{
    EmptyField();
    ASSERT_NE(Rain(300, Key("iNumDropsToLaunch", "3") + Key("fDropMoveSpeed", "0")), nullptr);
    Run(3);
    std::vector<CEntity*> drops = Drops();
    ASSERT_EQ(drops.size(), 3u);
    drops[0]->Kill();
    delete drops[1];
    Step();
    EXPECT_EQ(Behaviour()->m_aDrops.size(), 1u);
    EXPECT_TRUE(RainAlive());
    delete drops[2];
    Step();
    EXPECT_FALSE(RainAlive());
}

} // namespace
