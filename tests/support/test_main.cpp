// Test entry point: every run gets a temporary HOME and XDG folders (no test touches a real
// profile), SDL's headless drivers and no browser; the folder is removed at the end. The
// software rasteriser's compiled shaders are kept in one cache folder of the build that every
// test process shares: with a temporary HOME each process would otherwise compile them all
// again, which cost the GL tests most of their time. The rasteriser draws in the calling thread
// (the tests draw small frames, and ctest already runs one test per core). The close signals
// (SIGINT, SIGTERM, SIGHUP) start at their default, as in a game started from a terminal,
// however the test program was started (a background job of a script ignores SIGINT, nohup
// SIGHUP): the tests that raise them expect what the game makes of them then. Each test starts
// with the run's environment variables and current folder: what a test changed of them is put
// back as it ends, so the next test of the process never meets it; and, as in a new run, nothing
// has been said to the user yet (core/user_notice.h). Setting a variable while another thread
// may read one is a data race (the C library's getenv takes no lock), so the environment is put
// back only where the test program runs alone: a test that changed it while other threads ran
// fails, and so does a test suite that leaves a thread it started running past its end (a suite
// may keep one for its tests, such as the GL driver's helpers of a device it shares).
#include "core/user_notice.h"
#include "platform/third_party_leaks.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

ZEPHON_LEAK_CHECKER_DEFAULTS

namespace
{

std::map<std::string, std::string> Environment()
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry)
    {
        const std::string text = *entry;
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    return variables;
}

// The process's threads: their ids with their names.
std::map<std::string, std::string> Threads()
{
    std::map<std::string, std::string> threads;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec))
    {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        threads[task.path().filename().string()] = name;
    }
    return threads;
}

// The threads in `now` that are not in `before`, by name.
std::string ThreadsBeyond(const std::map<std::string, std::string>& now,
                          const std::map<std::string, std::string>& before)
{
    std::string names;
    for (const auto& [id, name] : now)
        if (!before.count(id))
            names += (names.empty() ? "" : ", ") + ("\"" + name + "\" (" + id + ")");
    return names;
}

class KeepEnvironment : public testing::EmptyTestEventListener
{
  public:
    // The threads that run for the whole program (the main thread and a sanitizer's own).
    explicit KeepEnvironment(std::map<std::string, std::string> programThreads)
        : m_ProgramThreads(std::move(programThreads))
    {
    }

  private:
    void OnTestSuiteStart(const testing::TestSuite&) override { m_SuiteThreads = Threads(); }
    void OnTestSuiteEnd(const testing::TestSuite& suite) override
    {
        const std::string left = ThreadsBeyond(Threads(), m_SuiteThreads);
        if (!left.empty())
            ADD_FAILURE() << "Threads started in " << suite.name() << " outlived it: " << left
                          << ". A later test that changes the environment would race with them.";
    }
    void OnTestStart(const testing::TestInfo&) override
    {
        // Each test is a run of its own: what a run says once to the user is said again.
        ForgetSaidToUser();
        m_Variables = Environment();
        std::error_code ec;
        m_Folder = std::filesystem::current_path(ec);
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        RestoreEnvironment();
        std::error_code ec;
        if (!m_Folder.empty() && std::filesystem::current_path(ec) != m_Folder)
            std::filesystem::current_path(m_Folder, ec);
    }
    void RestoreEnvironment()
    {
        std::vector<std::string> added;
        std::map<std::string, std::string> changed;
        const std::map<std::string, std::string> now = Environment();
        for (const auto& [name, value] : now)
            if (!m_Variables.count(name))
                added.push_back(name);
        for (const auto& [name, value] : m_Variables)
            if (const auto it = now.find(name); it == now.end() || it->second != value)
                changed.emplace(name, value);
        if (added.empty() && changed.empty())
            return;
        // The test's own change raced with these threads as it was made, and so would ours.
        if (const std::string others = ThreadsBeyond(Threads(), m_ProgramThreads); !others.empty())
        {
            std::string names;
            for (const std::string& name : added)
                names += (names.empty() ? "" : ", ") + name;
            for (const auto& [name, value] : changed)
                names += (names.empty() ? "" : ", ") + name;
            ADD_FAILURE() << "The test changed the environment (" << names
                          << ") while other threads ran: " << others
                          << ". Their reads of it race with every change.";
        }
        for (const std::string& name : added)
            unsetenv(name.c_str());
        for (const auto& [name, value] : changed)
            setenv(name.c_str(), value.c_str(), 1);
    }

    std::map<std::string, std::string> m_Variables;
    std::filesystem::path m_Folder;
    std::map<std::string, std::string> m_ProgramThreads, m_SuiteThreads;
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, SIG_DFL);

    std::string tmpl = (std::filesystem::temp_directory_path() / "zephon-home-XXXXXX").string();
    const char* home = mkdtemp(tmpl.data());
    if (!home)
        return 2;
    setenv("HOME", home, 1);
    setenv("XDG_DATA_HOME", (std::string(home) + "/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (std::string(home) + "/.config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (std::string(home) + "/.cache").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ZEPHON_NO_BROWSER", "1", 1); // no test opens a browser
#ifdef ZEPHON_TEST_SHADER_CACHE
    setenv("MESA_SHADER_CACHE_DIR", ZEPHON_TEST_SHADER_CACHE, 0);
#endif
    setenv("LP_NUM_THREADS", "0", 0);

    // A sanitizer may start a thread of its own with the first thread the program starts (the
    // thread sanitizer does): one started here makes it part of the program's threads.
    std::thread([] {}).join();
    testing::UnitTest::GetInstance()->listeners().Append(new KeepEnvironment(Threads()));
    int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return result;
}
