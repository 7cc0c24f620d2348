// The texture-coordinate behaviours: scrolling, the flipbook over a grid of frames, the fixed
// texture matrix, and the refusal of a texture channel the model does not have.
#include "entities/ai_animate_texture_coordinates.h"
#include "entities/ai_set_texture_matrix_trs.h"
#include "tests/entities/behaviour_fixture.h"

#include <cmath>
#include <utility>
#include <vector>

namespace
{

using Shift = std::pair<float, float>;

Shift ShiftOf(const CModel& model, int channel)
{
    const gfx::Matrix& m = model.m_matTexture[channel];
    EXPECT_EQ(m.m[2][0], m.m[3][0]);
    EXPECT_EQ(m.m[2][1], m.m[3][1]);
    return {m.m[2][0], m.m[2][1]};
}

float RowLength(const gfx::Matrix& m, int row)
{
    return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
}

class TextureBehaviourTest : public BehaviourTest
{
  protected:
    // The shifts of texture transform `channel` after each of `ticks` ticks.
    std::vector<Shift> Shifts(CEntity* e, int ticks, int channel = 0)
    {
        std::vector<Shift> out;
        for (int i = 0; i < ticks; ++i)
        {
            Tick();
            out.push_back(ShiftOf(*e->m_pModel, channel));
        }
        return out;
    }
};

TEST_F(TextureBehaviourTest, TextureMoveScrollsAlongTheNormalisedDirection)
{
    struct Case
    {
        std::string keys;
        Shift perTick;
    };
    const Case cases[] = {
        {Key("fSpeed", "6") + Key("p3Vector", "0,2,0"), {0.0f, 0.1f}},
        {"", {0.0f, 0.03f}},                                            // defaults: 1.8 per second along v
        {Key("fSpeed", "60") + Key("p3Vector", "3,4,0"), {0.6f, 0.8f}}, // one unit per tick
        {Key("fSpeed", "60") + Key("p3Vector", "0,0,0"), {0.0f, 0.0f}}, // a zero direction stays still
    };
    for (const Case& c : cases)
    {
        ResetServices();
        CEntity* e = ModelEntity(AI("CAITextureMove", c.keys));
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->m_pModel->bTextureTransform[0]);
        const std::vector<Shift> shifts = Shifts(e, 3);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(shifts[i].first, c.perTick.first * float(i + 1), 1e-5f)
                << c.keys << " tick " << i + 1;
            EXPECT_NEAR(shifts[i].second, c.perTick.second * float(i + 1), 1e-5f)
                << c.keys << " tick " << i + 1;
        }
        EXPECT_TRUE(e->m_pModel->bTextureTransform[0]);
        EXPECT_FALSE(e->m_pModel->bTextureTransform[1]);
    }
    EXPECT_EQ(log.Count("Warning: AI->CAITextureMove->Wrong vector p3Vector: (0, 0, 0)"), 1) << log.Text();
}

TEST_F(TextureBehaviourTest, AnimateTextureCoordinatesPlaysTheGridRowByRow)
{
    const std::string grid =
        Key("iNumStepsU", "4") + Key("iNumStepsV", "2") + Key("fStepU", "0.25") + Key("fStepV", "0.5");
    struct Case
    {
        const char* what;
        std::string keys;
        std::vector<Shift> shifts; // after ticks 1, 2, ...
        bool finished;
    };
    const std::vector<Shift> row = {{0.25f, 0},    {0.5f, 0},    {0.75f, 0},   {0, 0.5f},
                                    {0.25f, 0.5f}, {0.5f, 0.5f}, {0.75f, 0.5f}};
    auto with = [&](std::vector<Shift> tail)
    {
        std::vector<Shift> all = row;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    const Case cases[] = {
        {"looped", grid + Key("bLooped", "true"), with({{0, 0}, {0.25f, 0}}), false},
        {"once: the last frame stays", grid, with({{0.75f, 0.5f}, {0.75f, 0.5f}}), true},
        {"five steps",
         grid + Key("iNumSteps", "5"),
         {{0.25f, 0}, {0.5f, 0}, {0.75f, 0}, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}},
         true},
        {"a delay of 2 holds each frame three ticks",
         grid + Key("iDelay", "2"),
         {{0, 0}, {0, 0}, {0.25f, 0}, {0.25f, 0}, {0.25f, 0}, {0.5f, 0}},
         false},
        {"start 5: column 1, row 1",
         grid + Key("iStart", "5"),
         {{0.5f, 0.5f}, {0.75f, 0.5f}, {0.75f, 0.5f}},
         true},
        {"origin on channel 1",
         grid + Key("fOriginU", "0.125") + Key("fOriginV", "0.25") + Key("iTextureChannel", "1"),
         {{0.375f, 0.25f}, {0.625f, 0.25f}},
         false},
        {"a 1 by 1 grid writes its origin once",
         Key("iNumStepsU", "1") + Key("iNumStepsV", "1") + Key("fOriginU", "0.5") + Key("fOriginV", "0.75"),
         {{0.5f, 0.75f}, {0.5f, 0.75f}},
         true},
    };
    for (const Case& c : cases)
    {
        ResetServices();
        CEntity* e = ModelEntity(AI("CAIAnimateTextureCoordinates", c.keys));
        ASSERT_NE(e, nullptr);
        const int channel = c.keys.find("iTextureChannel") != std::string::npos ? 1 : 0;
        const std::vector<Shift> shifts = Shifts(e, static_cast<int>(c.shifts.size()), channel);
        for (std::size_t i = 0; i < shifts.size(); ++i)
        {
            EXPECT_FLOAT_EQ(shifts[i].first, c.shifts[i].first) << c.what << " tick " << i + 1;
            EXPECT_FLOAT_EQ(shifts[i].second, c.shifts[i].second) << c.what << " tick " << i + 1;
        }
        const auto* ai = dynamic_cast<CAIAnimateTextureCoordinates*>(e->m_PrefixAIs.at(0));
        ASSERT_NE(ai, nullptr);
        EXPECT_EQ(ai->m_bFinished, c.finished) << c.what;
        EXPECT_FALSE(e->m_pModel->bTextureTransform[1 - channel]) << c.what;
    }
}

TEST_F(TextureBehaviourTest, AnimationThatDiesOnFinishKillsItsOwnerAtTheEnd)
{
    CEntity* e =
        ModelEntity(AI("CAIAnimateTextureCoordinates",
                       Key("iNumStepsU", "2") + Key("iNumStepsV", "1") + Key("bDieOnFinish", "true")));
    ASSERT_NE(e, nullptr);
    const std::int32_t id = e->m_iID;
    Tick(); // frame 1
    EXPECT_TRUE(Manager()->ContainsEntityID(id));
    Tick(); // the end
    EXPECT_FALSE(Manager()->ContainsEntityID(id));
}

TEST_F(TextureBehaviourTest, ATextureChannelTheModelDoesNotHaveIsRefused)
{
    for (const char* cls : {"CAIAnimateTextureCoordinates", "CAISetTextureMatrixTRS"})
        for (const char* channel : {"2", "-1"})
        {
            ResetServices();
            CEntity* e =
                ModelEntity(AI(cls, Key("iNumStepsU", "2") + Key("iNumStepsV", "2") + Key("fStepU", "0.5") +
                                        Key("p3Transform", "0.5,0.5,0") + Key("iTextureChannel", channel)));
            ASSERT_NE(e, nullptr);
            Tick();
            Tick();
            for (int k = 0; k < 2; ++k)
            {
                EXPECT_FALSE(e->m_pModel->bTextureTransform[k]) << cls << " " << channel;
                EXPECT_EQ(ShiftOf(*e->m_pModel, k), Shift(0.0f, 0.0f)) << cls << " " << channel;
            }
            EXPECT_EQ(log.Count(std::string("Warning: AI->") + cls + "->Wrong iTextureChannel: " + channel),
                      1)
                << log.Text();
        }
}

TEST_F(TextureBehaviourTest, ExtremeGridKeysStayWithinTheIntRange)
{
    const char* const minInt = "-2147483648";
    const char* const maxInt = "2147483647";
    const std::string cases[] = {
        Key("iNumStepsU", "-1") + Key("iNumStepsV", "1") + Key("iStart", minInt),
        Key("iNumStepsU", minInt) + Key("iNumStepsV", minInt) + Key("iNumSteps", minInt),
        Key("iNumStepsU", maxInt) + Key("iNumStepsV", maxInt) + Key("iStart", maxInt) +
            Key("bLooped", "true"),
        Key("iNumStepsU", "2") + Key("iNumStepsV", "2") + Key("iDelay", maxInt),
    };
    for (const std::string& keys : cases)
    {
        ResetServices();
        CEntity* e = ModelEntity(AI("CAIAnimateTextureCoordinates", keys));
        ASSERT_NE(e, nullptr) << keys;
        for (int i = 0; i < 3; ++i)
            Tick(); // the sanitizers watch the arithmetic
    }
}

TEST_F(TextureBehaviourTest, SetTextureMatrixHoldsScaleRotationAndShift)
{
    // Scale alone on an identity transform.
    CEntity* e = ModelEntity(AI("CAISetTextureMatrixTRS", Key("p3Scale", "2,3,1")));
    ASSERT_NE(e, nullptr);
    Tick();
    const gfx::Matrix& m = e->m_pModel->m_matTexture[0];
    EXPECT_FLOAT_EQ(RowLength(m, 0), 2.0f);
    EXPECT_FLOAT_EQ(RowLength(m, 1), 3.0f);
    EXPECT_TRUE(e->m_pModel->bTextureTransform[0]);

    // Rotation alone keeps the row lengths the transform had; the shift is rewritten every tick.
    ResetServices();
    e = ModelEntity(
        AI("CAISetTextureMatrixTRS",
           Key("p3Rotation", "0,0,90") + Key("p3Transform", "0.25,0.5,9") + Key("iTextureChannel", "1")));
    ASSERT_NE(e, nullptr);
    gfx::Matrix& t = e->m_pModel->m_matTexture[1];
    t.m[0][0] = 4.0f;
    t.m[1][1] = 5.0f;
    Tick();
    EXPECT_NEAR(t.m[0][0], 0.0f, 1e-5f);
    EXPECT_NEAR(t.m[0][1], 4.0f, 1e-5f); // the x axis turned onto y, length kept
    EXPECT_NEAR(t.m[1][0], -5.0f, 1e-5f);
    EXPECT_NEAR(t.m[1][1], 0.0f, 1e-5f);
    EXPECT_EQ(ShiftOf(*e->m_pModel, 1), Shift(0.25f, 0.5f));
    EXPECT_TRUE(e->m_pModel->bTextureTransform[1]);
    EXPECT_FALSE(e->m_pModel->bTextureTransform[0]);
    t.m[2][0] = t.m[3][0] = 7.0f;
    Tick();
    EXPECT_EQ(ShiftOf(*e->m_pModel, 1), Shift(0.25f, 0.5f));

    // Rotation with scale: the rows are the rotation's, scaled.
    ResetServices();
    e = ModelEntity(AI("CAISetTextureMatrixTRS", Key("p3Rotation", "0,0,90") + Key("p3Scale", "2,3,1")));
    ASSERT_NE(e, nullptr);
    Tick();
    const gfx::Matrix& r = e->m_pModel->m_matTexture[0];
    EXPECT_NEAR(r.m[0][1], 2.0f, 1e-5f);
    EXPECT_NEAR(r.m[1][0], -3.0f, 1e-5f);
    EXPECT_EQ(ShiftOf(*e->m_pModel, 0), Shift(0.0f, 0.0f));
}

TEST_F(TextureBehaviourTest, WithoutAModelNothingHappens)
{
    for (const char* cls : {"CAITextureMove", "CAIAnimateTextureCoordinates", "CAISetTextureMatrixTRS"})
    {
        CEntity* e =
            LabelEntity(AI(cls, Key("iNumStepsU", "2") + Key("iNumStepsV", "2") + Key("p3Scale", "2,2,2")),
                        std::string("L") + cls);
        ASSERT_NE(e, nullptr) << cls;
        Tick();
        EXPECT_EQ(e->m_pModel, nullptr);
    }
}

} // namespace
