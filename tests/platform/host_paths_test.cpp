#include "platform/host_paths.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
std::string Host(const std::string& engine)
{
    std::string h;
    EXPECT_TRUE(plat::ToHostPath(engine, h)) << engine;
    return h;
}
} // namespace

TEST(HostPaths, ExeFolderIsDriveZAndNamesMatchRegardlessOfCase)
{
    TempExeFolder exe;
    exe.WriteFile("Scenes/Game.lbm", "scene");
    const std::string root = exe.Path().string() + "/";

    EXPECT_EQ(Host("Z:\\Scenes\\Game.lbm"), root + "Scenes/Game.lbm");
    EXPECT_EQ(Host("z:\\scenes\\game.lbm"), root + "Scenes/Game.lbm");
    EXPECT_EQ(Host("Z:/SCENES//GAME.LBM"), root + "Scenes/Game.lbm");
    // A name that does not exist is kept as written, so it can be created.
    EXPECT_EQ(Host("z:\\scenes\\New.lbm"), root + "Scenes/New.lbm");
    EXPECT_EQ(Host("z:\\Missing\\Deeper\\x"), root + "Missing/Deeper/x");
    // ".." never climbs above the drive root; "." pieces vanish.
    EXPECT_EQ(Host("Z:\\..\\..\\scenes\\.\\game.lbm"), root + "Scenes/Game.lbm");
}

TEST(HostPaths, ExactNameWinsAndCacheFollowsRenames)
{
    TempExeFolder exe;
    exe.WriteFile("data/File.txt");
    exe.WriteFile("data/file.txt");
    const std::string root = exe.Path().string() + "/";
    EXPECT_EQ(Host("Z:\\data\\file.txt"), root + "data/file.txt");
    EXPECT_EQ(Host("Z:\\data\\File.txt"), root + "data/File.txt");
    // Neither spelling exact: the first in byte order.
    EXPECT_EQ(Host("Z:\\data\\FILE.TXT"), root + "data/File.txt");

    std::filesystem::rename(exe.Path() / "data/File.txt", exe.Path() / "data/Other.txt");
    std::filesystem::remove(exe.Path() / "data/file.txt");
    exe.WriteFile("data/FiLe.txt");
    EXPECT_EQ(Host("Z:\\data\\FILE.TXT"), root + "data/FiLe.txt");
}

TEST(HostPaths, DrivesAndEngineFormRoundTrip)
{
    TempExeFolder exe;
    TempFolder user;
    std::string h;
    EXPECT_FALSE(plat::ToHostPath("Q:\\nothing", h));

    plat::MapDrive('U', user.Path().string());
    user.WriteFile("Profiles/Profiles.lbm");
    EXPECT_EQ(Host("u:\\profiles\\profiles.lbm"), user.Path().string() + "/Profiles/Profiles.lbm");
    EXPECT_EQ(plat::ToEnginePath(user.Path().string() + "/Profiles/Profiles.lbm"), "U:\\Profiles\\Profiles.lbm");
    plat::MapDrive('U', "");
    EXPECT_FALSE(plat::ToHostPath("U:\\x", h));

    EXPECT_EQ(plat::ToEnginePath(exe.Path().string() + "/Scenes/a.lbm"), "Z:\\Scenes\\a.lbm");
    EXPECT_EQ(plat::ToEnginePath("/etc/hostname"), "C:\\etc\\hostname");
    EXPECT_EQ(Host("C:\\etc\\hostname"), "/etc/hostname");
}

TEST(HostPaths, FileOperations)
{
    TempExeFolder exe;
    EXPECT_TRUE(plat::MakeFolder("Z:\\Logs"));
    EXPECT_TRUE(plat::MakeFolder("z:\\LOGS")); // exists already, under another case
    EXPECT_FALSE(plat::MakeFolder("Z:\\No\\Parent"));

    std::FILE* f = plat::OpenFile("Z:\\logs\\A.txt", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("hello", f);
    std::fclose(f);
    EXPECT_EQ(exe.ReadFile("Logs/A.txt"), "hello");
    EXPECT_FALSE(plat::MakeFolder("Z:\\Logs\\a.txt")); // a file is not a folder

    plat::FileInfo info;
    ASSERT_TRUE(plat::StatPath("Z:\\LOGS\\a.TXT", info));
    EXPECT_FALSE(info.isFolder);
    EXPECT_EQ(info.size, 5u);
    EXPECT_GT(info.modTime, 0);

    EXPECT_TRUE(plat::RemoveFile("z:\\logs\\a.txt"));
    EXPECT_FALSE(plat::StatPath("Z:\\Logs\\A.txt", info));
    EXPECT_FALSE(plat::RemoveFile("z:\\logs\\a.txt"));
}

TEST(HostPaths, APathForAMessageKeepsEveryByteOnOneLine)
{
    // A folder named in another encoding, or with a line break in its name: the message shows
    // each byte that finds it, and the path stays on its line. A name in UTF-8 stays as it is.
    const std::string folder = "/games/dir\xFF\xFEname/\xC3\xA9t\xC3\xA9\n\t\x1B";
    EXPECT_EQ(plat::HostPathForMessage("C:" + folder + "/pack.grp"),
              "/games/dir\\xFF\\xFEname/\xC3\xA9t\xC3\xA9\\n\\t\\x1B/pack.grp");
    // A drive that names no host folder: the engine path, shown alike.
    EXPECT_EQ(plat::HostPathForMessage("Q:\\dir\xFF\\pack.grp"), "Q:\\dir\\xFF\\pack.grp");
}
