// The rules of drawing only what changed, each pinned by cases that break when the rule does. The
// frame record alone: what counts as a change of a world draw (a clip plane in use, a lit draw's
// lights and material, a texture transform in use, other indices of the same vertices, from the
// first vertex or a later one), and changed rectangles that stay disjoint after a join. The
// OpenGL device: small scenes played frame by frame through Present, drawing only what changed,
// into its own back buffer and straight into a window of the back buffer's size, each frame
// compared pixel for pixel with the same frame drawn whole on a device of its own.
#include "platform/gfx/draw_extent.h"
#include "platform/gfx/frame_record.h"
#include "platform/gfx/gl_device.h"
#include "tests/platform/gfx_pixel_fixture.h"

#include "platform/window.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace frame_rules
{

using namespace gfx_pixel;

// ----- the record alone -----

constexpr std::uint32_t kRecordSize = 64;

// A draw of four vertices, placed from `first` on in its vertex array, by the indices given
// (counted from 0; the draw adds `first`). World vertices make a square of clip space from
// (x0, y0) to (x1, y1), screen vertices a rectangle of pixels.
template <typename Vertex> struct FourVertexDraw
{
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
    DrawCall call;

    FourVertexDraw(const std::array<Vertex, 4>& corners, std::uint32_t fvf, std::vector<std::uint16_t> picked,
                   std::uint32_t first)
        : vertices(first, corners[0]), indices(std::move(picked))
    {
        vertices.insert(vertices.end(), corners.begin(), corners.end());
        for (std::uint16_t& index : indices)
            index = static_cast<std::uint16_t>(index + first);
        call.type = PrimitiveType::TriangleList;
        call.primitiveCount = static_cast<std::uint32_t>(indices.size() / 3);
        call.fvf = fvf;
        call.stride = sizeof(Vertex);
        call.vertices = reinterpret_cast<const std::uint8_t*>(vertices.data());
        call.firstVertex = first;
        call.vertexCount = 4;
        call.indices = indices.data();
        call.indexCount = static_cast<std::uint32_t>(indices.size());
    }
    FourVertexDraw(const FourVertexDraw&) = delete;
    FourVertexDraw& operator=(const FourVertexDraw&) = delete;
};

const std::vector<std::uint16_t> kBothTriangles = {0, 1, 2, 1, 3, 2}, kLowerTriangle = {0, 1, 2},
                                 kUpperTriangle = {1, 3, 2};

std::array<WorldVertex, 4> ClipSquare(float x0, float y0, float x1, float y1)
{
    return {{{x0, y1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0},
             {x1, y1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 1, 0},
             {x0, y0, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 1},
             {x1, y0, 0.5f, 0, 0, -1, 0xFFFFFFFF, 1, 1}}};
}

std::array<ScreenVertex, 4> PixelRectangle(float x0, float y0, float x1, float y1)
{
    return {{{x0, y0, 0.5f, 1, 0xFFFF0000, 0, 0},
             {x1, y0, 0.5f, 1, 0xFFFF0000, 1, 0},
             {x0, y1, 0.5f, 1, 0xFFFF0000, 0, 1},
             {x1, y1, 0.5f, 1, 0xFFFF0000, 1, 1}}};
}

void SetRender(StateVector& s, RenderState state, std::uint32_t value)
{
    s.renderStates[static_cast<std::uint32_t>(state)] = value;
}

// The rectangles a frame of these draws (in order, after a whole clear) must draw again.
std::vector<PixelRect> OfferFrame(FrameRecord& record, const std::vector<std::pair<const StateVector*, DrawCall>>& draws)
{
    ClearCommand clear;
    clear.mask = 1;
    clear.boxes = {{0, 0, int(kRecordSize), int(kRecordSize)}};
    record.OfferClear(clear);
    for (const auto& [state, call] : draws)
        record.OfferDraw(*state, dirty::All, call);
    FrameRecord::Redraw plan;
    if (record.HasUndrawn())
        plan = record.PlanRedraw();
    EXPECT_FALSE(plan.whole);
    record.EndFrame(0, 0, false);
    return plan.rects;
}

// What a world draw uses is compared with the last frame's, and nothing it does not use: a
// change of the one draws the draw's place again, a change of the other nothing.
TEST(FrameRecordRules, AWorldDrawChangesWithWhatItUsesAndOnlyThat)
{
    auto clipPlane = [](StateVector& s, bool enabled)
    {
        SetRender(s, RenderState::ClipPlaneEnable, enabled ? 1 : 0);
        s.clipPlanes[0][0] = -1; // keeps x <= 0.2
        s.clipPlanes[0][3] = 0.2f;
    };
    auto lit = [](StateVector& s)
    {
        SetRender(s, RenderState::Lighting, 1);
        s.material.Diffuse = {1, 1, 1, 1};
        s.lights[0].Type = LightType::Directional;
        s.lights[0].Direction = {0, 0, 1};
        s.lights[0].Diffuse = {1, 1, 1, 1};
        s.lightSet[0] = s.lightEnabled[0] = true;
        s.lights[1] = s.lights[0];
        s.lightSet[1] = true;
    };
    auto textureTransform = [](StateVector& s, std::uint32_t flags)
    { s.stageStates[0][static_cast<std::uint32_t>(TextureStageState::TextureTransformFlags)] = flags; };
    struct Case
    {
        const char* name;
        std::function<void(StateVector&)> setUp, change;
        std::uint32_t first = 0; // the draw's first vertex
        const std::vector<std::uint16_t>* before = &kBothTriangles;
        const std::vector<std::uint16_t>* after = &kBothTriangles;
        bool changed = true;
    };
    const std::vector<Case> cases = {
        {"a clip plane in use moved", [&](StateVector& s) { clipPlane(s, true); },
         [](StateVector& s) { s.clipPlanes[0][3] = -0.2f; }},
        {"a disabled clip plane moved", [&](StateVector& s) { clipPlane(s, false); },
         [](StateVector& s) { s.clipPlanes[0][3] = -0.2f; }, 0, &kBothTriangles, &kBothTriangles, false},
        {"a lit draw's material", lit, [](StateVector& s) { s.material.Emissive.r = 0.5f; }},
        {"a lit draw's light", lit, [](StateVector& s) { s.lights[0].Diffuse.g = 0.5f; }},
        {"a lit draw's disabled light", lit, [](StateVector& s) { s.lights[1].Diffuse.g = 0.5f; }, 0,
         &kBothTriangles, &kBothTriangles, false},
        {"an unlit draw's material and light", [](StateVector& s) { SetRender(s, RenderState::Lighting, 0); },
         [](StateVector& s)
         {
             s.material.Emissive.r = 0.5f;
             s.lights[0].Diffuse.g = 0.5f;
         },
         0, &kBothTriangles, &kBothTriangles, false},
        {"a texture transform in use", [&](StateVector& s) { textureTransform(s, ttff::Count2); },
         [](StateVector& s) { s.transforms[3].m[2][0] = 0.5f; }},
        {"a texture transform no stage uses", [&](StateVector& s) { textureTransform(s, ttff::Disable); },
         [](StateVector& s) { s.transforms[3].m[2][0] = 0.5f; }, 0, &kBothTriangles, &kBothTriangles, false},
        {"other triangles of the same vertices", nullptr, nullptr, 0, &kLowerTriangle, &kUpperTriangle},
        {"other triangles of the same vertices from a later first vertex", nullptr, nullptr, 4, &kLowerTriangle,
         &kUpperTriangle},
        {"the same triangles from a later first vertex", nullptr, nullptr, 4, &kLowerTriangle, &kLowerTriangle,
         false},
    };
    std::vector<float> scratch;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        StateVector state;
        state.SetDefaults(false, kRecordSize, kRecordSize);
        SetRender(state, RenderState::Lighting, 0);
        if (test.setUp)
            test.setUp(state);
        StateVector next = state;
        if (test.change)
            test.change(next);
        const FourVertexDraw<WorldVertex> before(ClipSquare(-0.5f, -0.5f, 0.5f, 0.25f), kWorldFvf, *test.before,
                                                 test.first),
            after(ClipSquare(-0.5f, -0.5f, 0.5f, 0.25f), kWorldFvf, *test.after, test.first);
        FrameRecord record;
        record.SetTarget(kRecordSize, kRecordSize);
        OfferFrame(record, {{&state, before.call}});
        EXPECT_TRUE(OfferFrame(record, {{&state, before.call}}).empty());
        const std::vector<PixelRect> rects = OfferFrame(record, {{&next, after.call}});
        if (!test.changed)
        {
            EXPECT_TRUE(rects.empty());
            continue;
        }
        const PixelRect expected = MeasureDraw(state, before.call, kRecordSize, kRecordSize, scratch)
                                       .bounds.Union(MeasureDraw(next, after.call, kRecordSize, kRecordSize, scratch).bounds);
        EXPECT_EQ(rects, std::vector<PixelRect>{expected});
        // And the change stays: the frame after it repeats it.
        EXPECT_TRUE(OfferFrame(record, {{&next, after.call}}).empty());
    }
}

// A changed rectangle that grows by a join can meet one that it did not meet before, which was
// passed over already: it is joined with that one too, and the rectangles drawn stay disjoint
// (a part drawn twice would blend twice).
TEST(FrameRecordRules, AChangedRectangleGrownByAJoinIsJoinedWithOnesItNowMeets)
{
    StateVector state;
    state.SetDefaults(false, kRecordSize, kRecordSize);
    // Where each lands: a pixel before, two after. The third meets the second, not the first;
    // the box around the second and third meets the first.
    const FourVertexDraw<ScreenVertex> first(PixelRectangle(2, 2, 8, 4), kScreenFvf, kBothTriangles, 0),
        second(PixelRectangle(40, 2, 48, 10), kScreenFvf, kBothTriangles, 0),
        third(PixelRectangle(2, 12, 44, 16), kScreenFvf, kBothTriangles, 0);
    FrameRecord record;
    record.SetTarget(kRecordSize, kRecordSize);
    OfferFrame(record, {});
    OfferFrame(record, {});
    const std::vector<PixelRect> rects =
        OfferFrame(record, {{&state, first.call}, {&state, second.call}, {&state, third.call}});
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(rects[i].Intersects(rects[j])) << i << " and " << j;
    EXPECT_EQ(rects, (std::vector<PixelRect>{{1, 1, 50, 18}}));
}

// ----- scenes on the device, compared with the same frames drawn whole -----

constexpr std::uint32_t kWidth = 64, kHeight = 48;

constexpr Color kBlack = MakeArgb(255, 0, 0, 0), kGrey = MakeArgb(255, 128, 128, 128),
                kWhite = MakeArgb(255, 255, 255, 255), kRed = MakeArgb(255, 255, 0, 0),
                kGreen = MakeArgb(255, 0, 255, 0), kBlue = MakeArgb(255, 0, 0, 255),
                kYellow = MakeArgb(255, 255, 255, 0), kCyan = MakeArgb(255, 0, 255, 255);

// A device of its own with what the scenes made on it (textures by the scene's keys).
struct Canvas
{
    std::unique_ptr<plat::Window> window;
    DisplaySystem* display = nullptr;
    Device* d = nullptr;
    std::uint32_t defaults = 0;
    std::map<int, Texture*> textures;

    // 64 by 48 pixels without a depth buffer, in a window of the size given: of the back buffer's
    // size, the device draws into the window's own buffer; else into its own back buffer.
    Canvas(int windowWidth, int windowHeight)
    {
        std::string error;
        window = plat::Window::Create("Frame rules", windowWidth, windowHeight, &error);
        EXPECT_TRUE(window) << error;
        display = CreateDisplaySystem();
        if (!window || !display)
            return;
        d = CreateWindowDevice(display, window.get(), kWidth, kHeight);
        if (d)
        {
            EXPECT_EQ(d->CreateStateBlock(StateBlockType::All, &defaults), result::Ok);
        }
    }
    ~Canvas()
    {
        ForgetTextures();
        if (d)
            d->Release();
        if (display)
            display->Release();
    }

    void ForgetTextures()
    {
        for (auto& [key, texture] : textures)
            texture->Release();
        textures.clear();
    }

    // The scene's texture of this key, made of these texels on first use.
    Texture* Tex(int key, std::uint32_t width, std::uint32_t height, const std::vector<Color>& texels)
    {
        Texture*& texture = textures[key];
        if (!texture)
        {
            EXPECT_EQ(d->CreateTexture(width, height, 1, 0, Format::A8R8G8B8, Pool::Managed, &texture), result::Ok);
            Write(texture, texels);
        }
        return texture;
    }
    static void Write(Texture* texture, const std::vector<Color>& texels)
    {
        LockedRect locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), result::Ok);
        SurfaceDesc desc;
        texture->GetLevelDesc(0, &desc);
        for (std::uint32_t y = 0; y < desc.Height; ++y)
            std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch, &texels[y * desc.Width],
                        desc.Width * 4);
        ASSERT_EQ(texture->UnlockRect(0), result::Ok);
    }

    void Quad(float x0, float y0, float x1, float y1, Color color)
    {
        const ScreenVertex v[4] = {{x0, y0, 0.5f, 1, color, 0, 0},
                                   {x1, y0, 0.5f, 1, color, 1, 0},
                                   {x0, y1, 0.5f, 1, color, 0, 1},
                                   {x1, y1, 0.5f, 1, color, 1, 1}};
        d->SetVertexShader(kScreenFvf);
        EXPECT_EQ(d->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof(ScreenVertex)), result::Ok);
    }
    // A square of clip space (identity transforms), facing the viewer.
    void WorldQuad(float x0, float y0, float x1, float y1, Color color = kWhite)
    {
        std::array<WorldVertex, 4> v = ClipSquare(x0, y0, x1, y1);
        for (WorldVertex& vertex : v)
            vertex.color = color;
        const std::uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
        d->SetVertexShader(kWorldFvf);
        EXPECT_EQ(d->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 4, 2, indices, Format::INDEX16, v.data(),
                                            sizeof(WorldVertex)),
                  result::Ok);
    }
    // Stage 0 takes its colour and alpha from the diffuse colour, or the texture, or both.
    void Diffuse()
    {
        SetStage(top::SelectArg1, ta::Diffuse);
    }
    void Textured() { SetStage(top::SelectArg1, ta::Texture); }
    void Modulated() { SetStage(top::Modulate, ta::Texture); }
    void SetStage(std::uint32_t op, std::uint32_t arg1)
    {
        for (TextureStageState s : {TextureStageState::ColorOp, TextureStageState::AlphaOp})
            d->SetTextureStageState(0, s, op);
        for (TextureStageState s : {TextureStageState::ColorArg1, TextureStageState::AlphaArg1})
            d->SetTextureStageState(0, s, arg1);
        for (TextureStageState s : {TextureStageState::ColorArg2, TextureStageState::AlphaArg2})
            d->SetTextureStageState(0, s, ta::Diffuse);
    }
    void Blend(bool on)
    {
        d->SetRenderState(RenderState::AlphaBlendEnable, on ? 1 : 0);
        d->SetRenderState(RenderState::SrcBlend, blend::SrcAlpha);
        d->SetRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
    }

    std::vector<std::uint32_t> Picture()
    {
        std::vector<std::uint32_t> argb(std::size_t(kWidth) * kHeight);
        EXPECT_EQ(d->ReadBackBuffer(0, 0, kWidth, kHeight, argb.data()), result::Ok);
        for (std::uint32_t& p : argb)
            p &= 0x00FFFFFF; // the picture: a window's buffer keeps no alpha
        return argb;
    }
};

// A scene: what a frame draws, from the device's default state, between the scene's start and end.
struct Scene
{
    const char* name;
    int frames;
    std::function<void(Canvas&, int frame)> draw;
};

// Half-transparent.
constexpr Color Half(Color c)
{
    return (c & 0x00FFFFFF) | 0x80000000u;
}

const Scene kScenes[] = {
    {"a part moving over a blended and a textured backdrop", 8,
     [](Canvas& c, int frame)
     {
         c.d->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
         c.d->SetTexture(0, c.Tex(0, 2, 2, {kRed, kGreen, kBlue, kYellow}));
         c.Textured();
         c.Quad(0, 0, 32, 48, kWhite);
         c.d->SetTexture(0, nullptr);
         c.Diffuse();
         c.Blend(true);
         c.Quad(16, 8, 48, 40, Half(kCyan));
         c.Blend(false);
         c.Quad(float(4 * frame), 20, float(4 * frame + 6), 26, kWhite);
     }},
    // A state set by a command outside the changed part holds for the next command drawn in it.
    {"a part changing under a state set outside it", 6,
     [](Canvas& c, int frame)
     {
         c.d->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
         c.Diffuse();
         c.Quad(4, 4, 28, 28, kRed);
         c.Blend(true);
         c.Quad(40, 4, 60, 20, Half(kGreen)); // elsewhere: sets the blending
         c.Quad(8, 8, 24, 24, Half(kBlue));   // blended as well, over the red
         c.Quad(float(12 + 4 * (frame % 2)), 12, float(16 + 4 * (frame % 2)), 16, Half(kWhite));
     }},
    // The first command drawn in a changed part gets all its state, whatever was drawn before it
    // (another part's last command, or the last frame's).
    {"two parts changing, one after the other's last command", 6,
     [](Canvas& c, int frame)
     {
         c.d->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
         c.Diffuse();
         c.Quad(4, 4, 24, 24, kRed);
         c.Blend(true);
         c.Quad(6, 6, 22, 22, Half(kBlue));
         c.Quad(40, 4, 60, 24, Half(kGreen)); // the first command of the second part
         c.Blend(false);
         c.Quad(float(10 + 4 * (frame % 2)), 10, float(14 + 4 * (frame % 2)), 14, frame % 2 ? kYellow : kWhite);
         c.Blend(true);
         c.Quad(float(46 + 4 * (frame % 2)), 10, float(50 + 4 * (frame % 2)), 14, Half(frame % 2 ? kRed : kWhite));
     }},
    // A textured part changing in place over the same commands: the picture kept under it is
    // copied, then put back, with a texture of its own; the part still samples its own texture.
    {"a textured part changing over a kept picture", 7,
     [](Canvas& c, int frame)
     {
         const Color hands[] = {kGreen, kYellow, kCyan};
         c.d->Clear(0, nullptr, clear::Target, kGrey, 1.0f, 0);
         c.d->SetTexture(0, c.Tex(0, 1, 1, {kWhite}));
         c.Modulated();
         c.Quad(16, 8, 48, 40, kRed);
         c.Quad(28, 20, 36, 28, hands[frame % 3]);
         c.d->SetTexture(0, nullptr);
     }},
    // Two such parts of one texture: the second part's picture is put back after the first
    // part drew with the texture, and the second part still samples the texture.
    {"two textured parts changing over kept pictures", 7,
     [](Canvas& c, int frame)
     {
         const Color hands[] = {kGreen, kYellow, kCyan};
         c.d->Clear(0, nullptr, clear::Target, kGrey, 1.0f, 0);
         c.d->SetTexture(0, c.Tex(0, 1, 1, {kWhite}));
         c.Modulated();
         c.Quad(2, 8, 26, 40, kRed);
         c.Quad(38, 8, 62, 40, kBlue);
         c.Quad(10, 20, 18, 28, hands[frame % 3]);
         c.Quad(46, 20, 54, 28, hands[(frame + 1) % 3]);
         c.d->SetTexture(0, nullptr);
     }},
    // The commands under a part changing in place become others, as many: the kept picture is
    // not theirs.
    {"a kept picture over as many other commands", 7,
     [](Canvas& c, int frame)
     {
         const Color hands[] = {Half(kRed), Half(kYellow), Half(kWhite)};
         c.d->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
         c.Diffuse();
         c.Blend(false);
         if (frame < 4)
         {
             c.Quad(28, 20, 32, 24, kGreen);
             c.Blend(true);
             c.Quad(24, 16, 36, 28, hands[frame % 3]);
             c.Blend(false);
             c.Quad(28, 20, 32, 24, kBlue); // over the part
         }
         else
         {
             c.Quad(28, 20, 32, 24, kBlue); // now under it
             c.Blend(true);
             c.Quad(24, 16, 36, 28, hands[frame % 3]);
         }
     }},
    // A texture written while a draw that reads it is held back: the draw shows what the texture
    // held when it was drawn, wherever it is drawn again.
    {"a held draw's texture written after it", 6,
     [](Canvas& c, int frame)
     {
         c.d->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
         Texture* texture = c.Tex(0, 1, 1, {kRed});
         c.d->SetTexture(0, texture);
         c.Textured();
         c.Quad(0, 0, 32, 48, kWhite);
         c.d->SetTexture(0, nullptr);
         if (frame == 2)
             Canvas::Write(texture, {kBlue});
         c.Diffuse();
         c.Quad(float(8 + 4 * (frame % 2)), 8, float(12 + 4 * (frame % 2)), 12, kWhite);
     }},
    {"a clip plane in use moving", 6,
     [](Canvas& c, int frame)
     {
         c.d->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
         c.Diffuse();
         c.Quad(40, 4, 60, 44, kBlue);
         const float plane[4] = {-1, 0, 0, -0.9f + 0.15f * float(frame)}; // keeps x up to the last
         c.d->SetClipPlane(0, plane);
         c.d->SetRenderState(RenderState::ClipPlaneEnable, 1);
         c.WorldQuad(-1, -0.5f, -0.2f, 0.5f, kGreen);
     }},
    {"a lit square's light and material changing", 6,
     [](Canvas& c, int frame)
     {
         c.d->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
         c.Diffuse();
         c.Quad(40, 4, 60, 44, kBlue);
         Material material;
         material.Diffuse = {1, 1, 1, 1};
         material.Emissive = {frame % 4 >= 2 ? 0.5f : 0.0f, 0, 0, 0};
         c.d->SetMaterial(&material);
         Light light;
         light.Type = LightType::Directional;
         light.Direction = {0, 0, 1};
         light.Diffuse = {0.5f, frame % 2 ? 1.0f : 0.25f, 0.5f, 1};
         c.d->SetLight(0, &light);
         c.d->LightEnable(0, true);
         c.d->SetRenderState(RenderState::Lighting, 1);
         c.WorldQuad(-1, -0.5f, -0.2f, 0.5f);
     }},
    {"a texture transform in use changing", 6,
     [](Canvas& c, int frame)
     {
         c.d->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
         c.Diffuse();
         c.Quad(40, 4, 60, 44, kBlue);
         c.d->SetTexture(0, c.Tex(0, 2, 1, {kRed, kGreen}));
         c.Textured();
         Matrix shift = Matrix::Identity();
         shift.m[2][0] = 0.5f * float(frame % 2); // half the texture across, every other frame
         c.d->SetTransform(TransformType::Texture0, &shift);
         c.d->SetTextureStageState(0, TextureStageState::TextureTransformFlags, ttff::Count2);
         c.WorldQuad(-1, -0.5f, -0.2f, 0.5f);
         c.d->SetTexture(0, nullptr);
     }},
    // A mesh's second subset (its vertices from 4 on) drawn by other indices of the same vertices.
    {"a later subset's other triangles", 6,
     [](Canvas& c, int frame)
     {
         c.d->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
         c.Diffuse();
         c.Quad(40, 4, 60, 44, kBlue);
         ScreenVertex v[8];
         for (int q = 0; q < 2; ++q)
         {
             const float x = 4.0f + 18.0f * float(q);
             const Color color = q ? kGreen : kRed;
             v[4 * q + 0] = {x, 8, 0.5f, 1, color, 0, 0};
             v[4 * q + 1] = {x + 14, 8, 0.5f, 1, color, 1, 0};
             v[4 * q + 2] = {x, 22, 0.5f, 1, color, 0, 1};
             v[4 * q + 3] = {x + 14, 22, 0.5f, 1, color, 1, 1};
         }
         const std::uint16_t first[3] = {0, 1, 2};
         const std::uint16_t lower[3] = {4, 5, 6}, upper[3] = {5, 7, 6};
         c.d->SetVertexShader(kScreenFvf);
         EXPECT_EQ(c.d->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 4, 1, first, Format::INDEX16, v,
                                               sizeof(ScreenVertex)),
                   result::Ok);
         EXPECT_EQ(c.d->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 4, 4, 1, frame < 3 ? lower : upper,
                                               Format::INDEX16, v, sizeof(ScreenVertex)),
                   result::Ok);
     }},
};

// Where two pictures differ: how many pixels, the box around them and the first of them.
std::string Difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    int count = 0, x1 = int(kWidth), y1 = int(kHeight), x2 = -1, y2 = -1;
    std::string first;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
        {
            const int x = int(i % kWidth), y = int(i / kWidth);
            if (!count++)
                first = "first at " + std::to_string(x) + "," + std::to_string(y) + ": " + Hex(a[i]) + " for " +
                        Hex(b[i]);
            x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
        }
    if (!count)
        return {};
    return std::to_string(count) + " pixels differ within " + std::to_string(x1) + "," + std::to_string(y1) + " to " +
           std::to_string(x2) + "," + std::to_string(y2) + ", " + first;
}

enum class Target
{
    OwnBackBuffer,
    Window,
};

class FrameRedrawRules : public ::testing::TestWithParam<Target>
{
  protected:
    static void SetUpTestSuite()
    {
        s_Window = new Canvas(int(kWidth), int(kHeight));
        s_Own = new Canvas(int(kWidth) + 16, int(kHeight) + 12);
        s_Whole = new Canvas(int(kWidth) + 16, int(kHeight) + 12);
    }
    static void TearDownTestSuite()
    {
        delete s_Window;
        delete s_Own;
        delete s_Whole;
        s_Window = s_Own = s_Whole = nullptr;
    }

    // One frame of the scene on the canvas, drawn whole or only where it changed.
    static void DrawFrame(Canvas& c, const Scene& scene, int frame, bool whole)
    {
        if (whole)
            dynamic_cast<GlDevice&>(*c.d).DrawFrameWhole();
        ASSERT_EQ(c.d->BeginScene(), result::Ok);
        ASSERT_EQ(c.d->ApplyStateBlock(c.defaults), result::Ok);
        c.d->SetRenderState(RenderState::Lighting, 0);
        c.d->SetRenderState(RenderState::CullMode, cull::None);
        scene.draw(c, frame);
        ASSERT_EQ(c.d->EndScene(), result::Ok);
        ASSERT_EQ(c.d->Present(), result::Ok);
    }

    static inline Canvas* s_Window = nullptr;
    static inline Canvas* s_Own = nullptr;
    static inline Canvas* s_Whole = nullptr; // every frame drawn whole
};

// Every frame of each scene, drawn only where it changed from the last (a kept picture put back
// where a part changes in place), shows the picture of the same frame drawn whole.
TEST_P(FrameRedrawRules, EveryFrameOfAScenePresentedLooksAsIfDrawnWhole)
{
    Canvas& tested = GetParam() == Target::Window ? *s_Window : *s_Own;
    ASSERT_NE(tested.d, nullptr);
    ASSERT_NE(s_Whole->d, nullptr);
    for (const Scene& scene : kScenes)
    {
        SCOPED_TRACE(scene.name);
        tested.ForgetTextures(); // each scene makes its own
        s_Whole->ForgetTextures();
        int partial = 0;
        for (int frame = 0; frame < scene.frames; ++frame)
        {
            DrawFrame(tested, scene, frame, false);
            if (frame == 0)
            {
                // The target is the one meant: the window's own buffer (framebuffer 0) or not.
                GLint drawn = -1;
                glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
                EXPECT_EQ(drawn == 0, GetParam() == Target::Window);
            }
            FrameStats stats;
            ASSERT_TRUE(tested.d->GetFrameStats(&stats));
            partial += !stats.drawnWhole && stats.drawnCommands > 0;
            DrawFrame(*s_Whole, scene, frame, true);
            const std::string difference = Difference(tested.Picture(), s_Whole->Picture());
            if (!difference.empty())
            {
                ADD_FAILURE() << "frame " << frame << ": " << difference << "\n" << tested.d->DescribeLastFrame();
                break;
            }
        }
        EXPECT_GT(partial, 0); // the scene drew parts of frames
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FrameRedrawRules, ::testing::Values(Target::OwnBackBuffer, Target::Window),
                         [](const ::testing::TestParamInfo<Target>& info)
                         { return info.param == Target::Window ? "Window" : "OwnBackBuffer"; });

} // namespace frame_rules
} // namespace
