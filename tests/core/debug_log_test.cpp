#include "core/debug_log.h"
#include "core/user_notice.h"
#include "tests/support/piped_stderr.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

namespace
{

class DebugLogTest : public testing::Test
{
  protected:
    void SetUp() override { CDebugLog::DestroyInstance(); }
    void TearDown() override { CDebugLog::DestroyInstance(); }

    std::vector<std::string> Lines(const std::string& file) const
    {
        std::istringstream in(exe.ReadFile("DebugLogs/" + file));
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }

    TempExeFolder exe;
};

} // namespace

TEST_F(DebugLogTest, NothingBeforeInitThenNumberedTimedLines)
{
    CDebugLog* log = CDebugLog::Instance();
    log->PrintAlways("too early");
    EXPECT_EQ(log->m_LineCount, 0);
    log->Init();
    log->PrintAlways("Hello %s %d", "world", 7);
    log->Print(1, "an error");
    auto lines = Lines("Debug0000.log");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(0001 \(\d\d:\d\d:\d\d\.\d\d\d\): Hello world 7)")))
        << lines[0];
    EXPECT_EQ(lines[1].substr(0, 5), "0002 ");
}

TEST_F(DebugLogTest, LevelFilter)
{
    CDebugLog* log = CDebugLog::Instance();
    log->Init();
    EXPECT_EQ(log->GetLevel(), 1);
    log->Print(2, "warning hidden");
    log->Print(0, "overflow shown");
    log->PrintAlways("always");
    log->SetLevel(4);
    log->Print(4, "cache chatter");
    log->Print(5, "trace hidden");
    auto lines = Lines("Debug0000.log");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("0001 ("), std::string::npos);
    EXPECT_NE(lines[0].find("overflow shown"), std::string::npos);
    EXPECT_NE(lines[2].find("cache chatter"), std::string::npos);
}

TEST_F(DebugLogTest, NewFileEveryThousandLines)
{
    CDebugLog* log = CDebugLog::Instance();
    log->Init();
    for (int i = 1; i <= 1000; ++i)
        log->PrintAlways("line %d", i);
    EXPECT_EQ(Lines("Debug0000.log").size(), 999u);
    auto second = Lines("Debug0001.log");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].substr(0, 5), "1000 ");

    log->m_LineCount = 9999; // numbers of five digits print whole
    log->PrintAlways("big");
    EXPECT_EQ(Lines("Debug0010.log").at(0).substr(0, 6), "10000 ");
}

TEST_F(DebugLogTest, InitDeletesEarlierRunsWhateverTheirCase)
{
    exe.WriteFile("DebugLogs/Debug0000.log", "old\n");
    exe.WriteFile("DebugLogs/DEBUG0003.LOG", "old\n");
    exe.WriteFile("DebugLogs/debug-extra.log", "old\n");
    exe.WriteFile("DebugLogs/keep.txt", "keep\n");
    CDebugLog* log = CDebugLog::Instance();
    log->Init();
    EXPECT_FALSE(exe.Exists("DebugLogs/DEBUG0003.LOG"));
    EXPECT_FALSE(exe.Exists("DebugLogs/debug-extra.log"));
    EXPECT_FALSE(exe.Exists("DebugLogs/Debug0000.log"));
    EXPECT_TRUE(exe.Exists("DebugLogs/keep.txt"));
    log->PrintAlways("fresh");
    EXPECT_EQ(Lines("Debug0000.log").size(), 1u); // not appended to the old run's file
}

TEST_F(DebugLogTest, LongMessagesAreCutNotOverflowed)
{
    CDebugLog* log = CDebugLog::Instance();
    log->Init();
    std::string big(5000, 'q');
    log->PrintAlways("%s", big.c_str());
    log->PrintAlways("after");
    auto lines = Lines("Debug0000.log");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_LE(lines[0].size(), 1023u);
    EXPECT_NE(lines[1].find("after"), std::string::npos);
}

TEST_F(DebugLogTest, RunsAtOnceInOneFolderEachWriteLogsOfTheirOwn)
{
    exe.WriteFile("DebugLogs/Debug0000.log", "an earlier run\n");
    CDebugLog first;
    first.Init(); // alone: the earlier run's log goes
    first.PrintAlways("first one");
    CDebugLog second;
    second.Init(); // the first still writes there: its log stays
    second.PrintAlways("second one");
    first.PrintAlways("first two");
    auto firsts = Lines("Debug0000.log");
    ASSERT_EQ(firsts.size(), 2u);
    EXPECT_NE(firsts[0].find("first one"), std::string::npos);
    EXPECT_NE(firsts[1].find("first two"), std::string::npos);
    auto seconds = Lines("Debug0001.log");
    ASSERT_EQ(seconds.size(), 1u);
    EXPECT_EQ(seconds[0].substr(0, 5), "0001 ");
    EXPECT_NE(seconds[0].find("second one"), std::string::npos);

    // A run's next file takes the next number no file has.
    first.m_LineCount = 999;
    first.PrintAlways("first thousand");
    EXPECT_EQ(Lines("Debug0001.log").size(), 1u);
    EXPECT_EQ(Lines("Debug0002.log").at(0).substr(0, 5), "1000 ");
}

TEST_F(DebugLogTest, ARunThatStartsAfterTheOthersEndedDeletesTheirLogs)
{
    {
        CDebugLog first, second;
        first.Init();
        second.Init();
        first.PrintAlways("first");
        second.PrintAlways("second");
    }
    ASSERT_TRUE(exe.Exists("DebugLogs/Debug0001.log"));
    CDebugLog* log = CDebugLog::Instance();
    log->Init();
    log->PrintAlways("fresh");
    EXPECT_FALSE(exe.Exists("DebugLogs/Debug0001.log"));
    auto lines = Lines("Debug0000.log");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("fresh"), std::string::npos);
}

TEST_F(DebugLogTest, AFolderThatTakesNoFileEndsTheNamingAtOnce)
{
    // The log folder taken away while the run writes: no name can be created in it, for the
    // superuser too, and trying the next names cannot help; only a name that is taken can.
    CDebugLog* log = CDebugLog::Instance();
    log->Init();
    std::filesystem::remove_all(exe.Path() / "DebugLogs");
    // Each try looks for the missing folder in the program's folder, which a watch sees opened.
    // Opens and closes alternate, so no two events in a row are merged into one.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, exe.Path().c_str(), IN_OPEN | IN_CLOSE_NOWRITE), 0);
    log->PrintAlways("lost");
    int opens = 0;
    bool overflowed = false;
    alignas(inotify_event) char events[4096];
    for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;)
        for (ssize_t at = 0; at < n;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            opens += (event->mask & IN_OPEN) != 0;
            overflowed = overflowed || (event->mask & IN_Q_OVERFLOW) != 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    close(watch);
    EXPECT_FALSE(overflowed) << "more tries than the watch's queue holds";
    EXPECT_GE(opens, 1) << "the watch sees the folder looked for";
    EXPECT_LE(opens, 4) << "one name tried for the new file, then the line's own write";
    EXPECT_FALSE(exe.Exists("DebugLogs"));
}

TEST_F(DebugLogTest, AFailureTheLogCannotHoldIsSaidOnStandardError)
{
    // A failure goes to the log whatever the level; where the log cannot hold it, standard error
    // gets it as one line of the game's own, with its "zephon: " prefix.
    const struct
    {
        const char* what;
        bool started;
        bool folderGone;
    } cases[] = {
        {"logged", true, false},
        {"the log not started", false, false},
        {"the log's folder gone", true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CDebugLog::DestroyInstance();
        std::filesystem::remove_all(exe.Path() / "DebugLogs");
        CDebugLog* log = CDebugLog::Instance();
        log->SetLevel(0); // not even errors
        if (c.started)
            log->Init();
        if (c.folderGone)
            std::filesystem::remove_all(exe.Path() / "DebugLogs");
        PipedStderr terminal;
        log->PrintFailure("the %s could not be written: %s.", "cache", "No space left on device");
        const std::string printed = terminal.Text();
        const std::string line = "the cache could not be written: No space left on device.";
        const bool logged = c.started && !c.folderGone;
        EXPECT_EQ(printed, logged ? "" : "zephon: " + line + "\n");
        const std::vector<std::string> messages = exe.LogMessages();
        EXPECT_EQ(messages, logged ? std::vector<std::string>{line} : std::vector<std::string>{});
    }
}

TEST_F(DebugLogTest, WhatTheUserMustLearnIsSaidOnceASubjectOnStderrEscapedAndLogged)
{
    ForgetSaidToUser();
    CDebugLog::Instance()->Init();
    std::string said;
    {
        PipedStderr err;
        EXPECT_TRUE(SayToUserOnce("/games/a.lbm", "the file /games/a.lbm is damaged\n(cut)"));
        EXPECT_FALSE(SayToUserOnce("/games/a.lbm", "the file /games/a.lbm is damaged again"));
        EXPECT_TRUE(SayToUserOnce("/games/b\xFF.lbm", "the file /games/b\xFF.lbm cannot be read"));
        said = err.Text();
    }
    EXPECT_EQ(said, "zephon: the file /games/a.lbm is damaged\\n(cut)\n"
                    "zephon: the file /games/b\\xFF.lbm cannot be read\n");
    EXPECT_TRUE(WasSaidToUser("/games/a.lbm"));
    const std::vector<std::string> log = Lines("Debug0000.log");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("the file /games/a.lbm is damaged\\n(cut)"), std::string::npos) << log[0];
    ForgetSaidToUser();
    EXPECT_FALSE(WasSaidToUser("/games/a.lbm"));
}
