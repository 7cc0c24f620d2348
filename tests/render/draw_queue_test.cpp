// The draw queue: what each primitive adds, the colour stack, the flush's draws in their order
// with their states and cameras, texts drawn through the font cache with one lookup per run of
// a font name, and Clear.
#include "render/draw_queue.h"
#include "tests/render/font_fixture.h"

#include <gtest/gtest.h>

namespace
{

class DrawQueueTest : public testing::Test
{
  protected:
    DrawQueueTest()
    {
        CDrawQueue::DestroyInstance();
        queue = CDrawQueue::Instance();
    }
    ~DrawQueueTest() override { CDrawQueue::DestroyInstance(); }
    FontFixture f;
    CDrawQueue* queue = nullptr;
};

TEST_F(DrawQueueTest, PrimitivesAddTheirSegmentsInTheCurrentColour)
{
    const float rect[4] = {10, 20, 30, 40};
    queue->AddRectangle(rect);
    ASSERT_EQ(queue->m_Group2D.m_Lines.size(), 8u);
    const auto& l = queue->m_Group2D.m_Lines;
    EXPECT_EQ(l[0].x, 10);
    EXPECT_EQ(l[1].x, 30);
    EXPECT_EQ(l[3].y, 40);
    EXPECT_EQ(l[7].x, 10);
    EXPECT_EQ(l[7].y, 20);
    EXPECT_EQ(l[0].colour, 0xFFFFFFFFu);

    queue->PushColour();
    queue->SetColour(0x5FFFFFFF);
    const float box[6] = {-1, -2, -3, 1, 2, 3};
    queue->AddBox(box);
    const float sphere[4] = {0, 5, 0, 2};
    queue->AddSphere(sphere, 15, 15);
    queue->PopColour();
    queue->PopColour(); // nothing left on the stack: the colour stays
    EXPECT_EQ(queue->m_dwColour, 0xFFFFFFFFu);

    const auto& lines = queue->m_Depth3D.m_Lines;
    ASSERT_EQ(lines.size(), 24u + 480u); // 12 edges, then 16 rings of 15 segments
    EXPECT_EQ(lines[0].colour, 0x5FFFFFFFu);
    for (std::size_t i = 0; i < 24; ++i)
        EXPECT_TRUE(std::abs(lines[i].x) == 1 && std::abs(lines[i].y) == 2 && std::abs(lines[i].z) == 3);
    // Ring 0 sits at the bottom as one point, the last ring at the top.
    EXPECT_FLOAT_EQ(lines[24].y, 3);
    EXPECT_FLOAT_EQ(lines[24].x, 0);
    EXPECT_FLOAT_EQ(lines.back().y, 7);
    EXPECT_TRUE(queue->m_NoDepth3D.m_Lines.empty());

    queue->m_bDepthTest = false;
    queue->AddBox(box);
    EXPECT_EQ(queue->m_NoDepth3D.m_Lines.size(), 24u);
}

TEST_F(DrawQueueTest, TheTransformMovesEveryPoint)
{
    queue->m_matTransform.m[3][0] = 100;
    queue->m_matTransform.m[0][0] = 2;
    const float rect[4] = {1, 1, 2, 2};
    queue->AddRectangle(rect);
    EXPECT_EQ(queue->m_Group2D.m_Lines[0].x, 102);
    EXPECT_EQ(queue->m_Group2D.m_Lines[1].x, 104);
}

TEST_F(DrawQueueTest, FlushDrawsTheGroupsInOrderWithTheirStates)
{
    using RS = gfx::RenderState;
    queue->m_Depth3D.m_Triangles.resize(4); // one whole triangle
    queue->m_Depth3D.m_Lines.resize(3);     // one whole segment
    queue->m_Depth3D.m_Points.resize(2);
    queue->m_NoDepth3D.m_Lines.resize(2);
    queue->m_Group2D.m_Lines.resize(8);
    queue->Flush();
    const auto& d = f.device->Draws();
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[0].type, gfx::PrimitiveType::TriangleList);
    EXPECT_EQ(d[0].primitiveCount, 1u);
    EXPECT_EQ(d[0].stride, 16u);
    EXPECT_EQ(d[1].type, gfx::PrimitiveType::LineList);
    EXPECT_EQ(d[1].primitiveCount, 1u);
    EXPECT_EQ(d[2].type, gfx::PrimitiveType::PointList);
    EXPECT_EQ(d[2].primitiveCount, 2u);
    EXPECT_EQ(d[2].stride, 20u);
    EXPECT_EQ(d[2].fvf, gfx::fvf::Xyz | gfx::fvf::PSize | gfx::fvf::Diffuse);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(d[i].state.Render(RS::ZEnable), 1u);
        EXPECT_EQ(d[i].state.Render(RS::CullMode), gfx::cull::Ccw);
        EXPECT_EQ(d[i].state.Transform(gfx::TransformType::World).m[0][0], -1.0f);
    }
    EXPECT_EQ(d[3].state.Render(RS::ZEnable), 0u);
    EXPECT_EQ(d[3].state.Render(RS::ZWriteEnable), 0u);
    EXPECT_EQ(d[4].primitiveCount, 4u);
    EXPECT_EQ(d[4].state.Render(RS::CullMode), gfx::cull::None);
    EXPECT_EQ(d[4].state.Render(RS::AlphaBlendEnable), 1u);
    EXPECT_EQ(d[4].state.Stage(0, gfx::TextureStageState::ColorOp), gfx::top::SelectArg1);
    EXPECT_EQ(d[4].state.Stage(0, gfx::TextureStageState::ColorArg1), gfx::ta::Diffuse);
    EXPECT_TRUE(CCameraManager::s_b2DCurrent);

    queue->Clear();
    f.device->ClearRecords();
    queue->Flush();
    EXPECT_TRUE(f.device->Draws().empty());
}

TEST_F(DrawQueueTest, TextsAreDrawnInOrderWithOneLookupPerRunOfAFontName)
{
    f.FontList(R"(<AllFonts><Font Name="Digits" FileName="Digits.xml"/></AllFonts>)");
    f.FontFile("Digits", OneLineArt({4, 6}, 8, 5), "12");
    queue->AddText(10, 20, 1, 1, "1", "", 0); // no font name: skipped, nothing looked up
    queue->SetColour(0xFF00FF00);
    queue->AddText(398, 435, 1, 1, "12", "Digits", 5);
    queue->AddText(44, 104, 1, 1, "2", "DIGITS", 37);
    queue->AddText(50, 50, 1, 1, "1", "Nowhere", 0);
    queue->AddText(60, 60, 1, 1, "1", "nowhere", 0);
    queue->Flush();
    const auto& d = f.device->Draws();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].primitiveCount, 4u);
    EXPECT_EQ(d[0].Dword(0, 16), 0xFF00FF00u);
    EXPECT_FLOAT_EQ(d[0].Float(0, 0), 393); // centred on x: 398 - 10 / 2
    EXPECT_EQ(d[1].primitiveCount, 2u);
    EXPECT_EQ(d[1].state.Stage(0, gfx::TextureStageState::MagFilter),
              gfx::texf::Linear); // 37 holds the filter bit
    EXPECT_EQ(CFontCache::Instance()->m_Items.size(), 2u);
    EXPECT_EQ(f.log.Count("WARNING! Unknown font name \"Nowhere\"."), 2); // once when made, once restoring
    EXPECT_EQ(f.log.Count("Unknown font name \"nowhere\""), 0);

    queue->Clear();
    EXPECT_TRUE(queue->m_Texts.empty());
    EXPECT_EQ(queue->m_dwColour, 0xFF00FF00u); // the colour outlives Clear
}

} // namespace
