// The shared test support keeps tests apart without breaking what the code under test relies on:
// a temporary executable folder forgets the documents read from the folder before without
// freeing a tree a reader holds.
#include "core/xml.h"
#include "core/xml_cache.h"
#include "tests/support/pack_fixture.h"

#include <gtest/gtest.h>

TEST(TempExeFolderTest, ATreeHeldAcrossAChangeOfFolderStaysValidAndTheNewFolderIsReadAfresh)
{
    const enXml* held = nullptr;
    {
        TempExeFolder first;
        first.WriteFile("Doc.lbm", LbmFromText(R"(<D Name="first"><Child/></D>)"));
        held = CXmlCache::Instance()->Load("Doc.xml");
        ASSERT_NE(held, nullptr);
    }
    TempExeFolder second;
    second.WriteFile("Doc.lbm", LbmFromText(R"(<D Name="second"/>)"));
    EXPECT_EQ(held->GetRootName(), "first");
    EXPECT_NE(held->m_pFirstChild, nullptr);
    const enXml* fresh = CXmlCache::Instance()->Load("Doc.xml");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetRootName(), "second");
}
