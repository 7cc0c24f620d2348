#include "platform/process.h"
#include "platform/shared_memory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
bool Exists(const std::string& name)
{
    const int fd = shm_open(plat::SharedMemory::SystemName(name).c_str(), O_RDONLY, 0);
    if (fd >= 0)
        close(fd);
    return fd >= 0;
}

std::string UniqueName()
{
    return "ZephonTest" + std::to_string(getpid());
}
} // namespace

TEST(SharedMemory, CreateZeroFillsReleaseRemovesTheName)
{
    const std::string name = UniqueName();
    {
        plat::SharedMemory block;
        ASSERT_TRUE(block.Create(name, 4096));
        EXPECT_TRUE(Exists(name));
        const auto* bytes = static_cast<const unsigned char*>(block.Data());
        for (size_t i = 0; i < block.Size(); ++i)
            ASSERT_EQ(bytes[i], 0);
        block.Release();
        EXPECT_FALSE(block.IsOpen());
        EXPECT_FALSE(Exists(name));
        ASSERT_TRUE(block.Create(name, 16));
    }
    EXPECT_FALSE(Exists(name)); // the destructor releases too
}

TEST(SharedMemory, AStaleBlockIsReplacedAndBadNamesRefused)
{
    const std::string name = UniqueName();
    const int fd = shm_open(plat::SharedMemory::SystemName(name).c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 8), 0);
    ASSERT_EQ(write(fd, "stale", 5), 5);
    close(fd);
    {
        plat::SharedMemory block;
        ASSERT_TRUE(block.Create(name, 64));
        EXPECT_EQ(static_cast<const char*>(block.Data())[0], 0);
    }
    EXPECT_FALSE(Exists(name));

    plat::SharedMemory bad;
    for (const char* n : {"", "a/b", "..", "with space"})
        EXPECT_FALSE(bad.Create(n, 64)) << n;
    EXPECT_FALSE(bad.Create(name, 0));
    EXPECT_FALSE(Exists(name));
}

TEST(Process, SpawnAndWait)
{
    int pid = 0;
    EXPECT_FALSE(plat::SpawnProcess("/nonexistent/program", {}, pid));
    ASSERT_TRUE(plat::SpawnProcess("/bin/sh", {"-c", "exit 3"}, pid));
    int status = 0;
    ASSERT_TRUE(plat::WaitProcess(pid, 10000, status));
    EXPECT_EQ(status, 3);
    EXPECT_FALSE(plat::WaitProcess(pid, 10, status)); // already collected
    EXPECT_TRUE(plat::IsExecutableFile("/bin/sh"));
    EXPECT_FALSE(plat::IsExecutableFile("/"));
    EXPECT_GT(plat::CurrentProcessId(), 0);
}
