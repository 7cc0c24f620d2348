// Timed lights: the fade table step by step, the light placed with x negated, the weakest of
// seven dropped for an eighth, and lights put on the device within its limit of active lights.
#include "render/light_manager.h"
#include "tests/render/render_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace
{

class LightTest : public testing::Test
{
  protected:
    LightTest() : lights((CLightManager::DestroyInstance(), *CLightManager::Instance())) {}
    ~LightTest() override { CLightManager::DestroyInstance(); }
    CLightManager& lights;
};

constexpr gfx::ColorValue kWhite{1, 1, 1, 1};

TEST_F(LightTest, FadesInHoldsAndFadesOutStepByStep)
{
    struct Case
    {
        std::int32_t fadeIn, hold, fadeOut;
        float atCreation;
        std::vector<float> perStep; // the strength after each step while the light lives
    } cases[] = {
        {2, 2, 2, 0.0f, {0.5f, 1, 1, 1, 0.5f}},
        {0, 2, 0, 1.0f, {1}}, // no fade-in: full at once; no fade-out: gone at the hold's end
        {1, 0, 2, 0.0f, {1, 0.5f}},
        {4, 0, 0, 0.0f, {0.25f, 0.5f, 0.75f}},
        {0, 0, 0, 1.0f, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.fadeIn << "/" << c.hold << "/" << c.fadeOut);
        CLightManager::DestroyInstance();
        CLightManager& list = *CLightManager::Instance();
        list.AddDynamicLight({0, 0, 0}, {0.8f, 0.4f, 0.2f, 0.5f}, 10, c.fadeIn, c.hold, c.fadeOut);
        EXPECT_FLOAT_EQ(list.m_DynamicLights[0].m_Light.Diffuse.r, 0.8f * c.atCreation);
        for (float k : c.perStep)
        {
            list.Update();
            ASSERT_EQ(list.m_DynamicLights.size(), 1u);
            const gfx::Light& light = list.m_DynamicLights[0].m_Light;
            EXPECT_FLOAT_EQ(light.Diffuse.r, 0.8f * k);
            EXPECT_FLOAT_EQ(light.Specular.g, 0.4f * k);
            EXPECT_FLOAT_EQ(light.Ambient.b, 0.2f * k);
            EXPECT_FLOAT_EQ(light.Diffuse.a, 0.5f); // alpha is not faded
        }
        list.Update();
        EXPECT_TRUE(list.m_DynamicLights.empty());
    }
}

// Times near the int limit (a behaviour's seconds held at INT_MAX ticks) must neither overflow
// when summed nor end the light early: it is still lit, and holding, after many steps.
TEST_F(LightTest, TimesNearTheIntLimitKeepTheLightHolding)
{
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    lights.AddDynamicLight({0, 0, 0}, kWhite, 10, 1, big, big);
    for (int i = 0; i < 3; ++i)
        lights.Update();
    ASSERT_EQ(lights.m_DynamicLights.size(), 1u);
    EXPECT_FLOAT_EQ(lights.m_DynamicLights[0].Strength(), 1.0f);
}

TEST_F(LightTest, ALightIsAPointLightWithXNegated)
{
    lights.AddDynamicLight({1, 2, 3}, kWhite, 7.5f, 0, 10, 0);
    const gfx::Light& light = lights.m_DynamicLights[0].m_Light;
    EXPECT_EQ(light.Type, gfx::LightType::Point);
    EXPECT_EQ(light.Position.x, -1.0f);
    EXPECT_EQ(light.Position.y, 2.0f);
    EXPECT_EQ(light.Position.z, 3.0f);
    EXPECT_EQ(light.Range, 7.5f);
    EXPECT_EQ(light.Attenuation0, 1.0f);
    EXPECT_EQ(light.Attenuation1, 0.0f);
}

TEST_F(LightTest, AnEighthLightReplacesTheWeakest)
{
    struct Case
    {
        const char* what;
        std::vector<float> ranges; // seven lights, told apart by range
        std::int32_t fadeInOfThird;
        float dropped;
    } cases[] = {
        {"smallest colour times range", {5, 6, 7, 2, 8, 9, 3}, 0, 2},
        {"a light faded to nothing weighs 0", {5, 6, 7, 2, 8, 9, 3}, 5, 7},
        {"of equal weights the earlier", {5, 3, 7, 3, 8, 9, 3}, 0, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CLightManager::DestroyInstance();
        CLightManager& list = *CLightManager::Instance();
        for (std::size_t i = 0; i < c.ranges.size(); ++i)
            list.AddDynamicLight({0, 0, 0}, kWhite, c.ranges[i], i == 2 ? c.fadeInOfThird : 0, 100, 0);
        list.AddDynamicLight({0, 0, 0}, kWhite, 50, 0, 100, 0);
        ASSERT_EQ(list.m_DynamicLights.size(), 7u);
        std::vector<float> left;
        for (const tDynamicLight& light : list.m_DynamicLights)
            left.push_back(light.m_Light.Range);
        std::vector<float> expected = c.ranges;
        expected.erase(std::find(expected.begin(), expected.end(), c.dropped));
        expected.push_back(50);
        EXPECT_EQ(left, expected);
    }
}

TEST_F(LightTest, ApplyLightsStaysWithinTheDevicesLimit)
{
    gfx::ColorValue colours[7];
    for (int i = 0; i < 7; ++i)
    {
        colours[i] = {0.1f * float(i + 1), 0, 0, 1};
        lights.AddDynamicLight({float(i), 0, 0}, colours[i], 10, 0, 100, 0);
    }
    auto positionAt = [](gfx::Device* d, std::uint32_t index)
    {
        gfx::Light light;
        return d->GetLight(index, &light) == gfx::result::Ok ? light.Position.x : 99.0f;
    };
    auto enabled = [](gfx::Device* d, std::uint32_t index)
    {
        bool on = false;
        d->GetLightEnable(index, &on);
        return on;
    };

    // Four active lights at most: the first four timed lights, nothing set or disabled beyond.
    gfx::RecordingDevice* small = MakeRecordingDevice(640, 480, 4);
    lights.ApplyLights(small, false, true);
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(positionAt(small, i), -float(i));
        EXPECT_TRUE(enabled(small, i));
    }
    EXPECT_EQ(positionAt(small, 4), 99.0f);
    small->Release();

    // A fixed light first, then two timed ones; the rest of the eight disabled.
    gfx::RecordingDevice* d = MakeRecordingDevice(640, 480, 8);
    for (std::uint32_t i = 0; i < 8; ++i)
        d->LightEnable(i, true);
    lights.m_DynamicLights.erase(lights.m_DynamicLights.begin() + 2, lights.m_DynamicLights.end());
    gfx::Light fixed;
    fixed.Type = gfx::LightType::Directional;
    fixed.Position.x = 42;
    lights.m_FixedLights.push_back(&fixed);
    lights.m_dwFixedLights = 1;
    lights.ApplyLights(d, true, true);
    EXPECT_EQ(positionAt(d, 0), 42.0f);
    EXPECT_EQ(positionAt(d, 1), -0.0f);
    EXPECT_EQ(positionAt(d, 2), -1.0f);
    for (std::uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(enabled(d, i), i < 3) << i;

    // Timed lights only: they start at index 0.
    lights.ApplyLights(d, false, true);
    EXPECT_EQ(positionAt(d, 0), -0.0f);
    EXPECT_FALSE(enabled(d, 2));

    // Neither: every light below the limit is off.
    lights.ApplyLights(d, false, false);
    for (std::uint32_t i = 0; i < 8; ++i)
        EXPECT_FALSE(enabled(d, i)) << i;
    d->Release();
}

} // namespace
