// Bitmap fonts: the scan of glyph sheets (32-bit through the whole load, 16-bit with padded
// rows), its warnings, the load errors, the layout DrawText puts into the vertex buffer
// (alignment, line breaks, spaces, batches of 50 glyphs, viewport scaling), the states it
// leaves, GetTextExtent and ParseFontFlags.
#include "render/d3d_font.h"
#include "tests/render/font_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using gfx::RenderState;

// Two lines of cells: a (descent 1), b, c on the first, d (descent 1) on the second; a pair of
// marker columns side by side and the marker padding make no cells.
const std::vector<std::string> kTwoLines = {
    "AAAAAAAAAAAA", //
    "A..A...A.AAA", //
    "A..A...A.AAA", //
    "B..A...A.AAA", //
    "A..B...A.AAA", //
    "AAAAAAAAAAAA", //
    "B....AAAAAAA", //
    "A....AAAAAAA", //
    "AAAAAAAAAAAB",
};

void ExpectGlyph(const CD3DFont& font, char code, float l, float t, float r, float b, float descent)
{
    const CD3DFont::tGlyph& g = font.GetGlyph(static_cast<std::uint8_t>(code));
    EXPECT_FLOAT_EQ(g.fLeft, l) << code;
    EXPECT_FLOAT_EQ(g.fTop, t) << code;
    EXPECT_FLOAT_EQ(g.fRight, r) << code;
    EXPECT_FLOAT_EQ(g.fBottom, b) << code;
    EXPECT_FLOAT_EQ(g.fDescent, descent) << code;
}

void ExpectTwoLinesTable(const CD3DFont& font)
{
    EXPECT_EQ(font.m_dwHeight, 4u);
    ExpectGlyph(font, 'a', 1.5f / 12, 1.5f / 9, 3.5f / 12, 5.5f / 9, 1.0f / 9);
    ExpectGlyph(font, 'b', 4.5f / 12, 1.5f / 9, 7.5f / 12, 5.5f / 9, 0.0f);
    ExpectGlyph(font, 'c', 8.5f / 12, 1.5f / 9, 9.5f / 12, 5.5f / 9, 0.0f);
    ExpectGlyph(font, 'd', 1.5f / 12, 6.5f / 9, 5.5f / 12, 8.5f / 9, 1.0f / 9);
    ExpectGlyph(font, 'e', 0, 0, 0, 0, 0); // no cell
}

TEST(D3DFontScan, ThirtyTwoBitSheetGivesCellRectanglesDescentsAndHeight)
{
    FontFixture f;
    CD3DFont* font = f.TestFont(kTwoLines, "abcd");
    ASSERT_TRUE(font->IsUsable());
    ExpectTwoLinesTable(*font);
    EXPECT_EQ(font->m_dwTexWidth, 12u);
    EXPECT_EQ(font->m_dwTexHeight, 9u);
    EXPECT_EQ(f.log.Count("Created char "), 4);
    EXPECT_EQ(f.log.Count("Load font: Z:\\Fonts\\Test.tga -- OK."), 1);
    EXPECT_EQ(f.log.Count("Warning."), 0) << f.log.Text();
}

TEST(D3DFontScan, SixteenBitTexelsAreReadByThePitchOfTheirRows)
{
    FontFixture f;
    // R5G6B5 texels in rows padded to 20 texels: reading by the width would shear the sheet.
    const std::uint32_t width = 12, height = 9, pitchTexels = 20;
    std::vector<std::uint8_t> bits(pitchTexels * 2 * height, 0xEE);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
        {
            const auto t =
                static_cast<std::uint16_t>(gfx::ConvertArgb(ArtTexel(kTwoLines[y][x]), gfx::Format::R5G6B5));
            std::memcpy(&bits[(y * pitchTexels + x) * 2], &t, 2);
        }
    CD3DFont font("Sixteen");
    font.ScanImage(bits.data(), pitchTexels * 2, width, height, 2, {'a', 'b', 'c', 'd'}, "sheet", "file");
    ExpectTwoLinesTable(font);
}

// Four cells in a line, the last one running off the bottom (no marker below it).
const std::vector<std::string> kCountSheet = {
    "AAAAAAAAAA", //
    "A.A.A.A..A", //
    "A.A.A.A..A", //
    "AAAAAAAA.B",
};

struct CountCase
{
    const char* what;
    std::string codes;
    int larger, smaller;
    const char* zeroHeight;
};

TEST(D3DFontScan, CountMismatchesAndZeroHeightCellsAreWarnedPerCell)
{
    const CountCase cases[] = {
        {"FewerCodes", "x", 2, 0, "Warning. Found char with zero height: image Z:\\Fonts\\Test.tga, char ?."},
        {"MoreCodes", "xyzw", 0, 1,
         "Warning. Found char with zero height: image Z:\\Fonts\\Test.tga, char w."},
        {"Exact", "xyz", 0, 0, "Warning. Found char with zero height: image Z:\\Fonts\\Test.tga, char ?."},
    };
    for (const CountCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        FontFixture f;
        CD3DFont* font = f.TestFont(kCountSheet, c.codes);
        EXPECT_TRUE(font->IsUsable());
        EXPECT_EQ(
            f.log.Count("Warning. Number of characters in the image Z:\\Fonts\\Test.tga larger than number "
                        "of chars in Z:\\Fonts\\Test.xml."),
            c.larger);
        EXPECT_EQ(f.log.Count("smaller than number of chars"), c.smaller);
        EXPECT_EQ(f.log.Count(c.zeroHeight), 1) << f.log.Text();
        EXPECT_EQ(font->m_dwHeight, 2u);
    }
}

TEST(D3DFontScan, ACellRunningOffTheImageIsWarnedOnceThoughEveryRowMeetsIt)
{
    FontFixture f;
    // No line has a height, so the scan moves down row by row and meets the cell three times.
    CD3DFont* font = f.TestFont({"AAAA", "A..A", "A..A", "A..B"}, "x");
    EXPECT_TRUE(font->IsUsable());
    EXPECT_EQ(f.log.Count("Warning. Found char with zero height: image Z:\\Fonts\\Test.tga, char x."), 1);
    EXPECT_EQ(f.log.Count("smaller than number of chars"), 1);
    EXPECT_EQ(font->m_dwHeight, 0u);
}

TEST(D3DFontScan, ACodeGivenTwiceKeepsTheLaterCell)
{
    FontFixture f;
    CD3DFont* font = f.TestFont(kCountSheet, "xyx");
    ExpectGlyph(*font, 'x', 5.5f / 10, 1.5f / 4, 6.5f / 10, 3.5f / 4, 0);
    ExpectGlyph(*font, 'y', 3.5f / 10, 1.5f / 4, 4.5f / 10, 3.5f / 4, 0);
}

struct LoadErrorCase
{
    const char* what;
    std::string list, font, message;
};

TEST(D3DFontLoad, BrokenFontFilesLeaveTheFontUnusableWithTheirMessage)
{
    const std::string list = R"(<AllFonts><Font Name="Test" FileName="Test.xml"/></AllFonts>)";
    const LoadErrorCase cases[] = {
        {"TwoCharacterChar", list, R"(<F><Image FileName="Test.tga"/><Letters><L Char="ab"/></Letters></F>)",
         "Font file Z:\\Fonts\\Test.xml contains wrong tag -- wrong \"Char\" attribute ab."},
        {"AsciiOutOfRange", list, R"(<F><Image FileName="Test.tga"/><Letters><L ASCII="300"/></Letters></F>)",
         "Font file Z:\\Fonts\\Test.xml contains wrong tag -- wrong \"ASCII\" attribute 300 (Must be between "
         "0 and "
         "255)."},
        {"NeitherCharNorAscii", list, R"(<F><Image FileName="Test.tga"/><Letters><L/></Letters></F>)",
         "Font file Z:\\Fonts\\Test.xml contains wrong tag which does not contain neither \"ASCII\" nor "
         "\"Char\" "
         "attribute."},
        {"NoLetters", list, R"(<F><Image FileName="Test.tga"/></F>)",
         "Fonts/Test.lbm is damaged (it has no glyphs)"},
        {"NoGlyphs", list, R"(<F><Image FileName="Test.tga"/><Letters/></F>)",
         "Fonts/Test.lbm is damaged (it has no glyphs)"},
        {"NoImage", list, R"(<F><Letters><L Char="a"/></Letters></F>)",
         "Can't resolve image file name by font file Z:\\Fonts\\Test.xml."},
        {"MissingImage", list, R"(<F><Image FileName="None.tga"/><Letters><L Char="a"/></Letters></F>)",
         "Couldn't load image for font file Z:\\Fonts\\Test.xml."},
        {"UnknownName", R"(<AllFonts><Font Name="Other" FileName="Test.xml"/></AllFonts>)",
         R"(<F><Image FileName="Test.tga"/><Letters/></F>)", "WARNING! Unknown font name \"Test\"."},
    };
    for (const LoadErrorCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        FontFixture f;
        f.FontList(c.list);
        f.exe.WriteFile("Fonts/Test.tga", SheetTga(kTwoLines));
        f.exe.WriteFile("Fonts/Test.lbm", LbmFromText(c.font));
        CD3DFont* font = CFontCache::Instance()->GetFont("Test");
        ASSERT_NE(font, nullptr);
        EXPECT_FALSE(font->IsUsable());
        EXPECT_GE(f.log.Count(c.message), 1) << f.log.Text();
        f.device->ClearRecords();
        EXPECT_EQ(font->DrawText(10, 10, 0, 1, 1, "abc", 0xFFFFFFFF, 0), gfx::result::Fail);
        EXPECT_TRUE(f.device->Draws().empty());
    }
}

// A font of three glyphs 8 texels high, baseline at offset 5 (descent 2): a 4 wide, b 6 wide,
// space 3 wide.
const std::vector<std::string> kLayoutArt = OneLineArt({4, 6, 3}, 8, 5);

struct Quad
{
    float left, top, right, bottom;
};

// The quads of a draw, from its vertices (left, bottom), (left, top), (right, bottom), ...
std::vector<Quad> Quads(const gfx::RecordedDraw& draw)
{
    std::vector<Quad> quads;
    for (std::uint32_t v = 0; v + 6 <= draw.VertexCount(); v += 6)
        quads.push_back({draw.Float(v, 0), draw.Float(v + 1, 4), draw.Float(v + 2, 0), draw.Float(v, 4)});
    return quads;
}

struct AlignCase
{
    std::uint32_t flags;
    float start0, baseline0, start1, baseline1;
};

TEST(D3DFontDraw, AlignmentFlagsPlaceEachLine)
{
    FontFixture f;
    CD3DFont* font = f.TestFont(kLayoutArt, "ab ", "<fLineSpacing Value=\"2\"/>");
    ASSERT_TRUE(font->IsUsable());
    // "ab" is 10 pixels wide, "b" 6; lines are 8 high and 10 apart; the block is 18 high.
    const AlignCase cases[] = {
        {0, 100, 190, 100, 200},
        {D3DFONT_CENTERED_X, 95, 190, 97, 200},
        {D3DFONT_ALIGN_RIGHT, 90, 190, 94, 200},
        {D3DFONT_CENTERED_X | D3DFONT_ALIGN_RIGHT, 95, 190, 97, 200},
        {D3DFONT_CENTERED_Y, 100, 199, 100, 209},
        {D3DFONT_ALIGN_TOP, 100, 208, 100, 218},
        {D3DFONT_ALIGN_TOP | D3DFONT_CENTERED_Y, 100, 199, 100, 209},
        {D3DFONT_PIXELMISALIGNED, 100.5f, 190.25f, 100.5f, 200.25f},
    };
    for (const AlignCase& c : cases)
    {
        SCOPED_TRACE(c.flags);
        f.device->ClearRecords();
        ASSERT_EQ(font->DrawText(100.5f, 200.25f, 0.5f, 1, 1, "ab\nb", 0xFF102030, c.flags), gfx::result::Ok);
        ASSERT_EQ(f.device->Draws().size(), 1u);
        const std::vector<Quad> q = Quads(f.device->Draws()[0]);
        ASSERT_EQ(q.size(), 3u);
        EXPECT_FLOAT_EQ(q[0].left, c.start0);
        EXPECT_FLOAT_EQ(q[0].bottom, c.baseline0 + 2); // the descent hangs below the baseline
        EXPECT_FLOAT_EQ(q[0].top, c.baseline0 - 6);
        EXPECT_FLOAT_EQ(q[1].left, c.start0 + 4);
        EXPECT_FLOAT_EQ(q[1].right, c.start0 + 10);
        EXPECT_FLOAT_EQ(q[2].left, c.start1);
        EXPECT_FLOAT_EQ(q[2].bottom, c.baseline1 + 2);
    }
}

TEST(D3DFontDraw, VerticesCarryDepthColourAndTheGlyphRectangle)
{
    FontFixture f;
    CD3DFont* font = f.TestFont(kLayoutArt, "ab ");
    ASSERT_EQ(font->DrawText(100, 200, 0.25f, 1, 1, "a", 0xFF102030, 0), gfx::result::Ok);
    const gfx::RecordedDraw& d = f.device->Draws().at(0);
    EXPECT_EQ(d.type, gfx::PrimitiveType::TriangleList);
    EXPECT_EQ(d.primitiveCount, 2u);
    EXPECT_EQ(d.fvf, gfx::fvf::XyzRhw | gfx::fvf::Diffuse | gfx::fvf::Tex1);
    EXPECT_EQ(d.stride, 28u);
    const CD3DFont::tGlyph& g = font->GetGlyph('a');
    const float expected[6][4] = {{100, 202, g.fLeft, g.fBottom},  {100, 194, g.fLeft, g.fTop},
                                  {104, 202, g.fRight, g.fBottom}, {104, 194, g.fRight, g.fTop},
                                  {104, 202, g.fRight, g.fBottom}, {100, 194, g.fLeft, g.fTop}};
    for (std::uint32_t v = 0; v < 6; ++v)
    {
        EXPECT_FLOAT_EQ(d.Float(v, 0), expected[v][0]);
        EXPECT_FLOAT_EQ(d.Float(v, 4), expected[v][1]);
        EXPECT_FLOAT_EQ(d.Float(v, 8), 0.25f);
        EXPECT_FLOAT_EQ(d.Float(v, 12), 1.0f);
        EXPECT_EQ(d.Dword(v, 16), 0xFF102030u);
        EXPECT_FLOAT_EQ(d.Float(v, 20), expected[v][2]);
        EXPECT_FLOAT_EQ(d.Float(v, 24), expected[v][3]);
    }
    EXPECT_EQ(d.state.textures[0], font->m_pTexture);
    EXPECT_EQ(d.state.Stage(0, gfx::TextureStageState::MinFilter), gfx::texf::Point);
    EXPECT_EQ(d.state.Render(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(d.state.Render(RenderState::ZEnable), 0u);

    f.device->ClearRecords();
    font->DrawText(100, 200, 0, 1, 1, "a", 0xFFFFFFFF, D3DFONT_FILTERED);
    EXPECT_EQ(f.device->Draws().at(0).state.Stage(0, gfx::TextureStageState::MagFilter), gfx::texf::Linear);
}

TEST(D3DFontDraw, LineBreaksSpacesAndBatches)
{
    FontFixture f;
    CD3DFont* font = f.TestFont(kLayoutArt, "ab ");
    // Two breaks in a row make one: two lines, the first a line pitch above the second.
    font->DrawText(100, 200, 0, 1, 1, "a\n\nb", 0xFFFFFFFF, 0);
    std::vector<Quad> q = Quads(f.device->Draws().at(0));
    ASSERT_EQ(q.size(), 2u);
    EXPECT_FLOAT_EQ(q[0].bottom, 194);
    EXPECT_FLOAT_EQ(q[1].bottom, 202);

    // A space moves the pen by its width and adds no vertices.
    f.device->ClearRecords();
    font->DrawText(100, 200, 0, 1, 1, "a  b", 0xFFFFFFFF, 0);
    q = Quads(f.device->Draws().at(0));
    ASSERT_EQ(q.size(), 2u);
    EXPECT_FLOAT_EQ(q[1].left, 110);

    // Whole positions of the 640 by 480 screen stay whole: y = 50 puts the top of the cell
    // (the descent below the full height) on row 52, not a row higher.
    f.device->ClearRecords();
    font->DrawText(100, 50, 0, 1, 1, "a", 0xFFFFFFFF, D3DFONT_ALIGN_TOP);
    EXPECT_FLOAT_EQ(Quads(f.device->Draws().at(0)).at(0).top, 52);

    // 60 glyphs go out in draws of 50 and 10.
    f.device->ClearRecords();
    font->DrawText(0, 100, 0, 1, 1, std::string(60, 'a'), 0xFFFFFFFF, 0);
    ASSERT_EQ(f.device->Draws().size(), 2u);
    EXPECT_EQ(f.device->Draws()[0].primitiveCount, 100u);
    EXPECT_EQ(f.device->Draws()[1].primitiveCount, 20u);
    EXPECT_FLOAT_EQ(Quads(f.device->Draws()[1]).at(0).left, 200);
}

struct ScaleCase
{
    const char* what;
    std::uint32_t width, height;
    std::string resolution;
    float scale;
    Quad a;
};

TEST(D3DFontDraw, GlyphsScaleWithTheViewportOverTheFontsResolution)
{
    const ScaleCase cases[] = {
        {"ReferenceScreen", 640, 480, "", 1, {100, 194, 104, 202}},
        {"LargerViewport", 1280, 960, "", 1, {200, 388, 208, 404}},
        {"LargerViewportAndResolution",
         1280,
         960,
         "<iScreenResolutionX Value=\"1280\"/><iScreenResolutionY Value=\"960\"/>",
         1,
         {200, 394, 204, 402}},
        {"ScaledText", 640, 480, "", 2, {100, 188, 108, 204}},
    };
    for (const ScaleCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        FontFixture f(c.width, c.height);
        CD3DFont* font = f.TestFont(kLayoutArt, "ab ", c.resolution);
        font->DrawText(100, 200, 0, c.scale, c.scale, "a", 0xFFFFFFFF, 0);
        const Quad q = Quads(f.device->Draws().at(0)).at(0);
        EXPECT_FLOAT_EQ(q.left, c.a.left);
        EXPECT_FLOAT_EQ(q.top, c.a.top);
        EXPECT_FLOAT_EQ(q.right, c.a.right);
        EXPECT_FLOAT_EQ(q.bottom, c.a.bottom);
        // The extent is in the 640 by 480 reference space whatever the viewport.
        const CD3DFont::tExtent e = font->GetTextExtent("ab\nb", 1, 1);
        const float factor = c.resolution.empty() ? 1.0f : 0.5f;
        EXPECT_FLOAT_EQ(e.fWidth, 10 * factor);
        EXPECT_FLOAT_EQ(e.fHeight, 16 * factor);
    }
}

TEST(D3DFontDraw, WithoutTheFixedScreenPositionsAreViewportPixels)
{
    FontFixture f(1280, 960);
    CD3DFont* font = f.TestFont(kLayoutArt, "ab ");
    CCameraManager::Instance()->m_Camera2D.m_bFixed640x480 = false;
    font->DrawText(160, 240, 0, 1, 1, "a", 0xFFFFFFFF, 0);
    EXPECT_FLOAT_EQ(Quads(f.device->Draws().at(0)).at(0).left, 160);
    EXPECT_FLOAT_EQ(Quads(f.device->Draws().at(0)).at(0).bottom, 244);
}

TEST(D3DFontDraw, TheCallersStatesSurviveDrawingAndAnEmptyText)
{
    FontFixture f;
    CD3DFont* font = f.TestFont(kLayoutArt, "ab ");
    gfx::Device* d = f.device;
    d->SetRenderState(RenderState::AlphaBlendEnable, 0);
    d->SetRenderState(RenderState::CullMode, gfx::cull::None);
    d->SetRenderState(RenderState::ZEnable, 1);
    d->SetTextureStageState(0, gfx::TextureStageState::MagFilter, gfx::texf::Anisotropic);
    d->SetVertexShader(gfx::fvf::Xyz);
    auto states = [d]()
    {
        std::uint32_t blend, cullMode, z, mag, fvf;
        d->GetRenderState(RenderState::AlphaBlendEnable, &blend);
        d->GetRenderState(RenderState::CullMode, &cullMode);
        d->GetRenderState(RenderState::ZEnable, &z);
        d->GetTextureStageState(0, gfx::TextureStageState::MagFilter, &mag);
        d->GetVertexShader(&fvf);
        gfx::Texture* texture = nullptr;
        d->GetTexture(0, &texture);
        if (texture)
            texture->Release();
        return std::vector<std::uintptr_t>{blend, cullMode, z,
                                           mag,   fvf,      reinterpret_cast<std::uintptr_t>(texture)};
    };
    const auto before = states();
    for (const char* empty : {"", "\n\n"})
    {
        EXPECT_EQ(font->DrawText(10, 10, 0, 1, 1, empty, 0xFFFFFFFF, 0), gfx::result::Ok);
        EXPECT_EQ(states(), before);
    }
    EXPECT_TRUE(f.device->Draws().empty());

    // After drawing, the render states the font's block holds are the caller's again.
    font->DrawText(10, 10, 0, 1, 1, "ab", 0xFFFFFFFF, D3DFONT_FILTERED);
    ASSERT_EQ(f.device->Draws().size(), 1u);
    auto after = states();
    after[4] = before[4]; // the vertex format is the font's now, as in Direct3D's
    EXPECT_EQ(after, before);
}

TEST(D3DFontDraw, DeviceObjectsComeAndGoWithTheDevice)
{
    FontFixture f;
    CD3DFont* font = f.TestFont(kLayoutArt, "ab ");
    ASSERT_TRUE(font->IsUsable());
    font->InvalidateDeviceObjects();
    EXPECT_EQ(font->m_pVB, nullptr);
    EXPECT_EQ(font->DrawText(10, 10, 0, 1, 1, "a", 0xFFFFFFFF, 0), gfx::result::Fail);
    EXPECT_EQ(font->RestoreDeviceObjects(), gfx::result::Ok);
    EXPECT_EQ(font->DrawText(10, 10, 0, 1, 1, "a", 0xFFFFFFFF, 0), gfx::result::Ok);
}

struct FlagCase
{
    const char* text;
    std::uint32_t flags;
    int unknown;
};

TEST(D3DFontFlags, NamesSplitAtCommasAndSemicolonsWithoutTrimming)
{
    FontFixture f;
    const FlagCase cases[] = {
        {"", 0, 0},
        {"D3DFONT_CENTERED_X", 0x01, 0},
        {"D3DFONT_CENTERED_X,D3DFONT_CENTERED_Y;D3DFONT_FILTERED", 0x25, 0},
        {"D3DFONT_ALIGN_RIGHT;;D3DFONT_ALIGN_TOP,D3DFONT_TWOSIDED,D3DFONT_PIXELMISALIGNED", 0x5A, 0},
        {"D3DFONT_ALIGN_LEFT,D3DFONT_ALIGN_BOTTOM", 0, 0},
        {"D3DFONT_FILTERED; D3DFONT_CENTERED_X", 0x20, 1},
        {"d3dfont_centered_x", 0, 1},
    };
    int logged = 0;
    for (const FlagCase& c : cases)
    {
        EXPECT_EQ(ParseFontFlags(c.text), c.flags) << c.text;
        logged += c.unknown;
        EXPECT_EQ(f.log.Count("Unknown font flag: "), logged) << c.text;
    }
    EXPECT_EQ(f.log.Count("Unknown font flag:  D3DFONT_CENTERED_X. Skipping."), 1);
}

} // namespace
