// Glyph sheets made by mkfont from an installed font, read back by the game's font: every
// character given is found in its cell, with the width and descent mkfont drew it with, and
// nothing else; and mkfont's refusals.
#include "core/group_file.h"
#include "render/d3d_font.h"
#include "tests/render/font_fixture.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

namespace
{

const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct RoundTripCase
{
    const char* what;
    std::string options;
    std::size_t cells;
};

TEST(FontSheet, MkfontSheetsScanIntoExactlyTheirCharactersWithTheirMetrics)
{
    const RoundTripCase cases[] = {
        {"EveryPrintableCharacter", "--size 20", 218},
        {"FewCharactersWrappedWithAShadow",
         "--size 24 --width 40 --shadow '#000000c0' --chars 'Aj\xE2\x82\xAC \xC3\xA9g'", 6},
        {"SmallSizeForAnotherScreen", "--size 9 --resolution 800x600 --line-spacing 2", 218},
    };
    for (const RoundTripCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        FontFixture f;
        f.FontList(R"(<AllFonts><Font Name="Sheet" FileName="Sheet.xml"/></AllFonts>)");
        const ToolRun run = Tool(std::string(MKFONT_PATH) + " " + c.options + " --metrics " +
                                 Q(f.exe.Path() / "metrics.txt") + " " + Q(kFont) + " " +
                                 Q(f.exe.Path() / "Fonts" / "Sheet.xml"));
        ASSERT_EQ(run.status, 0) << run.output;
        f.exe.WriteFile("Fonts/Sheet.lbm", LbmFromText(f.exe.ReadFile("Fonts/Sheet.xml")));
        CD3DFont* font = CFontCache::Instance()->GetFont("Sheet");
        ASSERT_TRUE(font->IsUsable()) << f.log.Text();
        EXPECT_EQ(f.log.Count("Warning."), 0) << f.log.Text();

        std::istringstream metrics(f.exe.ReadFile("metrics.txt"));
        bool given[256] = {};
        std::size_t cells = 0;
        int code, width, descent;
        while (metrics >> code >> width >> descent)
        {
            ++cells;
            given[code] = true;
            const CD3DFont::tGlyph& g = font->GetGlyph(static_cast<std::uint8_t>(code));
            EXPECT_NEAR((g.fRight - g.fLeft) * static_cast<float>(font->m_dwTexWidth), width, 1e-3) << code;
            EXPECT_NEAR(g.fDescent * static_cast<float>(font->m_dwTexHeight), descent, 1e-3) << code;
            EXPECT_NEAR((g.fBottom - g.fTop) * static_cast<float>(font->m_dwTexHeight), font->m_dwHeight,
                        1e-3);
        }
        EXPECT_EQ(cells, c.cells);
        for (int other = 0; other < 256; ++other)
        {
            if (!given[other])
            {
                EXPECT_EQ(font->GetGlyph(static_cast<std::uint8_t>(other)).fRight, 0.0f) << other;
            }
        }
    }
}

struct RefusalCase
{
    const char* what;
    std::string arguments, message;
};

TEST(FontSheet, MkfontRefusesWhatItCannotMake)
{
    TempFolder dir;
    const std::string out = Q(dir.Path() / "Out.xml");
    const RefusalCase cases[] = {
        {"NoFont", Q(dir.Path() / "none.ttf") + " " + out, "none.ttf: cannot be read as a font"},
        {"CharacterOutsideTheEncoding", "--chars '\xE4\xB8\x80' " + Q(kFont) + " " + out,
         "U+4E00 has no Windows-1252 code"},
        {"TransparentShadow", "--shadow '#00000000' " + Q(kFont) + " " + out, "not a colour: #00000000"},
        {"GlyphWiderThanTheSheet", "--size 64 --width 20 --chars W " + Q(kFont) + " " + out,
         "wider than the sheet"},
        {"BadLineSpacing", "--line-spacing two " + Q(kFont) + " " + out, "not a line spacing: two"},
        {"NotAnXmlOutput", Q(kFont) + " " + Q(dir.Path() / "Out.png"), "the output must be an .xml file"},
    };
    for (const RefusalCase& c : cases)
    {
        const ToolRun run = Tool(std::string(MKFONT_PATH) + " " + c.arguments);
        EXPECT_EQ(run.status, 1) << c.what << ": " << run.output;
        EXPECT_EQ(run.output.rfind("mkfont: error: ", 0), 0u) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << ": " << run.output;
        EXPECT_FALSE(dir.Exists("Out.xml"));
        EXPECT_FALSE(dir.Exists("Out.png"));
    }
}

TEST(FontSheet, TheGamesFontsLoadFromThePackWithEveryCharacter)
{
    FontFixture f;
    std::filesystem::copy_file(std::filesystem::path(ZEPHON_BUILD_DIR) / "ZephonPuzzle.grp",
                               f.exe.Path() / "ZephonPuzzle.grp");
    ASSERT_TRUE(CGroupFile::Instance()->Open("ZephonPuzzle.grp"));
    CFontCache* cache = CFontCache::Instance();
    ASSERT_FALSE(cache->m_FontList.empty());
    for (const auto& [name, file] : cache->m_FontList)
    {
        SCOPED_TRACE(name);
        CD3DFont* font = cache->GetFont(name);
        ASSERT_TRUE(font->IsUsable()) << f.log.Text();
        EXPECT_GT(font->m_dwHeight, 8u);
        for (std::uint8_t code :
             {std::uint8_t('A'), std::uint8_t('0'), std::uint8_t(0x80), std::uint8_t(0xFF)})
            EXPECT_GT(font->GetGlyph(code).fRight, font->GetGlyph(code).fLeft) << int(code);
    }
    EXPECT_EQ(f.log.Count("Warning"), 0) << f.log.Text();
    CFontCache::DestroyInstance();
    CGroupFile::DestroyInstance();
}

} // namespace
