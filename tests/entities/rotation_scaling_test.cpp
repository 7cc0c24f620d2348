// The rotators and scalers: the turn shown after each tick with and without physics, the angle
// wrap, the free axis (and a zero one), the growing scale factor, axis lengths from the parent,
// the linear and sine swings, and the eased scale curve with its loop, ping-pong and end modes.
#include "entities/ai_rotate_y.h"
#include "entities/ai_scale_by_spline.h"
#include "platform/gfx/math.h"
#include "tests/entities/motion_fixture.h"

#include <cmath>

namespace
{

using RotationScalingTest = MotionTest;

constexpr float kDegree = 3.14159265f / 180.0f;

bool AllFinite(const gfx::Matrix& m)
{
    for (const auto& row : m.m)
        for (float v : row)
            if (!std::isfinite(v))
                return false;
    return true;
}

TEST_F(RotationScalingTest, RotateZAtNinetyDegreesASecondShowsOneAndAHalfDegreesMoreEachTick)
{
    CEntity* e = Make(AI("CAIRotateZ", Key("fRotateSpeed", "90")));
    for (int tick = 1; tick <= 60; ++tick)
    {
        Tick();
        ExpectMatrixNear(e->m_mWorld, gfx::MatrixRotationZ(1.5f * kDegree * float(tick)), 2e-6f,
                         "tick " + std::to_string(tick));
    }
}

TEST_F(RotationScalingTest, EachAxisAndTheStartAngleAndTurnsPileUpWithoutPhysics)
{
    CEntity* x = Make(AI("CAIRotateX", Key("fRotateAngle", "10") + Key("fRotateSpeed", "60")));
    CEntity* y = Make(AI("CAIRotateY", Key("fRotateSpeed", "60")));
    CEntity* piled = Make(AI("CAIRotateZ", Key("fRotateSpeed", "60")), "CAINoPhysics");
    for (int tick = 1; tick <= 3; ++tick)
    {
        Tick();
        ExpectMatrixNear(x->m_mWorld, gfx::MatrixRotationX(float(10 + tick) * kDegree), 2e-6f, "x");
        ExpectMatrixNear(y->m_mWorld, gfx::MatrixRotationY(float(tick) * kDegree), 2e-6f, "y");
    }
    // Without physics the trajectory keeps each tick's turn: 1 + 2 + 3 degrees.
    ExpectMatrixNear(piled->m_mTrajectory, gfx::MatrixRotationZ(6.0f * kDegree), 2e-6f, "piled");
}

TEST_F(RotationScalingTest, TheAngleWrapsOnceItPassesAFullTurn)
{
    CEntity* e = Make(AI("CAIRotateY", Key("fRotateSpeed", "5000")));
    const auto* rotator = static_cast<const CAIRotateY*>(e->m_PrefixAIs.front());
    const float step = 5000.0f / 60.0f * kDegree;
    for (int tick = 0; tick < 200; ++tick)
    {
        Tick();
        EXPECT_LE(rotator->m_fAngle, 6.2831855f + step);
        EXPECT_GE(rotator->m_fAngle, 0.0f);
    }
}

TEST_F(RotationScalingTest, RotateAroundAxisTurnsThreeDegreesATickAboutAnyLengthOfAxis)
{
    CEntity* unit = Make(AI("CAIRotateAroundAxis", Key("p3RotationAxis", "0,0,1")));
    CEntity* longer = Make(AI("CAIRotateAroundAxis", Key("p3RotationAxis", "0,0,5")));
    CEntity* none = Make(AI("CAIRotateAroundAxis"));
    for (int tick = 1; tick <= 10; ++tick)
    {
        Tick();
        ExpectMatrixNear(unit->m_mWorld, gfx::MatrixRotationZ(3.0f * kDegree * float(tick)), 2e-6f, "unit");
        ExpectMatrixNear(longer->m_mWorld, unit->m_mWorld, 1e-6f, "axis of length 5");
        // A zero axis turns nothing and leaves no NaN.
        ExpectMatrixNear(none->m_mWorld, gfx::Matrix::Identity(), 0.0f, "zero axis");
    }
}

TEST_F(RotationScalingTest, ScaleFactorsGrowAfterTheyAreShown)
{
    CEntity* added = Make(AI("CAIScale", Key("p3ScaleVelocityAdd", "60,0,0")));
    CEntity* multiplied = Make(AI("CAIScale", Key("p3ScaleVelocityMul", "2,2,2")));
    CEntity* fixed = Make(AI("CAIScale", Key("p3Scale", "2,3,4")));
    for (int tick = 1; tick <= 4; ++tick)
    {
        Tick();
        EXPECT_NEAR(added->m_mWorld.m[0][0], float(tick), 1e-5) << tick;
        EXPECT_EQ(added->m_mWorld.m[1][1], 1.0f);
        EXPECT_NEAR(multiplied->m_mWorld.m[2][2], std::pow(1.0f + 1.0f / 60.0f, float(tick - 1)), 1e-5)
            << tick;
        EXPECT_VEC3_NEAR(
            (plat::Vec3{fixed->m_mWorld.m[0][0], fixed->m_mWorld.m[1][1], fixed->m_mWorld.m[2][2]}), 2, 3, 4,
            0);
    }
}

TEST_F(RotationScalingTest, ScaleWithParentTakesTheParentsAxisLengthsAndSkipsAZeroAxis)
{
    CEntity* parent = Make(AI("CAIScale", Key("p3Scale", "2,2,2")));
    CEntity* child =
        Make(AI("CAIRotateZ", Key("fRotateAngle", "30")) + AI("CAIScaleWithParent", Key("p3Scale", "1,2,3")),
             "", "", "Child");
    parent->AppendChild(child);
    // A root measures against the identity; an axis scaled to 0 before it stays 0.
    CEntity* flat =
        Make(AI("CAIScale", Key("p3Scale", "0,1,1")) + AI("CAIScaleWithParent", Key("p3Scale", "5,5,5")));
    Tick();
    // Trajectory mode: the child's trajectory axes are 2, 4 and 6 long, still turned by 30 degrees.
    EXPECT_NEAR(RowLength(child->m_mTrajectory, 0), 2.0f, 1e-5);
    EXPECT_NEAR(RowLength(child->m_mTrajectory, 1), 4.0f, 1e-5);
    EXPECT_NEAR(RowLength(child->m_mTrajectory, 2), 6.0f, 1e-5);
    EXPECT_NEAR(child->m_mTrajectory.m[0][1] / child->m_mTrajectory.m[0][0], std::tan(30.0f * kDegree), 1e-5);
    EXPECT_TRUE(AllFinite(flat->m_mWorld));
    EXPECT_EQ(RowLength(flat->m_mWorld, 0), 0.0f);
    EXPECT_NEAR(RowLength(flat->m_mWorld, 1), 5.0f, 1e-5);
}

TEST_F(RotationScalingTest, OscillateScaleLinearSwing)
{
    CEntity* e = Make(AI("CAIOscillateScale", Key("p3AxisWeights", "1,0,2")));
    const auto x = Run<float>(e, 200, [](const CEntity* e) { return RowLength(e->m_mWorld, 0); });
    EXPECT_NEAR(x[0], 0.01f, 1e-6);
    EXPECT_NEAR(x[49], 0.5f, 1e-4);
    EXPECT_NEAR(x[99], 1.0f, 1e-4);             // the top after about 100 ticks
    EXPECT_LT(x[109], x[104]);                  // then back down
    EXPECT_NEAR(x[199], 0.01f, 1e-4);           // one step above the bottom
    EXPECT_EQ(RowLength(e->m_mWorld, 1), 1.0f); // weight 0: untouched
    EXPECT_NEAR(RowLength(e->m_mWorld, 2), 2.0f * x[199], 1e-5);

    // Min and max given the wrong way round behave as 1 and 2; starting below, it climbs.
    CEntity* swapped = Make(AI("CAIOscillateScale", Key("fMinScale", "2") + Key("fMaxScale", "1")));
    const auto s = Run<float>(swapped, 3, [](const CEntity* e) { return RowLength(e->m_mWorld, 0); });
    EXPECT_NEAR(s[0], 1.0f, 1e-6); // clamped to the minimum
    EXPECT_NEAR(s[1], 1.01f, 1e-5);
    EXPECT_NEAR(s[2], 1.02f, 1e-5);
}

TEST_F(RotationScalingTest, OscillateScaleSineSwingAndItsDegenerateCases)
{
    // Starting at the maximum: phase pi/2. 60 degrees a second: pi/180 a tick.
    CEntity* top =
        Make(AI("CAIOscillateScale", Key("bSin", "true") + Key("fMinScale", "1") + Key("fMaxScale", "3") +
                                         Key("fInitalScale", "3") + Key("fSpeed", "1.0471976")));
    // An initial value beyond the range starts at the nearer end instead of a NaN phase.
    CEntity* beyond = Make(AI("CAIOscillateScale", Key("bSin", "true") + Key("fInitalScale", "5")));
    // A range of 0 in the local matrix scales the axes to 0; later ticks keep them 0 without NaN.
    CEntity* zero = Make(AI("CAIOscillateScale",
                            Key("bSin", "true") + Key("fMaxScale", "0") + Key("bApplyToTrajectory", "false")),
                         "CAINoPhysics");
    for (int tick = 1; tick <= 90; ++tick)
    {
        Tick();
        const float phase = 3.14159265f / 2 + float(tick) * 3.14159265f / 180.0f;
        EXPECT_NEAR(RowLength(top->m_mWorld, 0), std::sin(phase) + 2.0f, 1e-4) << tick;
        EXPECT_NEAR(RowLength(beyond->m_mWorld, 1),
                    std::sin(3.14159265f / 2 + 0.01f * float(tick)) * 0.5f + 0.5f, 1e-4);
        EXPECT_TRUE(AllFinite(zero->m_mWorld)) << tick;
    }
    EXPECT_EQ(RowLength(zero->m_mWorld, 0), 0.0f);
}

class ScaleBySplineTest : public MotionTest
{
  protected:
    CEntity* MakeSpline(const std::string& points, const std::string& keys = "")
    {
        return Make(AI("CAIScaleBySpline", keys + "<Spline>" + points + "</Spline>"));
    }
    static std::string Point(const char* time, const char* scale)
    {
        return std::string("<Point fTime=\"") + time + "\" p3Scale=\"" + scale + "\"/>";
    }
    static const CAIScaleBySpline* Spline(const CEntity* e)
    {
        return static_cast<const CAIScaleBySpline*>(e->m_PrefixAIs.front());
    }
};

TEST_F(ScaleBySplineTest, EasesBetweenPointsAndHoldsTheLastWithoutLooping)
{
    CEntity* e = MakeSpline(Point("0", "1,1,1") + Point("1", "2,2,2"), Key("bLooped", "false"));
    const auto x = Run<float>(e, 90, [](const CEntity* e) { return RowLength(e->m_mWorld, 0); });
    EXPECT_NEAR(x[0], 1.0f + (1.0f - std::cos(3.14159265f / 60.0f)) * 0.5f, 1e-5); // t = 1
    EXPECT_NEAR(x[29], 1.5f, 1e-5);
    EXPECT_NEAR(x[59], 2.0f, 1e-5);
    for (int i = 60; i < 90; ++i)
        EXPECT_NEAR(x[i], 2.0f, 1e-5) << "tick " << i + 1;
    EXPECT_TRUE(Spline(e)->m_bFinished);
}

TEST_F(ScaleBySplineTest, LoopPingPongAndDieOnFinishTimelines)
{
    const std::string points = Point("0", "1,1,1") + Point("0.5", "3,3,3"); // keys 0 and 30
    CEntity* looped = MakeSpline(points);
    CEntity* pingPong = MakeSpline(points, Key("bPingPong", "true"));
    CEntity* dying = MakeSpline(points, Key("bLooped", "false") + Key("bDieOnFinish", "true"));
    std::vector<float> loopTimes, pingTimes;
    for (int tick = 1; tick <= 64; ++tick)
    {
        Tick();
        loopTimes.push_back(Spline(looped)->m_fTime);
        pingTimes.push_back(Spline(pingPong)->m_fTime);
        if (tick == 30)
        {
            EXPECT_TRUE(Manager()->ContainsEntity(dying));
        }
    }
    EXPECT_EQ(std::vector<float>(loopTimes.begin() + 28, loopTimes.begin() + 33),
              (std::vector<float>{29, 30, 0, 1, 2}));
    EXPECT_EQ(std::vector<float>(pingTimes.begin() + 28, pingTimes.begin() + 33),
              (std::vector<float>{29, 30, 30, 29, 28}));
    EXPECT_EQ(std::vector<float>(pingTimes.begin() + 58, pingTimes.begin() + 64),
              (std::vector<float>{2, 1, 0, 0, 1, 2}));
    EXPECT_FALSE(Manager()->ContainsEntity(dying)); // killed on the tick after the last point
    // The loop ran 1 ... 30, 0 ... 30, 0, 1, 2.
    EXPECT_NEAR(RowLength(looped->m_mWorld, 0), 1.0f + 2.0f * (1.0f - std::cos(3.14159265f * 2 / 30)) * 0.5f,
                1e-5);
}

TEST_F(ScaleBySplineTest, BadPointsAreSkippedWithAWarningAndTheFirstOfATimeIsKept)
{
    CEntity* e =
        MakeSpline(Point("0", "1,1,1") + Point("0", "9,9,9") + "<point fTime=\"1\" p3Scale=\"5,5,5\"/>" +
                   "<Point fTime=\"2\"/>" + Point("-1", "2,2,2"));
    const auto& points = Spline(e)->m_Points;
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points.begin()->second.x, 1.0f);
    EXPECT_EQ(points.rbegin()->first, 60.0f);
    EXPECT_EQ(points.rbegin()->second.x, 2.0f);
    EXPECT_EQ(
        log.Count(
            "WARNING! CAIScaleBySpline: Wrong spline point met. Skipping. (File: \"z:\\entities\\e1.lbm\")."),
        2);
    EXPECT_EQ(log.Count("WARNING! CAIScaleBySpline: fTime<0 met. Ignoring sign."), 1);

    // No points: nothing happens.
    CEntity* empty = Make(AI("CAIScaleBySpline"));
    Tick();
    ExpectMatrixNear(empty->m_mWorld, gfx::Matrix::Identity(), 0.0f);
}

} // namespace
