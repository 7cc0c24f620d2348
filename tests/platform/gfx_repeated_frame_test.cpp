// Only what changed is drawn again: the frame record's own rules (what counts as the same
// command, where the changes lie and how they are joined, frames too large to record, where a
// draw lands), and on the OpenGL device the pictures of frames that repeat, change a part,
// stop short, differ half-way, read the back buffer half-way, or write or release a texture a
// held draw reads.
#include "platform/gfx/draw_extent.h"
#include "platform/gfx/frame_record.h"
#include "tests/platform/gfx_pixel_fixture.h"

#include "platform/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>
#include <vector>

namespace
{

using namespace gfx_pixel;

// ----- the record alone -----

struct RecordedQuad
{
    std::vector<ScreenVertex> vertices;
    DrawCall draw;
};

// A 4 by 4 triangle of screen vertices at (x, y).
RecordedQuad Quad(float x, Color color, float y = 0)
{
    RecordedQuad quad;
    quad.vertices = {{x, y, 0, 1, color, 0, 0}, {x + 4, y, 0, 1, color, 1, 0}, {x, y + 4, 0, 1, color, 0, 1}};
    quad.draw.type = PrimitiveType::TriangleList;
    quad.draw.primitiveCount = 1;
    quad.draw.fvf = kScreenFvf;
    quad.draw.stride = sizeof(ScreenVertex);
    quad.draw.vertices = reinterpret_cast<const std::uint8_t*>(quad.vertices.data());
    quad.draw.vertexCount = 3;
    return quad;
}

ClearCommand WholeClear(Color color)
{
    ClearCommand clear;
    clear.mask = 1;
    clear.color = color;
    clear.boxes = {{0, 0, 32, 32}};
    return clear;
}

// Where a quad of `Quad` lands on a square back buffer: its extremes with a pixel of margin before
// and two after (pixel centres, rounding and the half-pixel shift).
PixelRect QuadBounds(float x, float y = 0, int size = 32)
{
    return PixelRect{int(x) - 1, int(y) - 1, int(x) + 6, int(y) + 6}.Intersection({0, 0, size, size});
}

// Offers a frame to the record and plans its redraw; the plan is what the device would draw.
struct Offered
{
    std::vector<bool> held;
    FrameRecord::Redraw plan;
};

Offered Offer(FrameRecord& record, const StateVector& state, const std::vector<const RecordedQuad*>& quads,
              bool clearFirst = true)
{
    Offered offered;
    if (clearFirst)
        offered.held.push_back(record.OfferClear(WholeClear(0)));
    for (const RecordedQuad* quad : quads)
        offered.held.push_back(record.OfferDraw(state, dirty::All, quad->draw));
    if (record.HasUndrawn())
        offered.plan = record.PlanRedraw();
    record.EndFrame(0, 0, false);
    return offered;
}

// A plan's rectangles are those expected, in any order.
void ExpectSameRects(std::vector<PixelRect> rects, std::vector<PixelRect> expected)
{
    auto order = [](const PixelRect& l, const PixelRect& r) { return std::tie(l.y1, l.x1) < std::tie(r.y1, r.x1); };
    std::sort(rects.begin(), rects.end(), order);
    std::sort(expected.begin(), expected.end(), order);
    EXPECT_EQ(rects, expected);
}

TEST(FrameRecord, TheFirstFrameIsDrawnAsItComesAndARepeatedOneNotAtAll)
{
    StateVector state;
    state.SetDefaults(false, 32, 32);
    FrameRecord record;
    record.SetTarget(32, 32);
    const RecordedQuad a = Quad(0, 0xFFFF0000), b = Quad(8, 0xFF00FF00);

    // Nothing to compare with: every command is drawn at once.
    Offered first = Offer(record, state, {&a, &b});
    EXPECT_EQ(first.held, std::vector<bool>(3, false));
    // The same frame again: held back, and nothing of it is drawn.
    Offered second = Offer(record, state, {&a, &b});
    EXPECT_EQ(second.held, std::vector<bool>(3, true));
    EXPECT_FALSE(second.plan.whole);
    EXPECT_TRUE(second.plan.rects.empty());
    EXPECT_EQ(record.RepeatedFrames(), 1u);
    EXPECT_EQ(record.LastStats().draws, 2u);
}

TEST(FrameRecord, OnlyWhereTheFramesDifferIsDrawnAgain)
{
    StateVector state;
    state.SetDefaults(false, 32, 32);
    Texture* texture = new Texture(1, 1, 1, 0, Format::A8R8G8B8, Pool::Managed);
    const RecordedQuad a = Quad(0, 0xFFFF0000), b = Quad(8, 0xFF00FF00), c = Quad(16, 0xFF0000FF),
                       bMoved = Quad(8, 0xFF00FF00, 20), bRecoloured = Quad(8, 0xFF00FFFF);

    struct Case
    {
        const char* name;
        std::vector<const RecordedQuad*> next;
        std::function<void(StateVector&)> change; // to the state of the next frame's draws
        std::vector<PixelRect> changed;           // the rectangles to draw again
    };
    const std::vector<Case> cases = {
        {"nothing", {&a, &b, &c}, nullptr, {}},
        {"a draw moved: where it was and where it is", {&a, &bMoved, &c}, nullptr,
         {QuadBounds(8), QuadBounds(8, 20)}},
        {"a vertex colour", {&a, &bRecoloured, &c}, nullptr, {QuadBounds(8)}},
        {"a draw left out", {&a, &c}, nullptr, {QuadBounds(8)}},
        {"a draw added", {&a, &b, &bMoved, &c}, nullptr, {QuadBounds(8, 20)}},
        {"a render state of every draw", {&a, &b, &c},
         [](StateVector& s) { s.renderStates[static_cast<int>(RenderState::AlphaBlendEnable)] = 1; },
         {QuadBounds(0), QuadBounds(8), QuadBounds(16)}},
        {"the texture's contents", {&a, &b, &c},
         [texture](StateVector&)
         {
             LockedRect locked;
             texture->LockRect(0, &locked, nullptr, 0);
             texture->UnlockRect(0);
         },
         {QuadBounds(0), QuadBounds(8), QuadBounds(16)}},
        // What screen vertices never use is no change.
        {"the world transform of screen vertices", {&a, &b, &c},
         [](StateVector& s) { s.transforms[0].m[3][0] = 1; }, {}},
        {"a disabled clip plane", {&a, &b, &c}, [](StateVector& s) { s.clipPlanes[0][3] = 5; }, {}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        StateVector s = state;
        s.textures[0] = texture;
        FrameRecord record;
        record.SetTarget(32, 32);
        Offer(record, s, {&a, &b, &c});
        if (test.change)
            test.change(s);
        Offered next = Offer(record, s, test.next);
        EXPECT_FALSE(next.plan.whole);
        ExpectSameRects(next.plan.rects, test.changed);
    }
    texture->Release();
}

// The record keeps a state once for a run of draws that share it; each draw is still compared
// with its own: one draw of a run with another render state, another texture, or back again.
TEST(FrameRecord, DrawsThatShareTheirStateAreStillComparedOneByOne)
{
    StateVector plain;
    plain.SetDefaults(false, 32, 32);
    StateVector blended = plain;
    blended.renderStates[static_cast<int>(RenderState::AlphaBlendEnable)] = 1;
    Texture* texture = new Texture(1, 1, 1, 0, Format::A8R8G8B8, Pool::Managed);
    StateVector textured = plain;
    textured.textures[0] = texture;
    const RecordedQuad a = Quad(0, 0xFFFF0000), b = Quad(8, 0xFF00FF00), c = Quad(16, 0xFF0000FF);
    FrameRecord record;
    record.SetTarget(32, 32);
    auto offer = [&](const StateVector& middle)
    {
        record.OfferClear(WholeClear(0));
        record.OfferDraw(plain, dirty::All, a.draw);
        record.OfferDraw(middle, dirty::All, b.draw);
        record.OfferDraw(plain, dirty::All, c.draw);
        FrameRecord::Redraw plan;
        if (record.HasUndrawn())
            plan = record.PlanRedraw();
        record.EndFrame(0, 0, false);
        return plan.rects;
    };
    offer(plain);
    EXPECT_TRUE(offer(plain).empty());
    const std::vector<PixelRect> middle = {QuadBounds(8)};
    EXPECT_EQ(offer(blended), middle);
    EXPECT_TRUE(offer(blended).empty());
    EXPECT_EQ(offer(plain), middle);
    EXPECT_EQ(offer(textured), middle);
    EXPECT_TRUE(offer(textured).empty());
    EXPECT_EQ(offer(plain), middle);
    record.Forget(); // lets the texture go
    texture->Release();
}

// A draw found to repeat the last frame's while it is recorded takes over that one's copies:
// frame after frame, what the record compares with must still be each draw's own, down to
// the indices, and a draw given twice, or one of its twins left out, changes its pixels.
TEST(FrameRecord, DrawsFoundRepeatedWhileRecordedAreComparedFrameAfterFrame)
{
    StateVector state;
    state.SetDefaults(false, 32, 32);
    const RecordedQuad a = Quad(0, 0xFFFF0000), b = Quad(8, 0xFF00FF00), c = Quad(16, 0xFF0000FF),
                       bMoved = Quad(8, 0xFF00FF00, 20);
    // Two triangles of one quad's four vertices at (24, 24), picked by their indices.
    RecordedQuad lower = Quad(24, 0xFFFFFFFF, 24);
    lower.vertices.push_back({28, 28, 0, 1, 0xFFFFFFFF, 1, 1});
    lower.draw.vertices = reinterpret_cast<const std::uint8_t*>(lower.vertices.data());
    lower.draw.vertexCount = 4;
    static const std::uint16_t kLower[] = {0, 1, 2}, kUpper[] = {1, 3, 2};
    lower.draw.indices = kLower;
    lower.draw.indexCount = 3;
    RecordedQuad upper = lower;
    upper.draw.vertices = reinterpret_cast<const std::uint8_t*>(upper.vertices.data());
    upper.draw.indices = kUpper;
    const PixelRect corner = PixelRect{23, 23, 30, 30}.Intersection({0, 0, 32, 32});

    struct Step
    {
        const char* name;
        std::vector<const RecordedQuad*> frame;
        std::vector<PixelRect> changed;
    };
    const std::vector<Step> steps = {
        {"first", {&a, &b, &c, &lower}, {}},
        {"repeated", {&a, &b, &c, &lower}, {}},
        {"repeated again", {&a, &b, &c, &lower}, {}},
        {"a draw moved", {&a, &bMoved, &c, &lower}, {QuadBounds(8), QuadBounds(8, 20)}},
        {"the moved draw stays", {&a, &bMoved, &c, &lower}, {}},
        {"another triangle of the same vertices", {&a, &bMoved, &c, &upper}, {corner}},
        {"a draw given twice", {&a, &a, &c, &upper}, {QuadBounds(0), QuadBounds(8, 20)}},
        {"and again", {&a, &a, &c, &upper}, {}},
        {"one twin left out", {&a, &c, &upper}, {QuadBounds(0)}},
        {"the first triangle again", {&a, &c, &lower}, {corner}},
    };
    FrameRecord record;
    record.SetTarget(32, 32);
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        Offered offered = Offer(record, state, step.frame);
        EXPECT_FALSE(offered.plan.whole);
        ExpectSameRects(offered.plan.rects, step.changed);
    }
}

TEST(FrameRecord, AChangeOverMostOfThePictureDrawsTheFrameWhole)
{
    StateVector state;
    state.SetDefaults(false, 32, 32);
    FrameRecord record;
    record.SetTarget(32, 32);
    RecordedQuad big = Quad(0, 0xFFFF0000);
    big.vertices = {{0, 0, 0, 1, 0xFFFF0000, 0, 0}, {64, 0, 0, 1, 0xFFFF0000, 1, 0}, {0, 64, 0, 1, 0xFFFF0000, 0, 1}};
    Offer(record, state, {&big});
    big.vertices[0].color = 0xFF00FF00;
    Offered next = Offer(record, state, {&big});
    EXPECT_TRUE(next.plan.whole);
    EXPECT_TRUE(next.plan.rects.empty());
}

TEST(FrameRecord, ManyScatteredChangesAreJoinedIntoFewDisjointRectangles)
{
    StateVector state;
    state.SetDefaults(false, 256, 256);
    FrameRecord record;
    record.SetTarget(256, 256);
    std::vector<RecordedQuad> quads;
    for (int i = 0; i < 40; ++i)
        quads.push_back(Quad(float(i % 8) * 30, 0xFFFF0000, float(i / 8) * 30));
    std::vector<const RecordedQuad*> frame;
    for (const RecordedQuad& q : quads)
        frame.push_back(&q);
    Offer(record, state, frame);
    for (RecordedQuad& q : quads)
        q.vertices[0].color = 0xFF00FF00;
    Offered next = Offer(record, state, frame);
    ASSERT_FALSE(next.plan.whole);
    ASSERT_LE(next.plan.rects.size(), FrameRecord::kMaxRects);
    for (std::size_t i = 0; i < next.plan.rects.size(); ++i)
        for (std::size_t j = i + 1; j < next.plan.rects.size(); ++j)
            EXPECT_FALSE(next.plan.rects[i].Intersects(next.plan.rects[j]));
    for (const RecordedQuad& q : quads)
    {
        const PixelRect bounds = QuadBounds(q.vertices[0].x, q.vertices[0].y, 256);
        std::int64_t covered = 0;
        for (const PixelRect& r : next.plan.rects)
            covered += r.Intersection(bounds).Area();
        EXPECT_EQ(covered, bounds.Area()); // every change lies inside the rectangles
    }
}

TEST(FrameRecord, AFrameTooLargeToRecordIsDrawnAsItComesAndTheNextWhole)
{
    StateVector state;
    state.SetDefaults(false, 32, 32);
    const RecordedQuad a = Quad(0, 0xFFFF0000);
    FrameRecord record;
    record.SetTarget(32, 32);
    Offer(record, state, {&a});
    // Held until the record overflows; those held are then handed back to be drawn.
    std::size_t held = 0;
    for (std::size_t i = 0; i <= FrameRecord::kMaxCommands; ++i)
        held += record.OfferDraw(state, 0, a.draw);
    EXPECT_EQ(held, FrameRecord::kMaxCommands);
    EXPECT_EQ(record.TakeUndrawn().size(), FrameRecord::kMaxCommands);
    EXPECT_FALSE(record.OfferDraw(state, 0, a.draw)); // the rest comes at once
    record.EndFrame(FrameRecord::kMaxCommands + 2, 32 * 32, true);
    // Nothing was recorded to compare with for a while: frames are drawn as they come.
    for (int i = 0; i < 60; ++i)
    {
        EXPECT_FALSE(record.OfferDraw(state, 0, a.draw));
        record.EndFrame(1, 32 * 32, true);
    }
    Offer(record, state, {&a}, false);
    EXPECT_TRUE(record.OfferDraw(state, 0, a.draw)); // compared again
}

TEST(FrameRecord, ADrawsExtentFollowsItsTransformsAndViewport)
{
    StateVector state;
    state.SetDefaults(false, 64, 48);
    std::vector<float> scratch;
    auto world = [](float x0, float y0, float x1, float y1, float z)
    {
        // Two triangles in clip space (identity transforms).
        return std::vector<WorldVertex>{{x0, y0, z, 0, 0, -1, 0, 0, 0}, {x1, y0, z, 0, 0, -1, 0, 0, 0},
                                        {x0, y1, z, 0, 0, -1, 0, 0, 0}, {x1, y1, z, 0, 0, -1, 0, 0, 0}};
    };
    auto draw = [](const std::vector<WorldVertex>& v, const std::vector<std::uint16_t>& indices)
    {
        DrawCall d;
        d.type = PrimitiveType::TriangleList;
        d.primitiveCount = std::uint32_t(indices.size() / 3);
        d.fvf = kWorldFvf;
        d.stride = sizeof(WorldVertex);
        d.vertices = reinterpret_cast<const std::uint8_t*>(v.data());
        d.vertexCount = std::uint32_t(v.size());
        d.indices = indices.data();
        d.indexCount = std::uint32_t(indices.size());
        return d;
    };
    const std::vector<std::uint16_t> quad = {0, 1, 2, 1, 3, 2};

    // The whole clip square covers the viewport, and no more.
    std::vector<WorldVertex> whole = world(-1, -1, 1, 1, 0.5f);
    DrawExtent e = MeasureDraw(state, draw(whole, quad), 64, 48, scratch);
    EXPECT_EQ(e.bounds, (PixelRect{0, 0, 64, 48}));
    EXPECT_NEAR(e.pixels, 64.0 * 48, 1);

    // The right half of clip space in a viewport at (16, 8) of 32 by 32: x 32..48, y 8..40.
    state.viewport = {16, 8, 32, 32, 0, 1};
    std::vector<WorldVertex> right = world(0, -1, 1, 1, 0.5f);
    e = MeasureDraw(state, draw(right, quad), 64, 48, scratch);
    EXPECT_EQ(e.bounds, (PixelRect{31, 8, 48, 40}));
    EXPECT_NEAR(e.pixels, 16.0 * 32, 1);

    // Moved by the world transform: off the viewport, nothing.
    state.transforms[0] = MatrixTranslation(5, 0, 0);
    e = MeasureDraw(state, draw(right, quad), 64, 48, scratch);
    EXPECT_TRUE(e.bounds.Empty());
    EXPECT_EQ(e.pixels, 0);

    // Behind the camera (w <= 0 under a perspective projection): the whole viewport, to be safe.
    state.transforms[0] = MatrixIdentity();
    state.transforms[2] = MatrixPerspectiveFovLH(1.0f, 1.0f, 0.1f, 10.0f);
    std::vector<WorldVertex> behind = world(-1, -1, 1, 1, -1.0f);
    e = MeasureDraw(state, draw(behind, quad), 64, 48, scratch);
    EXPECT_EQ(e.bounds, (PixelRect{16, 8, 48, 40}));

    // Points reach half their size around their centre.
    state.SetDefaults(false, 64, 48);
    const float size = 8.0f;
    std::memcpy(&state.renderStates[static_cast<int>(RenderState::PointSize)], &size, sizeof size);
    std::vector<ScreenVertex> point = {{20, 20, 0, 1, 0, 0, 0}};
    DrawCall p;
    p.type = PrimitiveType::PointList;
    p.primitiveCount = 1;
    p.fvf = kScreenFvf;
    p.stride = sizeof(ScreenVertex);
    p.vertices = reinterpret_cast<const std::uint8_t*>(point.data());
    p.vertexCount = 1;
    e = MeasureDraw(state, p, 64, 48, scratch);
    EXPECT_EQ(e.bounds, (PixelRect{15, 15, 26, 26}));
    EXPECT_NEAR(e.pixels, 64, 1);
}

// ----- on the device -----

class GfxRepeatedFrame : public GfxPixel
{
  protected:
    void EndFrame()
    {
        ASSERT_EQ(d->EndScene(), result::Ok);
        ASSERT_EQ(d->Present(), result::Ok);
        ASSERT_EQ(d->BeginScene(), result::Ok);
    }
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
};

TEST_F(GfxRepeatedFrame, FramesThatRepeatStopShortOrDifferShowTheirOwnPicture)
{
    auto frame = [&](int quads, Color last)
    {
        d->Clear(0, nullptr, clear::Target | clear::ZBuffer, kBlack, 1.0f, 0);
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
TEST_F(GfxRepeatedFrame, ADrawFromBuffersShowsWhatTheyHoldWhereverItReads)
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

TEST_F(GfxRepeatedFrame, AFrameThatChangesAPartIsDrawnThereAloneAndLooksAsIfDrawnWhole)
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
    EXPECT_TRUE(Near(Pixel(4, 28), MakeArgb(191, 64, 64, 191), 3));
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
TEST_F(GfxRepeatedFrame, APartChangingInPlaceOverTheSameCommandsLooksAsIfDrawnWhole)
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
TEST_F(GfxRepeatedFrame, ADrawAgainWithinAChangedPartKeepsItsTextureTransform)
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

TEST_F(GfxRepeatedFrame, AClearIsDrawnAgainOnlyWithinTheChangedPart)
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
    EXPECT_EQ(Pixel(30, 30), MakeArgb(0, 0, 0, 0));
    EXPECT_EQ(Pixel(26, 26), kBlue);
}

TEST_F(GfxRepeatedFrame, AReadHalfWayThroughARepeatedFrameSeesWhatWasDrawnSoFar)
{
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        d->Clear(0, nullptr, clear::Target | clear::ZBuffer, kBlack, 1.0f, 0);
        ScreenQuad(0, 0, 16, kSize, 0.5f, kRed);
        EXPECT_EQ(Pixel(4, 4), kRed);
        EXPECT_EQ(Pixel(20, 4), kBlack);
        ScreenQuad(16, 0, 32, kSize, 0.5f, kGreen);
        EndFrame();
        EXPECT_EQ(Pixel(20, 4), kGreen);
    }
}

TEST_F(GfxRepeatedFrame, AHeldDrawKeepsTheTextureItWasGiven)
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

TEST_F(GfxRepeatedFrame, AHeldDrawKeepsItsTextureAliveUntilItIsDrawn)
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

// ----- drawn straight into a window of the back buffer's size -----

// A window exactly the back buffer's size (no depth buffer, no alpha) is drawn into directly;
// a change of the window's size moves the device to its own back buffer, with the picture, and
// a window of the right size again brings it back. Every frame, drawn whole or in part, shows
// its own picture throughout.
TEST(WindowBackBuffer, FramesLookTheSameDrawnIntoTheWindowAndWhenItsSizeChangesAndComesBack)
{
    std::string error;
    auto window = plat::Window::Create("Direct", 48, 32, &error);
    ASSERT_TRUE(window) << error;
    DisplaySystem* display = CreateDisplaySystem();
    ASSERT_NE(display, nullptr);
    PresentParameters pp;
    pp.Windowed = true;
    pp.BackBufferWidth = 48;
    pp.BackBufferHeight = 32;
    pp.BackBufferFormat = Format::X8R8G8B8;
    pp.hDeviceWindow = window.get();
    Device* d = nullptr;
    ASSERT_EQ(display->CreateDevice(0, DevType::Hal, window.get(), create::HardwareVertexProcessing, &pp, &d),
              result::Ok);
    const Color blue = MakeArgb(255, 0, 0, 255), red = MakeArgb(255, 255, 0, 0);
    auto pixel = [&](int x, int y)
    {
        std::uint32_t p = 0;
        EXPECT_EQ(d->ReadBackBuffer(x, y, 1, 1, &p), result::Ok);
        return p;
    };
    // A blue frame with a red square at x; the square moves 4 pixels a frame.
    int x = 0;
    auto frame = [&]()
    {
        ASSERT_EQ(d->BeginScene(), result::Ok);
        d->Clear(0, nullptr, clear::Target, blue, 1.0f, 0);
        ClearRect square{x, 8, x + 4, 12};
        d->Clear(1, &square, clear::Target, red, 1.0f, 0);
        ASSERT_EQ(d->EndScene(), result::Ok);
        ASSERT_EQ(d->Present(), result::Ok);
    };
    auto check = [&](const char* when)
    {
        SCOPED_TRACE(when);
        SCOPED_TRACE(x);
        EXPECT_EQ(pixel(x + 1, 9), red);
        if (x >= 4)
        {
            EXPECT_EQ(pixel(x - 3, 9), blue); // where it was a frame ago
        }
        EXPECT_EQ(pixel(47, 31), blue);
    };
    for (; x < 12; x += 4)
    {
        frame();
        check("drawn into the window");
    }
    FrameStats stats;
    ASSERT_TRUE(d->GetFrameStats(&stats));
    EXPECT_FALSE(stats.drawnWhole); // a frame that changed a part was drawn there alone
    EXPECT_LT(stats.drawnArea, 48 * 32 / 2);

    window->SetWindowRect({0, 0, 64, 48});
    for (; x < 24; x += 4)
    {
        frame();
        check("the window grew");
    }
    window->SetWindowRect({0, 0, 48, 32});
    for (; x < 40; x += 4)
    {
        frame();
        check("the window is the back buffer's size again");
    }
    x -= 4;
    frame(); // the last frame again: nothing drawn, the picture stays
    ASSERT_TRUE(d->GetFrameStats(&stats));
    EXPECT_EQ(stats.drawnCommands, 0u);
    check("a repeated frame");
    EXPECT_EQ(d->Release(), 0u);
    EXPECT_EQ(display->Release(), 0u);
}

} // namespace
