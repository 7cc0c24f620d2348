// The shared test support keeps tests apart without breaking what the code under test relies on:
// the test main puts the environment back only where no other thread may read it (its guards are
// seen in a child run of this program, on tests left out of a normal run), and a temporary
// executable folder forgets the documents read from the folder before without freeing a tree a
// reader holds.
#include "core/xml.h"
#include "core/xml_cache.h"
#include "tests/support/pack_fixture.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

namespace
{

// A thread named `name` that waits until `Stop`.
class NamedThread
{
  public:
    explicit NamedThread(const char* name)
        : m_Thread(
              [this]
              {
                  std::unique_lock lock(m_Mutex);
                  m_Wake.wait(lock, [this] { return m_bStop; });
              })
    {
        pthread_setname_np(m_Thread.native_handle(), name);
    }
    void Stop()
    {
        {
            std::lock_guard lock(m_Mutex);
            m_bStop = true;
        }
        m_Wake.notify_all();
        m_Thread.join();
    }

  private:
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_bStop = false;
    std::thread m_Thread;
};

// The named test of this program run alone in a child, tests left out of a normal run included.
ToolRun RunAlone(const std::string& test)
{
    return Tool(Q(std::filesystem::read_symlink("/proc/self/exe")) +
                " --gtest_also_run_disabled_tests --gtest_filter=" + test + " 2>&1");
}

// A suite that keeps a thread for its tests, as one sharing a GL device keeps the driver's helpers.
class SuiteKeepingAThread : public testing::Test
{
  protected:
    static void SetUpTestSuite() { s_pThread = new NamedThread("suite-kept"); }
    static void TearDownTestSuite()
    {
        s_pThread->Stop();
        delete s_pThread;
        s_pThread = nullptr;
    }
    static inline NamedThread* s_pThread = nullptr;
};

} // namespace

TEST(ThreadLeftBehind, DISABLED_ByATest)
{
    // Never stopped: it runs on after its suite, until the program ends.
    static NamedThread* const left = new NamedThread("left-running");
    (void)left;
}

TEST_F(SuiteKeepingAThread, DISABLED_ChangesTheEnvironment)
{
    setenv("ZEPHON_CHANGED_BESIDE_A_THREAD", "1", 1);
}

TEST_F(SuiteKeepingAThread, DISABLED_LeavesTheEnvironmentAlone) {}

TEST(TestMainGuards, AThreadOutlivingItsSuiteOrAChangedEnvironmentBesideAThreadFailsTheRun)
{
    const struct
    {
        const char* test;
        bool passes;
        const char* said; // empty: neither fault is said
    } cases[] = {
        {"ThreadLeftBehind.DISABLED_ByATest", false,
         "Threads started in ThreadLeftBehind outlived it: \"left-running\""},
        {"SuiteKeepingAThread.DISABLED_ChangesTheEnvironment", false,
         "The test changed the environment (ZEPHON_CHANGED_BESIDE_A_THREAD) while other threads ran: "
         "\"suite-kept\""},
        // A suite may keep a thread for its tests as long as none of them changes the environment.
        {"SuiteKeepingAThread.DISABLED_LeavesTheEnvironmentAlone", true, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.test);
        const ToolRun run = RunAlone(c.test);
        EXPECT_NE(run.output.find("[==========] 1 test from 1 test suite ran."), std::string::npos)
            << run.output;
        EXPECT_EQ(run.status == 0, c.passes) << run.output;
        if (*c.said)
        {
            EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        }
        else
        {
            EXPECT_EQ(run.output.find("outlived"), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find("changed the environment"), std::string::npos) << run.output;
        }
    }
}

TEST(TempExeFolderTest, ATreeHeldAcrossAChangeOfFolderStaysValidAndTheNewFolderIsReadAfresh)
{
    const enXml* held = nullptr;
    {
        TempExeFolder first;
        first.WriteFile("Doc.lbm", LbmFromText(R"(<D Name="first"><Child/></D>)"));
        held = CXmlCache::Instance()->Load("Doc.xml");
        ASSERT_NE(held, nullptr);
    }
    TempExeFolder second;
    second.WriteFile("Doc.lbm", LbmFromText(R"(<D Name="second"/>)"));
    EXPECT_EQ(held->GetRootName(), "first");
    EXPECT_NE(held->m_pFirstChild, nullptr);
    const enXml* fresh = CXmlCache::Instance()->Load("Doc.xml");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetRootName(), "second");
}
