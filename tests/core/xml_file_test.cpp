#include "core/group_file.h"
#include "core/xml.h"
#include "core/xml_bml_converter.h"
#include "core/xml_cache.h"
#include "tests/support/pack_fixture.h"
#include "tests/support/xml_text.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

class XmlFileTest : public testing::Test
{
  protected:
    XmlFileTest() : log(exe, 4)
    {
        CXmlCache::DestroyInstance();
        CGroupFile::DestroyInstance();
    }
    ~XmlFileTest() override
    {
        CXmlCache::DestroyInstance();
        CGroupFile::DestroyInstance();
    }

    int FilesInExeFolder() const
    {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(exe.Path()))
            n += e.is_regular_file();
        return n;
    }

    TempExeFolder exe;
    LogCapture log;
};

} // namespace

TEST_F(XmlFileTest, SaveWritesBesideTheProgramAndTheNextLoadSeesIt)
{
    auto doc = XmlFromText(R"(<Options Name="first"><iLives Value="3"/></Options>)");
    ASSERT_TRUE(doc->SaveToFile("Options.xml")); // relative: under the executable's folder
    EXPECT_TRUE(exe.Exists("Options.lbm"));

    enXml loaded;
    ASSERT_TRUE(loaded.LoadFromFile("Options.xml"));
    EXPECT_EQ(loaded.GetRootName(), "first");
    EXPECT_EQ(loaded.GetFileName(), "z:\\options.lbm");
    int lives = 0;
    EXPECT_TRUE(loaded.GetIntValue("iLives", lives));
    EXPECT_EQ(lives, 3);

    // The copy is the caller's: changing it leaves the cached tree alone.
    loaded.SetStringAttribute("Name", "changed");
    enXml again;
    ASSERT_TRUE(again.LoadFromFile("options.xml"));
    EXPECT_EQ(again.GetRootName(), "first");

    doc->SetStringAttribute("Name", "second");
    ASSERT_TRUE(doc->SaveToFile("Options.xml"));
    enXml fresh;
    ASSERT_TRUE(fresh.LoadFromFile("Options.xml"));
    EXPECT_EQ(fresh.GetRootName(), "second");
    EXPECT_EQ(log.Count("XML Cache miss with"), 2);
    EXPECT_EQ(FilesInExeFolder(), 1); // no temporary file left behind
}

TEST_F(XmlFileTest, FileNameTakesLbmInPlaceOfTheLastThreeCharacters)
{
    enXml e("Mesh");
    EXPECT_TRUE(e.SaveToFile("Ball.x"));
    EXPECT_TRUE(exe.Exists("Ballbm"));
    EXPECT_FALSE(e.SaveToFile("ab"));
    EXPECT_FALSE(e.SaveToFile("Z:\\NoSuchFolder\\Doc.xml"));
    EXPECT_EQ(log.Count("Failed to save XML: z:\\nosuchfolder\\doc.lbm"), 0); // the path keeps its case
    EXPECT_EQ(log.Count("Failed to save XML: Z:\\NoSuchFolder\\Doc.lbm"), 1);
    EXPECT_EQ(FilesInExeFolder(), 1);
}

TEST_F(XmlFileTest, TreeTheFormCannotCarryFailsAndKeepsTheOldFile)
{
    auto good = XmlFromText(R"(<Profile Name="kept"/>)");
    ASSERT_TRUE(good->SaveToFile("Profile.xml"));
    const std::string before = exe.ReadFile("Profile.lbm");

    enXml tooWide("Profile");
    for (int i = 0; i < 64; ++i)
        tooWide.SetIntAttribute(CNameAtom("a" + std::to_string(i)), i);
    EXPECT_FALSE(tooWide.SaveToFile("Profile.xml"));
    EXPECT_EQ(log.Count("Error! CXmlBmlConverter::  Overflowed num children or pairs."), 1);

    enXml tooLong("Profile");
    tooLong.SetStringAttribute("Name", std::string(40000, 'x'));
    EXPECT_FALSE(tooLong.SaveToFile("Profile.xml"));

    // Nested deeper than a load accepts: refused before the old file is touched.
    enXml tooDeep("Profile");
    enXml* leaf = &tooDeep;
    for (int i = 0; i <= CXmlBmlConverter::kMaxDepth; ++i)
        leaf = leaf->AddChild("Level");
    EXPECT_FALSE(tooDeep.SaveToFile("Profile.xml"));
    EXPECT_EQ(log.Count("Error! CXmlBmlConverter:: elements are nested more than 256 deep."), 1);

    EXPECT_EQ(exe.ReadFile("Profile.lbm"), before);
    EXPECT_EQ(FilesInExeFolder(), 1);
    enXml loaded;
    ASSERT_TRUE(loaded.LoadFromFile("Profile.xml"));
    EXPECT_EQ(loaded.GetRootName(), "kept");
}
