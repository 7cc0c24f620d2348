// Whole-file writes that fail say why (the first step that failed), and leave what stood there
// whole; a folder is tried before work that would write into it.
#include "platform/atomic_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <string>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Writes `content` to `path` in a child process whose every close() fails with EIO, as a
// network file system reports at the close a write it could not make; with `full`, a file size
// limit (a full disk) refuses the write before. Returns what the writer said, "saved" when it
// succeeded, or what kept the child from trying.
std::string WrittenWithAFailingClose(const std::string& path, const std::string& content, bool full)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0)
    {
        close(pipeEnds[0]);
        std::string said = "no seccomp filter";
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_close, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EIO & SECCOMP_RET_DATA)),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
        FileSizeLimit limit(full ? 1024 : RLIM_INFINITY);
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
            prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0)
        {
            std::string why;
            said = plat::WriteHostFileAtomically(path, content.data(), content.size(), &why) ? "saved" : why;
        }
        const bool told = write(pipeEnds[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        _exit(told ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;)
        if (n > 0)
            said.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child failed: " + said;
    return said;
}

TEST(AtomicFile, TheReasonSaidIsTheFirstStepThatFailed)
{
    TempFolder folder;
    const std::string file = (folder.Path() / "Saved.lbm").string();
    const std::string old = "the old content";
    ASSERT_TRUE(plat::WriteHostFileAtomically(file, old.data(), old.size()));
    const struct
    {
        const char* what;
        bool full;
        const char* why;
    } cases[] = {
        {"a close that reports a write it could not make", false, "Input/output error"},
        {"the disk full, then the close failing too: the write's reason", true, "File too large"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string said = WrittenWithAFailingClose(file, std::string(4096, 'n'), c.full);
        if (said == "no seccomp filter")
            GTEST_SKIP() << "this system lets no process filter its own system calls";
        EXPECT_EQ(said, c.why);
        EXPECT_EQ(folder.ReadFile("Saved.lbm"), old);
        EXPECT_TRUE(plat::RemoveStaleTemporaryFiles(folder.Path().string()).empty());
    }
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
