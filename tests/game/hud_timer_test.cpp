// The round timer: the clip planes of its two halves and the place of its pointer for values
// around the dial, a missing child, an empty broker path.
#include "game/hud/timer.h"
#include "render/model.h"
#include "tests/game/hud_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{

using Planes = std::vector<std::array<float, 4>>;

class TimerTest : public HudTest
{
  public:
    CAITimer* Timer(const std::string& keys,
                    const std::vector<std::string>& children = {"Left", "Right", "Pointer"})
    {
        timer = Make("Timer" + std::to_string(++timers), "CAITimer", keys, Children(children));
        return dynamic_cast<CAITimer*>(timer->m_PrefixAIs.front());
    }
    Planes PlanesOf(const std::string& child) const
    {
        return timer->FindChild(child)->m_pModel->m_ClipPlanes;
    }
    CEntity* timer = nullptr;
    int timers = 0;
};

void ExpectPlanes(const Planes& actual, const Planes& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(actual[i][k], expected[i][k], 1e-5f) << "plane " << i << " element " << k;
}

TEST_F(TimerTest, TheHalvesAreCutAndThePointerStandsOnTheSectorsEdge)
{
    struct Case
    {
        float value;
        Planes left, right;
        float x, y; // the pointer
    };
    const Planes leftOnly{{-1, 0, 0, 0}};
    const Case cases[] = {
        {100, leftOnly, {{1, 0, 0, 0}, {1, 0, 0, 0}}, 0, -10},
        {75, leftOnly, {{1, 0, 0, 0}, {0, 0, -1, 0}}, 10, 0},
        {50, {{-1, 0, 0, 0}, {-1, 0, 0, 0}}, {{1, 0, 0, 0}, {-1, 0, 0, 0}}, 0, 10},
        {25, {{-1, 0, 0, 0}, {0, 0, 1, 0}}, {{1, 0, 0, 0}, {-1, 0, 0, 0}}, -10, 0},
        {0, {{-1, 0, 0, 0}, {1, 0, 0, 0}}, {{1, 0, 0, 0}, {-1, 0, 0, 0}}, 0, -10},
    };
    CAITimer* clock = Timer(Key("fRadius", "10") + Key("sBrokerPath", "Game\\fTime"));
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.value);
        Broker()->SetFloatSubParameter("Game\\fTime", test.value);
        Step();
        EXPECT_EQ(clock->m_fValue, test.value);
        ExpectPlanes(PlanesOf("Left"), test.left);
        ExpectPlanes(PlanesOf("Right"), test.right);
        const gfx::Matrix& pointer = timer->FindChild("Pointer")->m_mLocal;
        EXPECT_NEAR(pointer.m[3][0], test.x, 1e-5f);
        EXPECT_NEAR(pointer.m[3][1], test.y, 1e-5f);
    }
}

TEST_F(TimerTest, AnEmptyPathShowsTheFullDiscAndAMissingKeyKeepsTheValue)
{
    Broker()->SetFloatSubParameter("Game\\fTime", 30);
    CAITimer* clock = Timer("");
    Step();
    EXPECT_EQ(clock->m_fValue, 100.0f);
    ExpectPlanes(PlanesOf("Left"), {{-1, 0, 0, 0}});
    EXPECT_NEAR(timer->FindChild("Pointer")->m_mLocal.m[3][1], -200.0f, 1e-3f); // the default radius

    CAITimer* other = Timer(Key("sBrokerPath", "Game\\fGone"));
    Step();
    EXPECT_EQ(other->m_fValue, 100.0f);
}

TEST_F(TimerTest, AMissingHalfSkipsTheSectorsButNotThePointer)
{
    Broker()->SetFloatSubParameter("Game\\fTime", 25);
    Timer(Key("fRadius", "10") + Key("sBrokerPath", "Game\\fTime"), {"Left", "Pointer"});
    Step();
    EXPECT_TRUE(PlanesOf("Left").empty());
    EXPECT_NEAR(timer->FindChild("Pointer")->m_mLocal.m[3][0], -10.0f, 1e-5f);
}

} // namespace
