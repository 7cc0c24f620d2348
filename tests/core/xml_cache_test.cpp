#include "core/xml_cache.h"
#include "core/file_functions.h"
#include "core/group_file.h"
#include "core/xml.h"
#include "core/xml_bml_converter.h"
#include "tests/support/pack_fixture.h"
#include "tests/support/piped_stderr.h"

#include <gtest/gtest.h>

#include <algorithm>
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

    PipedStderr errors;
    EXPECT_EQ(NameOf("Both.xml"), "loose");
    EXPECT_EQ(NameOf("Damaged.xml"), "packed");
    EXPECT_EQ(NameOf("levels\\only.xml"), "packed");

    // The fallback is said once a run for each file, on stderr and at the level a player's log keeps.
    CXmlCache::Instance()->Remove("Damaged.xml");
    EXPECT_EQ(NameOf("Damaged.xml"), "packed");
    const std::string said =
        (exe.Path() / "Damaged.lbm").string() +
        " is damaged (its checksum does not match its contents); the copy in the data file " +
        (exe.Path() / "ZephonPuzzle.grp").string() + " is used instead.";
    EXPECT_EQ(errors.Text(), "zephon: " + said + "\n");
    EXPECT_EQ(log.Count(said), 1);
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
    EXPECT_EQ(log.Count((exe.Path() / "Pipe.lbm").string() +
                        " could not be read (it is not a regular file); the copy in the data file "),
              1);
    EXPECT_EQ(
        log.Count((exe.Path() / "Huge.lbm").string() + " could not be read (it is larger than 64 MB); "), 1);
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

constexpr const char* kDamaged = "is damaged (its checksum does not match its contents)";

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
        {"DamagedLoose", Copy::Damaged, Copy::Passes, "packed", From::Pack, true, kDamaged, ""},
        {"RefusedLoose", Copy::Fails, Copy::Passes, "packed", From::Pack, true, "is bad", ""},
        {"RefusedLooseOverADamagedCopy", Copy::Fails, Copy::Damaged, "bad loose", From::Loose, false,
         "is bad", kDamaged},
        {"BothRefused", Copy::Fails, Copy::Fails, "bad loose", From::Loose, false, "is bad", "is bad"},
        {"RefusedLooseAlone", Copy::Fails, Copy::None, "bad loose", From::Loose, false, "is bad", ""},
        {"DamagedLooseOverARefusedCopy", Copy::Damaged, Copy::Fails, "bad packed", From::Pack, false,
         kDamaged, "is bad"},
        {"BothDamaged", Copy::Damaged, Copy::Damaged, nullptr, From::Nowhere, false, kDamaged, kDamaged},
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

    CXmlCache::tAsk ask;
    ask.m_Check = [](const enXml& tree)
    { return tree.GetRootName().rfind("bad", 0) == 0 ? std::string("is bad") : std::string(); };
    PipedStderr errors;
    for (const OriginCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The second load is the cached one: the same tree and the same origin.
        for (int load = 0; load < 2; ++load)
        {
            CXmlCache::tOrigin origin;
            const enXml* tree = CXmlCache::Instance()->Load(std::string(c.name) + ".xml", ask, origin);
            EXPECT_EQ(tree ? tree->GetRootName() : "<none>", c.tree ? c.tree : "<none>");
            EXPECT_EQ(origin.m_From, c.from);
            EXPECT_EQ(origin.Passed(), c.passed);
            EXPECT_EQ(origin.m_Loose.m_bThere, c.loose != Copy::None);
            EXPECT_EQ(origin.m_Pack.m_bThere, c.packed != Copy::None);
            EXPECT_EQ(origin.m_Loose.m_sRefused, c.looseRefused);
            EXPECT_EQ(origin.m_Pack.m_sRefused, c.packRefused);
        }
    }
    // Each copy that could not be read and each loose one that gave way is said once, with what
    // stands in its place; a loose tree the check refused and that is used all the same is not.
    const std::string pack = "the data file " + (exe.Path() / "ZephonPuzzle.grp").string();
    const auto loose = [this](const char* name) { return (exe.Path() / name).string(); };
    for (const std::string& said : {
             loose("DamagedLoose.lbm") + " " + kDamaged + "; the copy in " + pack + " is used instead.",
             loose("RefusedLoose.lbm") + " is bad; the copy in " + pack + " is used instead.",
             loose("RefusedLooseOverADamagedCopy.lbm") + " is bad, and its copy in " + pack + " " + kDamaged +
                 "; it is used as it is.",
             loose("DamagedLooseOverARefusedCopy.lbm") + " " + kDamaged + ", and its copy in " + pack +
                 " is bad; that copy is used as it is.",
             loose("BothDamaged.lbm") + " " + kDamaged + ", and its copy in " + pack + " " + kDamaged +
                 "; it is not used.",
         })
        EXPECT_EQ(log.Count(said), 1) << said;
    const std::string said = errors.Text();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 5) << said;
}

namespace
{

// A loose document damaged in one of the ways a disk, a copy or an editor damages a file.
struct DamagedLoose
{
    const char* name;
    std::string bytes; // the loose file's bytes; empty with `folder`: a folder in its place
    const char* why;   // the words after its name
    bool folder = false;
};

// The bytes of a document whose checksum matches but which make no tree.
std::string NoTreeUnderAGoodChecksum()
{
    const std::uint8_t body[] = {0x01};
    const std::uint64_t sum = CXmlBmlConverter::Checksum(body, sizeof body);
    std::string bytes(1, char(body[0]));
    for (int i = 0; i < 8; ++i)
        bytes += char(sum >> (8 * i));
    return bytes;
}

} // namespace

// Every loose document that cannot be used is said once a run on stderr and in the log, with
// why and what is used in its place: the pack's copy, or nothing. A per-user file is its reader's
// to say.
TEST_F(XmlCacheTest, EveryDamagedDocumentIsSaidOnceWithWhyAndWhatStandsInItsPlace)
{
    const std::string good = LbmFromText(R"(<D Name="loose"><Child Value="1"/></D>)");
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x08;
    const std::string kChecksum = "is damaged (its checksum does not match its contents)";
    const DamagedLoose cases[] = {
        {"Cut", good.substr(0, good.size() / 2), kChecksum.c_str()},
        {"Empty", "", "is damaged (it is empty)"},
        {"Flipped", flipped, kChecksum.c_str()},
        {"Garbage", "<D Name=\"a text file, not its compact form\"/>", kChecksum.c_str()},
        {"Short", "<D/>", "is damaged (it is only 4 bytes long)"},
        {"NoTree", NoTreeUnderAGoodChecksum(), "is damaged (its contents make no document)"},
        {"Folder", "", "could not be read (it is not a regular file)", true},
    };
    std::vector<std::pair<std::string, std::string>> packed = {
        {"Packed/Damaged.lbm", LbmFromText(R"(<D Name="packed"/>)")}};
    for (const DamagedLoose& c : cases)
        for (const char* folder : {"WithCopy/", "Alone/"})
        {
            const std::string file = folder + std::string(c.name) + ".lbm";
            if (c.folder)
                std::filesystem::create_directories(exe.Path() / file);
            else
                exe.WriteFile(file, c.bytes);
            if (std::string(folder) == "WithCopy/")
                packed.emplace_back(file, LbmFromText(R"(<D Name="packed"/>)"));
        }
    exe.WriteFile("User/Profiles.lbm", "damaged");
    WritePack((exe.Path() / "ZephonPuzzle.grp").string(), packed);
    std::string pack = exe.ReadFile("ZephonPuzzle.grp");
    ASSERT_TRUE(FlipBitInPackEntry(pack, "Packed/Damaged.lbm"));
    exe.WriteFile("ZephonPuzzle.grp", pack);
    ASSERT_TRUE(CGroupFile::Instance()->Open("ZephonPuzzle.grp"));
    SetUserFolder("Z:\\User");

    PipedStderr errors;
    // Twice, the second time read again: said once all the same.
    for (int load = 0; load < 2; ++load)
    {
        for (const DamagedLoose& c : cases)
        {
            EXPECT_EQ(NameOf(("WithCopy\\" + std::string(c.name) + ".xml").c_str()), "packed") << c.name;
            EXPECT_EQ(NameOf(("Alone\\" + std::string(c.name) + ".xml").c_str()), "<none>") << c.name;
            CXmlCache::Instance()->Remove("WithCopy\\" + std::string(c.name) + ".xml");
        }
        EXPECT_EQ(NameOf("Packed/Damaged.xml"), "<none>");
        EXPECT_EQ(NameOf("User/Profiles.xml"), "<none>");
    }
    SetUserFolder("");

    const std::string packName = "the data file " + (exe.Path() / "ZephonPuzzle.grp").string();
    std::string expected;
    for (const DamagedLoose& c : cases)
    {
        const std::string withCopy = (exe.Path() / "WithCopy" / c.name).string() + ".lbm";
        const std::string alone = (exe.Path() / "Alone" / c.name).string() + ".lbm";
        expected += "zephon: " + withCopy + " " + c.why + "; the copy in " + packName + " is used instead.\n";
        expected += "zephon: " + alone + " " + c.why + ", and " + packName +
                    " holds no copy of it; it is not used.\n";
    }
    expected += "zephon: Packed\\Damaged.lbm in " + packName + " " + kChecksum + "; it is not used.\n";
    EXPECT_EQ(errors.Text(), expected);
    EXPECT_EQ(log.Count("Packed\\Damaged.lbm in " + packName + " " + kChecksum + "; it is not used."), 1);
}

// A check that a plain load never ran holds all the same: the tree that load chose is checked,
// and a tree that fails gives way to the other place's as if the check had come first.
TEST_F(XmlCacheTest, TheReadersCheckHoldsForATreeThatALoadWithoutItReadFirst)
{
    exe.WriteFile("Refused.lbm", LbmFromText(R"(<D Name="bad loose"/>)"));
    exe.WriteFile("Passes.lbm", LbmFromText(R"(<D Name="loose"/>)"));
    Pack({{"Refused.lbm", LbmFromText(R"(<D Name="packed"/>)")},
          {"Passes.lbm", LbmFromText(R"(<D Name="packed"/>)")}});
    CXmlCache* cache = CXmlCache::Instance();
    CXmlCache::tAsk ask;
    ask.m_Check = [](const enXml& tree)
    { return tree.GetRootName().rfind("bad", 0) == 0 ? std::string("is bad") : std::string(); };

    const enXml* plain = cache->Load("Refused.xml");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetRootName(), "bad loose");
    CXmlCache::tOrigin origin;
    const enXml* checked = cache->Load("Refused.xml", ask, origin);
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(checked->GetRootName(), "packed");
    EXPECT_EQ(origin.m_From, CXmlCache::eFrom::Pack);
    EXPECT_TRUE(origin.Passed());
    EXPECT_EQ(origin.m_Loose.m_sRefused, "is bad");
    EXPECT_EQ(plain->GetRootName(), "bad loose") << "the plain reader's tree stays valid";
    EXPECT_EQ(cache->Load("Refused.xml"), checked) << "later loads get the tree that passes";
    EXPECT_EQ(cache->Load("Refused.xml", ask, origin), checked);
    EXPECT_EQ(origin.m_From, CXmlCache::eFrom::Pack);

    // A tree that passes is kept, not read again.
    const enXml* passes = cache->Load("Passes.xml");
    EXPECT_EQ(cache->Load("Passes.xml", ask, origin), passes);
    EXPECT_EQ(origin.m_From, CXmlCache::eFrom::Loose);
    EXPECT_TRUE(origin.Passed());
    EXPECT_EQ(log.Count("XML Cache miss with z:\\passes.lbm"), 1);
}

// A document the game cannot do without goes to the failure handler, naming each place and why,
// and is said nowhere else; one whose loose copy gives way to a good packed one is said as any.
TEST_F(XmlCacheTest, ANeededDocumentThatNoPlaceGivesGoesToTheFailureHandler)
{
    std::string damaged = LbmFromText(R"(<D Name="loose"/>)");
    damaged.back() ^= 0x55;
    exe.WriteFile("Fonts/Damaged.lbm", damaged);
    exe.WriteFile("Fonts/OverACopy.lbm", damaged);
    std::vector<std::pair<std::string, std::string>> files = {
        {"Fonts/OverACopy.lbm", LbmFromText(R"(<D Name="packed"/>)")},
        {"Fonts/InThePack.lbm", LbmFromText(R"(<D Name="packed"/>)")}};
    WritePack((exe.Path() / "ZephonPuzzle.grp").string(), files);
    std::string pack = exe.ReadFile("ZephonPuzzle.grp");
    ASSERT_TRUE(FlipBitInPackEntry(pack, "Fonts/InThePack.lbm"));
    exe.WriteFile("ZephonPuzzle.grp", pack);
    ASSERT_TRUE(CGroupFile::Instance()->Open("ZephonPuzzle.grp"));
    CXmlCache* cache = CXmlCache::Instance();
    std::vector<std::string> failures;
    cache->SetNeededFailureHandler([&](const std::string& message) { failures.push_back(message); });

    PipedStderr errors;
    EXPECT_EQ(cache->LoadNeeded("Fonts\\Nowhere.xml", "The font list"), nullptr);
    EXPECT_EQ(cache->LoadNeeded("Fonts\\Damaged.xml", "The font \"Damaged\""), nullptr);
    EXPECT_EQ(cache->LoadNeeded("Fonts\\InThePack.xml", "The font \"InThePack\""), nullptr);
    const enXml* overACopy = cache->LoadNeeded("Fonts\\OverACopy.xml", "The font \"OverACopy\"");
    ASSERT_NE(overACopy, nullptr);
    EXPECT_EQ(overACopy->GetRootName(), "packed");

    const std::string packName = "the data file " + (exe.Path() / "ZephonPuzzle.grp").string();
    const std::string checksum = "is damaged (its checksum does not match its contents)";
    EXPECT_EQ(
        failures,
        (std::vector<std::string>{
            "The font list (Fonts\\Nowhere.lbm) cannot be loaded:\nthere is no Fonts\\Nowhere.lbm beside the "
            "program or in " +
                packName + ".",
            "The font \"Damaged\" (Fonts\\Damaged.lbm) cannot be loaded:\n" +
                (exe.Path() / "Fonts/Damaged.lbm").string() + " " + checksum + ",\nand " + packName +
                " holds no copy of it.",
            "The font \"InThePack\" (Fonts\\InThePack.lbm) cannot be loaded:\nits copy in " + packName + " " +
                checksum + "."}));
    EXPECT_EQ(errors.Text(), "zephon: " + (exe.Path() / "Fonts/OverACopy.lbm").string() + " " + checksum +
                                 "; the copy in " + packName + " is used instead.\n");
    EXPECT_EQ(log.Count("Error! The font \"Damaged\" (Fonts\\Damaged.lbm) cannot be loaded:"), 1);

    // Without a handler it is a document as any other.
    cache->SetNeededFailureHandler(nullptr);
    PipedStderr said;
    EXPECT_EQ(cache->LoadNeeded("Fonts\\Damaged.xml", "The font \"Damaged\""), nullptr);
    EXPECT_EQ(said.Text(), "zephon: " + (exe.Path() / "Fonts/Damaged.lbm").string() + " " + checksum +
                               ", and " + packName + " holds no copy of it; it is not used.\n");
}

namespace
{

// A copy of a document for the least a reader needs: one that holds what it reads, one that
// holds nothing of it, or none.
enum class Holds
{
    Something,
    Nothing,
    None,
};

struct LeastCase
{
    const char* name;
    Holds loose, packed;
    const char* tree;  // the root name of the tree loaded; null: none
    const char* said;  // the line on standard error after the loose file's name or the pack entry's
    bool packEntryNamed = false; // the line names the pack entry, not the loose file
};

std::string LeastBytes(Holds holds, const char* where)
{
    return LbmFromText(holds == Holds::Something ? std::string("<List Name=\"") + where + "\"><Item/></List>"
                                                 : std::string("<List Name=\"") + where + "\"/>");
}

} // namespace

// A tree that holds none of what its reader reads is damaged: never used, said once as a copy
// that does not decode is, the other place's copy standing in when it holds what is read.
TEST_F(XmlCacheTest, ATreeBelowTheLeastItsReaderNeedsIsDamaged)
{
    const std::string nothing = "is damaged (it holds no item)";
    const LeastCase cases[] = {
        {"LooseHolds", Holds::Something, Holds::Something, "loose", nullptr},
        {"EmptyLooseOverACopy", Holds::Nothing, Holds::Something, "packed", "; the copy in PACK is used instead."},
        {"EmptyLooseAlone", Holds::Nothing, Holds::None, nullptr, ", and PACK holds no copy of it; it is not used."},
        {"EmptyLooseOverAnEmptyCopy", Holds::Nothing, Holds::Nothing, nullptr,
         ", and its copy in PACK is damaged (it holds no item); it is not used."},
        {"EmptyCopyAlone", Holds::None, Holds::Nothing, nullptr, "; it is not used.", true},
    };
    std::vector<std::pair<std::string, std::string>> packed;
    for (const LeastCase& c : cases)
    {
        if (c.loose != Holds::None)
            exe.WriteFile(std::string(c.name) + ".lbm", LeastBytes(c.loose, "loose"));
        if (c.packed != Holds::None)
            packed.emplace_back(std::string(c.name) + ".lbm", LeastBytes(c.packed, "packed"));
    }
    Pack(packed);
    CXmlCache::tAsk ask;
    ask.m_Least = [](const enXml& tree)
    { return tree.GetFirstChild() ? std::string() : std::string("it holds no item"); };

    PipedStderr errors;
    for (const LeastCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A plain load first, as another reader might make: the least holds all the same.
        CXmlCache::Instance()->Load(std::string(c.name) + ".xml");
        for (int load = 0; load < 2; ++load)
        {
            CXmlCache::tOrigin origin;
            const enXml* tree = CXmlCache::Instance()->Load(std::string(c.name) + ".xml", ask, origin);
            EXPECT_EQ(tree ? tree->GetRootName() : "<none>", c.tree ? c.tree : "<none>");
            EXPECT_EQ(origin.Passed(), c.tree != nullptr);
            if (c.loose == Holds::Nothing)
                EXPECT_EQ(origin.m_Loose.m_sRefused, nothing);
        }
    }
    const std::string pack = "the data file " + (exe.Path() / "ZephonPuzzle.grp").string();
    std::string expected;
    for (const LeastCase& c : cases)
    {
        if (!c.said)
            continue;
        std::string line = c.said;
        if (const std::size_t at = line.find("PACK"); at != std::string::npos)
            line.replace(at, 4, pack);
        expected += "zephon: " +
                    (c.packEntryNamed ? std::string(c.name) + ".lbm in " + pack
                                      : (exe.Path() / (std::string(c.name) + ".lbm")).string()) +
                    " " + nothing + line + "\n";
    }
    EXPECT_EQ(errors.Text(), expected);
}

// A needed document with no copy that holds what its reader reads goes to the failure handler,
// naming both copies and why.
TEST_F(XmlCacheTest, ANeededDocumentThatNoCopyHoldsGoesToTheFailureHandler)
{
    exe.WriteFile("Fonts/List.lbm", LbmFromText("<List/>"));
    Pack({{"Fonts/List.lbm", LbmFromText("<List/>")}});
    std::vector<std::string> failures;
    CXmlCache::Instance()->SetNeededFailureHandler([&](const std::string& message) { failures.push_back(message); });
    PipedStderr errors;
    EXPECT_EQ(CXmlCache::Instance()->LoadNeeded("Fonts\\List.xml", "The font list", [](const enXml& tree)
                                                { return tree.GetFirstChild() ? std::string() : "it names no font"; }),
              nullptr);
    const std::string pack = "the data file " + (exe.Path() / "ZephonPuzzle.grp").string();
    EXPECT_EQ(failures, std::vector<std::string>{"The font list (Fonts\\List.lbm) cannot be loaded:\n" +
                                                 (exe.Path() / "Fonts/List.lbm").string() +
                                                 " is damaged (it names no font),\nand its copy in " + pack +
                                                 " is damaged (it names no font)."});
    EXPECT_EQ(errors.Text(), "");
}
