// The font list and the font cache: the list's warnings, lookups ignoring case, one font per
// name, unknown names, and restores that reach every font even when one fails.
#include "render/font_cache.h"
#include "tests/render/font_fixture.h"

#include <gtest/gtest.h>

namespace
{

const std::vector<std::string> kArt = OneLineArt({4, 6}, 8, 5);

TEST(FontCache, TheListsWarningsSkipBadEntriesAndTheFirstOfANameHolds)
{
    FontFixture f;
    f.FontList(R"(<allfonts>
      <Font Name="Digits" FileName="First.xml"/>
      <Fonts Name="Stray" FileName="Stray.xml"/>
      <Font FileName="Nameless.xml"/>
      <Font Name="Fileless"/>
      <font Name="DIGITS" FileName="Second.xml"/>
      <Font Name="digits" FileName="Third.xml"/>
    </allfonts>)");
    CFontCache* cache = CFontCache::Instance();
    EXPECT_EQ(f.log.Count("Warning: AllFonts.xml\\AllFonts contains wrong tag: \"Fonts\"."), 1);
    EXPECT_EQ(f.log.Count("Warning: AllFonts.xml\\AllFonts\\Font has no \"Name\" attribute."), 1);
    EXPECT_EQ(f.log.Count("Warning: AllFonts.xml\\AllFonts\\Font has no \"FileName\" attribute."), 1);
    // The second entry of the name is warned once, the third twice.
    EXPECT_EQ(
        f.log.Count("Warning: AllFonts.xml\\AllFonts\\Font has duplicated \"Name\" attribute -- skipping "
                    "(using first one)."),
        3);
    std::string file;
    ASSERT_TRUE(cache->GetFontFileName("dIgItS", file));
    EXPECT_EQ(file, "First.xml");
    EXPECT_FALSE(cache->GetFontFileName("Stray", file));
    EXPECT_EQ(f.log.Count("WARNING! Unknown font name \"Stray\"."), 1);
}

TEST(FontCache, ARootOfAnotherNameLeavesTheListEmpty)
{
    FontFixture f;
    f.FontList(R"(<Fonts><Font Name="Digits" FileName="Digits.xml"/></Fonts>)");
    std::string file;
    EXPECT_FALSE(CFontCache::Instance()->GetFontFileName("Digits", file));
    // Its fonts are not the list's: it names none, and is damaged.
    EXPECT_EQ(f.log.Count("Fonts/AllFonts.lbm is damaged (it names no font)"), 1);
}

TEST(FontCache, ANameIsOneFontWhateverItsCaseAndAnUnknownNameStillGivesOne)
{
    FontFixture f;
    f.FontList(R"(<AllFonts><Font Name="Digits" FileName="Digits.xml"/></AllFonts>)");
    f.FontFile("Digits", kArt, "ab");
    CFontCache* cache = CFontCache::Instance();
    CD3DFont* font = cache->GetFont("Digits");
    EXPECT_TRUE(font->IsUsable());
    EXPECT_EQ(cache->GetFont("digits"), font);
    EXPECT_EQ(f.log.Count("Load font: "), 1);

    CD3DFont* missing = cache->GetFont("Missing");
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->IsUsable());
    EXPECT_EQ(cache->GetFont("MISSING"), missing);
    EXPECT_EQ(f.log.Count("WARNING! Unknown font name \"Missing\"."), 2); // the first try and the restore
    EXPECT_EQ(cache->m_Items.size(), 2u);
}

TEST(FontCache, ARestoreReachesEveryFontAndReportsAnyFailure)
{
    FontFixture f;
    f.FontList(R"(<AllFonts>
      <Font Name="One" FileName="One.xml"/><Font Name="Two" FileName="Two.xml"/>
      <Font Name="Three" FileName="Three.xml"/></AllFonts>)");
    f.FontFile("One", kArt, "ab");
    f.FontFile("Three", kArt, "ab");
    CFontCache* cache = CFontCache::Instance();
    CD3DFont* one = cache->GetFont("One");
    CD3DFont* two = cache->GetFont("Two"); // its file is missing
    CD3DFont* three = cache->GetFont("Three");
    ASSERT_TRUE(one->IsUsable() && three->IsUsable());
    EXPECT_FALSE(two->IsUsable());

    EXPECT_EQ(cache->InvalidateDeviceObjects(), 0);
    EXPECT_FALSE(one->IsUsable() || three->IsUsable());
    // The failing font in the middle does not keep the third from its vertex buffer.
    EXPECT_EQ(cache->RestoreDeviceObjects(), 1);
    EXPECT_TRUE(one->IsUsable());
    EXPECT_TRUE(three->IsUsable());

    // Once its file is there, the next restore loads it.
    f.FontFile("Two", kArt, "ab");
    CXmlCache::DestroyInstance();
    EXPECT_EQ(cache->RestoreDeviceObjects(), 0);
    EXPECT_TRUE(two->IsUsable());
}

} // namespace
