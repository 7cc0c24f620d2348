#include "core/xml_cache.h"
#include "core/file_functions.h"
#include "core/group_file.h"
#include "core/xml.h"
#include "tests/support/pack_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace
{

class XmlCacheTest : public testing::Test
{
  protected:
    XmlCacheTest() : log(exe, 4)
    {
        CXmlCache::DestroyInstance();
        CGroupFile::DestroyInstance();
    }
    ~XmlCacheTest() override
    {
        CXmlCache::DestroyInstance();
        CGroupFile::DestroyInstance();
    }

    void Pack(const std::vector<std::pair<std::string, std::string>>& files)
    {
        WritePack((exe.Path() / "ZephonPuzzle.grp").string(), files);
        ASSERT_TRUE(CGroupFile::Instance()->Open("ZephonPuzzle.grp"));
    }

    std::string NameOf(const char* path)
    {
        const enXml* tree = CXmlCache::Instance()->Load(path);
        return tree ? tree->GetRootName() : "<none>";
    }

    TempExeFolder exe;
    LogCapture log;
};

} // namespace

TEST_F(XmlCacheTest, CaseAndSeparatorVariantsAreOneEntry)
{
    exe.WriteFile("Scenes/Game.lbm", LbmFromText(R"(<Scene Name="game"/>)"));
    const enXml* a = CXmlCache::Instance()->Load("Scenes\\Game.xml");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(CXmlCache::Instance()->Load("scenes/GAME.xml"), a);
    EXPECT_EQ(CXmlCache::Instance()->Load("Z:\\Scenes\\\\game.lbm"), a);
    EXPECT_EQ(log.Count("XML Cache miss with"), 1);
    EXPECT_EQ(log.Count("XML Cache miss with z:\\scenes\\game.lbm"), 1);
    EXPECT_EQ(a->GetFileName(), "z:\\scenes\\game.lbm");
}

TEST_F(XmlCacheTest, LooseFileThenPackAndBadLooseFallsBack)
{
    exe.WriteFile("Both.lbm", LbmFromText(R"(<D Name="loose"/>)"));
    std::string damaged = LbmFromText(R"(<D Name="loose"/>)");
    damaged.back() ^= 0x55;
    exe.WriteFile("Damaged.lbm", damaged);
    Pack({{"Both.lbm", LbmFromText(R"(<D Name="packed"/>)")},
          {"Damaged.lbm", LbmFromText(R"(<D Name="packed"/>)")},
          {"Levels/Only.lbm", LbmFromText(R"(<D Name="packed"/>)")}});

    EXPECT_EQ(NameOf("Both.xml"), "loose");
    EXPECT_EQ(NameOf("Damaged.xml"), "packed");
    EXPECT_EQ(NameOf("levels\\only.xml"), "packed");

    // The fallback is said once per file, at the level a player's log keeps.
    CXmlCache::Instance()->Remove("Damaged.xml");
    EXPECT_EQ(NameOf("Damaged.xml"), "packed");
    EXPECT_EQ(log.Count("Error: the loose file \"z:\\damaged.lbm\" could not be decoded; the pack's copy is used."), 1);
    EXPECT_EQ(log.Count("could not be decoded"), 1);
}

TEST_F(XmlCacheTest, ALooseFileThatIsNoRegularFileOrTooLargeIsNotRead)
{
    // A named pipe would block the reader, a device or a huge file exhaust its memory.
    ASSERT_EQ(mkfifo((exe.Path() / "Pipe.lbm").c_str(), 0644), 0);
    std::filesystem::create_directory(exe.Path() / "Folder.lbm");
    {
        std::ofstream huge(exe.Path() / "Huge.lbm", std::ios::binary);
    }
    std::filesystem::resize_file(exe.Path() / "Huge.lbm", (64u << 20) + 1); // sparse: no disk used
    Pack({{"Pipe.lbm", LbmFromText(R"(<D Name="packed"/>)")},
          {"Folder.lbm", LbmFromText(R"(<D Name="packed"/>)")},
          {"Huge.lbm", LbmFromText(R"(<D Name="packed"/>)")}});

    EXPECT_EQ(NameOf("Pipe.xml"), "packed");
    EXPECT_EQ(NameOf("Folder.xml"), "packed");
    EXPECT_EQ(NameOf("Huge.xml"), "packed");
    EXPECT_EQ(log.Count("Error: \"z:\\pipe.lbm\" is not a regular file; it is not read."), 1);
    EXPECT_EQ(log.Count("Error: \"z:\\huge.lbm\" is larger than 64 MB; it is not read."), 1);
    EXPECT_EQ(log.Count("Error: the loose file \"z:\\pipe.lbm\" could not be read; the pack's copy is used."), 1);
    // A device by its own name is refused in the same way.
    EXPECT_EQ(OpenFileForReading("C:\\dev\\zero"), nullptr);
    EXPECT_EQ(log.Count("is not a regular file; it is not read."), 3); // the pipe, the folder, the device
}

TEST_F(XmlCacheTest, MissingDocumentFailsEveryTime)
{
    EXPECT_EQ(CXmlCache::Instance()->Load("Nothing.xml"), nullptr);
    EXPECT_EQ(CXmlCache::Instance()->Load("Nothing.xml"), nullptr);
    EXPECT_EQ(log.Count("Failed to load XML: Nothing.xml"), 2);
    EXPECT_EQ(CXmlCache::Instance()->Load("ab"), nullptr); // too short: silently
    CXmlCache::Instance()->Remove("ab");
    EXPECT_EQ(log.Count("Failed to load XML"), 2);
}

TEST_F(XmlCacheTest, ExistsFindsLooseAndPackedDocumentsWithoutReadingOrLogging)
{
    exe.WriteFile("Loose.lbm", "not even decodable: Exists does not read it");
    Pack({{"Packed.lbm", LbmFromText(R"(<D Name="packed"/>)")}});
    CXmlCache* cache = CXmlCache::Instance();
    EXPECT_TRUE(cache->Exists("Loose.xml"));
    EXPECT_TRUE(cache->Exists("z:\\PACKED.xml"));
    EXPECT_FALSE(cache->Exists("Nothing.xml"));
    EXPECT_FALSE(cache->Exists("ab"));
    EXPECT_EQ(log.Count("Failed to load XML"), 0);
    ASSERT_NE(cache->Load("Packed.xml"), nullptr);
    EXPECT_TRUE(cache->Exists("Packed.xml")) << "cached";
}

TEST_F(XmlCacheTest, RemovedTreeStaysValidForItsReaders)
{
    exe.WriteFile("Doc.lbm", LbmFromText(R"(<D Name="old"><Child/></D>)"));
    const enXml* old = CXmlCache::Instance()->Load("Doc.xml");
    ASSERT_NE(old, nullptr);
    exe.WriteFile("Doc.lbm", LbmFromText(R"(<D Name="new"/>)"));
    CXmlCache::Instance()->Remove("DOC.xml");
    // A reader still holding the old tree can use it; the next load reads the new file.
    EXPECT_EQ(old->GetRootName(), "old");
    EXPECT_NE(old->m_pFirstChild, nullptr);
    EXPECT_EQ(NameOf("Doc.xml"), "new");
    EXPECT_EQ(log.Count("XML Cache miss with"), 2);
}

namespace
{

// The states a copy of a document can be in, beside the program or in the pack.
enum class Copy
{
    None,
    Passes,  // decodes and passes the reader's check
    Fails,   // decodes, and the check refuses it
    Damaged, // does not decode
};

std::string CopyBytes(Copy copy, const char* where)
{
    std::string bytes = LbmFromText(std::string("<D Name=\"") + (copy == Copy::Fails ? "bad " : "") + where + "\"/>");
    if (copy == Copy::Damaged)
        bytes.back() ^= 0x55;
    return bytes;
}

struct OriginCase
{
    const char* name;
    Copy loose, packed;
    const char* tree; // the tree loaded: "loose", "packed", "bad loose", "bad packed"; null: none
    CXmlCache::eFrom from;
    bool passed;
    const char *looseRefused, *packRefused;
};

} // namespace

TEST_F(XmlCacheTest, TheReadersCheckPicksAPlaceAndTheOriginSaysWhichAndWhy)
{
    using From = CXmlCache::eFrom;
    const OriginCase cases[] = {
        {"LooseOverTheCopy", Copy::Passes, Copy::Passes, "loose", From::Loose, true, "", ""},
        {"DamagedLoose", Copy::Damaged, Copy::Passes, "packed", From::Pack, true, "is damaged", ""},
        {"RefusedLoose", Copy::Fails, Copy::Passes, "packed", From::Pack, true, "is bad", ""},
        {"RefusedLooseOverADamagedCopy", Copy::Fails, Copy::Damaged, "bad loose", From::Loose, false, "is bad",
         "is damaged"},
        {"BothRefused", Copy::Fails, Copy::Fails, "bad loose", From::Loose, false, "is bad", "is bad"},
        {"RefusedLooseAlone", Copy::Fails, Copy::None, "bad loose", From::Loose, false, "is bad", ""},
        {"DamagedLooseOverARefusedCopy", Copy::Damaged, Copy::Fails, "bad packed", From::Pack, false, "is damaged",
         "is bad"},
        {"BothDamaged", Copy::Damaged, Copy::Damaged, nullptr, From::Nowhere, false, "is damaged", "is damaged"},
        {"Nowhere", Copy::None, Copy::None, nullptr, From::Nowhere, false, "", ""},
    };
    std::vector<std::pair<std::string, std::string>> packed;
    for (const OriginCase& c : cases)
    {
        if (c.loose != Copy::None)
            exe.WriteFile(std::string(c.name) + ".lbm", CopyBytes(c.loose, "loose"));
        if (c.packed != Copy::None)
            packed.emplace_back(std::string(c.name) + ".lbm", CopyBytes(c.packed, "packed"));
    }
    Pack(packed);

    const CXmlCache::Check check = [](const enXml& tree)
    { return tree.GetRootName().rfind("bad", 0) == 0 ? std::string("is bad") : std::string(); };
    for (const OriginCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The second load is the cached one: the same tree and the same origin.
        for (int load = 0; load < 2; ++load)
        {
            CXmlCache::tOrigin origin;
            const enXml* tree = CXmlCache::Instance()->Load(std::string(c.name) + ".xml", check, origin);
            EXPECT_EQ(tree ? tree->GetRootName() : "<none>", c.tree ? c.tree : "<none>");
            EXPECT_EQ(origin.m_From, c.from);
            EXPECT_EQ(origin.Passed(), c.passed);
            EXPECT_EQ(origin.m_Loose.m_bThere, c.loose != Copy::None);
            EXPECT_EQ(origin.m_Pack.m_bThere, c.packed != Copy::None);
            EXPECT_EQ(origin.m_Loose.m_sRefused, c.looseRefused);
            EXPECT_EQ(origin.m_Pack.m_sRefused, c.packRefused);
        }
    }
    // The cache's own log names only the loose files it could not decode and gave up for the
    // pack's copy; a tree the check refused is the reader's to word.
    EXPECT_EQ(log.Count("Error: the loose file \"z:\\damagedloose.lbm\" could not be decoded; the pack's copy is used."), 1);
    EXPECT_EQ(log.Count("could not be decoded"), 2);
}
