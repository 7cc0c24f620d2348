// The energy line: the strip built from its placement (counts, spans, the jitter's range, the
// refusal of a strip too long for 16-bit indices), the front and back ramps, and its end.
#include "game/effects/ai_energy_line.h"
#include "platform/gfx/math.h"
#include "platform/random.h"
#include "render/model.h"
#include "tests/game/effects/effects_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class EnergyLineTest : public EffectsTest
{
  public:
    // A line from `from` to `to` at depth 0.3, placed as the field places it.
    CEntity* Line(const std::string& keys, plat::Vec2 from, plat::Vec2 to)
    {
        CEntity* line = Carrier(AI("CAIEnergyLine", keys), "<AIPhysics Name=\"CAINoPhysics\"/>", "Line");
        if (!line)
            return nullptr;
        line->m_mLocal = gfx::MatrixTranslation(from.x, from.y, 0.3f);
        line->m_mLocal.m[0][0] = to.x - from.x;
        line->m_mLocal.m[0][1] = to.y - from.y;
        return line;
    }
    static std::vector<CModel::tCustomVertex>& Vertices(CEntity* line) { return line->m_pModel->m_pCustomMesh->m_Vertices; }
    static std::vector<std::uint16_t>& Indices(CEntity* line) { return line->m_pModel->m_pCustomMesh->m_Indices; }
    // Ticks until the line is killed, at most `limit`: the tick, or -1.
    int RunLine(CEntity* line, int limit)
    {
        const std::int32_t id = line->m_iID;
        for (int i = 1; i <= limit; ++i)
        {
            Tick();
            const CEntity* alive = Manager()->GetEntityByID(id);
            if (!alive || alive->m_bKilled)
                return i;
        }
        return -1;
    }
};

TEST_F(EnergyLineTest, TheStripHasFourVerticesAndSixIndicesPerQuad)
{
    struct Case
    {
        const char* name;
        std::string keys;
        std::size_t vertices;
        int killedOnTick; // within 3 ticks, -1 when still running
    };
    const Case cases[] = {
        {"defaults: three spans of ten", "", 120, -1},
        {"no additional points: one span", Key("iNumAdditionalPoints", "0"), 40, -1},
        {"one sub-segment a span", Key("iNumOfSubSegments", "1"), 12, -1},
        {"no sub-segments: no strip, killed on tick 2", Key("iNumOfSubSegments", "0"), 0, 2},
        {"more than 65,536 vertices: refused", Key("iNumAdditionalPoints", "0") + Key("iNumOfSubSegments", "16385"), 0, 2},
        {"exactly 65,536 vertices: built", Key("iNumAdditionalPoints", "0") + Key("iNumOfSubSegments", "16384"), 65536, -1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CEntity* line = Line(test.keys, {100, 100}, {300, 200});
        ASSERT_NE(line, nullptr);
        Tick();
        EXPECT_EQ(Vertices(line).size(), test.vertices);
        EXPECT_EQ(Indices(line).size(), test.vertices / 4 * 6);
        if (test.vertices >= 4)
        {
            const std::size_t last = Vertices(line).size() - 4;
            const std::vector<std::uint16_t> expected = {
                static_cast<std::uint16_t>(last), static_cast<std::uint16_t>(last + 1),
                static_cast<std::uint16_t>(last + 3), static_cast<std::uint16_t>(last + 3),
                static_cast<std::uint16_t>(last + 2), static_cast<std::uint16_t>(last)};
            EXPECT_EQ(std::vector<std::uint16_t>(Indices(line).end() - 6, Indices(line).end()), expected);
        }
        // The placement drops to the identity at its depth.
        EXPECT_EQ(line->m_mLocal.m[0][0], 1.0f);
        EXPECT_EQ(line->m_mLocal.m[0][1], 0.0f);
        EXPECT_EQ(line->m_mLocal.m[3][0], 0.0f);
        EXPECT_FLOAT_EQ(line->m_mLocal.m[3][2], 0.3f);
        const std::int32_t id = line->m_iID;
        EXPECT_EQ(RunLine(line, 2) + 1, test.killedOnTick < 0 ? 0 : test.killedOnTick);
        delete Manager()->GetEntityByID(id);
    }
    EXPECT_EQ(log.Count("Warning! CAIEnergyLine: a strip of 65540 vertices is too long. Skipping."), 1);
}

TEST_F(EnergyLineTest, AStraightLineRunsFromStartToEndWithTheTextureOncePerSpan)
{
    CEntity* line = Line(Key("fAdditionalPointsDeviation", "0") + Key("iNumOfSubSegments", "4") + Key("fLineWidth", "8"),
                         {100, 100}, {400, 100});
    Tick();
    const std::vector<CModel::tCustomVertex>& v = Vertices(line);
    ASSERT_EQ(v.size(), 48u);
    // Every corner lies half the width off the line; x grows along it.
    for (std::size_t i = 0; i < v.size(); ++i)
    {
        EXPECT_NEAR(std::fabs(v[i].y - 100.0f), 4.0f, 1e-3) << i;
        EXPECT_EQ(v[i].z, 0.0f);
        EXPECT_EQ(v[i].nz, 1.0f);
        EXPECT_EQ(v[i].color, 0u);
    }
    EXPECT_NEAR(v.front().x, 100.0f, 1e-3);
    EXPECT_NEAR(v.back().x, 400.0f, 1e-3);
    // Quad k of a span runs u from k/4 to (k+1)/4; the next span starts at 0 again.
    EXPECT_EQ(v[0].u, 0.0f);
    EXPECT_EQ(v[3].u, 0.25f);
    EXPECT_EQ(v[15].u, 1.0f);
    EXPECT_EQ(v[16].u, 0.0f);
    EXPECT_EQ(v[0].v, 0.0f);
    EXPECT_EQ(v[1].v, 1.0f);
    // Each quad's first corners are the last quad's second ones.
    EXPECT_EQ(v[4].x, v[2].x);
    EXPECT_EQ(v[5].y, v[3].y);
}

TEST_F(EnergyLineTest, AStartEqualToTheEndDrawsNothingVisibleAndStillRunsItsCourse)
{
    CEntity* line = Line("", {200, 200}, {200, 200});
    Tick();
    for (const CModel::tCustomVertex& v : Vertices(line))
    {
        EXPECT_EQ(v.x, 200.0f);
        EXPECT_EQ(v.y, 200.0f);
    }
    // The front crosses in 20 ticks, the back waits 100 and crosses in 20 more.
    const int killed = RunLine(line, 200);
    EXPECT_GE(killed, 119);
    EXPECT_LE(killed, 123);
}

TEST_F(EnergyLineTest, TheJitterStaysWithinTheDeviationAlsoAboveWhat32BitsHold)
{
    for (float deviation : {0.0f, 10.0f, 400.0f, 5000.0f})
    {
        CEntity* line = Line(Key("iNumAdditionalPoints", "6") + Key("fAdditionalPointsDeviation", std::to_string(deviation)),
                             {0, 0}, {700, 0});
        CAIEnergyLine* energy = Find<CAIEnergyLine>(line);
        bool wide = false;
        for (std::uint32_t seed = 1; seed <= 20; ++seed)
        {
            plat::SeedRandom(seed);
            const std::vector<plat::Vec2> p = energy->PathPoints({0, 0}, {700, 0});
            ASSERT_EQ(p.size(), 8u);
            for (std::size_t i = 1; i + 1 < p.size(); ++i)
            {
                EXPECT_NEAR(p[i].x, 100.0f * i, 1e-2);
                EXPECT_LE(std::fabs(p[i].y), deviation + 0.01f) << deviation;
                wide = wide || std::fabs(p[i].y) > deviation / 2;
            }
        }
        EXPECT_EQ(wide, deviation > 0) << deviation;
        delete line;
    }
}

TEST_F(EnergyLineTest, TheFrontAndBackRampsSetThePairsBrightness)
{
    CEntity* line = Line("", {0, 0}, {100, 0});
    CAIEnergyLine* energy = Find<CAIEnergyLine>(line);
    struct Case
    {
        float front, back, s, brightness;
    };
    const Case cases[] = {
        {0.5f, -0.05f, 0.6f, 0.0f},   // ahead of the front
        {0.5f, -0.05f, 0.45f, 0.5f},  // in the front's ramp
        {0.5f, -0.05f, 0.2f, 1.0f},   // behind the front
        {1.5f, 0.3f, 0.35f, 0.5f},    // in the back's ramp
        {1.5f, 0.3f, 0.2f, 0.0f},     // behind the back
        {0.35f, 0.3f, 0.32f, 0.2f},   // both ramps: the back's decides
    };
    for (const Case& test : cases)
    {
        energy->m_fFront = test.front;
        energy->m_fBack = test.back;
        EXPECT_NEAR(energy->Brightness(test.s), test.brightness, 1e-5)
            << test.front << " " << test.back << " " << test.s;
    }
    // On tick 2 the front stands at 0.05 and the back waits at -0.05: the first pair is half lit
    // by both ramps, the pairs beyond the front are dark.
    energy->m_fFront = energy->m_fBack = 0.0f;
    Tick();
    Tick();
    const std::vector<CModel::tCustomVertex>& v = Vertices(line);
    EXPECT_EQ(v[0].color, 0xFF7F7F7Fu);
    EXPECT_EQ(v[1].color, 0xFF7F7F7Fu);
    EXPECT_EQ(v[6].color, 0xFF000000u);
    EXPECT_EQ(v.back().color, 0xFF000000u);
}

TEST_F(EnergyLineTest, ABackDelayOfZeroStartsTheBackRightBehindTheFront)
{
    CEntity* line = Line(Key("fBackFrontDelay", "0"), {0, 0}, {100, 0});
    CAIEnergyLine* energy = Find<CAIEnergyLine>(line);
    Tick();
    Tick();
    EXPECT_FLOAT_EQ(energy->m_fFront, 0.05f);
    EXPECT_FLOAT_EQ(energy->m_fBack, 0.05f);
    const int killed = RunLine(line, 40); // the back reaches 1 on about tick 21
    EXPECT_GE(killed, 18);
    EXPECT_LE(killed, 20);
}

TEST_F(EnergyLineTest, WithoutACustomMeshTheLineWarnsAndDies)
{
    CEntity* line = Manager()->CreateEntityFromFile(
        EntityFile("bare.xml", "Bare", Key("bTextLabel", "true") + AIList(AI("CAIEnergyLine"), "CAINoPhysics")));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(RunLine(line, 1), 1);
    EXPECT_EQ(log.Count("Warning! CAIEnergyLine: Should be applied to custom mesh. Skipping."), 1);
}

} // namespace
