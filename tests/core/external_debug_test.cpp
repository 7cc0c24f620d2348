#include "core/external_debug.h"
#include "platform/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/mman.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// True when a shared-memory block of that name exists in the system.
bool BlockExists(const std::string& name)
{
    const int fd = shm_open(plat::SharedMemory::SystemName(name).c_str(), O_RDONLY, 0);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

class ExternalDebugTest : public testing::Test
{
  protected:
    void SetUp() override { CExternalDebug::DestroyInstance(); }
    void TearDown() override
    {
        CExternalDebug::DestroyInstance();
        EXPECT_FALSE(BlockExists(ExpectedName())); // nothing outlives the channel
    }

    static std::string Hex(int v)
    {
        char t[16];
        std::snprintf(t, sizeof t, "%x", unsigned(v));
        return t;
    }
    static std::string ExpectedName() { return "ExternalDebug" + Hex(getpid()); }

    // A stand-in tool beside the executable that writes the arguments it was given.
    void WriteTool(const std::string& body, bool executable = true)
    {
        exe.WriteFile("QXDebug.exe", "#!/bin/sh\n" + body);
        fs::permissions(exe.Path() / "QXDebug.exe",
                        executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
    }

    // Waits for the started tool to end and collects it.
    static void WaitForTool(const CExternalDebug& channel)
    {
        int status = -1;
        ASSERT_TRUE(plat::WaitProcess(channel.m_ToolPid, 10000, status));
        EXPECT_EQ(status, 0);
    }

    TempExeFolder exe;
};

} // namespace

TEST_F(ExternalDebugTest, WithoutTheToolNothingIsCreated)
{
    CExternalDebug* channel = CExternalDebug::Instance();
    EXPECT_EQ(channel->m_BlockName, ExpectedName());
    EXPECT_EQ(channel->m_RecordCount, 1000);
    EXPECT_FALSE(channel->Start());
    EXPECT_FALSE(channel->m_bActive);
    EXPECT_EQ(channel->m_pView, nullptr);
    EXPECT_EQ(channel->m_RecordsInUse, 0);
    EXPECT_FALSE(BlockExists(ExpectedName()));
}

TEST_F(ExternalDebugTest, AToolInTheCurrentFolderIsNeverRun)
{
    TempFolder cwd;
    cwd.WriteFile("QXDebug.exe", "#!/bin/sh\ntouch ran\n");
    fs::permissions(cwd.Path() / "QXDebug.exe", fs::perms::owner_all);
    const fs::path before = fs::current_path();
    fs::current_path(cwd.Path());
    const bool started = CExternalDebug::Instance()->Start();
    fs::current_path(before);
    EXPECT_FALSE(started);
    EXPECT_FALSE(cwd.Exists("ran"));
    EXPECT_FALSE(BlockExists(ExpectedName()));
}

TEST_F(ExternalDebugTest, StartsTheToolWithTheBlockNameAndProcessId)
{
    WriteTool("echo \"$1 $2\" > \"$(dirname \"$0\")/args.txt\"\n");
    CExternalDebug* channel = CExternalDebug::Instance();
    ASSERT_TRUE(channel->Start());
    EXPECT_TRUE(channel->m_bActive);
    EXPECT_EQ(channel->m_RecordsInUse, 1);
    EXPECT_TRUE(BlockExists(ExpectedName()));

    // Record 0: "Counter", zero-filled, then the flag 1 little-endian; the rest stays zero.
    const unsigned char* r0 = channel->Record(0);
    ASSERT_NE(r0, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(r0), "Counter");
    for (int i = 7; i < CExternalDebug::kRecordTextSize; ++i)
        ASSERT_EQ(r0[i], 0) << i;
    EXPECT_EQ(r0[100], 1);
    EXPECT_EQ(r0[101] | r0[102] | r0[103], 0);
    const unsigned char* r1 = channel->Record(1);
    EXPECT_EQ(std::memcmp(r1, std::vector<unsigned char>(104).data(), 104), 0);
    EXPECT_EQ(channel->Record(1000), nullptr);

    // Another process sees the same bytes under the block's name.
    const int fd = shm_open(plat::SharedMemory::SystemName(ExpectedName()).c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    void* view = mmap(nullptr, 104000, PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    ASSERT_NE(view, MAP_FAILED);
    EXPECT_EQ(std::memcmp(view, r0, 104), 0);
    munmap(view, 104000);

    WaitForTool(*channel);
    EXPECT_EQ(exe.ReadFile("args.txt"), ExpectedName() + " " + Hex(getpid()) + "\n");

    // Started once: a second call changes nothing.
    const int pid = channel->m_ToolPid;
    EXPECT_TRUE(channel->Start());
    EXPECT_EQ(channel->m_ToolPid, pid);
}

TEST_F(ExternalDebugTest, AToolThatCannotStartLeavesNothingBehind)
{
    WriteTool("exit 0\n", false); // present but not executable
    EXPECT_FALSE(CExternalDebug::Instance()->Start());
    EXPECT_FALSE(BlockExists(ExpectedName()));

    exe.WriteFile("QXDebug.exe", "#!/nonexistent/interpreter\n");
    fs::permissions(exe.Path() / "QXDebug.exe", fs::perms::owner_all);
    CExternalDebug* channel = CExternalDebug::Instance();
    EXPECT_FALSE(channel->Start());
    EXPECT_FALSE(channel->m_bActive);
    EXPECT_EQ(channel->m_pView, nullptr);
    EXPECT_EQ(channel->m_pMapping, nullptr);
    EXPECT_FALSE(BlockExists(ExpectedName()));
}
