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
// has been said to the user yet (core/user_notice.h).
#include "core/user_notice.h"
#include "platform/third_party_leaks.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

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

class KeepEnvironment : public testing::EmptyTestEventListener
{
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
        for (const auto& [name, value] : Environment())
            if (!m_Variables.count(name))
                unsetenv(name.c_str());
        for (const auto& [name, value] : m_Variables)
        {
            const char* now = std::getenv(name.c_str());
            if (!now || now != value)
                setenv(name.c_str(), value.c_str(), 1);
        }
        std::error_code ec;
        if (!m_Folder.empty() && std::filesystem::current_path(ec) != m_Folder)
            std::filesystem::current_path(m_Folder, ec);
    }

    std::map<std::string, std::string> m_Variables;
    std::filesystem::path m_Folder;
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

    testing::UnitTest::GetInstance()->listeners().Append(new KeepEnvironment);
    int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return result;
}
