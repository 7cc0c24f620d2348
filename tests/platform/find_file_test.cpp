#include "platform/find_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

TEST(Wildcard, WindowsRules)
{
    struct Case
    {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "readme", true},         {"*.*", "a.b.c", true},       {"*", "", true},
        {"*.lbm", "Game.LBM", true},     {"*.lbm", "game.lbm.bak", false},
        {"debug*.log", "Debug0001.log", true}, {"debug*.log", "xdebug.log", false},
        {"?.x", "a.x", true},            {"?.x", "ab.x", false},       {"a?c", "ac", false},
        {"a*b*c", "aXXbYYc", true},      {"a*b*c", "aXXbYY", false},   {"name.*", "NAME", true},
        {"name.", "name", true},         {"*.", "file.txt", false},    {"Exact", "exact", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

namespace
{
std::vector<std::string> Names(const std::string& pattern)
{
    std::vector<std::string> out;
    plat::FileSearch s;
    if (s.First(pattern))
        do
            out.push_back(s.Current().name + (s.Current().isFolder ? "/" : ""));
        while (s.Next());
    return out;
}
} // namespace

TEST(FileSearch, SortedCaseInsensitiveWithoutDotEntries)
{
    TempExeFolder exe;
    exe.WriteFile("m/b.lbm");
    exe.WriteFile("m/A.lbm");
    exe.WriteFile("m/c.txt");
    exe.WriteFile("m/Sub/d.lbm");
    exe.WriteFile("m/noext");

    EXPECT_EQ(Names("Z:\\M\\*.LBM"), (std::vector<std::string>{"A.lbm", "b.lbm"}));
    EXPECT_EQ(Names("z:\\m\\*.*"), (std::vector<std::string>{"A.lbm", "b.lbm", "c.txt", "noext", "Sub/"}));
    EXPECT_EQ(Names("z:\\m\\A.LBM"), (std::vector<std::string>{"A.lbm"})); // a plain name
    EXPECT_TRUE(Names("z:\\m\\*.dds").empty());
    EXPECT_TRUE(Names("z:\\nowhere\\*.*").empty());

    plat::FileSearch s;
    EXPECT_FALSE(s.First("z:\\m\\*.dds"));
    EXPECT_EQ(s.Current().name, ""); // safe to read after a failed search
}

TEST(FileSearch, SymlinkedFoldersAreLeftOut)
{
    TempExeFolder exe;
    exe.WriteFile("tree/real/f.txt");
    exe.WriteFile("tree/file.txt");
    std::filesystem::create_directory_symlink(exe.Path() / "tree", exe.Path() / "tree/loop");
    std::filesystem::create_symlink(exe.Path() / "tree/file.txt", exe.Path() / "tree/link.txt");
    std::filesystem::create_symlink(exe.Path() / "tree/gone", exe.Path() / "tree/broken");

    EXPECT_EQ(Names("Z:\\tree\\*.*"), (std::vector<std::string>{"file.txt", "link.txt", "real/"}));
}
