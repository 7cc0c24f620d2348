// Only what changed is drawn again: the frame record's own rules (what counts as the same
// command, where the damage lies and how it is joined, frames too large to record).
#include "platform/gfx/frame_record.h"
#include "tests/platform/gfx_pixel_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>
#include <vector>

namespace
{

using namespace gfx_pixel;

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

// The commands' copies are kept for reuse, but about as much as the last frames hold: draws
// larger than most that stand at another place in each frame leave no trail of large copies.
// (Each command taken up again kept the storage of the largest draw it ever held, up to a few
// kilobytes each or without a limit, and the record of a level left running grew for an hour.)
TEST(FrameRecord, KeptCopiesFollowWhatTheLastFramesHold)
{
    struct tCase
    {
        const char* name;
        int largeDraws, largeVertices, smallDraws;
    };
    const tCase cases[] = {
        {"one big draw among a few small ones", 1, 3000, 64},
        {"a few lines of text among many small draws", 8, 100, 640},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        StateVector state;
        state.SetDefaults(false, 32, 32);
        FrameRecord record;
        record.SetTarget(32, 32);
        std::vector<RecordedQuad> large(c.largeDraws);
        for (int i = 0; i < c.largeDraws; ++i)
        {
            large[i] = Quad(float(i % 8) * 4, 0xFF00FF00);
            large[i].vertices.resize(c.largeVertices, large[i].vertices[0]); // degenerate after the first
            large[i].draw.vertices = reinterpret_cast<const std::uint8_t*>(large[i].vertices.data());
            large[i].draw.vertexCount = c.largeVertices;
            large[i].draw.primitiveCount = c.largeVertices / 3;
        }
        const std::size_t frameBytes =
            (std::size_t(c.largeDraws) * c.largeVertices + std::size_t(c.smallDraws) * 3) * sizeof(ScreenVertex);
        const std::size_t draws = std::size_t(c.largeDraws + c.smallDraws);
        std::vector<RecordedQuad> small;
        for (int frame = 0; frame < 150; ++frame)
        {
            // Every draw differs from the last frame's: none is repeated.
            small.clear();
            for (int i = 0; i < c.smallDraws; ++i)
                small.push_back(Quad(float(i % 8) * 4, MakeArgb(255, frame & 0xFF, i & 0xFF, i >> 8), float(i / 8 % 8) * 4));
            std::vector<const RecordedQuad*> quads;
            for (const RecordedQuad& quad : small)
                quads.push_back(&quad);
            for (int i = 0; i < c.largeDraws; ++i)
            {
                large[i].vertices[0].color = MakeArgb(255, i, 255, frame & 0xFF);
                const std::size_t at = (std::size_t(frame) * 7 + std::size_t(i) * 131) % (quads.size() + 1);
                quads.insert(quads.begin() + std::ptrdiff_t(at), &large[i]);
            }
            Offer(record, state, quads);
        }
        // The last frame's copies, the storage its commands had before they took them, the frame
        // before's copies in the commands put aside, and a little room in each.
        EXPECT_LT(record.KeptBytes(), 3 * frameBytes + draws * 1024);
    }
}

} // namespace
