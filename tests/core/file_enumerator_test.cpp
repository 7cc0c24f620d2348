#include "core/file_enumerator.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

TEST(FileEnumerator, FolderFirstThenSubfoldersInOrder)
{
    TempExeFolder exe;
    exe.WriteFile("Models/b.x");
    exe.WriteFile("Models/A.X");
    exe.WriteFile("Models/notes.txt");
    exe.WriteFile("Models/Sub/c.x");
    exe.WriteFile("Models/Sub/Deep/d.x");
    exe.WriteFile("Models/z.x/inner.txt"); // a folder whose name matches is not listed

    CFileEnumerator flat;
    EXPECT_EQ(flat.Enumerate("Z:\\Models", "*.x", false, false),
              (std::vector<std::string>{"Z:\\Models\\A.X", "Z:\\Models\\b.x"}));

    CFileEnumerator deep;
    EXPECT_EQ(deep.Enumerate("Z:\\Models", "*.x", true, true),
              (std::vector<std::string>{"z:\\models\\a.x", "z:\\models\\b.x", "z:\\models\\sub\\c.x",
                                        "z:\\models\\sub\\deep\\d.x"}));

    // The list grows with every call; a missing folder adds nothing.
    deep.Enumerate("Z:\\Nowhere", "*.*", true, false);
    deep.Enumerate("Z:\\Models\\Sub", "*.x", false, false);
    EXPECT_EQ(deep.m_Paths.size(), 5u);
    EXPECT_EQ(deep.m_Paths.back(), "Z:\\Models\\Sub\\c.x");
}
