// What the real program says of the players' files it refused at the start, read from its
// standard error: each notice once, with a screen or without one, and a save refused for a file
// it could not read names the copy that is still there, from a per-user folder whose path holds
// letters outside Windows-1252 or bytes that are no UTF-8.
#include "platform/process.h"
#include "platform/terminal_text.h"
#include "tests/support/permission_overrides.h"
#include "tests/support/temp_folder.h"
#include "tests/zephon/real_program.h"
#include "tests/zephon/screen_of_its_own.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace user_file_messages
{

namespace fs = std::filesystem;

// A copy of the program and its data in a folder of its own, started with its standard error
// going to a file and the environment given (an empty value leaves a variable out), this
// process's own environment untouched.
class Program
{
  public:
    Program() { real_program::CopyProgramAndData(m_Folder); }
    ~Program()
    {
        if (m_Pid > 0 && !m_Ended)
        {
            kill(m_Pid, SIGKILL);
            int status = 0;
            plat::WaitProcess(m_Pid, 60000, status);
        }
    }

    // As any user runs it: without the powers that let the superuser read a file of mode 000.
    bool Start(const std::map<std::string, std::string>& set, bool asAnyUser)
    {
        std::map<std::string, std::string> variables;
        for (char** v = environ; *v; ++v)
            if (const char* equals = std::strchr(*v, '='))
                variables[std::string(*v, static_cast<std::size_t>(equals - *v))] = equals + 1;
        for (const auto& [name, value] : set)
            if (value.empty())
                variables.erase(name);
            else
                variables[name] = value;
        std::vector<std::string> texts;
        for (const auto& [name, value] : variables)
            texts.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& text : texts)
            envp.push_back(text.data());
        envp.push_back(nullptr);
        std::string program = (m_Folder.Path() / "zephon").string();
        char* argv[] = {program.data(), nullptr};

        const int file = open(Errors().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (file < 0)
            return false;
        std::fflush(stderr);
        const pid_t child = fork();
        if (child == 0)
        {
            // The close signals at their default, whatever this process does with them.
            for (int signal : {SIGINT, SIGTERM, SIGHUP})
                std::signal(signal, SIG_DFL);
            dup2(file, 2);
            if (asAnyUser)
                DropPermissionOverridesForExec();
            execve(argv[0], argv, envp.data());
            _exit(127);
        }
        close(file);
        m_Pid = child;
        return child > 0;
    }

    // Waits up to a minute for a line of the run's debug log that holds `part`; false, with a
    // failure added, when the program ended first or did not get there.
    bool WaitForLogLine(const std::string& part)
    {
        for (int i = 0; i < 3000; ++i)
        {
            const std::vector<std::string> lines =
                LogMessages(m_Folder.Path() / "DebugLogs" / "Debug0000.log");
            if (std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.find(part) != std::string::npos; }))
                return true;
            int status = 0;
            if (plat::WaitProcess(m_Pid, 20, status))
            {
                m_Ended = true;
                ADD_FAILURE() << "the program ended by itself with status " << status << "; stderr:\n"
                              << Said();
                return false;
            }
        }
        ADD_FAILURE() << "no log line \"" << part << "\" within a minute; stderr:\n" << Said();
        return false;
    }

    // Ends the program as its user's system does at a logout; its exit status.
    int Terminate()
    {
        int status = -2;
        if (m_Ended)
            return status;
        kill(m_Pid, SIGTERM);
        EXPECT_TRUE(plat::WaitProcess(m_Pid, 60000, status)) << "it runs on a minute after SIGTERM";
        m_Ended = true;
        return status;
    }

    std::string Said() const
    {
        std::ifstream in(Errors(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    fs::path Errors() const { return m_Folder.Path() / "stderr.txt"; }

    TempFolder m_Folder;
    int m_Pid = 0;
    bool m_Ended = false;
};

// The running program's device is made once the device's description ends in its log.
constexpr const char* kRunning = "---------------------------";
constexpr const char* kBoxAsked = "The players' files refused at the start are said in a box.";
// Under HOME, the players' files' folder.
constexpr const char* kPlayersFolder = ".local/share/Tarvik Games/Zephon Puzzle";

TEST(UserFileMessages, ASaveRefusedForAFileItCouldNotReadNamesTheCopyStillThereWhateverBytesItsPathHas)
{
    // The profiles of a home folder whose name holds a byte that is no UTF-8, of mode 000: left as
    // they are, and the close's save refused for them says that the copy saved before is kept.
    TempFolder homes;
    const fs::path home = homes.Path() / "dir\xFF\xFEname";
    const fs::path profiles = home / kPlayersFolder / "Profiles/Profiles.lbm";
    fs::create_directories(profiles.parent_path());
    std::ofstream(profiles, std::ios::binary) << "what the run never saw";
    fs::permissions(profiles, fs::perms::none);

    Program program;
    ASSERT_TRUE(
        program.Start({{"HOME", home.string()}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", ""}}, true));
    ASSERT_TRUE(program.WaitForLogLine(kRunning));
    EXPECT_EQ(program.Terminate(), 1) << "a run whose save was refused ends as one whose save failed";

    const std::string said = program.Said();
    const std::string head = "zephon: the profiles file \"" + plat::TerminalText(profiles.string()) + "\" ";
    EXPECT_EQ(real_program::Occurrences(
                  said, head + "cannot be read: Permission denied; it is left as it is, the game starts with "
                               "no players and saves nothing over it in this run.\n"),
              1)
        << said;
    EXPECT_EQ(real_program::Occurrences(
                  said, head + "could not be saved: it could not be read at the start (Permission denied); "
                               "the copy saved before is kept.\n"),
              1)
        << said;
    EXPECT_EQ(real_program::Occurrences(said, "no earlier copy"), 0) << said;
    fs::permissions(profiles, fs::perms::owner_read | fs::perms::owner_write);
    std::ifstream in(profiles, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "what the run never saw");
}

// Whether the run is under SDL's headless driver or on an X server.
struct Screen
{
    const char* name;
    bool x;
};

void PrintTo(const Screen& screen, std::ostream* out)
{
    *out << screen.name;
}

class RefusedFileNoticeTest : public testing::TestWithParam<Screen>
{
};

// A damaged players' file of a home folder named in letters outside Windows-1252 is said once on
// standard error, whether its box shows on a screen or, without one, cannot.
TEST_P(RefusedFileNoticeTest, IsSaidOnceOnStderrWhateverTheScreen)
{
    std::unique_ptr<ScreenOfItsOwn> screen;
    if (GetParam().x)
    {
        if (!IsInstalled("Xvfb"))
            GTEST_SKIP() << "Xvfb is not installed (the Debian package xvfb): no X server to show the box on";
        screen = std::make_unique<ScreenOfItsOwn>("");
        ASSERT_FALSE(screen->Display().empty()) << "Xvfb did not start";
    }
    TempFolder homes;
    const fs::path home = homes.Path() / "\xD0\x9F\xD1\x91\xD1\x82\xD1\x80"; // "Пётр"
    const fs::path profiles = home / kPlayersFolder / "Profiles/Profiles.lbm";
    fs::create_directories(profiles.parent_path());
    std::ofstream(profiles, std::ios::binary) << "not a compact binary document";

    Program program;
    std::map<std::string, std::string> set = {
        {"HOME", home.string()}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", ""}};
    if (screen)
        set.insert({{"DISPLAY", screen->Display()}, {"SDL_VIDEODRIVER", ""}, {"WAYLAND_DISPLAY", ""}});
    std::atomic<bool> stop = false;
    BoxSeen box;
    std::thread player;
    if (screen)
        player = std::thread([&] { box = CloseTheBoxWhenItShows(screen->Display(), stop); });
    ASSERT_TRUE(program.Start(set, false));
    const bool asked = program.WaitForLogLine(kBoxAsked);
    if (screen)
    {
        if (!asked)
            stop = true;
        player.join(); // the box shown and closed, as a player closes it
        EXPECT_TRUE(box.shown)
            << "no box showed (SDL's box needs an X font of 12 points, such as xfonts-base's)";
    }
    ASSERT_TRUE(asked);
    EXPECT_EQ(program.Terminate(), 0) << "a file set aside fails nothing";

    const std::string said = program.Said();
    EXPECT_EQ(real_program::Occurrences(
                  said, "zephon: the profiles file \"" + profiles.string() +
                            "\" is damaged; it was kept as \"Profiles.lbm.bad\" and the game starts with no "
                            "players.\n"),
              1)
        << said;
    EXPECT_EQ(real_program::Occurrences(said, "Profiles.lbm\" is damaged"), 1)
        << "said once, not again as the box's words:\n"
        << said;
}

INSTANTIATE_TEST_SUITE_P(UserFileMessages, RefusedFileNoticeTest,
                         testing::Values(Screen{"Headless", false}, Screen{"OnAnXServer", true}),
                         [](const testing::TestParamInfo<Screen>& info)
                         { return std::string(info.param.name); });

} // namespace user_file_messages
