// Whole-file writes that fail say why, and leave what stood there whole; a folder is tried
// before work that would write into it.
#include "platform/atomic_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

TEST(AtomicFile, AWriteThatFailsSaysWhyAndKeepsTheOldFileWhole)
{
    TempFolder folder;
    const std::string file = (folder.Path() / "Saved.lbm").string();
    const std::string old = "the old content";
    ASSERT_TRUE(plat::WriteHostFileAtomically(file, old.data(), old.size()));

    struct Case
    {
        const char* what;
        std::string path;
        const char* why;
        bool full = false;
    };
    folder.WriteFile("Profiles", "a file where a folder goes");
    const Case cases[] = {
        {"a file where the folder goes", (folder.Path() / "Profiles/Profiles.lbm").string(),
         "Not a directory"},
        {"a folder that is not there", (folder.Path() / "Missing/Profiles.lbm").string(),
         "No such file or directory"},
        {"a folder where the file goes", folder.Path().string(), "Is a directory"},
        {"the disk full (a file size limit)", file, "File too large", true},
    };
    const std::string content(4096, 'n');
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string why = "unset";
        {
            FileSizeLimit limit(c.full ? 1024 : RLIM_INFINITY);
            EXPECT_FALSE(plat::WriteHostFileAtomically(c.path, content.data(), content.size(), &why));
        }
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(folder.ReadFile("Saved.lbm"), old);
    }
    // No temporary file is left behind by the write that failed halfway.
    EXPECT_TRUE(plat::RemoveStaleTemporaryFiles(folder.Path().string()).empty());
}

TEST(AtomicFile, AFolderIsTriedBeforeTheWork)
{
    TempFolder folder;
    std::string why;
    EXPECT_TRUE(plat::CanWriteInHostFolder(folder.Path().string(), &why));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())); // the trial leaves nothing

    folder.WriteFile("Levels", "a file where the folder goes");
    EXPECT_FALSE(plat::CanWriteInHostFolder((folder.Path() / "Levels").string(), &why));
    EXPECT_EQ(why, "Not a directory");
    EXPECT_FALSE(plat::CanWriteInHostFolder((folder.Path() / "Missing").string(), &why));
    EXPECT_EQ(why, "No such file or directory");
    {
        FileSizeLimit limit(0); // nothing more fits on the disk
        EXPECT_FALSE(plat::CanWriteInHostFolder(folder.Path().string(), &why));
    }
    EXPECT_EQ(why, "File too large");
}

} // namespace
