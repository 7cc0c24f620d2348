// A frame that repeats the last one is neither drawn nor shown again: the frame record's own
// rules (what counts as the same command, frames too large to record), and on the OpenGL
// device the pictures of frames that repeat, stop short, differ half-way, read the back buffer
// half-way, or write or release a texture a held draw reads.
#include "platform/gfx/frame_record.h"
#include "tests/platform/gfx_pixel_fixture.h"

#include <gtest/gtest.h>

#include <functional>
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

RecordedQuad Quad(float x, Color color)
{
    RecordedQuad quad;
    quad.vertices = {{x, 0, 0, 1, color, 0, 0}, {x + 4, 0, 0, 1, color, 1, 0}, {x, 4, 0, 1, color, 0, 1}};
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

TEST(FrameRecord, ARepeatedFrameIsHeldBackAndKnownAsRepeated)
{
    StateVector state;
    state.SetDefaults(false, 32, 32);
    FrameRecord record;
    const RecordedQuad a = Quad(0, 0xFFFF0000), b = Quad(8, 0xFF00FF00);

    // The first frame has nothing to compare with: everything is drawn.
    EXPECT_FALSE(record.OfferClear(WholeClear(0)));
    EXPECT_FALSE(record.OfferDraw(state, dirty::All, a.draw));
    EXPECT_FALSE(record.OfferDraw(state, 0, b.draw));
    EXPECT_FALSE(record.RepeatsLastFrame());
    record.EndFrame();

    EXPECT_FALSE(record.HasHeld());
    EXPECT_TRUE(record.OfferClear(WholeClear(0)));
    EXPECT_TRUE(record.HasHeld());
    EXPECT_TRUE(record.OfferDraw(state, 0, a.draw));
    EXPECT_FALSE(record.RepeatsLastFrame()); // one command still to come
    EXPECT_TRUE(record.OfferDraw(state, 0, b.draw));
    EXPECT_TRUE(record.RepeatsLastFrame());
    record.EndFrame();
    EXPECT_EQ(record.RepeatedFrames(), 1u);
}

TEST(FrameRecord, AnyDifferenceHandsTheHeldCommandsBack)
{
    StateVector state;
    state.SetDefaults(false, 32, 32);
    Texture* texture = new Texture(1, 1, 1, 0, Format::A8R8G8B8, Pool::Managed);
    state.textures[0] = texture;
    const RecordedQuad a = Quad(0, 0xFFFF0000), b = Quad(8, 0xFF00FF00);

    struct Case
    {
        const char* name;
        std::function<void(StateVector&, RecordedQuad&)> change; // applied to the second draw
        bool firstStillRepeats; // in the frame after: the first draw is recorded as it was
    };
    const std::vector<Case> cases = {
        {"a vertex", [](StateVector&, RecordedQuad& q) { q.vertices[2].color = 0xFF0000FF; }, true},
        {"a render state", [](StateVector& s, RecordedQuad&) { s.renderStates[7] ^= 1; }, true},
        {"a transform", [](StateVector& s, RecordedQuad&) { s.transforms[0].m[3][0] = 1; }, true},
        // Written after the first draw read it: that draw is recorded with the old contents.
        {"the texture's contents",
         [texture](StateVector&, RecordedQuad&)
         {
             LockedRect locked;
             texture->LockRect(0, &locked, nullptr, 0);
             texture->UnlockRect(0);
         },
         false},
        {"the primitive count", [](StateVector&, RecordedQuad& q) { q.draw.primitiveCount = 0; }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FrameRecord record;
        record.OfferDraw(state, dirty::All, a.draw);
        record.OfferDraw(state, 0, b.draw);
        record.EndFrame();

        ASSERT_TRUE(record.OfferDraw(state, 0, a.draw));
        StateVector changed = state;
        RecordedQuad second = b;
        second.draw.vertices = reinterpret_cast<const std::uint8_t*>(second.vertices.data());
        c.change(changed, second);
        EXPECT_FALSE(record.OfferDraw(changed, 0, second.draw));
        const auto held = record.TakeHeld();
        ASSERT_EQ(held.size(), 1u);
        EXPECT_EQ(held[0]->Draw().vertexCount, 3u);
        record.DoneWithHeld();
        record.EndFrame();

        // The changed frame is the one the next frame is compared with.
        if (c.firstStillRepeats)
        {
            EXPECT_TRUE(record.OfferDraw(state, 0, a.draw));
            EXPECT_TRUE(record.OfferDraw(changed, 0, second.draw));
            EXPECT_TRUE(record.RepeatsLastFrame());
        }
        else
            EXPECT_FALSE(record.OfferDraw(state, 0, a.draw));
        record.TakeHeld();
        record.DoneWithHeld();
        record.EndFrame();
    }
    texture->Release();
}

TEST(FrameRecord, AFrameTooLargeToRecordIsNotComparedForAWhile)
{
    StateVector state;
    state.SetDefaults(false, 32, 32);
    const RecordedQuad a = Quad(0, 0xFFFF0000);
    FrameRecord record;
    auto frame = [&]
    {
        int held = 0;
        for (std::size_t i = 0; i <= FrameRecord::kMaxCommands; ++i)
            held += record.OfferDraw(state, 0, a.draw);
        record.EndFrame();
        return held;
    };
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(frame(), 0); // nothing recorded to compare with
    // A small frame after a while is recorded and compared again.
    for (int i = 0; i < 60; ++i)
    {
        record.OfferDraw(state, 0, a.draw);
        record.EndFrame();
    }
    EXPECT_TRUE(record.OfferDraw(state, 0, a.draw));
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

} // namespace
