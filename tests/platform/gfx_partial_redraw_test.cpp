// The OpenGL device draws a frame only where it differs from the last one, on both of its targets:
// its own back buffer, and the window's buffer when the window has the back buffer's size. The
// pictures of frames that repeat, change a part, stop short, differ half-way, read the back
// buffer half-way, or write or release a texture a held draw reads, each as if drawn whole.
#include "tests/platform/gfx_pixel_fixture.h"

#include "platform/window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace gfx_pixel;

// Where the device draws: its own back buffer (the window a pixel wider than it), or straight into
// the window (the same size).
enum class RedrawTarget
{
    OwnBackBuffer,
    Window,
};

std::string TargetName(const ::testing::TestParamInfo<RedrawTarget>& info)
{
    return info.param == RedrawTarget::Window ? "Window" : "OwnBackBuffer";
}

// A device of its own for each test (no depth buffer, no alpha: the window can be its back
// buffer), on a back buffer of kSize by kSize, inside a scene.
class GfxRepeatedFrame : public ::testing::TestWithParam<RedrawTarget>, public PixelDrawing
{
  protected:
    void SetUp() override
    {
        std::string error;
        const int width = int(kSize) + (GetParam() == RedrawTarget::Window ? 0 : 1);
        m_Window = plat::Window::Create("Repeated frames", width, int(kSize), &error);
        ASSERT_TRUE(m_Window) << error;
        m_Display = CreateDisplaySystem();
        ASSERT_NE(m_Display, nullptr);
        d = CreateWindowDevice(m_Display, m_Window.get(), kSize, kSize);
        ASSERT_NE(d, nullptr);
        d->SetRenderState(RenderState::Lighting, 0);
        d->SetRenderState(RenderState::CullMode, cull::None);
        ASSERT_EQ(d->Clear(0, nullptr, clear::Target, 0, 1.0f, 0), result::Ok);
        ASSERT_EQ(d->BeginScene(), result::Ok);
    }
    void TearDown() override
    {
        ReleaseTextures();
        if (d)
        {
            d->EndScene();
            EXPECT_EQ(d->Release(), 0u);
        }
        if (m_Display)
            m_Display->Release();
    }

    void EndFrame()
    {
        ASSERT_EQ(d->EndScene(), result::Ok);
        ASSERT_EQ(d->Present(), result::Ok);
        ASSERT_EQ(d->BeginScene(), result::Ok);
    }
    // The pixel's colour (the back buffer has no alpha).
    Color Rgb(int x, int y) { return Pixel(x, y) | 0xFF000000u; }
    void Textured(Texture* texture, float x0, float x1)
    {
        d->SetTexture(0, texture);
        Stage(0, top::SelectArg1, ta::Texture, ta::Diffuse, top::SelectArg1, ta::Texture, ta::Diffuse);
        ScreenQuad(x0, 0, x1, kSize, 0.5f, 0xFFFFFFFF);
    }
    // The same frame twice, so that the next one's commands are held while they repeat it: the
    // left half drawn from one texture, the right from the other.
    void RepeatedFrames(Texture* left, Texture* right)
    {
        for (int i = 0; i < 2; ++i)
        {
            d->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
            Textured(left, 0, 16);
            Textured(right, 16, 32);
            EndFrame();
        }
    }
    static constexpr Color kBlack = MakeArgb(255, 0, 0, 0);
    static constexpr Color kRed = MakeArgb(255, 255, 0, 0);
    static constexpr Color kGreen = MakeArgb(255, 0, 255, 0);
    static constexpr Color kBlue = MakeArgb(255, 0, 0, 255);

    std::unique_ptr<plat::Window> m_Window;
    DisplaySystem* m_Display = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Targets, GfxRepeatedFrame,
                         ::testing::Values(RedrawTarget::OwnBackBuffer, RedrawTarget::Window), TargetName);

TEST_P(GfxRepeatedFrame, FramesThatRepeatStopShortOrDifferShowTheirOwnPicture)
{
    auto frame = [&](int quads, Color last)
    {
        d->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
        for (int i = 0; i < quads; ++i)
            ScreenQuad(8.0f * i, 0, 8.0f * i + 8, kSize, 0.5f, i == quads - 1 ? last : kRed);
        EndFrame();
    };
    frame(4, kGreen);
    frame(4, kGreen); // repeated: not drawn again
    EXPECT_EQ(Pixel(28, 4), kGreen);
    EXPECT_EQ(Pixel(4, 4), kRed);
    frame(4, kBlue); // differs at its last draw
    EXPECT_EQ(Pixel(28, 4), kBlue);
    EXPECT_EQ(Pixel(20, 4), kRed);
    frame(4, kBlue);
    frame(2, kRed); // stops short of the last frame: the held clear and draws are drawn
    EXPECT_EQ(Pixel(12, 4), kRed);
    EXPECT_EQ(Pixel(28, 4), kBlack);
    frame(2, kRed);
    frame(2, kRed);
    EXPECT_EQ(Pixel(12, 4), kRed);
    EXPECT_EQ(Pixel(28, 4), kBlack);
}

// A draw from the device's buffers is compared with the last frame's by what it reads: another
// place of the same buffers, or a buffer written since, shows its own picture.
TEST_P(GfxRepeatedFrame, ADrawFromBuffersShowsWhatTheyHoldWhereverItReads)
{
    // Two quads as strips, the left one red and the right one green; the indices draw the left
    // one (from 0) and then the right one (from 6).
    VertexBuffer* vb = nullptr;
    IndexBuffer* ib = nullptr;
    ASSERT_EQ(d->CreateVertexBuffer(8 * sizeof(ScreenVertex), 0, kScreenFvf, Pool::Managed, &vb), result::Ok);
    ASSERT_EQ(d->CreateIndexBuffer(12 * sizeof(std::uint16_t), 0, Format::INDEX16, Pool::Managed, &ib), result::Ok);
    auto writeQuad = [&](std::uint32_t first, float x, Color color)
    {
        std::uint8_t* bytes = nullptr;
        ASSERT_EQ(vb->Lock(first * sizeof(ScreenVertex), 4 * sizeof(ScreenVertex), &bytes, 0), result::Ok);
        const ScreenVertex quad[4] = {{x, 0, 0.5f, 1, color, 0, 0},
                                      {x + 16, 0, 0.5f, 1, color, 1, 0},
                                      {x, kSize, 0.5f, 1, color, 0, 1},
                                      {x + 16, kSize, 0.5f, 1, color, 1, 1}};
        std::memcpy(bytes, quad, sizeof quad);
        ASSERT_EQ(vb->Unlock(), result::Ok);
    };
    auto writeIndices = [&](std::uint32_t start, std::uint16_t first)
    {
        std::uint8_t* bytes = nullptr;
        ASSERT_EQ(ib->Lock(start * 2, 12, &bytes, 0), result::Ok);
        const std::uint16_t strip[6] = {first, std::uint16_t(first + 1), std::uint16_t(first + 2),
                                        std::uint16_t(first + 2), std::uint16_t(first + 1), std::uint16_t(first + 3)};
        std::memcpy(bytes, strip, sizeof strip);
        ASSERT_EQ(ib->Unlock(), result::Ok);
    };
    writeQuad(0, 0, kRed);
    writeQuad(4, 16, kGreen);
    writeIndices(0, 0);
    writeIndices(6, 4);
    auto frame = [&](const std::function<void()>& draw)
    {
        d->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
        d->SetVertexShader(kScreenFvf);
        d->SetStreamSource(0, vb, sizeof(ScreenVertex));
        d->SetIndices(ib, 0);
        draw();
        EndFrame();
    };
    // Every index draw reads the same vertices (all eight), from the index given.
    auto indexed = [&](std::uint32_t startIndex)
    {
        return [&, startIndex] {
            ASSERT_EQ(d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 8, startIndex, 2), result::Ok);
        };
    };
    auto strip = [&](std::uint32_t startVertex)
    {
        return [&, startVertex] {
            ASSERT_EQ(d->DrawPrimitive(PrimitiveType::TriangleStrip, startVertex, 2), result::Ok);
        };
    };
    struct Step
    {
        const char* name;
        std::function<void()> before; // a write between the frames
        std::function<void()> draw;
        Color left, right;
    };
    const std::vector<Step> steps = {
        {"the left quad", {}, indexed(0), kRed, kBlack},
        {"repeated", {}, indexed(0), kRed, kBlack},
        {"the same buffers' other indices", {}, indexed(6), kBlack, kGreen},
        {"repeated", {}, indexed(6), kBlack, kGreen},
        {"the vertices written", [&] { writeQuad(4, 16, kBlue); }, indexed(6), kBlack, kBlue},
        {"the indices written", [&] { writeIndices(6, 0); }, indexed(6), kRed, kBlack},
        {"a strip from the first vertex", {}, strip(0), kRed, kBlack},
        {"repeated", {}, strip(0), kRed, kBlack},
        {"a strip from another vertex", {}, strip(4), kBlack, kBlue},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        if (step.before)
            step.before();
        frame(step.draw);
        EXPECT_EQ(Pixel(4, 4), step.left);
        EXPECT_EQ(Pixel(28, 4), step.right);
    }
    d->SetStreamSource(0, nullptr, 0);
    d->SetIndices(nullptr, 0);
    vb->Release();
    ib->Release();
}

TEST_P(GfxRepeatedFrame, AFrameThatChangesAPartIsDrawnThereAloneAndLooksAsIfDrawnWhole)
{
    // A grey backdrop with a half-transparent blue square that never move, and a red square that
    // moves across them frame by frame. The frame does not clear: the backdrop covers everything.
    const Color grey = MakeArgb(255, 128, 128, 128);
    auto frame = [&](float x)
    {
        Stage(0, top::SelectArg1, ta::Diffuse, ta::Diffuse, top::SelectArg1, ta::Diffuse, ta::Diffuse);
        d->SetRenderState(RenderState::AlphaBlendEnable, 0);
        FullQuad(grey);
        d->SetRenderState(RenderState::AlphaBlendEnable, 1);
        d->SetRenderState(RenderState::SrcBlend, blend::SrcAlpha);
        d->SetRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
        ScreenQuad(0, 24, 8, 32, 0.5f, MakeArgb(128, 0, 0, 255));
        d->SetRenderState(RenderState::AlphaBlendEnable, 0);
        ScreenQuad(x, 0, x + 4, 4, 0.5f, kRed);
        EndFrame();
    };
    for (int i = 0; i < 6; ++i)
        frame(4.0f * i);
    FrameStats stats;
    ASSERT_TRUE(d->GetFrameStats(&stats));
    EXPECT_EQ(stats.draws, 3u);
    EXPECT_FALSE(stats.drawnWhole);
    EXPECT_GT(stats.drawnArea, 0);
    EXPECT_LT(stats.drawnArea, std::int64_t(kSize * kSize) / 4); // the red square's old and new places
    EXPECT_EQ(Pixel(21, 2), kRed);
    EXPECT_EQ(Pixel(17, 2), grey); // where it was a frame ago
    EXPECT_EQ(Pixel(2, 2), grey);  // where it was at first
    // Blended once over the backdrop, however many frames repeated it.
    EXPECT_TRUE(Near(Rgb(4, 28), MakeArgb(255, 64, 64, 191), 3));
    EXPECT_EQ(Pixel(20, 20), grey);

    frame(20.0f); // the same picture: nothing is drawn
    ASSERT_TRUE(d->GetFrameStats(&stats));
    EXPECT_EQ(stats.drawnCommands, 0u);
    EXPECT_EQ(stats.drawnArea, 0);
    EXPECT_EQ(Pixel(21, 2), kRed);
}

// A part that changes frame after frame in the same place over the same commands (a clock's hand
// over its face) gets the picture of those commands put back instead of drawing them again; a
// change to one of them, one of them gone or one added under it, draws them again.
TEST_P(GfxRepeatedFrame, APartChangingInPlaceOverTheSameCommandsLooksAsIfDrawnWhole)
{
    const Color grey = MakeArgb(255, 128, 128, 128);
    struct Under
    {
        Color face = kGreen; // a square under the changing part
        bool ring = true;    // a half-transparent ring over the face, under the part
        bool extra = false;  // one more square under the part
        Color pin = kRed;    // a dot right under the part, within its place
    };
    auto frame = [&](const Under& under, Color hand)
    {
        Stage(0, top::SelectArg1, ta::Diffuse, ta::Diffuse, top::SelectArg1, ta::Diffuse, ta::Diffuse);
        d->SetRenderState(RenderState::AlphaBlendEnable, 0);
        FullQuad(grey);
        ScreenQuad(8, 8, 24, 24, 0.5f, under.face);
        d->SetRenderState(RenderState::AlphaBlendEnable, 1);
        d->SetRenderState(RenderState::SrcBlend, blend::SrcAlpha);
        d->SetRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
        if (under.ring)
            ScreenQuad(10, 10, 22, 22, 0.5f, MakeArgb(128, 0, 0, 255));
        if (under.extra)
            ScreenQuad(14, 18, 18, 22, 0.5f, kRed);
        d->SetRenderState(RenderState::AlphaBlendEnable, 0);
        ScreenQuad(15, 13, 16, 14, 0.5f, under.pin);
        d->SetRenderState(RenderState::AlphaBlendEnable, 1);
        ScreenQuad(14, 12, 18, 16, 0.5f, hand); // the changing part, blended over them
        EndFrame();
    };
    auto check = [&](const Under& under, Color hand, const char* when)
    {
        SCOPED_TRACE(when);
        auto rgb = [&](int x, int y) { return Pixel(x, y) | 0xFF000000u; }; // blending leaves alpha below 255
        const Color ring = under.ring ? MakeArgb(255, Mul((under.face >> 16) & 0xFF, 127),
                                                 Mul((under.face >> 8) & 0xFF, 127),
                                                 Mul(under.face & 0xFF, 127) + Mul(255, 128))
                                      : under.face;
        const int a = int(hand >> 24);
        auto over = [&](Color below, int shift)
        { return Mul((hand >> shift) & 0xFF, a) + Mul((below >> shift) & 0xFF, 255 - a); };
        EXPECT_TRUE(Near(rgb(16, 14), MakeArgb(255, over(ring, 16), over(ring, 8), over(ring, 0)), 3));
        EXPECT_TRUE(Near(rgb(15, 13), MakeArgb(255, over(under.pin, 16), over(under.pin, 8), over(under.pin, 0)), 3));
        EXPECT_TRUE(Near(rgb(12, 14), ring, 3));
        EXPECT_TRUE(Near(rgb(9, 9), under.face, 1));
        EXPECT_TRUE(Near(rgb(16, 20), under.extra ? kRed : ring, 3));
        EXPECT_EQ(Pixel(2, 2), grey);
    };
    Under under;
    auto step = [&](Color hand, const char* when)
    {
        frame(under, hand);
        check(under, hand, when);
    };
    const Color hands[] = {MakeArgb(200, 255, 0, 0), MakeArgb(200, 255, 255, 0), MakeArgb(100, 0, 255, 255)};
    for (int i = 0; i < 6; ++i)
        step(hands[i % 3], "the part changes over the same commands");
    FrameStats stats;
    ASSERT_TRUE(d->GetFrameStats(&stats));
    EXPECT_FALSE(stats.drawnWhole);
    EXPECT_LE(stats.drawnCommands, 2u); // the kept picture and the part
    under.pin = kBlue; // changes within the part's place: the same rectangle changes
    step(hands[0], "the dot under it changed");
    step(hands[1], "and stays");
    under.face = kBlue;
    step(hands[0], "the face under it changed");
    step(hands[1], "and stays");
    under.ring = false;
    step(hands[2], "the ring under it is gone");
    step(hands[0], "and stays gone");
    under.extra = true;
    step(hands[1], "a square was added under it");
    step(hands[2], "and stays");
}

// A draw whose stage transforms its texture coordinates, drawn again within a changed part right
// after a draw that shared its other states with one of another texture transform: it keeps its
// own transform, however the draws before it were kept.
TEST_P(GfxRepeatedFrame, ADrawAgainWithinAChangedPartKeepsItsTextureTransform)
{
    d->SetTexture(0, MakeTexture(2, 1, {kRed, kGreen}));
    const Matrix identity = Matrix::Identity();
    Matrix shift = identity; // half the texture across: the left half samples green
    shift.m[2][0] = shift.m[3][0] = 0.5f;
    auto frame = [&](Color dot)
    {
        d->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
        Stage(0, top::SelectArg1, ta::Texture, ta::Current, top::SelectArg1, ta::Texture, ta::Current);
        d->SetTextureStageState(0, TextureStageState::TextureTransformFlags, ttff::Disable);
        d->SetTransform(TransformType::Texture0, &identity);
        WorldQuad(-1, 0, 0, 1, 0.5f, 0xFFFFFFFF); // the top left quarter
        d->SetTransform(TransformType::Texture0, &shift);
        WorldQuad(-1, -1, 1, 0, 0.5f, 0xFFFFFFFF); // the bottom half, the transform unused
        d->SetTextureStageState(0, TextureStageState::TextureTransformFlags, ttff::Count2);
        WorldQuad(-0.5f, -1, 0.5f, 0, 0.5f, 0xFFFFFFFF); // its middle, shifted
        Stage(0, top::SelectArg1, ta::Diffuse, ta::Diffuse, top::SelectArg1, ta::Diffuse, ta::Diffuse);
        d->SetTextureStageState(0, TextureStageState::TextureTransformFlags, ttff::Disable);
        ScreenQuad(10, 20, 12, 22, 0.5f, dot); // the part that changes
        EndFrame();
    };
    const Color dots[] = {kBlue, kBlue, kBlack, kBlue, kBlack};
    for (const Color dot : dots)
    {
        frame(dot);
        SCOPED_TRACE(dot);
        EXPECT_EQ(Pixel(11, 21), dot);
        EXPECT_EQ(Pixel(13, 23), kGreen); // beside the dot: the middle quad's left half, shifted
        EXPECT_EQ(Pixel(20, 23), kRed);
        EXPECT_EQ(Pixel(4, 23), kRed); // the bottom half as it is
        EXPECT_EQ(Pixel(4, 4), kRed);
    }
    FrameStats stats;
    ASSERT_TRUE(d->GetFrameStats(&stats));
    EXPECT_FALSE(stats.drawnWhole);
}

TEST_P(GfxRepeatedFrame, AClearIsDrawnAgainOnlyWithinTheChangedPart)
{
    auto frame = [&](Color left, Color right)
    {
        d->Clear(0, nullptr, clear::Target, kBlue, 1.0f, 0);
        Stage(0, top::SelectArg1, ta::Diffuse, ta::Diffuse, top::SelectArg1, ta::Diffuse, ta::Diffuse);
        ScreenQuad(0, 0, 4, 4, 0.5f, left);
        ScreenQuad(28, 28, 32, 32, 0.5f, right);
        EndFrame();
    };
    frame(kRed, kRed);
    frame(kRed, kRed);
    frame(kRed, kGreen);
    EXPECT_EQ(Pixel(30, 30), kGreen);
    EXPECT_EQ(Pixel(2, 2), kRed);
    EXPECT_EQ(Pixel(16, 16), kBlue);
    frame(kRed, MakeArgb(0, 0, 0, 0)); // transparent black, no blending: black
    EXPECT_EQ(Rgb(30, 30), kBlack);
    EXPECT_EQ(Pixel(26, 26), kBlue);
}

TEST_P(GfxRepeatedFrame, AReadHalfWayThroughARepeatedFrameSeesWhatWasDrawnSoFar)
{
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        d->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
        ScreenQuad(0, 0, 16, kSize, 0.5f, kRed);
        EXPECT_EQ(Pixel(4, 4), kRed);
        EXPECT_EQ(Pixel(20, 4), kBlack);
        ScreenQuad(16, 0, 32, kSize, 0.5f, kGreen);
        EndFrame();
        EXPECT_EQ(Pixel(20, 4), kGreen);
    }
}

TEST_P(GfxRepeatedFrame, AHeldDrawKeepsTheTextureItWasGiven)
{
    Texture* red = MakeTexture(1, 1, {kRed});
    Texture* other = MakeTexture(1, 1, {kGreen});
    RepeatedFrames(red, other);
    // The left draw repeats and is held; then its texture is written before the frame differs.
    d->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
    Textured(red, 0, 16);
    LockedRect locked;
    ASSERT_EQ(red->LockRect(0, &locked, nullptr, 0), result::Ok);
    *static_cast<Color*>(locked.pBits) = kBlue;
    ASSERT_EQ(red->UnlockRect(0), result::Ok);
    Textured(red, 16, 32);
    EndFrame();
    EXPECT_EQ(Pixel(4, 4), kRed);
    EXPECT_EQ(Pixel(20, 4), kBlue);
}

TEST_P(GfxRepeatedFrame, AHeldDrawKeepsItsTextureAliveUntilItIsDrawn)
{
    Texture* first = MakeTexture(1, 1, {kGreen});
    Texture* second = MakeTexture(1, 1, {kBlue});
    m_Textures.clear(); // released here, not by the fixture
    RepeatedFrames(first, second);
    d->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
    Textured(first, 0, 16); // held
    d->SetTexture(0, nullptr);
    first->Release(); // only the held draw keeps it now
    Stage(0, top::SelectArg1, ta::Diffuse, ta::Diffuse, top::SelectArg1, ta::Diffuse, ta::Diffuse);
    ScreenQuad(16, 0, 32, kSize, 0.5f, kRed); // differs: the held draw is drawn
    EndFrame();
    EXPECT_EQ(Pixel(4, 4), kGreen);
    EXPECT_EQ(Pixel(20, 4), kRed);
    second->Release();
}
// After a frame drawn in part, the renderer last drew some command of it, not the frame's last: a
// draw that goes out at once next (a read drew the clears held so far) is drawn with its whole
// state, not the bits changed since the last frame's last draw.
TEST_P(GfxRepeatedFrame, ADrawAfterAReadOfHeldClearsHasItsWholeState)
{
    const Color seeThrough = MakeArgb(128, 0, 255, 0);
    auto frame = [&](Color left)
    {
        d->Clear(0, nullptr, clear::Target, kBlue, 1.0f, 0);
        Stage(0, top::SelectArg1, ta::Diffuse, ta::Diffuse, top::SelectArg1, ta::Diffuse, ta::Diffuse);
        d->SetRenderState(RenderState::AlphaBlendEnable, 0);
        ScreenQuad(0, 0, 8, 8, 0.5f, left); // opaque, changing: drawn again alone
        d->SetRenderState(RenderState::AlphaBlendEnable, 1);
        d->SetRenderState(RenderState::SrcBlend, blend::SrcAlpha);
        d->SetRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
        ScreenQuad(16, 16, 32, 32, 0.5f, seeThrough); // blended, the same every frame
    };
    const Color lefts[] = {kRed, kGreen, kRed};
    for (const Color left : lefts)
    {
        frame(left);
        EndFrame();
    }
    // The next frame: its clear is held, a read draws it, and the blended square, drawn at once
    // with no state set since the last frame's, blends.
    d->Clear(0, nullptr, clear::Target, kBlue, 1.0f, 0);
    EXPECT_EQ(Rgb(20, 20), kBlue);
    ScreenQuad(16, 16, 32, 32, 0.5f, seeThrough);
    EXPECT_TRUE(Near(Rgb(20, 20), MakeArgb(255, 0, 128, 127), 2));
    EndFrame();
}

// A triangle drawn as its corners' points, large ones: where they were is drawn again when it
// moves.
TEST_P(GfxRepeatedFrame, ATriangleOfLargePointsLeavesNothingBehindWhenItMoves)
{
    const float size = 8.0f;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &size, sizeof bits);
    auto frame = [&](float x)
    {
        d->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
        Stage(0, top::SelectArg1, ta::Diffuse, ta::Diffuse, top::SelectArg1, ta::Diffuse, ta::Diffuse);
        d->SetRenderState(RenderState::FillMode, fill::Point);
        d->SetRenderState(RenderState::PointSize, bits);
        const ScreenVertex corners[3] = {
            {x, 4, 0.5f, 1, kRed, 0, 0}, {x + 12, 4, 0.5f, 1, kRed, 0, 0}, {x, 16, 0.5f, 1, kRed, 0, 0}};
        d->SetVertexShader(kScreenFvf);
        ASSERT_EQ(d->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, corners, sizeof(ScreenVertex)), result::Ok);
        d->SetRenderState(RenderState::FillMode, fill::Solid);
        EndFrame();
    };
    frame(4);
    EXPECT_EQ(Rgb(1, 1), kRed); // the first corner's point reaches 4 pixels around it
    frame(4);
    frame(12);
    EXPECT_EQ(Rgb(1, 1), kBlack);
    EXPECT_EQ(Rgb(9, 1), kRed);
    EXPECT_EQ(Rgb(6, 10), kBlack); // inside the triangle: not filled
}

// The suite's device with a depth buffer (its own back buffer): a part that changes in place over
// the same commands gets no picture put back, which would keep the last frame's depth there. The
// part moves back from depth 0.1 to 0.3, still in front of the face at 0.4 under it.
class GfxRepeatedFrameWithDepth : public GfxPixel
{
};

TEST_F(GfxRepeatedFrameWithDepth, APartMovingBackInPlaceIsTestedAgainstTheDepthOfItsOwnFrame)
{
    const Color grey = MakeArgb(255, 128, 128, 128), face = MakeArgb(255, 0, 255, 0);
    auto frame = [&](float z, Color part)
    {
        d->Clear(0, nullptr, clear::Target | clear::ZBuffer, grey, 1.0f, 0);
        Stage(0, top::SelectArg1, ta::Diffuse, ta::Diffuse, top::SelectArg1, ta::Diffuse, ta::Diffuse);
        FullQuad(grey); // at 0.5
        ScreenQuad(8, 8, 24, 24, 0.4f, face);
        ScreenQuad(14, 12, 18, 16, z, part);
        ASSERT_EQ(d->EndScene(), result::Ok);
        ASSERT_EQ(d->Present(), result::Ok);
        ASSERT_EQ(d->BeginScene(), result::Ok);
        EXPECT_EQ(Pixel(16, 14), part) << z;
        EXPECT_EQ(Pixel(10, 10), face);
    };
    const Color parts[] = {MakeArgb(255, 255, 0, 0), MakeArgb(255, 255, 255, 0)};
    for (int i = 0; i < 4; ++i)
        frame(0.1f, parts[i % 2]);
    frame(0.3f, MakeArgb(255, 0, 0, 255));
    frame(0.3f, parts[0]);
}

} // namespace
