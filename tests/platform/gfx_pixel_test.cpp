// The OpenGL device's drawing, checked pixel by pixel on SDL's headless driver (Mesa's software
// rasteriser): texture-stage operations and arguments, blending, alpha test, depth, culling,
// clip planes, texture transforms, lighting range, exact texel-to-pixel placement, texture
// formats and locks, buffers and indexed draws, draws after a present. One small device serves
// the whole suite; each test starts from Direct3D's default state, applied from a block captured
// at creation.
#include "tests/platform/gfx_pixel_fixture.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

namespace
{

using namespace gfx_pixel;

// Texel, diffuse and texture factor of the combiner cases.
constexpr Color kTexel = MakeArgb(128, 200, 100, 40);
constexpr Color kDiffuse = MakeArgb(255, 128, 255, 64);
constexpr Color kFactor = MakeArgb(96, 60, 30, 200);

struct CombinerCase
{
    const char* name;
    bool bindTexture;
    std::uint32_t colorOp, arg1, arg2, arg0;
    std::uint32_t alphaOp, alphaArg1, alphaArg2;
    Color expected;
};

TEST_F(GfxPixel, TextureStageOperationsAndArguments)
{
    const CombinerCase cases[] = {
        {"default stage 0: texture x diffuse, texture alpha", true, top::Modulate, ta::Texture, ta::Diffuse,
         ta::Current, top::SelectArg1, ta::Texture, ta::Current,
         MakeArgb(128, Mul(200, 128), Mul(100, 255), Mul(40, 64))},
        {"select argument 1: texture", true, top::SelectArg1, ta::Texture, ta::Diffuse, ta::Current,
         top::SelectArg1, ta::Texture, ta::Diffuse, kTexel},
        {"select argument 2: diffuse", true, top::SelectArg2, ta::Texture, ta::Diffuse, ta::Current,
         top::SelectArg2, ta::Texture, ta::Diffuse, kDiffuse},
        {"add, saturating", true, top::Add, ta::Texture, ta::Diffuse, ta::Current, top::Add, ta::Texture,
         ta::TFactor, MakeArgb(224, 255, 255, 104)},
        {"texture factor", true, top::SelectArg1, ta::TFactor, ta::Diffuse, ta::Current, top::SelectArg1,
         ta::TFactor, ta::Diffuse, kFactor},
        {"current is the diffuse colour at stage 0", true, top::SelectArg1, ta::Current, ta::Texture,
         ta::Current, top::SelectArg1, ta::Current, ta::Texture, kDiffuse},
        {"alpha replicate of the factor", true, top::SelectArg1, ta::TFactor | ta::AlphaReplicate,
         ta::Diffuse, ta::Current, top::SelectArg1, ta::TFactor, ta::Diffuse, MakeArgb(96, 96, 96, 96)},
        {"modulate with alpha replicate", true, top::Modulate, ta::Texture, ta::TFactor | ta::AlphaReplicate,
         ta::Current, top::Modulate, ta::Texture, ta::TFactor,
         MakeArgb(Mul(128, 96), Mul(200, 96), Mul(100, 96), Mul(40, 96))},
        {"multiply-add: texture + factor x texture", true, top::MultiplyAdd, ta::TFactor, ta::Texture,
         ta::Texture, top::SelectArg1, ta::Texture, ta::Current,
         MakeArgb(128, 200 + Mul(60, 200), 100 + Mul(30, 100), 40 + Mul(200, 40))},
        {"an unbound stage samples white", false, top::Modulate, ta::Texture, ta::Diffuse, ta::Current,
         top::Modulate, ta::Texture, ta::Diffuse, kDiffuse},
        {"colour disabled at stage 0: the diffuse colour", true, top::Disable, ta::Texture, ta::Texture,
         ta::Current, top::Disable, ta::Texture, ta::Texture, kDiffuse},
    };
    for (const CombinerCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        d->Clear(0, nullptr, clear::Target, 0, 1.0f, 0);
        d->SetTexture(0, c.bindTexture ? MakeTexture(1, 1, {kTexel}) : nullptr);
        d->SetRenderState(RenderState::TextureFactor, kFactor);
        Stage(0, c.colorOp, c.arg1, c.arg2, c.alphaOp, c.alphaArg1, c.alphaArg2, c.arg0);
        FullQuad(kDiffuse);
        EXPECT_TRUE(Near(Pixel(16, 16), c.expected));
    }
}

TEST_F(GfxPixel, LaterStagesCombineWithCurrentAndStopAtTheFirstDisabled)
{
    d->SetTexture(0, MakeTexture(1, 1, {kTexel}));
    d->SetRenderState(RenderState::TextureFactor, kFactor);
    Stage(0, top::SelectArg1, ta::Texture, ta::Diffuse, top::SelectArg1, ta::Texture, ta::Diffuse);
    Stage(1, top::Modulate, ta::Current, ta::Diffuse, top::Modulate, ta::Current, ta::TFactor);
    // Stage 2 would turn everything to the factor, but stage 1 ... is followed by a disabled stage.
    Stage(2, top::Disable, ta::TFactor, ta::TFactor, top::SelectArg1, ta::TFactor, ta::TFactor);
    FullQuad(kDiffuse);
    EXPECT_TRUE(Near(Pixel(3, 3), MakeArgb(Mul(128, 96), Mul(200, 128), Mul(100, 255), Mul(40, 64))));

    // A texture on stage 1 masks the alpha of stage 0, as the alpha-mask shader does.
    d->Clear(0, nullptr, clear::Target, 0, 1.0f, 0);
    d->SetTexture(1, MakeTexture(1, 1, {MakeArgb(64, 0, 0, 0)}));
    Stage(1, top::SelectArg1, ta::Current, ta::Diffuse, top::Modulate, ta::Texture, ta::Current);
    FullQuad(kDiffuse);
    EXPECT_TRUE(Near(Pixel(3, 3), MakeArgb(Mul(128, 64), 200, 100, 40)));
    d->SetTexture(1, nullptr);
}

struct BlendCase
{
    const char* name;
    std::uint32_t src, dest;
    Color destination, source, expected;
};

TEST_F(GfxPixel, BlendModes)
{
    const BlendCase cases[] = {
        {"source alpha, inverse source alpha", blend::SrcAlpha, blend::InvSrcAlpha, MakeArgb(255, 0, 0, 200),
         MakeArgb(64, 255, 0, 0), MakeArgb(Mul(64, 64) + Mul(255, 191), 64, 0, Mul(200, 191))},
        {"one, one (additive)", blend::One, blend::One, MakeArgb(255, 100, 200, 0),
         MakeArgb(255, 100, 100, 50), MakeArgb(255, 200, 255, 50)},
        {"destination colour, one (saturate)", blend::DestColor, blend::One, MakeArgb(255, 128, 64, 0),
         MakeArgb(255, 128, 255, 255), MakeArgb(255, 128 + Mul(128, 128), 128, 0)},
        {"one, zero (opaque)", blend::One, blend::Zero, MakeArgb(255, 1, 2, 3), MakeArgb(10, 20, 30, 40),
         MakeArgb(10, 20, 30, 40)},
    };
    Stage(0, top::SelectArg1, ta::Diffuse, ta::Current, top::SelectArg1, ta::Diffuse, ta::Current);
    d->SetRenderState(RenderState::AlphaBlendEnable, 1);
    for (const BlendCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        d->Clear(0, nullptr, clear::Target, c.destination, 1.0f, 0);
        d->SetRenderState(RenderState::SrcBlend, c.src);
        d->SetRenderState(RenderState::DestBlend, c.dest);
        FullQuad(c.source);
        EXPECT_TRUE(Near(Pixel(5, 9), c.expected));
    }
}

TEST_F(GfxPixel, AlphaTestKeepsOnlyPixelsAboveTheReference)
{
    Stage(0, top::SelectArg1, ta::Diffuse, ta::Current, top::SelectArg1, ta::Diffuse, ta::Current);
    d->SetRenderState(RenderState::AlphaTestEnable, 1);
    d->SetRenderState(RenderState::AlphaFunc, cmp::Greater);
    d->SetRenderState(RenderState::AlphaRef, 0);
    ScreenQuad(0, 0, 16, 32, 0.5f, MakeArgb(0, 255, 0, 0)); // fully transparent: nothing
    ScreenQuad(16, 0, 32, 32, 0.5f, MakeArgb(1, 255, 0, 0));
    EXPECT_EQ(Pixel(4, 4), 0u);
    EXPECT_TRUE(Near(Pixel(20, 4), MakeArgb(1, 255, 0, 0), 0));

    // Nor does a rejected pixel write depth.
    d->SetRenderState(RenderState::AlphaRef, 128);
    ScreenQuad(0, 0, 32, 32, 0.1f, MakeArgb(128, 0, 255, 0));
    d->SetRenderState(RenderState::AlphaTestEnable, 0);
    ScreenQuad(0, 0, 32, 32, 0.5f, MakeArgb(255, 0, 0, 255));
    EXPECT_TRUE(Near(Pixel(4, 4), MakeArgb(255, 0, 0, 255), 0));
}

TEST_F(GfxPixel, DepthFunctionAndWrites)
{
    Stage(0, top::SelectArg1, ta::Diffuse, ta::Current, top::SelectArg1, ta::Diffuse, ta::Current);
    ASSERT_EQ(d->Clear(0, nullptr, clear::ZBuffer, 0, 1.0f, 0), result::Ok);
    const Color red = MakeArgb(255, 255, 0, 0), green = MakeArgb(255, 0, 255, 0),
                blue = MakeArgb(255, 0, 0, 255);
    ScreenQuad(0, 0, 32, 32, 0.5f, red);
    ScreenQuad(0, 0, 32, 32, 0.7f, green); // behind: hidden by the default LESSEQUAL
    EXPECT_EQ(Pixel(8, 8), red);
    ScreenQuad(0, 0, 32, 32, 0.5f, blue); // equal depth passes
    EXPECT_EQ(Pixel(8, 8), blue);

    // Depth written without being tested: ALWAYS, and the far depth stays.
    d->SetRenderState(RenderState::ZFunc, cmp::Always);
    ScreenQuad(0, 0, 32, 32, 0.9f, green);
    EXPECT_EQ(Pixel(8, 8), green);
    d->SetRenderState(RenderState::ZFunc, cmp::LessEqual);
    ScreenQuad(0, 0, 32, 32, 0.8f, red);
    EXPECT_EQ(Pixel(8, 8), red);

    // Without depth writes the depth buffer keeps 0.8.
    d->SetRenderState(RenderState::ZWriteEnable, 0);
    ScreenQuad(0, 0, 32, 32, 0.2f, blue);
    d->SetRenderState(RenderState::ZWriteEnable, 1);
    ScreenQuad(0, 0, 32, 32, 0.7f, green);
    EXPECT_EQ(Pixel(8, 8), green);

    // Depth testing off draws whatever the depth.
    d->SetRenderState(RenderState::ZEnable, 0);
    ScreenQuad(0, 0, 32, 32, 0.99f, red);
    EXPECT_EQ(Pixel(8, 8), red);
}

TEST_F(GfxPixel, CullModesFollowScreenWinding)
{
    Stage(0, top::SelectArg1, ta::Diffuse, ta::Current, top::SelectArg1, ta::Diffuse, ta::Current);
    const Color white = 0xFFFFFFFF;
    // Clockwise on screen (y runs down) in the left half, counter-clockwise in the right half.
    ScreenVertex clockwise[3] = {
        {0, 0, 0.5f, 1, white, 0, 0}, {16, 0, 0.5f, 1, white, 0, 0}, {0, 32, 0.5f, 1, white, 0, 0}};
    ScreenVertex counter[3] = {
        {16, 0, 0.5f, 1, white, 0, 0}, {16, 32, 0.5f, 1, white, 0, 0}, {32, 0, 0.5f, 1, white, 0, 0}};
    d->SetVertexShader(kScreenFvf);
    struct
    {
        std::uint32_t mode;
        bool clockwiseDrawn, counterDrawn;
    } cases[] = {{cull::Ccw, true, false}, {cull::Cw, false, true}, {cull::None, true, true}};
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        d->Clear(0, nullptr, clear::Target, 0, 1.0f, 0);
        d->SetRenderState(RenderState::CullMode, c.mode);
        d->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, clockwise, sizeof(ScreenVertex));
        d->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, counter, sizeof(ScreenVertex));
        EXPECT_EQ(Pixel(2, 2) == white, c.clockwiseDrawn);
        EXPECT_EQ(Pixel(29, 2) == white, c.counterDrawn);
    }
}

TEST_F(GfxPixel, ClipPlaneCutsInWorldSpace)
{
    Stage(0, top::SelectArg1, ta::Diffuse, ta::Current, top::SelectArg1, ta::Diffuse, ta::Current);
    // The world moves everything right by half the screen; the plane keeps world x >= 0.5.
    Matrix world = MatrixTranslation(0.5f, 0, 0);
    d->SetTransform(TransformType::World, &world);
    const float plane[4] = {1, 0, 0, -0.5f};
    d->SetClipPlane(0, plane);
    d->SetRenderState(RenderState::ClipPlaneEnable, 1);
    WorldQuad(-1.5f, -1, 0.5f, 1, 0.5f, 0xFFFFFFFF); // covers world x -1 .. 1
    EXPECT_EQ(Pixel(4, 16), 0u);
    EXPECT_EQ(Pixel(20, 16), 0u);
    EXPECT_EQ(Pixel(28, 16), 0xFFFFFFFFu);

    d->SetRenderState(RenderState::ClipPlaneEnable, 0);
    WorldQuad(-1.5f, -1, 0.5f, 1, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(4, 16), 0xFFFFFFFFu);
}

TEST_F(GfxPixel, TextureTransformShiftsCoordinates)
{
    const Color red = MakeArgb(255, 255, 0, 0), green = MakeArgb(255, 0, 255, 0);
    d->SetTexture(0, MakeTexture(2, 1, {red, green}));
    Stage(0, top::SelectArg1, ta::Texture, ta::Current, top::SelectArg1, ta::Texture, ta::Current);
    WorldQuad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(4, 16), red);
    EXPECT_EQ(Pixel(28, 16), green);

    // A shift of half the texture: (u, v, 1) x M puts the third row's u into the result.
    Matrix shift = Matrix::Identity();
    shift.m[2][0] = shift.m[3][0] = 0.5f;
    d->SetTransform(TransformType::Texture0, &shift);
    d->SetTextureStageState(0, TextureStageState::TextureTransformFlags, ttff::Count2);
    WorldQuad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(4, 16), green);
    EXPECT_EQ(Pixel(28, 16), red); // wrapped

    // Flags off: the matrix is ignored.
    d->SetTextureStageState(0, TextureStageState::TextureTransformFlags, ttff::Disable);
    WorldQuad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(4, 16), red);
}

TEST_F(GfxPixel, PointLightStopsAtItsRange)
{
    d->SetRenderState(RenderState::Lighting, 1);
    Stage(0, top::SelectArg1, ta::Diffuse, ta::Current, top::SelectArg1, ta::Diffuse, ta::Current);
    Material material;
    material.Diffuse = {1, 1, 1, 1};
    d->SetMaterial(&material);
    Light light;
    light.Type = LightType::Point;
    light.Diffuse = {1, 0.5f, 0, 1};
    light.Position = {-0.75f, 0, 0};
    light.Range = 1.0f;
    light.Attenuation0 = 1.0f;
    d->SetLight(0, &light);
    d->LightEnable(0, true);
    const std::uint32_t noColour = fvf::Xyz | fvf::Normal | fvf::Tex1;
    // Vertices without a colour: the material is the diffuse source. The stride stays the
    // test's 36 bytes, so the colour field is skipped.
    WorldQuad(-1, -0.25f, -0.5f, 0.25f, 0.5f, 0, noColour); // within range
    WorldQuad(0.5f, -0.25f, 1, 0.25f, 0.5f, 0, noColour);   // beyond it
    Color lit = Pixel(4, 16), unlit = Pixel(28, 16);
    EXPECT_GT((lit >> 16) & 0xFF, 150u) << Hex(lit);
    EXPECT_NEAR(double((lit >> 8) & 0xFF), double(((lit >> 16) & 0xFF) / 2), 3.0) << Hex(lit);
    EXPECT_EQ(unlit & 0xFFFFFF, 0u) << Hex(unlit);

    // With a longer range the far quad is lit as well, less (further and more oblique).
    light.Range = 3.0f;
    d->SetLight(0, &light);
    WorldQuad(0.5f, -0.25f, 1, 0.25f, 0.5f, 0, noColour);
    unlit = Pixel(28, 16);
    EXPECT_GT((unlit >> 16) & 0xFF, 20u) << Hex(unlit);
    EXPECT_LT((unlit >> 16) & 0xFF, (lit >> 16) & 0xFF);

    // Ambient: the global ambient times the material's ambient, with no light in reach.
    light.Range = 0.1f;
    d->SetLight(0, &light);
    material.Ambient = {1, 1, 1, 1};
    d->SetMaterial(&material);
    d->SetRenderState(RenderState::Ambient, MakeArgb(0, 0, 0, 100));
    WorldQuad(0.5f, -0.25f, 1, 0.25f, 0.5f, 0, noColour);
    EXPECT_TRUE(Near(Pixel(28, 16), MakeArgb(255, 0, 0, 100)));
}

TEST_F(GfxPixel, PreTransformedQuadMapsTexelsOntoPixels)
{
    std::vector<Color> texels(16);
    for (std::uint32_t i = 0; i < 16; ++i)
        texels[i] = MakeArgb(255, 16 * i, 255 - 16 * i, 7 * i);
    d->SetTexture(0, MakeTexture(4, 4, texels));
    Stage(0, top::SelectArg1, ta::Texture, ta::Current, top::SelectArg1, ta::Texture, ta::Current);
    // Pixel centres lie on whole coordinates: a quad from 7.5 to 11.5 covers pixels 8 to 11,
    // and each pixel centre meets a texel centre.
    ScreenQuad(7.5f, 7.5f, 11.5f, 11.5f, 0.5f, 0xFFFFFFFF);
    std::uint32_t block[6 * 6];
    ASSERT_EQ(d->ReadBackBuffer(7, 7, 6, 6, block), result::Ok);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
        {
            bool inside = x >= 1 && x <= 4 && y >= 1 && y <= 4;
            Color expected = inside ? texels[(y - 1) * 4 + (x - 1)] : 0u;
            EXPECT_EQ(block[y * 6 + x], expected) << "pixel " << 7 + x << ", " << 7 + y;
        }
}

TEST_F(GfxPixel, EdgesThroughPixelCentresFollowTheTopLeftRule)
{
    Stage(0, top::SelectArg1, ta::Diffuse, ta::Current, top::SelectArg1, ta::Diffuse, ta::Current);
    // Edges on whole coordinates run through pixel centres: a rectangle keeps the pixels on its
    // left and top edges and leaves those on its right and bottom edges, on both axes alike,
    // pre-transformed (2..6 in pixels) or not (-0.5..0.5 in clip space is 8..24).
    ScreenQuad(2, 2, 6, 6, 0.5f, 0xFFFFFFFF);
    WorldQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, 0xFF00FF00);
    struct Case
    {
        int x, y;
        Color colour;
    } cases[] = {{2, 2, 0xFFFFFFFF}, {5, 5, 0xFFFFFFFF}, {6, 4, 0u},         {4, 6, 0u},
                 {1, 4, 0u},         {4, 1, 0u},         {8, 8, 0xFF00FF00}, {23, 23, 0xFF00FF00},
                 {24, 16, 0u},       {16, 24, 0u},       {7, 16, 0u},        {16, 7, 0u}};
    for (const Case& c : cases)
        EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.x << ", " << c.y;
}

TEST_F(GfxPixel, TextureFormatsLocksAndSingleLevels)
{
    struct
    {
        Format format;
        std::uint32_t bits; // one texel
        Color expected;
    } cases[] = {
        {Format::X8R8G8B8, 0x00102030, MakeArgb(255, 0x10, 0x20, 0x30)},
        {Format::R5G6B5, 0xF800, MakeArgb(255, 255, 0, 0)},
        {Format::A1R5G5B5, 0x83E0, MakeArgb(255, 0, 255, 0)},
        {Format::X1R5G5B5, 0x001F, MakeArgb(255, 0, 0, 255)},
        {Format::A4R4G4B4, 0x8F0F, MakeArgb(0x88, 0xFF, 0, 0xFF)},
        {Format::L8, 0x80, MakeArgb(255, 0x80, 0x80, 0x80)},
    };
    Stage(0, top::SelectArg1, ta::Texture, ta::Current, top::SelectArg1, ta::Texture, ta::Current);
    // Linear filters with a mip filter on a one-level texture still sample it.
    d->SetTextureStageState(0, TextureStageState::MinFilter, texf::Linear);
    d->SetTextureStageState(0, TextureStageState::MagFilter, texf::Linear);
    d->SetTextureStageState(0, TextureStageState::MipFilter, texf::Linear);
    for (auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.format));
        Texture* texture = nullptr;
        ASSERT_EQ(d->CreateTexture(2, 2, 1, 0, c.format, Pool::Managed, &texture), result::Ok);
        m_Textures.push_back(texture);
        SurfaceDesc desc;
        ASSERT_EQ(texture->GetLevelDesc(0, &desc), result::Ok);
        EXPECT_EQ(desc.Format, c.format);
        EXPECT_EQ(desc.Width, 2u);
        LockedRect locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), result::Ok);
        std::uint32_t bytes = TexelBytes(c.format);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch + x * bytes, &c.bits,
                            bytes);
        ASSERT_EQ(texture->UnlockRect(0), result::Ok);
        d->SetTexture(0, texture);
        FullQuad(0xFFFFFFFF);
        EXPECT_TRUE(Near(Pixel(16, 16), c.expected));
    }

    // A write lock after a draw uploads the new texels; a read-only lock shows the same.
    Texture* texture = MakeTexture(1, 1, {MakeArgb(255, 1, 2, 3)});
    d->SetTexture(0, texture);
    FullQuad(0xFFFFFFFF);
    EXPECT_EQ(Pixel(1, 1), MakeArgb(255, 1, 2, 3));
    LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, lock::ReadOnly), result::Ok);
    EXPECT_EQ(*static_cast<std::uint32_t*>(locked.pBits), MakeArgb(255, 1, 2, 3));
    ASSERT_EQ(texture->UnlockRect(0), result::Ok);
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), result::Ok);
    *static_cast<std::uint32_t*>(locked.pBits) = MakeArgb(255, 9, 8, 7);
    ASSERT_EQ(texture->UnlockRect(0), result::Ok);
    FullQuad(0xFFFFFFFF);
    EXPECT_EQ(Pixel(1, 1), MakeArgb(255, 9, 8, 7));
    d->SetTexture(0, nullptr);
}

TEST_F(GfxPixel, BuffersWithBaseVertexAndLineLists)
{
    Stage(0, top::SelectArg1, ta::Diffuse, ta::Current, top::SelectArg1, ta::Diffuse, ta::Current);
    VertexBuffer* vb = nullptr;
    IndexBuffer* ib = nullptr;
    ASSERT_EQ(d->CreateVertexBuffer(16 * sizeof(ScreenVertex), usage::Dynamic | usage::WriteOnly, kScreenFvf,
                                    Pool::Default, &vb),
              result::Ok);
    ASSERT_EQ(d->CreateIndexBuffer(32, usage::Dynamic, Format::INDEX16, Pool::Default, &ib), result::Ok);
    std::uint8_t* bytes = nullptr;
    // Vertices 4..7 hold a quad over the right half; indices 6.. address it from 0.
    ASSERT_EQ(vb->Lock(0, 0, &bytes, lock::Discard), result::Ok);
    auto* v = reinterpret_cast<ScreenVertex*>(bytes);
    const Color yellow = MakeArgb(255, 255, 255, 0);
    v[4] = {16, 0, 0.5f, 1, yellow, 0, 0};
    v[5] = {32, 0, 0.5f, 1, yellow, 0, 0};
    v[6] = {16, 32, 0.5f, 1, yellow, 0, 0};
    v[7] = {32, 32, 0.5f, 1, yellow, 0, 0};
    ASSERT_EQ(vb->Unlock(), result::Ok);
    ASSERT_EQ(ib->Lock(12, 12, &bytes, lock::NoOverwrite), result::Ok);
    const std::uint16_t quad[6] = {0, 1, 2, 1, 3, 2};
    std::memcpy(bytes, quad, sizeof quad);
    ASSERT_EQ(ib->Unlock(), result::Ok);

    d->SetVertexShader(kScreenFvf);
    d->SetStreamSource(0, vb, sizeof(ScreenVertex));
    d->SetIndices(ib, 4);
    EXPECT_EQ(d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4, 6, 2), result::Ok);
    EXPECT_EQ(Pixel(4, 4), 0u);
    EXPECT_EQ(Pixel(24, 4), yellow);
    // An index outside the declared range, or a range past the buffer, draws nothing.
    EXPECT_EQ(d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 3, 6, 2), result::InvalidCall);
    EXPECT_EQ(d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 16, 6, 2), result::InvalidCall);

    // A line list from the buffer: one horizontal line along row 2 of the left half.
    const Color cyan = MakeArgb(255, 0, 255, 255);
    ASSERT_EQ(vb->Lock(0, 2 * sizeof(ScreenVertex), &bytes, lock::NoOverwrite), result::Ok);
    v = reinterpret_cast<ScreenVertex*>(bytes);
    v[0] = {0, 2, 0.5f, 1, cyan, 0, 0};
    v[1] = {12, 2, 0.5f, 1, cyan, 0, 0};
    ASSERT_EQ(vb->Unlock(), result::Ok);
    EXPECT_EQ(d->DrawPrimitive(PrimitiveType::LineList, 0, 1), result::Ok);
    EXPECT_EQ(Pixel(6, 2), cyan);
    EXPECT_EQ(Pixel(6, 4), 0u);
    d->SetStreamSource(0, nullptr, 0);
    d->SetIndices(nullptr, 0);
    vb->Release();
    ib->Release();
}

TEST_F(GfxPixel, ViewportPlacesDrawsAndLimitsClears)
{
    Stage(0, top::SelectArg1, ta::Diffuse, ta::Current, top::SelectArg1, ta::Diffuse, ta::Current);
    Viewport vp{16, 8, 16, 16, 0.0f, 1.0f};
    ASSERT_EQ(d->SetViewport(&vp), result::Ok);
    d->Clear(0, nullptr, clear::Target, 0xFF0000FF, 1.0f, 0);
    EXPECT_EQ(Pixel(4, 4), 0u);
    EXPECT_EQ(Pixel(20, 10), 0xFF0000FFu);
    ClearRect rect{0, 0, 18, 32}; // clipped to the viewport: columns 16 and 17 only
    d->Clear(1, &rect, clear::Target, 0xFF00FF00, 1.0f, 0);
    EXPECT_EQ(Pixel(10, 10), 0u);
    EXPECT_EQ(Pixel(17, 10), 0xFF00FF00u);
    EXPECT_EQ(Pixel(18, 10), 0xFF0000FFu);
    // Clip space fills the viewport: the right half of the viewport is x 24 to 31.
    d->Clear(0, nullptr, clear::Target, 0, 1.0f, 0);
    WorldQuad(0, -1, 1, 1, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(23, 12), 0u);
    EXPECT_EQ(Pixel(24, 12), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(31, 23), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(31, 24), 0u);
}

TEST_F(GfxPixel, MaterialSourcesChooseVertexOrMaterialColours)
{
    d->SetRenderState(RenderState::Lighting, 1);
    d->SetRenderState(RenderState::Ambient, 0xFFFFFFFF);
    Stage(0, top::SelectArg1, ta::Diffuse, ta::Current, top::SelectArg1, ta::Diffuse, ta::Current);
    Material material;
    material.Diffuse = {0, 0, 0, 0.5f};
    material.Ambient = {0, 0, 1, 1};
    d->SetMaterial(&material);
    struct
    {
        const char* name;
        std::uint32_t diffuseSource, ambientSource, colorVertex;
        Color expected;
    } cases[] = {
        {"ambient from the vertex colour, alpha from the material", mcs::Material, mcs::Color1, 1,
         MakeArgb(128, 200, 100, 0)},
        {"both from the material", mcs::Material, mcs::Material, 1, MakeArgb(128, 0, 0, 255)},
        {"alpha from the vertex colour", mcs::Color1, mcs::Material, 1, MakeArgb(255, 0, 0, 255)},
        {"vertex colours off: the material", mcs::Color1, mcs::Color1, 0, MakeArgb(128, 0, 0, 255)},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        d->SetRenderState(RenderState::DiffuseMaterialSource, c.diffuseSource);
        d->SetRenderState(RenderState::AmbientMaterialSource, c.ambientSource);
        d->SetRenderState(RenderState::ColorVertex, c.colorVertex);
        WorldQuad(-1, -1, 1, 1, 0.5f, MakeArgb(255, 200, 100, 0));
        EXPECT_TRUE(Near(Pixel(16, 16), c.expected));
    }
}

TEST_F(GfxPixel, PointsTakeTheirSizeFromTheVertexOrTheState)
{
    Stage(0, top::SelectArg1, ta::Diffuse, ta::Current, top::SelectArg1, ta::Diffuse, ta::Current);
    struct SizedPoint
    {
        float x, y, z, rhw, size;
        Color color;
    } sized = {10, 10, 0.5f, 1, 3.0f, 0xFFFFFFFF};
    d->SetVertexShader(fvf::XyzRhw | fvf::PSize | fvf::Diffuse);
    ASSERT_EQ(d->DrawPrimitiveUP(PrimitiveType::PointList, 1, &sized, sizeof sized), result::Ok);
    EXPECT_EQ(Pixel(9, 9), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(11, 11), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(12, 10), 0u);
    EXPECT_EQ(Pixel(8, 10), 0u);
    ScreenVertex plain = {20, 20, 0.5f, 1, 0xFFFFFFFF, 0, 0};
    d->SetRenderState(RenderState::PointSize, FloatBits(1.0f));
    d->SetVertexShader(kScreenFvf);
    ASSERT_EQ(d->DrawPrimitiveUP(PrimitiveType::PointList, 1, &plain, sizeof plain), result::Ok);
    EXPECT_EQ(Pixel(20, 20), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(21, 20), 0u);
}

TEST_F(GfxPixel, PerspectiveCameraAndSpecular)
{
    // A unit quad at z = 0 seen from z = -2 through a left-handed camera fills the middle.
    Matrix view = MatrixLookAtLH({0, 0, -2}, {0, 0, 0}, {0, 1, 0});
    Matrix projection = MatrixPerspectiveFovLH(3.14159265f / 2, 1.0f, 0.1f, 10.0f);
    d->SetTransform(TransformType::View, &view);
    d->SetTransform(TransformType::Projection, &projection);
    Stage(0, top::SelectArg1, ta::Diffuse, ta::Current, top::SelectArg1, ta::Diffuse, ta::Current);
    WorldQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0, MakeArgb(255, 0, 0, 200));
    EXPECT_EQ(Pixel(16, 16), MakeArgb(255, 0, 0, 200));
    EXPECT_EQ(Pixel(16, 13), MakeArgb(255, 0, 0, 200));
    EXPECT_EQ(Pixel(16, 9), 0u); // outside: the quad spans a quarter of the field of view
    EXPECT_EQ(Pixel(9, 16), 0u);

    // Specular from a light at the eye, added after the stages when enabled.
    d->SetRenderState(RenderState::Lighting, 1);
    d->SetRenderState(RenderState::SpecularEnable, 1);
    d->SetRenderState(RenderState::SpecularMaterialSource, mcs::Material);
    Material material;
    material.Specular = {1, 1, 1, 1};
    material.Power = 1;
    d->SetMaterial(&material);
    Light light;
    light.Type = LightType::Directional;
    light.Specular = {0, 1, 0, 1};
    light.Direction = {0, 0, 1};
    d->SetLight(1, &light);
    d->LightEnable(1, true);
    WorldQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0, MakeArgb(255, 0, 0, 200));
    Color lit = Pixel(16, 16);
    EXPECT_GT((lit >> 8) & 0xFF, 200u) << Hex(lit);
    EXPECT_EQ(lit & 0xFF, 0u) << Hex(lit); // diffuse from the material (black): no blue
}

} // namespace

// The present pass draws into the window with GL state of its own: draws after a Present still
// follow the device's states (viewport, blending, the stage's texture), and the back buffer
// keeps what was drawn.
TEST_F(GfxPixel, DrawsAfterAPresentKeepTheDeviceState)
{
    Texture* green = MakeTexture(1, 1, {MakeArgb(255, 0, 200, 0)});
    ASSERT_EQ(d->SetTexture(0, green), result::Ok);
    Stage(0, top::Modulate, ta::Texture, ta::Diffuse, top::SelectArg1, ta::Diffuse, ta::Current);
    d->SetRenderState(RenderState::AlphaBlendEnable, 1);
    d->SetRenderState(RenderState::SrcBlend, blend::SrcAlpha);
    d->SetRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
    Viewport vp{16, 8, 16, 16, 0.0f, 1.0f};
    ASSERT_EQ(d->SetViewport(&vp), result::Ok);
    const Color destination = MakeArgb(255, 0, 0, 200);
    const Color blended = MakeArgb(Mul(64, 64) + Mul(255, 191), 0, Mul(200, 64), Mul(200, 191));
    for (const char* when : {"before a present", "after a present", "after two presents"})
    {
        SCOPED_TRACE(when);
        d->Clear(0, nullptr, clear::Target, destination, 1.0f, 0);
        WorldQuad(0, -1, 1, 1, 0.5f, MakeArgb(64, 255, 255, 255)); // the viewport's right half
        EXPECT_EQ(Pixel(4, 4), 0u);
        EXPECT_EQ(Pixel(20, 12), destination);
        EXPECT_TRUE(Near(Pixel(26, 12), blended));
        ASSERT_EQ(d->EndScene(), result::Ok);
        ASSERT_EQ(d->Present(), result::Ok);
        EXPECT_TRUE(Near(Pixel(26, 12), blended));
        ASSERT_EQ(d->BeginScene(), result::Ok);
    }
}

// A block applied between draws changes only what it holds, and every state it holds reaches the
// next draw, also where the drawing program stays the same: the transform and the texture factor.
TEST_F(GfxPixel, StateBlocksAppliedBetweenDrawsTakeEffect)
{
    const Color red = MakeArgb(255, 255, 0, 0), blue = MakeArgb(255, 0, 0, 255);
    Stage(0, top::SelectArg1, ta::TFactor, ta::Current, top::SelectArg1, ta::TFactor, ta::Current);
    ASSERT_EQ(d->BeginStateBlock(), result::Ok);
    Matrix right = MatrixTranslation(1, 0, 0);
    d->SetTransform(TransformType::World, &right);
    d->SetRenderState(RenderState::TextureFactor, red);
    std::uint32_t toTheRight = 0;
    ASSERT_EQ(d->EndStateBlock(&toTheRight), result::Ok);

    d->SetRenderState(RenderState::TextureFactor, blue);
    WorldQuad(-1, -1, 0, 1, 0.5f, 0xFFFFFFFF); // the left half
    EXPECT_EQ(Pixel(8, 16), blue);
    EXPECT_EQ(Pixel(24, 16), 0u);

    ASSERT_EQ(d->ApplyStateBlock(toTheRight), result::Ok);
    WorldQuad(-1, -1, 0, 1, 0.5f, 0xFFFFFFFF); // moved to the right half, in the block's colour
    EXPECT_EQ(Pixel(8, 16), blue);
    EXPECT_EQ(Pixel(24, 16), red);

    // Captured again with other values, the block brings those.
    const Color green = MakeArgb(255, 0, 255, 0);
    Matrix none = Matrix::Identity();
    d->SetTransform(TransformType::World, &none);
    d->SetRenderState(RenderState::TextureFactor, green);
    ASSERT_EQ(d->CaptureStateBlock(toTheRight), result::Ok);
    d->SetTransform(TransformType::World, &right);
    d->SetRenderState(RenderState::TextureFactor, blue);
    ASSERT_EQ(d->ApplyStateBlock(toTheRight), result::Ok);
    WorldQuad(-1, -1, 0, 1, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(8, 16), green);
    EXPECT_EQ(Pixel(24, 16), red);
    d->DeleteStateBlock(toTheRight);
}

// Draws whose vertices fill a good part of the stream they are copied into: each frame's draws go
// round all of its buffers and on into the first again, which draws earlier in the same frame
// read. Every draw keeps its own vertices, and the streams get no new storage: a buffer given new
// storage whenever it was full took a fresh 4 MB block of the C library's heap each time with
// Mesa's software renderer, and the heap of a level left running grew by such blocks.
TEST_F(GfxPixel, DrawsGoRoundTheVertexStreamWithoutNewStorage)
{
    FrameStats before;
    ASSERT_TRUE(d->GetFrameStats(&before));
    EXPECT_GT(before.streamStorage, 0);
    // A stripe 2 pixels wide, then degenerate triangles: 336,000 bytes a draw, 5.4 MB a frame.
    constexpr int kStripes = 16;
    std::vector<ScreenVertex> v(12000);
    auto colour = [](int frame, int stripe)
    { return MakeArgb(255, 15 * stripe, 255 - 12 * stripe, 60 * frame + 40); };
    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        d->SetVertexShader(kScreenFvf);
        for (int stripe = 0; stripe < kStripes; ++stripe)
        {
            const Color c = colour(frame, stripe);
            const float x0 = 2.0f * float(stripe), x1 = x0 + 2.0f, y1 = float(kSize);
            std::fill(v.begin(), v.end(), ScreenVertex{x0, 0, 0.5f, 1, c, 0, 0});
            const ScreenVertex quad[6] = {{x0, 0, 0.5f, 1, c, 0, 0},  {x1, 0, 0.5f, 1, c, 1, 0},
                                          {x0, y1, 0.5f, 1, c, 0, 1}, {x1, 0, 0.5f, 1, c, 1, 0},
                                          {x1, y1, 0.5f, 1, c, 1, 1}, {x0, y1, 0.5f, 1, c, 0, 1}};
            std::copy(std::begin(quad), std::end(quad), v.begin());
            ASSERT_EQ(d->DrawPrimitiveUP(PrimitiveType::TriangleList, std::uint32_t(v.size() / 3), v.data(),
                                         sizeof(ScreenVertex)),
                      result::Ok);
        }
        for (int stripe = 0; stripe < kStripes; ++stripe)
            EXPECT_TRUE(Near(Pixel(2 * stripe + 1, 16), colour(frame, stripe))) << "stripe " << stripe;
        ASSERT_EQ(d->EndScene(), result::Ok);
        ASSERT_EQ(d->Present(), result::Ok);
        ASSERT_EQ(d->BeginScene(), result::Ok);
    }
    FrameStats after;
    ASSERT_TRUE(d->GetFrameStats(&after));
    EXPECT_EQ(after.streamStorage, before.streamStorage);
}
