// The drawing library's primitives on small canvases, checked by pixel.
#include "tools/art_blur.h"
#include "tools/art_canvas.h"
#include "tools/art_font.h"
#include "tools/art_noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{

const ArtColour kRed{1, 0, 0, 1};
const ArtColour kBlue{0, 0, 1, 1};
const ArtColour kWhite{1, 1, 1, 1};
const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Colour channels within `tolerance` levels.
::testing::AssertionResult Near(ArtPixel p, int r, int g, int b, int a, int tolerance = 2)
{
    if (std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance &&
        std::abs(p.a - a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a)
           << ") expected near (" << r << ", " << g << ", " << b << ", " << a << ")";
}

} // namespace

TEST(ArtCanvas, FilledCircleIsSolidInsideSoftOnItsEdgeAndEmptyOutside)
{
    ArtCanvas c(20, 20);
    c.Circle(10, 10, 4.5);
    c.Fill(ArtPaint::Solid(kRed));
    EXPECT_TRUE(Near(c.Pixel(10, 10), 255, 0, 0, 255));
    EXPECT_TRUE(Near(c.Pixel(12, 12), 255, 0, 0, 255));
    // Pixels 5 and 14 of the middle row are cut in half by the edge at 5.5 and 14.5.
    for (int x : {5, 14})
    {
        const ArtPixel p = c.Pixel(x, 10);
        EXPECT_GT(p.a, 90) << x;
        EXPECT_LT(p.a, 165) << x;
        EXPECT_EQ(p.r, 255) << x; // straight alpha: the colour stays pure on the edge
    }
    EXPECT_EQ(c.Pixel(4, 10).a, 0);
    EXPECT_EQ(c.Pixel(15, 10).a, 0);
    EXPECT_EQ(c.Pixel(10, 4).a, 0);
    EXPECT_EQ(c.Pixel(13, 11).a, 255); // wholly inside: its far corner is 4.47 from the centre
    EXPECT_EQ(c.Pixel(14, 14).a, 0);   // wholly outside on the diagonal
    EXPECT_TRUE(c.Error().empty());
}

TEST(ArtCanvas, GradientsReachTheirEndColoursAndPadBeyondThem)
{
    ArtCanvas c(100, 2);
    ArtPaint linear = ArtPaint::Linear(20, 0, 80, 0);
    linear.AddStop(0, kRed);
    linear.AddStop(1, kBlue);
    c.Rect(0, 0, 100, 1);
    c.Fill(linear);
    EXPECT_TRUE(Near(c.Pixel(0, 0), 255, 0, 0, 255));
    EXPECT_TRUE(Near(c.Pixel(20, 0), 253, 0, 2, 255, 3));
    EXPECT_TRUE(Near(c.Pixel(50, 0), 126, 0, 129, 255, 3));
    EXPECT_TRUE(Near(c.Pixel(79, 0), 2, 0, 253, 255, 3));
    EXPECT_TRUE(Near(c.Pixel(99, 0), 0, 0, 255, 255));
    EXPECT_EQ(c.Pixel(50, 1).a, 0); // only the rectangle was filled

    ArtCanvas r(41, 41);
    ArtPaint radial = ArtPaint::Radial(20.5, 20.5, 0, 20.5, 20.5, 20);
    radial.AddStop(0, kWhite);
    radial.AddStop(1, ArtColour{0, 0, 0, 0});
    r.Paint(radial);
    EXPECT_TRUE(Near(r.Pixel(20, 20), 255, 255, 255, 255, 4));
    EXPECT_EQ(r.Pixel(0, 0).a, 0);          // beyond the outer circle
    EXPECT_NEAR(r.Pixel(30, 20).a, 128, 8); // half way out
}

TEST(ArtCanvas, ClipLimitsPaintingUntilRestored)
{
    ArtCanvas c(20, 20);
    c.Save();
    c.Rect(5, 5, 10, 10);
    c.Clip();
    c.Paint(ArtPaint::Solid(kBlue));
    c.Restore();
    EXPECT_TRUE(Near(c.Pixel(5, 5), 0, 0, 255, 255));
    EXPECT_TRUE(Near(c.Pixel(14, 14), 0, 0, 255, 255));
    EXPECT_EQ(c.Pixel(4, 5).a, 0);
    EXPECT_EQ(c.Pixel(15, 14).a, 0);
    c.Rect(0, 0, 2, 2);
    c.Fill(ArtPaint::Solid(kRed)); // the clip is gone
    EXPECT_TRUE(Near(c.Pixel(0, 0), 255, 0, 0, 255));

    c.Restore(); // one restore too many
    EXPECT_FALSE(c.Error().empty());
}

TEST(ArtCanvas, AtlasCellsSitAtTheirOffsetsAndClipTheirDrawing)
{
    // A 4 by 4 atlas of 8-pixel cells: cell (column, row) starts at (0.25 column, 0.25 row) of
    // the texture, and drawing past a cell's border stays inside it.
    ArtCanvas c(32, 32);
    ASSERT_TRUE(c.SetGrid(4, 4));
    ASSERT_TRUE(c.BeginCell(1, 2));
    c.Rect(-4, -4, 100, 100);
    c.Fill(ArtPaint::Solid(kRed));
    c.Circle(0, 0, 3); // the cell's own origin
    c.Fill(ArtPaint::Solid(kBlue));
    c.EndCell();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const bool inside = x >= 8 && x < 16 && y >= 16 && y < 24;
            ASSERT_EQ(c.Pixel(x, y).a, inside ? 255 : 0) << x << ", " << y;
        }
    EXPECT_TRUE(Near(c.Pixel(8, 16), 0, 0, 255, 255));
    EXPECT_TRUE(Near(c.Pixel(15, 23), 255, 0, 0, 255));

    EXPECT_FALSE(c.BeginCell(4, 0));
    EXPECT_FALSE(c.BeginCell(0, -1));
    EXPECT_FALSE(c.SetGrid(3, 4)); // 32 does not divide into three cells
    EXPECT_TRUE(c.Error().empty());
}

TEST(ArtCanvas, TransformsMoveTurnAndScaleShapes)
{
    ArtCanvas c(20, 20);
    c.Translate(10, 10);
    c.Rotate(M_PI / 2); // x now points down the canvas
    c.Scale(2, 1);
    c.Rect(0, 0, 4, 2); // 8 by 2 before the turn: 2 wide, 8 high after it
    c.Fill(ArtPaint::Solid(kRed));
    c.ResetTransform();
    EXPECT_EQ(c.Pixel(9, 10).a, 255);
    EXPECT_EQ(c.Pixel(8, 17).a, 255);
    EXPECT_EQ(c.Pixel(10, 10).a, 0);
    EXPECT_EQ(c.Pixel(9, 18).a, 0);
    EXPECT_EQ(c.Pixel(7, 10).a, 0);
}

TEST(ArtCanvas, LayersCompositeWithOpacityAndBlendModes)
{
    ArtCanvas c(4, 1);
    c.Paint(ArtPaint::Solid(ArtColour{1, 1, 0, 1})); // yellow
    ArtLayerStyle half;
    half.opacity = 0.5;
    c.BeginLayer(half);
    c.Rect(0, 0, 1, 1);
    c.Fill(ArtPaint::Solid(kBlue));
    EXPECT_EQ(c.OpenLayers(), 1);
    ASSERT_TRUE(c.EndLayer());
    ArtLayerStyle style;
    ASSERT_TRUE(ParseArtBlend("multiply", style.blend));
    c.BeginLayer(style);
    c.Rect(1, 0, 1, 1);
    c.Fill(ArtPaint::Solid(kRed));
    c.EndLayer();
    ASSERT_TRUE(ParseArtBlend("erase", style.blend));
    c.BeginLayer(style);
    c.Rect(2, 0, 1, 1);
    c.Fill(ArtPaint::Solid(ArtColour{0, 0, 0, 0.75}));
    c.EndLayer();
    EXPECT_FALSE(c.EndLayer()); // none open

    EXPECT_TRUE(Near(c.Pixel(0, 0), 128, 128, 128, 255)); // blue over yellow at half
    EXPECT_TRUE(Near(c.Pixel(1, 0), 255, 0, 0, 255));     // red times yellow
    EXPECT_TRUE(Near(c.Pixel(2, 0), 255, 255, 0, 64));    // three quarters erased
    EXPECT_TRUE(Near(c.Pixel(3, 0), 255, 255, 0, 255));   // untouched
    ArtBlend unused;
    EXPECT_FALSE(ParseArtBlend("sparkle", unused));
}

TEST(ArtCanvas, ShadowsAndGlowsAreBlurredSilhouettesUnderTheLayer)
{
    ArtCanvas c(40, 40);
    ArtLayerStyle style;
    style.shadow = {true, 8, 8, 1.5, 1, ArtColour{0, 0, 0, 1}};
    c.BeginLayer(style);
    c.Rect(10, 10, 10, 10);
    c.Fill(ArtPaint::Solid(kRed));
    c.EndLayer();
    EXPECT_TRUE(Near(c.Pixel(15, 15), 255, 0, 0, 255));  // the shape stays on top
    EXPECT_TRUE(Near(c.Pixel(24, 24), 0, 0, 0, 255, 3)); // the shadow's core, offset
    const ArtPixel edge = c.Pixel(28, 24);               // its soft edge
    EXPECT_GT(edge.a, 10);
    EXPECT_LT(edge.a, 245);
    EXPECT_EQ(c.Pixel(33, 24).a, 0);
    EXPECT_EQ(c.Pixel(6, 15).a, 0); // nothing on the side away from the offset

    // A shape at the canvas's edge casts its soft fringe into the strip its offset uncovers:
    // the shadow fades in from the edge, with no step where the offset begins.
    ArtCanvas e(40, 40);
    ArtLayerStyle edgeStyle;
    edgeStyle.shadow = {true, 8, 8, 3, 1, ArtColour{0, 0, 0, 1}};
    e.BeginLayer(edgeStyle);
    e.Rect(0, 4, 10, 10);
    e.Fill(ArtPaint::Solid(kRed));
    e.EndLayer();
    EXPECT_GT(e.Pixel(7, 18).a, 60); // under the offset's strip: the fringe, not nothing
    for (int x = 1; x < 16; ++x)
        EXPECT_LE(std::abs(e.Pixel(x, 18).a - e.Pixel(x - 1, 18).a), 40) << x;

    ArtCanvas g(40, 40);
    ArtLayerStyle glow;
    glow.glow = {true, 0, 0, 2, 1, kWhite};
    g.BeginLayer(glow);
    g.Circle(20, 20, 6);
    g.Fill(ArtPaint::Solid(kBlue));
    g.EndLayer();
    EXPECT_TRUE(Near(g.Pixel(20, 20), 0, 0, 255, 255));
    for (const auto& [x, y] : {std::pair{27, 20}, {13, 20}, {20, 27}, {20, 13}})
    {
        EXPECT_GT(g.Pixel(x, y).a, 20) << x << ", " << y; // a halo all round
        EXPECT_GT(g.Pixel(x, y).r, 200) << x << ", " << y;
    }
    EXPECT_EQ(g.Pixel(2, 2).a, 0);
}

TEST(ArtBlur, SpreadsSymmetricallyKeepsTheTotalAndSkipsTinyRadii)
{
    const int w = 21;
    std::uint32_t pixels[w * w] = {};
    pixels[10 * w + 10] = 0xFFFFFFFFu;
    BlurImage(pixels, w, w, w, 0.3);
    EXPECT_EQ(pixels[10 * w + 10], 0xFFFFFFFFu);

    std::uint32_t wide[w * w] = {};
    for (int x = 5; x < 16; ++x)
        for (int y = 5; y < 16; ++y)
            wide[y * w + x] = 0xFF000000u;
    BlurImage(wide, w, w, w, 2);
    long total = 0;
    for (std::uint32_t p : wide)
        total += p >> 24;
    EXPECT_NEAR(total, 121 * 255, 121 * 255 / 50); // the coverage is kept within rounding
    for (int i = 0; i < w; ++i)
    {
        EXPECT_EQ(wide[10 * w + i] >> 24, wide[10 * w + (w - 1 - i)] >> 24) << i;
        EXPECT_EQ(wide[i * w + 10] >> 24, wide[10 * w + i] >> 24) << i;
    }
    EXPECT_EQ(wide[10 * w + 10] >> 24, 255u);
    EXPECT_LT(wide[10 * w + 5] >> 24, 200u);
    EXPECT_GT(wide[10 * w + 3] >> 24, 0u);
    EXPECT_EQ(wide[0] >> 24, 0u);
}

TEST(ArtNoise, SeededValuesRepeatStayInRangeAndDifferBySeed)
{
    const ArtNoise a(7), b(7), other(8);
    int differ = 0;
    for (int i = 0; i < 200; ++i)
    {
        const double x = i * 0.37 - 20, y = i * 0.61 - 30;
        for (ArtNoise::Kind kind : {ArtNoise::Kind::Perlin, ArtNoise::Kind::Value})
        {
            const double v = a.Fractal(kind, x, y, 4);
            EXPECT_EQ(v, b.Fractal(kind, x, y, 4));
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 1);
            differ += v != other.Fractal(kind, x, y, 4);
        }
    }
    EXPECT_GT(differ, 300);
    // Smooth: close points have close values; Perlin noise is one half on lattice points.
    EXPECT_NEAR(a.Perlin(3.5, 4.5), a.Perlin(3.501, 4.5), 0.01);
    EXPECT_DOUBLE_EQ(a.Perlin(3, 4), 0.5);

    ArtCanvas c(16, 16);
    ArtNoiseFill fill;
    fill.seed = 3;
    fill.from = kRed;
    fill.to = kBlue;
    c.PaintNoise(fill);
    bool mixed = false;
    for (int x = 0; x < 16; ++x)
    {
        const ArtPixel p = c.Pixel(x, x);
        EXPECT_EQ(p.a, 255);
        EXPECT_NEAR(p.r + p.b, 255, 2); // always between the two colours
        mixed |= p.r > 20 && p.b > 20;
    }
    EXPECT_TRUE(mixed);
}

TEST(ArtFont, TextOutlinesFillTheMeasuredBoxAndAlign)
{
    std::string error;
    std::unique_ptr<ArtFont> font = ArtFont::Load(kFontFile, error);
    ASSERT_TRUE(font) << error;
    const ArtFont::Extents e = font->Measure("Hi", 20);
    EXPECT_GT(e.width, 15);
    EXPECT_LT(e.width, 40);
    EXPECT_NEAR(font->Measure("Hi", 40).width, 2 * e.width, 1e-9);
    EXPECT_GT(e.ascent, 14);
    EXPECT_GT(e.descent, 2);

    ArtCanvas c(80, 30);
    const double advance = c.Text(*font, 20, "Hi", 40, 22, 0.5); // centred on x = 40
    EXPECT_DOUBLE_EQ(advance, e.width);
    c.Fill(ArtPaint::Solid(kWhite));
    int left = 80, right = -1, top = 30, bottom = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            if (c.Pixel(x, y).a > 0)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GE(left, static_cast<int>(40 - e.width / 2));
    EXPECT_LE(right, static_cast<int>(40 + e.width / 2) + 1);
    EXPECT_LT(left, 34);
    EXPECT_GT(right, 45);
    EXPECT_LE(bottom, 22); // "Hi" sits on the baseline
    EXPECT_GE(top, 22 - static_cast<int>(e.ascent) - 1);

    EXPECT_FALSE(ArtFont::Load("/nonexistent/font.ttf", error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

TEST(ArtPaint, ParsesHexColours)
{
    struct Case
    {
        const char* text;
        bool ok;
        ArtColour colour;
    };
    const Case cases[] = {
        {"#ffffff", true, {1, 1, 1, 1}},
        {"#FF000080", true, {1, 0, 0, 128 / 255.0}},
        {"#0f0", true, {0, 1, 0, 1}},
        {"#12345", false, {}},
        {"ff0000", false, {}},
        {"#gg0000", false, {}},
        {"", false, {}},
        {"#", false, {}},
    };
    for (const Case& c : cases)
    {
        ArtColour out;
        ASSERT_EQ(ParseArtColour(c.text, out), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_DOUBLE_EQ(out.r, c.colour.r) << c.text;
            EXPECT_DOUBLE_EQ(out.g, c.colour.g) << c.text;
            EXPECT_DOUBLE_EQ(out.b, c.colour.b) << c.text;
            EXPECT_DOUBLE_EQ(out.a, c.colour.a) << c.text;
        }
    }
}
