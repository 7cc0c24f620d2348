#include "core/group_file.h"
#include "platform/checksum.h"
#include "tests/support/pack_fixture.h"
#include "tools/pack_writer.h"

#include <gtest/gtest.h>

TEST(PackWriter, RefusesWhatTheReaderCannotHold)
{
    const struct
    {
        std::vector<std::pair<std::string, std::string>> files;
        const char* says;
    } cases[] = {
        {{{"Sound/a.ogg", "1"}, {"sound/b.ogg", "2"}}, "collides"},
        {{{"a.txt", "1"}, {"A.TXT", "2"}}, "collides"},
        {{{"Models", "1"}, {"models/a.x", "2"}}, "collides"},
        {{{"empty.txt", ""}}, "empty"},
        {{{std::string(260, 'n'), "1"}}, "longer than 259"},
        {{{"caf\xC3\xA9.txt", "1"}}, "cannot hold"},
        {{{"a\tb", "1"}}, "cannot hold"},
        {{{"./x", "1"}}, "cannot be a name"},
        {{{"///", "1"}}, "names no file"},
    };
    for (const auto& c : cases)
    {
        CPackWriter writer;
        std::string error;
        bool ok = true;
        for (const auto& [path, data] : c.files)
            ok = ok && writer.AddFile(path, data, error);
        EXPECT_FALSE(ok) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }

    std::string deep;
    for (int i = 0; i <= CGroupFile::kMaxDepth; ++i)
        deep += "d/";
    CPackWriter writer;
    std::string error;
    EXPECT_FALSE(writer.AddFile(deep + "f", "1", error));
    EXPECT_TRUE(writer.AddFile(deep.substr(2) + "f", "1", error)) << error;
}

TEST(PackWriter, FolderPacksIntoWhatTheReaderReads)
{
    TempExeFolder exe;
    TempFolder source;
    source.WriteFile("Scenes/Game.lbm", "game");
    source.WriteFile("Sound/Music/Theme.ogg", std::string(100000, 'm'));
    source.WriteFile("Top.txt", "top");

    CPackWriter writer;
    std::string error;
    ASSERT_TRUE(writer.AddFolder(source.Path().string(), error)) << error;
    ASSERT_TRUE(writer.Write((exe.Path() / "Data.grp").string(), error)) << error;
    EXPECT_FALSE(exe.Exists("Data.grp.tmp"));

    CGroupFile pack;
    ASSERT_TRUE(pack.Open("Data.grp"));
    std::vector<std::uint8_t> data;
    ASSERT_TRUE(pack.ReadFile("Z:\\scenes\\game.lbm", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "game");
    ASSERT_TRUE(pack.ReadFile("Z:\\Sound\\Music\\Theme.ogg", data));
    EXPECT_EQ(data.size(), 100000u);
    ASSERT_TRUE(pack.ReadFile("Z:\\top.txt", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "top");

    TempFolder empty;
    CPackWriter none;
    ASSERT_TRUE(none.AddFolder(empty.Path().string(), error));
    ASSERT_TRUE(none.Write((exe.Path() / "Empty.grp").string(), error)) << error;
    EXPECT_TRUE(pack.Open("Empty.grp")); // an empty pack is valid
    EXPECT_FALSE(none.AddFolder((empty.Path() / "missing").string(), error));
}

TEST(PackWriter, RefusesPacksOver4GiB)
{
    // Sparse files: the sizes count, nothing is read before the refusal.
    TempFolder source;
    source.WriteFile("a.bin");
    source.WriteFile("b.bin");
    std::filesystem::resize_file(source.Path() / "a.bin", 0x80000000ull);
    std::filesystem::resize_file(source.Path() / "b.bin", 0x80000000ull);
    CPackWriter writer;
    std::string error;
    EXPECT_FALSE(writer.AddFolder(source.Path().string(), error));
    EXPECT_NE(error.find("larger than 4 GiB"), std::string::npos) << error;
}

TEST(PackWriter, WritesTheChecksumsOfTheDirectoryAndOfEveryFile)
{
    TempExeFolder exe;
    WritePack((exe.Path() / "Sums.grp").string(), {{"b/Check.txt", "123456789"}, {"a.txt", "A"}});
    const std::string pack = exe.ReadFile("Sums.grp");
    // The sums end the file, after the data ("A", then "123456789"): the directory's, one a
    // file in directory order, their count, their own and the magic.
    constexpr std::size_t kSums = 4 + 2 * 4 + 4 + 4 + 8;
    ASSERT_GT(pack.size(), kSums + 10);
    const std::size_t sumsAt = pack.size() - kSums, directoryEnd = sumsAt - 10;
    EXPECT_EQ(pack.substr(directoryEnd, 10), "A123456789");
    const auto u32 = [&pack](std::size_t at)
    {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(pack[at + i]);
        return v;
    };
    EXPECT_EQ(u32(sumsAt), plat::Crc32(0, pack.data(), directoryEnd));
    EXPECT_EQ(u32(sumsAt + 4), 0xD3D99E8Bu); // CRC-32 of "A"
    EXPECT_EQ(u32(sumsAt + 8), 0xCBF43926u); // of "123456789", the polynomial's check value
    EXPECT_EQ(u32(sumsAt + 12), 2u);
    EXPECT_EQ(u32(sumsAt + 16), plat::Crc32(0, pack.data() + sumsAt, 16));
    EXPECT_EQ(pack.substr(pack.size() - 8), "PACKCRC1");
    // Named in the root's directory, where the reader finds them.
    const std::string record = std::string("\x0f\0\0\0", 4) + CGroupFile::kChecksumEntryName;
    EXPECT_NE(pack.find(record), std::string::npos);
    EXPECT_LT(pack.find(record), directoryEnd);

    CGroupFile reader;
    ASSERT_TRUE(reader.Open("Sums.grp"));
    EXPECT_TRUE(reader.IsChecked());
}
