#include "core/file_functions.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(FilePaths, NormalisePath)
{
    struct Case
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"\\Scenes/Sub\\\\GAME.Xml", "scenes\\sub\\game.xml"},
        {"", ""},
        {"/a//b", "\\a\\b"},          // a leading '/' is not skipped
        {"\\\\a", "\\a"},             // only one leading '\' is skipped
        {"Z:\\\\Models\\X.X", "z:\\models\\x.x"},
        {"\xC9T\xC9", "\xC9t\xC9"},   // only ASCII letters are lowered
    };
    for (const Case& c : cases)
    {
        std::string p = c.in;
        NormalisePath(p);
        EXPECT_EQ(p, c.out) << c.in;
    }
}

TEST(FilePaths, MakeFullPath)
{
    EXPECT_EQ(MakeFullPath("D:\\x.lbm"), "D:\\x.lbm");
    // The executable's folder ends in a backslash: one separator at the seam, not two.
    ASSERT_EQ(GetExeFolder().back(), '\\');
    EXPECT_EQ(MakeFullPath("Scenes\\a.lbm"), GetExeFolder() + "Scenes\\a.lbm");
    EXPECT_EQ(MakeFullPath("Options.xml"), GetExeFolder() + "Options.xml");
    EXPECT_EQ(MakeFullPath("a.x", "C:\\Dir\\File.xml"), "C:\\Dir\\a.x");
    EXPECT_EQ(MakeFullPath("a.x", "C:\\Dir"), "C:\\Dir\\a.x");
    EXPECT_EQ(MakeFullPath("a.x", "C:\\Dir\\"), "C:\\Dir\\a.x");
    EXPECT_EQ(MakeFullPath("a.x", "File.xml"), "File.xml\\a.x"); // a dot but no folder: used whole
}

TEST(FilePaths, JoinPathPutsOneSeparatorBetween)
{
    const struct
    {
        const char *folder, *name, *joined;
    } cases[] = {
        {"Z:\\", "Options.xml", "Z:\\Options.xml"},
        {"Z:\\", "\\Options.xml", "Z:\\Options.xml"},
        {"U:\\Games\\Zephon", "Options.xml", "U:\\Games\\Zephon\\Options.xml"},
        {"U:\\Games\\Zephon", "\\Profiles\\Profiles.xml", "U:\\Games\\Zephon\\Profiles\\Profiles.xml"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JoinPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}

TEST(FilePaths, ResolveRelativePath)
{
    const std::string doc = "C:\\Games\\App\\Entities\\Ball.xml";
    struct Case
    {
        std::string path, base, out;
    } cases[] = {
        {"Ball.x", doc, "C:\\Games\\App\\Entities\\Ball.x"},
        {"..\\Models\\Ball.x", doc, "C:\\Games\\App\\Models\\Ball.x"},
        {"..\\..\\..\\..\\..\\X.x", doc, "C:\\X.x"},
        {".\\Models\\Ball.x", doc, "Z:\\Models\\Ball.x"},
        {"../Models/./a.x", "C:\\Games\\Dir\\", "C:\\Games\\Models\\.\\a.x"},
        {"", doc, ""},
        {"D:\\abs.x", doc, "D:\\abs.x"},
        {"plain.x", "nofolder.xml", "plain.x"},
        {"sub\\f.x", "C:/Games/doc.xml", "C:/Games/sub\\f.x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveRelativePath(c.path, c.base), c.out) << c.path << " against " << c.base;
}

TEST(FilePaths, ExistenceTimesAndFolders)
{
    TempExeFolder exe;
    exe.WriteFile("Data/File.txt");
    EXPECT_TRUE(PathExists("C:"));
    EXPECT_TRUE(PathExists("Q:\\")); // a bare drive exists without touching the disk
    EXPECT_TRUE(PathExists("z:\\data\\file.txt"));
    EXPECT_TRUE(PathExists("Z:\\DATA\\"));
    EXPECT_FALSE(PathExists("Z:\\data\\none.txt"));
    EXPECT_FALSE(PathExists(""));
    EXPECT_TRUE(PathExists("Z:\\" + std::string(600, 'x') + "\\..\\data")); // long paths handled whole

    std::filesystem::last_write_time(exe.Path() / "Data/File.txt",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    std::int64_t t = GetFileModTime("Z:\\data\\FILE.txt");
    EXPECT_GT(t, 1600000000);
    EXPECT_LT(t, std::int64_t(time(nullptr)) - 3000);
    EXPECT_EQ(GetFileModTime("Z:\\data\\none.txt"), 0);

    EXPECT_TRUE(CreateFolder("Z:\\Data\\New"));
    EXPECT_TRUE(CreateFolder("Z:\\Data\\New"));
    EXPECT_FALSE(CreateFolder("Z:\\Data\\Missing\\New"));
    EXPECT_TRUE(exe.Exists("Data/New"));
}

TEST(FilePaths, UserFolderFallsBackToTheExeFolder)
{
    EXPECT_EQ(GetUserFolder(), GetExeFolder());
    SetUserFolder("U:\\Zephon\\");
    EXPECT_EQ(GetUserFolder(), "U:\\Zephon\\");
    SetUserFolder("");
    EXPECT_EQ(GetUserFolder(), GetExeFolder());
}
