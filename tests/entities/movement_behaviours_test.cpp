// The movers: distance through the trajectory against a step on the local matrix, stopping at
// zero speed, the Y and Z movers' defaults, the sine swing, keeping to the parent, the identity
// reset of the trajectory and the random flyer's seeded draws.
#include "entities/ai_random_move_rotate.h"
#include "tests/entities/motion_fixture.h"
#include "tests/support/xml_text.h"

#include <cmath>
#include <memory>

namespace
{

using MovementTest = MotionTest;

TEST_F(MovementTest, MoveByVectorPositionsPerTick)
{
    struct Case
    {
        const char* what;
        std::string keys;
        const char* physics;
        std::vector<float> x; // world x after ticks 1, 2, 3, 4
    };
    const Case cases[] = {
        {"trajectory mode: the distance so far, whatever the vector's length",
         Key("fSpeed", "60") + Key("p3Vector", "2,0,0"),
         "",
         {1, 2, 3, 4}},
        {"local mode without physics: one step a tick",
         Key("fSpeed", "60") + Key("p3Vector", "2,0,0") + Key("bApplyToTrajectory", "false"),
         "CAINoPhysics",
         {1, 2, 3, 4}},
        {"accelerating from rest",
         Key("fAcceleration", "3600") + Key("p3Vector", "1,0,0"),
         "",
         {1, 3, 6, 10}},
        {"stopping at zero: speeds 0.6, then 0",
         Key("fSpeed", "60") + Key("fAcceleration", "-1440") + Key("bStopOnZeroSpeed", "true") +
             Key("p3Vector", "1,0,0"),
         "",
         {0.6f, 0.6f, 0.6f, 0.6f}},
        {"a zero vector never moves", Key("fSpeed", "600") + Key("p3Vector", "0,0,0"), "", {0, 0, 0, 0}},
        {"at rest with the stop flag never starts",
         Key("fAcceleration", "3600") + Key("bStopOnZeroSpeed", "true") + Key("p3Vector", "1,0,0"),
         "",
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        CEntity* e = Make(AI("CAIMoveByVector", c.keys), c.physics);
        ASSERT_NE(e, nullptr) << c.what;
        const auto x = Run<float>(e, 4, [](const CEntity* e) { return e->m_mWorld.m[3][0]; });
        for (std::size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR(x[i], c.x[i], 1e-5) << c.what << ", tick " << i + 1;
        e->Kill();
    }
}

TEST_F(MovementTest, MoveYAndMoveZDefaultsAndModes)
{
    CEntity* fast = Make(AI("CAIMoveY"));
    CEntity* slow = Make(AI("CAIMoveY", Key("fSpeed", "1.5")));
    CEntity* local = Make(AI("CAIMoveY", Key("bApplyToTrajectory", "false")), "CAINoPhysics");
    CEntity* z = Make(AI("CAIMoveZ"));
    for (int tick = 1; tick <= 3; ++tick)
    {
        Tick();
        EXPECT_NEAR(fast->m_mWorld.m[3][1], 1.5f * tick, 1e-5);
        EXPECT_NEAR(slow->m_mWorld.m[3][1], 0.025f * tick, 1e-6);
        EXPECT_NEAR(local->m_mWorld.m[3][1], 1.5f * tick, 1e-5);
        EXPECT_NEAR(z->m_mWorld.m[3][2], 1.5f * tick, 1e-5);
        EXPECT_EQ(z->m_mWorld.m[3][0], 0.0f);
    }
}

TEST_F(MovementTest, MoveSinXSwingsThreeUnitsEachWayOverOneHundredAndTwentyTicks)
{
    CEntity* e = Make(AI("CAIMoveSinX"));
    const auto x = Run<float>(e, 240, [](const CEntity* e) { return e->m_mWorld.m[3][0]; });
    EXPECT_NEAR(x[29], 3.0f, 1e-4); // a quarter period
    EXPECT_NEAR(x[59], 0.0f, 1e-4);
    EXPECT_NEAR(x[89], -3.0f, 1e-4);
    EXPECT_NEAR(x[119], 0.0f, 1e-4); // one period
    EXPECT_NEAR(x[149], 3.0f, 1e-4); // and again after the wrap
    for (float v : x)
        EXPECT_LE(std::fabs(v), 3.0f + 1e-5);

    // Initial angle in degrees, speed in degrees a second.
    CEntity* keyed = Make(
        AI("CAIMoveSinX", Key("fInitialAngle", "90") + Key("fAmplitude", "2") + Key("fAngleSpeed", "0")));
    Tick();
    EXPECT_NEAR(keyed->m_mWorld.m[3][0], 2.0f, 1e-5);
}

TEST_F(MovementTest, MoveWithParentKeepsTheOffset)
{
    CEntity* root = Make(AI("CAIMoveWithParent", Key("p3Position", "1,2,3")));
    Tick();
    EXPECT_VEC3_NEAR(Position(root), 1, 2, 3, 1e-6);

    // Under a moving parent, the trajectory follows the parent's trajectory.
    CEntity* parent = Make(AI("CAIMoveY"));
    CEntity* child = Make(AI("CAIMoveWithParent", Key("p3Position", "1,0,0")), "", "", "Child");
    parent->AppendChild(child);
    Tick();
    EXPECT_VEC3_NEAR((plat::Vec3{child->m_mTrajectory.m[3][0], child->m_mTrajectory.m[3][1],
                                 child->m_mTrajectory.m[3][2]}),
                     1, 1.5f, 0, 1e-6);
}

TEST_F(MovementTest, IdentityMatrixDropsTheMotionBeforeIt)
{
    CEntity* e = Make(AI("CAITestMoveX") + AI("CAIIdentityMatrix") + AI("CAIMoveY"));
    Tick();
    Tick();
    EXPECT_VEC3_NEAR(Position(e), 0, 3, 0, 1e-6);
}

TEST_F(MovementTest, RandomMoveRotateDrawsSevenNumbersAndFliesWithinItsLimits)
{
    auto element = XmlFromText(R"(<AI Name="CAIRandomMoveRotate"/>)");
    plat::SeedRandom(7);
    std::unique_ptr<CAIRandomMoveRotate> a(new CAIRandomMoveRotate(element.get()));
    const int next = plat::Random();
    plat::SeedRandom(7);
    for (int i = 0; i < 7; ++i)
        plat::Random();
    EXPECT_EQ(plat::Random(), next); // exactly seven draws
    plat::SeedRandom(7);
    std::unique_ptr<CAIRandomMoveRotate> b(new CAIRandomMoveRotate(element.get()));
    EXPECT_EQ(a->m_vVelocity.x, b->m_vVelocity.x); // the same seed, the same flight
    EXPECT_EQ(a->m_mRotationStep.m[0][1], b->m_mRotationStep.m[0][1]);

    // Over many seeds: speed within [0, 0.1 * sqrt(3)], a turn of at most 10 degrees a tick.
    for (std::uint32_t seed = 1; seed <= 200; ++seed)
    {
        plat::SeedRandom(seed);
        CAIRandomMoveRotate r(element.get());
        const float speed = std::sqrt(r.m_vVelocity.x * r.m_vVelocity.x + r.m_vVelocity.y * r.m_vVelocity.y +
                                      r.m_vVelocity.z * r.m_vVelocity.z);
        EXPECT_LE(speed, 0.17321f) << seed;
        const float trace = r.m_mRotationStep.m[0][0] + r.m_mRotationStep.m[1][1] + r.m_mRotationStep.m[2][2];
        const float degrees = std::acos(std::clamp((trace - 1.0f) * 0.5f, -1.0f, 1.0f)) * 57.29578f;
        EXPECT_LE(degrees, 10.001f) << seed;
    }

    // On an entity: the offset grows by the velocity each tick; an initial position replaces
    // the one along the velocity.
    plat::SeedRandom(3);
    CEntity* e = Make(AI("CAIRandomMoveRotate", Key("p3InitialPosition", "5,0,0") +
                                                    Key("fMinMoveSpeed", "6") + Key("fMaxMoveSpeed", "12")));
    const auto* mover = static_cast<const CAIRandomMoveRotate*>(e->m_PrefixAIs.front());
    const plat::Vec3 v = mover->m_vVelocity;
    const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    EXPECT_GE(speed, 0.1f - 1e-6); // at least the minimum, at most the minimum plus sqrt(3) ranges
    EXPECT_LE(speed, 0.1f + 0.17321f);
    for (int tick = 1; tick <= 3; ++tick)
    {
        Tick();
        EXPECT_VEC3_NEAR(Position(e), 5 + v.x * tick, v.y * tick, v.z * tick, 1e-5);
    }
}

} // namespace
