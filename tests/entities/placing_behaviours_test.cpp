// The bounded, pinned, circling and facing behaviours: the ping-pong point in its box, the
// fixed position, the circle with its direction and a zero radius, and the billboard facing a
// camera that looks straight along or against the entity's up axis.
#include "entities/ai_bill_board.h"
#include "entities/ai_move_by_circle.h"
#include "entities/ai_volume_ping_pong.h"
#include "platform/gfx/math.h"
#include "render/camera_manager.h"
#include "tests/entities/motion_fixture.h"
#include "tests/support/xml_text.h"

#include <cmath>
#include <memory>

namespace
{

using PlacingTest = MotionTest;

TEST_F(PlacingTest, VolumePingPongBouncesInsideItsBox)
{
    // The default box (-20..20, -10..10, 0..10), from the origin at (0.05, 0, 0.1) a tick.
    CEntity* e = Make(AI("CAIVolumePingPong"));
    const auto z = Run<plat::Vec3>(e, 220, [](const CEntity* e) { return Position(e); });
    EXPECT_VEC3_NEAR(z[0], 0.05f, 0, 0.1f, 1e-6);
    int firstAbove = -1;
    for (int i = 0; i < 220; ++i)
        if (firstAbove < 0 && z[i].z > 10.0f)
            firstAbove = i;
    ASSERT_GE(firstAbove, 0);
    // The tick after z first exceeds 10 it turns back; it never stands more than a step outside.
    EXPECT_NEAR(z[firstAbove + 1].z, z[firstAbove].z - 0.1f, 1e-4);
    EXPECT_NEAR(z[firstAbove + 2].z, z[firstAbove + 1].z - 0.1f, 1e-4);
    for (const plat::Vec3& p : z)
    {
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_LE(p.z, 10.0f + 0.2f);
    }

    // Corners in any order; a zero component stays put even outside the box.
    auto element = XmlFromText(R"(<AI Name="CAIVolumePingPong"><p3BoundsP1 Value="10,5,5"/>)"
                               R"(<p3BoundsP2 Value="-10,-5,-5"/><p3InitialPosition Value="0,50,0"/>)"
                               R"(<p3InitialSpeedVector Value="3,0,1"/></AI>)");
    CEntity owner;
    CAIVolumePingPong bounce(element.get());
    bounce.m_pOwner = &owner;
    EXPECT_VEC3_NEAR(bounce.m_vBoxMin, -10, -5, -5, 0);
    EXPECT_VEC3_NEAR(bounce.m_vBoxMax, 10, 5, 5, 0);
    float lowest = 0, highest = 0;
    for (int i = 0; i < 100; ++i)
    {
        owner.m_mTrajectory = g_mIdentity;
        bounce.Tick();
        lowest = std::min(lowest, bounce.m_vPosition.x);
        highest = std::max(highest, bounce.m_vPosition.x);
        EXPECT_EQ(owner.m_mTrajectory.m[3][1], 50.0f);
    }
    EXPECT_LT(lowest, -10.0f);
    EXPECT_GE(lowest, -13.0f);
    EXPECT_GT(highest, 10.0f);
    EXPECT_LE(highest, 13.0f);
    bounce.Reset();
    EXPECT_VEC3_NEAR(bounce.m_vPosition, 0, 50, 0, 0);
}

TEST_F(PlacingTest, PositionReplacesOnlyTheTranslation)
{
    CEntity* e = Make(AI("CAIRotateZ", Key("fRotateAngle", "90")) + AI("CAITestMoveX") +
                      AI("CAIPosition", Key("p3Position", "4,5,6")));
    for (int tick = 0; tick < 2; ++tick)
    {
        Tick();
        gfx::Matrix expected = gfx::MatrixRotationZ(1.5707964f);
        expected.m[3][0] = 4, expected.m[3][1] = 5, expected.m[3][2] = 6;
        ExpectMatrixNear(e->m_mWorld, expected, 1e-6f);
    }
}

TEST_F(PlacingTest, MoveByCirclePerTick)
{
    struct Case
    {
        const char* what;
        std::string keys;
        float radius, speed, sign; // sign -1: the "Left" way round
    };
    const Case cases[] = {
        {"defaults with radius 2", Key("fRadius", "2"), 2, 0.05f, 1},
        {"left, in lower case", Key("fRadius", "2") + Key("sDirection", "left") + Key("fSpeed", "6"), 2, 0.1f,
         -1},
        {"another direction text is right", Key("sDirection", "Up"), 1, 0.05f, 1},
    };
    for (const Case& c : cases)
    {
        CEntity* e = Make(AI("CAIMoveByCircle", c.keys));
        for (int tick = 1; tick <= 40; ++tick)
        {
            Tick();
            const float angle = c.speed / c.radius * float(tick);
            const float theta = -c.sign * angle, s = c.sign * c.radius;
            gfx::Matrix expected = gfx::MatrixRotationZ(theta);
            expected.m[3][0] = s + s * std::cos(theta);
            expected.m[3][1] = s * std::sin(theta);
            ExpectMatrixNear(e->m_mWorld, expected, 2e-5f,
                             std::string(c.what) + ", tick " + std::to_string(tick));
            // On the circle of that radius about (s, 0, 0).
            EXPECT_NEAR(std::hypot(e->m_mWorld.m[3][0] - s, e->m_mWorld.m[3][1]), c.radius, 2e-5);
        }
        e->Kill();
    }
}

TEST_F(PlacingTest, AZeroRadiusIsRefusedAndNeverDividesByZero)
{
    auto element = XmlFromText(R"(<AI Name="CAIMoveByCircle"><fRadius Value="0"/></AI>)");
    CAIMoveByCircle refused(element.get());
    EXPECT_EQ(refused.m_fRadius, 1.0f); // the default stays
    EXPECT_EQ(log.Count("WARNING! CAIMoveByCircle: fRadius 0 describes no circle."), 1);

    // Set to 0 by code: the angle stands still and the entity stays put.
    CEntity owner;
    refused.m_pOwner = &owner;
    refused.m_fRadius = 0.0f;
    refused.Tick();
    EXPECT_EQ(refused.m_fAngle, 0.0f);
    ExpectMatrixNear(owner.m_mTrajectory, gfx::Matrix::Identity(), 0.0f);
}

TEST_F(PlacingTest, BillBoardFacesACameraLookingAlongOrAgainstItsUpAxis)
{
    struct Case
    {
        const char* what;
        plat::Vec3 view;
    };
    const Case cases[] = {
        {"already along", {0, 1, 0}},
        {"straight against", {0, -1, 0}},
        {"slanted", {0.6f, 0, 0.8f}},
    };
    for (const Case& c : cases)
    {
        CCameraManager::Instance()->GetCamera(0).m_vDirection = c.view;
        CEntity owner;
        owner.m_mLocal.m[0][3] = 7.0f; // cleared
        owner.m_mLocal.m[3][0] = 2.0f; // kept
        CAIBillBoard board(&owner);
        board.Tick();
        const gfx::Matrix& l = owner.m_mLocal;
        EXPECT_VEC3_NEAR((plat::Vec3{l.m[1][0], l.m[1][1], l.m[1][2]}), c.view.x, c.view.y, c.view.z, 1e-5);
        // Still a rotation: unit axes, right-handed as before.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(RowLength(l, i), 1.0f, 1e-5) << c.what;
        EXPECT_NEAR(gfx::MatrixDeterminant(l), 1.0f, 1e-5) << c.what;
        EXPECT_EQ(l.m[0][3], 0.0f);
        EXPECT_EQ(l.m[3][0], 2.0f);
    }
}

} // namespace
