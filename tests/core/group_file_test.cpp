#include "core/group_file.h"
#include "core/xml.h"
#include "core/xml_cache.h"
#include "tests/support/pack_fixture.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace
{

// Hand-made pack bytes, for what the pack writer refuses to make.
struct RawPack
{
    std::string bytes;
    RawPack& U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes += char(v >> (8 * i));
        return *this;
    }
    RawPack& Name(const std::string& n)
    {
        U32(std::uint32_t(n.size()));
        bytes += n;
        return *this;
    }
    RawPack& File(const std::string& n, std::uint32_t offset, std::uint32_t size)
    {
        return Name(n).U32(offset).U32(size);
    }
};

class GroupFileTest : public testing::Test
{
  protected:
    GroupFileTest() : log(exe, 1) { CGroupFile::DestroyInstance(); }
    ~GroupFileTest() override
    {
        CGroupFile::DestroyInstance();
        CXmlCache::DestroyInstance();
    }

    bool OpenRaw(const std::string& bytes)
    {
        exe.WriteFile("Raw.grp", bytes);
        return CGroupFile::Instance()->Open("Raw.grp");
    }

    std::string Read(const std::string& path)
    {
        std::vector<std::uint8_t> data;
        if (!CGroupFile::Instance()->ReadFile(path, data))
            return "<fail>";
        return std::string(data.begin(), data.end());
    }

    TempExeFolder exe;
    LogCapture log;
};

} // namespace

TEST_F(GroupFileTest, LookupIgnoresCaseAndSeparatorsUnderTheProgramFolderOnly)
{
    WritePack((exe.Path() / "ZephonPuzzle.grp").string(),
              {{"Sound/Music/a.ogg", "AAA"}, {"Scenes/Game.lbm", "GAME"}, {"top.txt", "T"}});
    CGroupFile* pack = CGroupFile::Instance();
    ASSERT_TRUE(pack->Open("ZephonPuzzle.grp"));
    EXPECT_EQ(pack->GetFileName(), "Z:\\ZephonPuzzle.grp");

    EXPECT_EQ(Read("Z:\\Sound\\Music\\a.ogg"), "AAA");
    EXPECT_EQ(Read("z:/SOUND/music//A.OGG"), "AAA");
    EXPECT_EQ(Read("Z:\\Scenes\\Game.lbm"), "GAME");
    EXPECT_EQ(Read("Z:\\top.txt"), "T");
    for (const char* missing : {"C:\\Sound\\Music\\a.ogg", "Sound\\Music\\a.ogg", "Z:\\", "Z:\\Sound",
                                "Z:\\Sound\\b.ogg", "Z:\\Music\\a.ogg", "Z:\\top.txt\\x"})
    {
        EXPECT_EQ(pack->FindFile(missing), nullptr) << missing;
        EXPECT_EQ(Read(missing), "<fail>") << missing;
    }

    std::uint32_t offset = 0, size = 0;
    ASSERT_TRUE(pack->GetFileLocation("Z:\\scenes\\game.lbm", offset, size));
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(exe.ReadFile("ZephonPuzzle.grp").substr(offset, size), "GAME");
}

TEST_F(GroupFileTest, WrongVersionIsRefusedAndLooseFilesStillLoad)
{
    exe.WriteFile("Doc.lbm", LbmFromText(R"(<D Name="loose"/>)"));
    EXPECT_FALSE(OpenRaw(RawPack().U32(2).Name("").U32(0).U32(0).bytes));
    EXPECT_EQ(log.Count("Wrong version of the group file 2i. Must be 1i."), 1);
    EXPECT_FALSE(CGroupFile::Instance()->IsOpen());
    EXPECT_EQ(Read("Z:\\Doc.lbm"), "<fail>");
    const enXml* doc = CXmlCache::Instance()->Load("Doc.xml");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetRootName(), "loose");

    EXPECT_FALSE(CGroupFile::Instance()->Open("Missing.grp"));
    EXPECT_EQ(log.Count("Failed to open group file Z:\\Missing.grp."), 1);
}

TEST_F(GroupFileTest, FirstOfTwoSameNamesWins)
{
    RawPack p;
    p.U32(1).Name("").U32(2).File("A.txt", 0, 1).File("a.txt", 1, 1).U32(0);
    ASSERT_TRUE(OpenRaw(p.bytes));
    EXPECT_EQ(Read("Z:\\a.txt"),
              std::string(1, '\x01')); // the first record: byte 0 is the version's low byte
}

TEST_F(GroupFileTest, ListFilesServesOnlyModelAndDocumentMasks)
{
    WritePack((exe.Path() / "ZephonPuzzle.grp").string(), {{"Models/Ball.x", "x"},
                                                           {"Models/Ball.LBM", "l"},
                                                           {"Models/Ball.png", "p"},
                                                           {"Models/Sub/Cube.x", "x"},
                                                           {"Top.x", "x"}});
    CGroupFile* pack = CGroupFile::Instance();
    ASSERT_TRUE(pack->Open("ZephonPuzzle.grp"));

    std::vector<std::string> list;
    pack->ListFiles(list, "Z:\\Models", "*.X", true);
    EXPECT_EQ(list, (std::vector<std::string>{"z:\\models\\ball.x", "z:\\models\\sub\\cube.x"}));
    list.clear();
    pack->ListFiles(list, "Z:\\Models", "*.x", false);
    EXPECT_EQ(list, (std::vector<std::string>{"z:\\models\\ball.x"}));
    list.clear();
    pack->ListFiles(list, "Z:\\Models\\", "*.LBM", false);
    EXPECT_EQ(list, (std::vector<std::string>{"z:\\models\\ball.lbm"}));
    list.clear();
    pack->ListFiles(list, "Z:\\", "*.x", false);
    EXPECT_EQ(list, (std::vector<std::string>{"z:\\top.x"}));
    for (auto [folder, mask] : {std::pair{"Z:\\Models", "*.png"},
                                {"Z:\\Models", "*.*"},
                                {"C:\\Models", "*.x"},
                                {"Z:\\Nothing", "*.x"}})
    {
        list.clear();
        pack->ListFiles(list, folder, mask, true);
        EXPECT_TRUE(list.empty()) << folder << " " << mask;
    }
}

TEST_F(GroupFileTest, DamagedPacksFailCleanly)
{
    // A pack cut anywhere short of its end is refused at its open, as damaged: a cut in the
    // directory leaves a directory that cannot be read, a cut in the data a directory that names
    // data past the end. Nothing of it is served.
    WritePack((exe.Path() / "Good.grp").string(),
              {{"Dir/One.bin", "11111"}, {"Dir/Sub/Two.bin", "22"}, {"Three.bin", "3"}});
    const std::string good = exe.ReadFile("Good.grp");
    for (std::size_t n = 0; n < good.size(); ++n)
    {
        EXPECT_FALSE(OpenRaw(good.substr(0, n))) << n;
        EXPECT_FALSE(CGroupFile::Instance()->IsOpen()) << n;
        EXPECT_EQ(CGroupFile::Instance()->GetOpenError().rfind("is damaged: ", 0), 0u)
            << n << ": " << CGroupFile::Instance()->GetOpenError();
        EXPECT_EQ(Read("Z:\\Three.bin"), "<fail>") << n;
    }
    ASSERT_TRUE(OpenRaw(good));
    EXPECT_EQ(CGroupFile::Instance()->GetOpenError(), "");
    EXPECT_EQ(Read("Z:\\Dir\\Sub\\Two.bin"), "22");

    const struct
    {
        const char* what;
        std::string bytes;
        const char* error; // what the open says is wrong
    } refused[] = {
        {"name longer than the reader holds",
         RawPack().U32(1).Name("").U32(1).File(std::string(260, 'n'), 0, 1).U32(0).bytes,
         "is damaged: its directory cannot be read"},
        {"huge file count, no records", RawPack().U32(1).Name("").U32(0xFFFFFFFF).bytes,
         "is damaged: its directory cannot be read"},
        {"huge subdirectory count, no records", RawPack().U32(1).Name("").U32(0).U32(0xFFFFFFFF).bytes,
         "is damaged: its directory cannot be read"},
        {"name length past the end", RawPack().U32(1).U32(0x7FFFFFFF).bytes,
         "is damaged: its directory cannot be read"},
        // 4 + 4 + 4 + (4 + 4 + 8) + 4 = 32 bytes.
        {"size past the end", RawPack().U32(1).Name("").U32(1).File("huge", 0, 0xFFFFFFFF).U32(0).bytes,
         "is damaged: its directory names data up to byte 4294967295, past its end at byte 32"},
        {"offset past the end", RawPack().U32(1).Name("").U32(1).File("away", 0xFFFFFFF0, 4).U32(0).bytes,
         "is damaged: its directory names data up to byte 4294967284, past its end at byte 32"},
        {"one byte past the end", RawPack().U32(1).Name("").U32(1).File("last", 31, 2).U32(0).bytes,
         "is damaged: its directory names data up to byte 33, past its end at byte 32"},
        // Offset plus size past 4 GiB: the end is not taken modulo 2^32 (which reads 16 here).
        {"end past 4 GiB", RawPack().U32(1).Name("").U32(1).File("wrap", 0xFFFFFFF0, 0x20).U32(0).bytes,
         "is damaged: its directory names data up to byte 4294967312, past its end at byte 32"},
    };
    const std::string pastItsEnd = "Error in group file! Its directory names data past its end: Z:\\Raw.grp";
    const int saidBefore = log.Count(pastItsEnd);
    for (const auto& r : refused)
    {
        EXPECT_FALSE(OpenRaw(r.bytes)) << r.what;
        EXPECT_EQ(CGroupFile::Instance()->GetOpenError(), r.error) << r.what;
    }
    EXPECT_EQ(log.Count(pastItsEnd) - saidBefore, 4);
    EXPECT_TRUE(OpenRaw(RawPack().U32(1).Name("").U32(1).File(std::string(259, 'n'), 0, 1).U32(0).bytes));

    // Data up to the last byte is whole; an empty entry at the end is no damage, but reads as
    // nothing. 4 + 4 + 4 + (4 + 4 + 8) + (4 + 5 + 8) + 4 = 49 bytes, the last one a 0.
    ASSERT_TRUE(OpenRaw(RawPack().U32(1).Name("").U32(2).File("last", 48, 1).File("empty", 49, 0).U32(0).bytes));
    EXPECT_EQ(Read("Z:\\last"), std::string(1, '\0'));
    EXPECT_EQ(Read("Z:\\empty"), "<fail>");
}

TEST_F(GroupFileTest, DirectoryDepthIsCapped)
{
    auto nested = [](int levels)
    {
        RawPack p;
        p.U32(1).Name("").U32(0).U32(1);
        for (int i = 0; i < levels; ++i)
            p.Name("d").U32(0).U32(i + 1 < levels ? 1 : 0);
        return p.bytes;
    };
    EXPECT_TRUE(OpenRaw(nested(CGroupFile::kMaxDepth)));
    EXPECT_FALSE(OpenRaw(nested(CGroupFile::kMaxDepth + 1)));
    EXPECT_FALSE(OpenRaw(nested(100000)));
}

TEST_F(GroupFileTest, AChecksummedPackIsRefusedAtAnyDamageNamingItsFirstDamagedPart)
{
    WritePack(
        (exe.Path() / "Good.grp").string(),
        {{"Dir/One.bin", "11111"}, {"Dir/Sub/Two.bin", "22"}, {"Dir/Four.bin", "4444"}, {"Three.bin", "3"}});
    const std::string good = exe.ReadFile("Good.grp");
    CGroupFile* pack = CGroupFile::Instance();
    ASSERT_TRUE(OpenRaw(good));
    EXPECT_TRUE(pack->IsChecked());
    EXPECT_EQ(log.Count("carries no checksums"), 0);
    // The sums' record is no entry of the pack: not listed, not found.
    ASSERT_EQ(pack->GetRoot().m_Files.size(), 1u);
    EXPECT_EQ(pack->GetRoot().m_Files[0].m_Name.GetText(), "three.bin");
    EXPECT_EQ(pack->FindFile("Z:\\checksums\\crc32"), nullptr);
    EXPECT_EQ(Read("Z:\\Dir\\Sub\\Two.bin"), "22");

    const auto flipped = [&good](std::initializer_list<const char*> entries)
    {
        std::string bytes = good;
        for (const char* entry : entries)
            EXPECT_TRUE(FlipBitInCheckedPackEntry(bytes, entry)) << entry;
        return bytes;
    };
    const auto renamed = [&good](const std::string& from, const std::string& to)
    {
        std::string bytes = good;
        const std::size_t at = bytes.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            bytes.replace(at, from.size(), to);
        return bytes;
    };
    std::string sumFlipped = good;
    sumFlipped[good.size() - 20] ^= 0x01; // an entry's sum
    const std::string entry = "is damaged: the bytes of its entry ";
    const std::string directory = "is damaged: the bytes of its directory differ from those it was made with";
    const struct
    {
        const char* what;
        std::string bytes;
        std::string error;
    } damaged[] = {
        {"an entry", flipped({"Dir/Sub/Two.bin"}),
         entry + "\"Dir\\Sub\\Two.bin\" differ from those it was made with"},
        // In directory order: the root's files, then each folder's, then its subfolders'.
        {"two entries", flipped({"Dir/Sub/Two.bin", "Dir/One.bin"}),
         entry + "\"Dir\\One.bin\" differ from those it was made with"},
        {"a root entry and a folder's", flipped({"Dir/Four.bin", "Three.bin"}),
         entry + "\"Three.bin\" differ from those it was made with"},
        {"an entry renamed", renamed("One.bin", "Onf.bin"), directory},
        {"a folder renamed", renamed("Sub", "Sup"), directory},
        {"the sums' record renamed", renamed(CGroupFile::kChecksumEntryName, "checksums/crc33"), directory},
        {"a sum", sumFlipped, "is damaged: the bytes of its checksums differ from those they were made with"},
    };
    for (const auto& d : damaged)
    {
        EXPECT_FALSE(OpenRaw(d.bytes)) << d.what;
        EXPECT_FALSE(pack->IsOpen()) << d.what;
        EXPECT_EQ(pack->GetOpenError(), d.error) << d.what;
        EXPECT_EQ(Read("Z:\\Three.bin"), "<fail>") << d.what;
    }
    EXPECT_EQ(
        log.Count(
            "Error in group file! It is damaged: the bytes of its entry \"Dir\\Sub\\Two.bin\" differ from "
            "those it was made with: Z:\\Raw.grp"),
        1);

    // A bit flipped in any byte after the version, in the directory, the data or the sums, is
    // found (each byte's bit in turn).
    for (std::size_t at = 4; at < good.size(); ++at)
    {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << at % 8));
        EXPECT_FALSE(OpenRaw(bytes)) << "byte " << at;
        EXPECT_EQ(pack->GetOpenError().rfind("is damaged: ", 0), 0u)
            << "byte " << at << ": " << pack->GetOpenError();
    }
}

TEST_F(GroupFileTest, APackWithoutChecksumsOpensUncheckedAndTheLogSaysSoOnce)
{
    WritePack((exe.Path() / "Good.grp").string(),
              {{"Dir/One.bin", "11111"}, {"Dir/Sub/Two.bin", "22"}, {"Three.bin", "3"}});
    std::string old = exe.ReadFile("Good.grp");
    ASSERT_TRUE(StripPackChecksums(old));
    EXPECT_FALSE(StripPackChecksums(old));
    CGroupFile* pack = CGroupFile::Instance();
    ASSERT_TRUE(OpenRaw(old));
    EXPECT_FALSE(pack->IsChecked());
    EXPECT_EQ(log.Count("The group file Z:\\Raw.grp carries no checksums: its data are not checked."), 1);
    EXPECT_EQ(Read("Z:\\Dir\\One.bin"), "11111");
    EXPECT_EQ(Read("Z:\\Dir\\Sub\\Two.bin"), "22");
    EXPECT_EQ(Read("Z:\\Three.bin"), "3");

    // Its damage is left for what reads the entry to find.
    std::string damaged = exe.ReadFile("Good.grp");
    ASSERT_TRUE(FlipBitInPackEntry(damaged, "Dir/One.bin"));
    ASSERT_TRUE(OpenRaw(damaged));
    EXPECT_FALSE(pack->IsChecked());
    EXPECT_EQ(Read("Z:\\Dir\\One.bin"), "11!11");
    EXPECT_EQ(log.Count("carries no checksums"), 2); // once an open
}
