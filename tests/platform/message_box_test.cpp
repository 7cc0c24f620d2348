// Message boxes: a box that blocks (as SDL's does, in a child process it waits for) still ends
// on SIGINT, SIGTERM and SIGHUP, also when the signal came before its process started, hands each
// signal on once and leaves the program's other processes alone; a signal the process ignores
// leaves it up, and one SDL already made a quit shows no box. The box's process ends on a SIGTERM
// sent to it, and with the program however the program ends (a program that shows its box so is
// started and ended for that). An error's text is on stderr, once, before its box shows (read
// there while the box of such a program is up); any other's only in place of its box (a box a
// signal ended, or none for a quit that waited). Without a window system the text goes to stderr
// at once. A box breaks the lines too long for it; control characters are shown escaped. A fault
// that keeps a box up fails its case after a few seconds (kHang), never hangs the run.
#include "platform/message_box.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace
{

// How long a wait for what comes at once (a box that a signal ends, a line a program writes, a
// process's end) lasts before the test takes it for a hang and fails: it matters only then, and
// each wait ends as soon as what it waits for is there.
constexpr std::chrono::seconds kHang{5};

// The milliseconds left until `deadline`, for poll (0 once it passed).
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

std::atomic<int> g_HandedOn[NSIG];
void CountHandedOn(int signal)
{
    ++g_HandedOn[signal];
}

// A child that waits until it is killed, with the handlers it was given.
pid_t StartWaitingChild()
{
    const pid_t pid = fork();
    if (pid == 0)
        for (;;)
            pause();
    return pid;
}

bool StillThere(pid_t pid)
{
    return waitpid(pid, nullptr, WNOHANG) == 0;
}

void EndChild(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

class MessageBoxSignalTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        struct sigaction count = {};
        count.sa_handler = CountHandedOn;
        sigemptyset(&count.sa_mask);
        sigaction(SIGINT, &count, &oldInt);
        sigaction(SIGTERM, &count, &oldTerm);
        sigaction(SIGHUP, &count, &oldHup);
        for (std::atomic<int>& handed : g_HandedOn)
            handed = 0;
        // The box as SDL shows it on X11: a child process, waited for until it ends, the wait
        // taken up again whenever a signal interrupts it. It is up once its process said so (it
        // drew its window). The child ends by itself (the box's OK) when the test writes a byte
        // to `okButton`.
        plat::SetModalBox(
            [this](const std::string&, const std::string& text, plat::MessageBoxIcon)
            {
                boxText = text;
                if (signalBeforeTheBox != 0)
                    kill(getpid(), signalBeforeTheBox);
                int status = 0;
                for (int way = 0; way < waysToShow; ++way)
                {
                    int ok[2], up[2];
                    if (pipe2(ok, O_CLOEXEC) != 0)
                        return false;
                    if (pipe2(up, O_CLOEXEC) != 0)
                        return false;
                    const pid_t pid = fork();
                    if (pid == 0)
                    {
                        char byte = 1;
                        [[maybe_unused]] ssize_t told = write(up[1], &byte, 1); // drawn
                        while (read(ok[0], &byte, 1) < 0 && errno == EINTR)
                        {
                        }
                        _exit(0);
                    }
                    close(ok[0]);
                    close(up[1]);
                    // Up once its process said so, or ended before (a box ended as it started).
                    char byte = 0;
                    while (read(up[0], &byte, 1) < 0 && errno == EINTR)
                    {
                    }
                    close(up[0]);
                    {
                        std::lock_guard<std::mutex> lock(mutex);
                        boxPid = pid;
                        if (okButton >= 0)
                            close(okButton);
                        okButton = ok[1];
                    }
                    changed.notify_all();
                    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
                    {
                    }
                    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                        break;
                }
                std::unique_lock<std::mutex> lock(mutex);
                boxStatus = status;
                boxEnded = true;
                changed.notify_all();
                changed.wait(lock, [this] { return !holdTheBox; }); // the box call returns when let
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            });
    }
    void TearDown() override
    {
        plat::SetModalBox(nullptr);
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGTERM, &oldTerm, nullptr);
        sigaction(SIGHUP, &oldHup, nullptr);
        if (okButton >= 0)
            close(okButton);
    }

    // Shows a box as the program does, its stderr kept in `printed`.
    bool Show(const std::string& text = "It failed.\n\nThe program will now end.",
              plat::MessageBoxIcon icon = plat::MessageBoxIcon::Error)
    {
        testing::internal::CaptureStderr();
        const bool shown = plat::ShowMessageBox("Zephon Puzzle", text, icon);
        printed = testing::internal::GetCapturedStderr();
        std::lock_guard<std::mutex> lock(mutex);
        returned = true;
        changed.notify_all();
        return shown;
    }

    // Once the box is up, does `act` with its process; then waits for the box to end. A box
    // still up kHang after it came up (what `act` waited for included) is ended here, so a
    // failure never hangs the run.
    std::thread WhenTheBoxIsUp(std::function<void(pid_t box)> act)
    {
        return std::thread(
            [this, act]
            {
                pid_t pid;
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    changed.wait(lock, [this] { return boxPid != 0 || returned; });
                    if (boxPid == 0)
                        return; // no box came up
                    pid = boxPid;
                }
                const auto deadline = std::chrono::steady_clock::now() + kHang;
                act(pid);
                std::unique_lock<std::mutex> lock(mutex);
                while (!changed.wait_until(lock, deadline, [this] { return boxEnded; }))
                {
                    endedByTheTest = true;
                    kill(boxPid, SIGKILL);
                }
            });
    }

    void PressOk()
    {
        const char byte = 1;
        EXPECT_EQ(write(okButton, &byte, 1), 1);
    }
    void LetTheBoxReturn()
    {
        std::lock_guard<std::mutex> lock(mutex);
        holdTheBox = false;
        changed.notify_all();
    }

    struct sigaction oldInt = {}, oldTerm = {}, oldHup = {};
    std::mutex mutex;
    std::condition_variable changed;
    int signalBeforeTheBox = 0; // sent by the box call before its process starts
    int waysToShow = 1;         // a box that did not show is followed by another way of showing it
    bool holdTheBox = false;    // the box call returns only once LetTheBoxReturn was called
    pid_t boxPid = 0;
    int okButton = -1;
    int boxStatus = 0;
    bool boxEnded = false, returned = false;
    bool endedByTheTest = false;
    std::string printed;
    std::string boxText; // as the box got it
};

// The fixture's text as stderr has it.
const std::string kSaid = "zephon: It failed.\nzephon: The program will now end.\n";

TEST_F(MessageBoxSignalTest, ASignalEndsTheBoxAloneAndIsHandedOnOnce)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
    {
        SCOPED_TRACE(signal);
        boxPid = 0;
        boxEnded = returned = false;
        g_HandedOn[signal] = 0;
        const pid_t before = StartWaitingChild(); // a process the program started before the box
        ASSERT_GT(before, 0);
        pid_t other = 0; // one that another thread starts while the box is up
        std::thread sender = WhenTheBoxIsUp(
            [&](pid_t)
            {
                std::thread([&] { other = StartWaitingChild(); }).join();
                kill(getpid(), signal);
            });
        const bool shown = Show();
        sender.join();

        EXPECT_FALSE(endedByTheTest) << "the signal did not end the box";
        EXPECT_FALSE(shown);
        EXPECT_TRUE(WIFSIGNALED(boxStatus));
        EXPECT_EQ(g_HandedOn[signal].load(), 1); // the program's own handling gets the signal
        EXPECT_EQ(printed, kSaid);
        // The other processes are still there, and the handlers are the program's again.
        ASSERT_GT(other, 0);
        EXPECT_TRUE(StillThere(before));
        EXPECT_TRUE(StillThere(other)) << "a process another thread started was ended";
        EndChild(before);
        EndChild(other);
        close(okButton);
        okButton = -1;
        struct sigaction now = {};
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, CountHandedOn);
    }
}

TEST_F(MessageBoxSignalTest, TwoSignalsEndTheBoxOnceAndBothAreHandedOn)
{
    holdTheBox = true; // both come while the box call has not returned
    std::thread sender = WhenTheBoxIsUp(
        [this](pid_t)
        {
            kill(getpid(), SIGINT);
            kill(getpid(), SIGTERM);
            LetTheBoxReturn();
        });
    const bool shown = Show();
    sender.join();
    EXPECT_FALSE(endedByTheTest);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(WIFSIGNALED(boxStatus));
    EXPECT_EQ(g_HandedOn[SIGINT].load(), 1);
    EXPECT_EQ(g_HandedOn[SIGTERM].load(), 1);
    EXPECT_EQ(printed, kSaid);
}

TEST_F(MessageBoxSignalTest, ASignalThatCameAsTheBoxWasClosedStillCountsAsTextOnStderr)
{
    // The player pressed Ok, and a signal came before the box call returned: the text went to
    // stderr, so the caller is told no box was shown and does not print it a second time.
    holdTheBox = true;
    std::thread user = WhenTheBoxIsUp(
        [this](pid_t)
        {
            PressOk();
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [this] { return boxEnded; });
            }
            kill(getpid(), SIGTERM);
            LetTheBoxReturn();
        });
    const bool shown = Show();
    user.join();
    EXPECT_FALSE(endedByTheTest);
    EXPECT_TRUE(WIFEXITED(boxStatus) && WEXITSTATUS(boxStatus) == 0);
    EXPECT_FALSE(shown);
    EXPECT_EQ(printed, kSaid);
    EXPECT_EQ(g_HandedOn[SIGTERM].load(), 1);
}

TEST_F(MessageBoxSignalTest, ASignalBeforeTheBoxProcessesStartedEndsEachAsItStarts)
{
    signalBeforeTheBox = SIGTERM; // the watch is up, the box's processes not yet
    waysToShow = 2;               // the second starts once the first was ended
    std::thread guard = WhenTheBoxIsUp([](pid_t) {});
    const bool shown = Show();
    guard.join();
    EXPECT_FALSE(endedByTheTest) << "the box that started after the signal stayed up";
    EXPECT_FALSE(shown);
    EXPECT_TRUE(WIFSIGNALED(boxStatus));
    EXPECT_EQ(g_HandedOn[SIGTERM].load(), 1);
    EXPECT_EQ(printed, kSaid);
}

TEST_F(MessageBoxSignalTest, ASignalTheProcessIgnoresLeavesTheBoxUp)
{
    // A job started in the background of a shell without job control ignores SIGINT, and so does
    // its box's process.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, nullptr);
    std::thread user = WhenTheBoxIsUp(
        [this](pid_t box)
        {
            kill(getpid(), SIGINT);
            kill(box, SIGINT);
            PressOk();
        });
    const bool shown = Show();
    user.join();
    EXPECT_FALSE(endedByTheTest);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(WIFEXITED(boxStatus) && WEXITSTATUS(boxStatus) == 0) << "the box was ended";
    EXPECT_EQ(printed, kSaid);
    struct sigaction now = {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
}

TEST_F(MessageBoxSignalTest, TheSameSignalTwiceIsHandedOnOnce)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
    {
        SCOPED_TRACE(signal);
        boxPid = 0;
        boxEnded = returned = false;
        holdTheBox = true; // the second comes while the box call has not returned
        g_HandedOn[signal] = 0;
        std::thread sender = WhenTheBoxIsUp(
            [this, signal](pid_t)
            {
                // Sent to this thread, each is taken before raise returns; the second only once
                // the first ended the box.
                raise(signal);
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    changed.wait_for(lock, kHang, [this] { return boxEnded; });
                }
                raise(signal);
                LetTheBoxReturn();
            });
        const bool shown = Show();
        sender.join();
        EXPECT_FALSE(endedByTheTest) << "the signal did not end the box";
        EXPECT_FALSE(shown);
        EXPECT_EQ(g_HandedOn[signal].load(), 1);
        EXPECT_EQ(printed, kSaid);
        close(okButton);
        okButton = -1;
    }
}

TEST_F(MessageBoxSignalTest, ACloseSignalSentToTheBoxProcessEndsIt)
{
    // The box's process alone is sent the signal (a kill of it, or its session's end): it ends
    // of it, and the program, which was sent nothing, goes on without its box.
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
    {
        SCOPED_TRACE(signal);
        boxPid = 0;
        boxEnded = returned = false;
        std::thread sender = WhenTheBoxIsUp([signal](pid_t box) { kill(box, signal); });
        const bool shown = Show();
        sender.join();
        EXPECT_FALSE(endedByTheTest) << "the box's process kept on";
        EXPECT_TRUE(WIFSIGNALED(boxStatus) && WTERMSIG(boxStatus) == signal) << boxStatus;
        EXPECT_FALSE(shown);
        EXPECT_EQ(printed, kSaid);
        EXPECT_EQ(g_HandedOn[SIGINT].load() + g_HandedOn[SIGTERM].load() + g_HandedOn[SIGHUP].load(), 0);
        close(okButton);
        okButton = -1;
    }
}

TEST_F(MessageBoxSignalTest, ABoxClosedWithoutASignalHandsNothingOn)
{
    // An error's text is on stderr as well as in its box; a warning's is in its box alone.
    for (plat::MessageBoxIcon icon : {plat::MessageBoxIcon::Error, plat::MessageBoxIcon::Warning})
    {
        SCOPED_TRACE(static_cast<int>(icon));
        boxPid = 0;
        boxEnded = returned = false;
        std::thread user = WhenTheBoxIsUp([this](pid_t) { PressOk(); });
        const bool shown = Show("It failed.\n\nThe program will now end.", icon);
        user.join();
        EXPECT_FALSE(endedByTheTest);
        EXPECT_TRUE(shown);
        EXPECT_EQ(printed, icon == plat::MessageBoxIcon::Error ? kSaid : "");
        EXPECT_EQ(g_HandedOn[SIGINT].load() + g_HandedOn[SIGTERM].load(), 0);
    }
}

TEST_F(MessageBoxSignalTest, TheBoxBreaksLongLinesWhereStderrKeepsThemWhole)
{
    // Stderr keeps each line whole, for a terminal wraps them and a search finds them there.
    const std::string text = "Could not load required media.\nThe game's data file "
                             "/home/someone/Games/zephon/ZephonPuzzle.grp is damaged: its directory names "
                             "data up to byte 29720176, past its end at byte 14860088.\n\nThe game will now exit.";
    std::thread user = WhenTheBoxIsUp([this](pid_t) { PressOk(); });
    EXPECT_TRUE(Show(text));
    user.join();
    EXPECT_EQ(boxText, "Could not load required media.\n"
                       "The game's data file\n"
                       "/home/someone/Games/zephon/ZephonPuzzle.grp is\n"
                       "damaged: its directory names data up to byte\n"
                       "29720176, past its end at byte 14860088.\n\nThe game will now exit.");
    EXPECT_EQ(printed, "zephon: Could not load required media.\nzephon: The game's data file "
                       "/home/someone/Games/zephon/ZephonPuzzle.grp is damaged: its directory names data up "
                       "to byte 29720176, past its end at byte 14860088.\nzephon: The game will now exit.\n");
}

TEST_F(MessageBoxSignalTest, AWarningOrANoteASignalEndsIsSaidOnStderr)
{
    // Its box is gone before the player read it: the text is said on stderr in its place.
    for (plat::MessageBoxIcon icon : {plat::MessageBoxIcon::Warning, plat::MessageBoxIcon::Information})
    {
        SCOPED_TRACE(static_cast<int>(icon));
        boxPid = 0;
        boxEnded = returned = false;
        g_HandedOn[SIGTERM] = 0;
        std::thread sender = WhenTheBoxIsUp([](pid_t) { kill(getpid(), SIGTERM); });
        const bool shown = Show("It failed.\n\nThe program will now end.", icon);
        sender.join();
        EXPECT_FALSE(endedByTheTest) << "the signal did not end the box";
        EXPECT_FALSE(shown);
        EXPECT_EQ(printed, kSaid);
        EXPECT_EQ(g_HandedOn[SIGTERM].load(), 1);
        close(okButton);
        okButton = -1;
    }
}

TEST_F(MessageBoxSignalTest, ControlCharactersAreShownEscapedInTheBoxAndOnStderr)
{
    // A word the text echoes (a file's name) keeps its line whole in the box and on stderr.
    std::thread user = WhenTheBoxIsUp([this](pid_t) { PressOk(); });
    EXPECT_TRUE(Show("The file a\tb\x1B[2Jc\r is gone.\n\nThe program will now end."));
    user.join();
    EXPECT_EQ(boxText, "The file a\\tb\\x1B[2Jc\\r is gone.\n\nThe program will now end.");
    EXPECT_EQ(printed, "zephon: The file a\\tb\\x1B[2Jc\\r is gone.\nzephon: The program will now end.\n");
}

TEST_F(MessageBoxSignalTest, ASignalSdlMadeAQuitBeforeTheBoxShowsNoBoxAndTheQuitStays)
{
    // SDL's own handling of SIGTERM, as the program has it from its window on: the signal becomes
    // a quit, handed over when events are next pumped. SDL takes up the close signals that are at
    // their default as its video system starts (here, when no test started it before), so the
    // test's own handlers give way first, and what the window's system set stays after the test.
    const std::pair<int, struct sigaction*> kept[] = {{SIGINT, &oldInt}, {SIGTERM, &oldTerm}, {SIGHUP, &oldHup}};
    for (const auto& [signal, old] : kept)
        sigaction(signal, old, nullptr);
    auto window = plat::Window::Create("box", 64, 64);
    ASSERT_TRUE(window);
    for (const auto& [signal, old] : kept)
        sigaction(signal, nullptr, old);
    plat::WindowMessage message;
    while (window->PeekMessage(message))
    {
    }
    struct sigaction sdl = {};
    sigaction(SIGTERM, nullptr, &sdl);
    ASSERT_TRUE(sdl.sa_handler != SIG_DFL && sdl.sa_handler != SIG_IGN && sdl.sa_handler != CountHandedOn);
    // An error's text was said before the box was asked for; a warning's or a note's is said in
    // the place of its box.
    for (plat::MessageBoxIcon icon :
         {plat::MessageBoxIcon::Error, plat::MessageBoxIcon::Warning, plat::MessageBoxIcon::Information})
    {
        SCOPED_TRACE(static_cast<int>(icon));
        boxPid = 0;
        boxEnded = returned = false;
        raise(SIGTERM); // just before the box
        std::thread guard = WhenTheBoxIsUp([](pid_t) {});
        const bool shown = Show("It failed.\n\nThe program will now end.", icon);
        guard.join();
        EXPECT_FALSE(shown);
        EXPECT_EQ(boxPid, 0) << "a box came up";
        EXPECT_EQ(printed, kSaid);
        bool closed = false;
        while (window->PeekMessage(message))
            closed = closed || message.message == plat::wm::Close;
        EXPECT_TRUE(closed) << "the quit did not reach the program";
    }
}

// The program that shows its box as SDL does on X11 (message_box_program.cpp), started with the
// close signals at their default, its stderr readable from `errors`; the id of its box's process
// once the box is up (0: none came).
pid_t StartBoxProgram(pid_t& program, int& errors)
{
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return 0;
    if (pipe2(err, O_CLOEXEC) != 0)
    {
        close(out[0]);
        close(out[1]);
        return 0;
    }
    errors = err[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t closeSignals, none;
    sigemptyset(&closeSignals);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&closeSignals, signal);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &closeSignals);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    char* argv[] = {const_cast<char*>(MESSAGE_BOX_PROGRAM), nullptr};
    const int spawned = posix_spawn(&program, MESSAGE_BOX_PROGRAM, &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(out[1]);
    close(err[1]);
    std::string line;
    char c = 0;
    pollfd ready{out[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + kHang;
    while (spawned == 0 && poll(&ready, 1, MillisecondsLeft(deadline)) > 0 && read(out[0], &c, 1) == 1 &&
           c != '\n')
        line += c;
    close(out[0]);
    return line.empty() ? 0 : static_cast<pid_t>(std::stoi(line));
}

// What `fd` holds now: read until `expected` came whole, or, with no `expected`, until its writers
// are all gone (or kHang passed).
std::string ReadStderr(int fd, const std::string& expected = {})
{
    std::string text;
    char chunk[256];
    pollfd ready{fd, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + kHang;
    while ((expected.empty() || text.size() < expected.size()) &&
           poll(&ready, 1, MillisecondsLeft(deadline)) > 0)
    {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0)
            break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    return text;
}

TEST(MessageBoxProcess, TheBoxEndsWithTheProgramHoweverItEnds)
{
    // The processes a program leaves behind come to this one (as to the system's first process
    // for a game), so that the test can tell when the box's process is gone.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const struct
    {
        const char* what;
        int signal;
        bool toTheBox;    // sent to the box's process, not to the program
        int programEnded; // the program's wait status (its own end)
    } cases[] = {
        {"kill -9 of the program", SIGKILL, false, SIGKILL},
        {"SIGHUP to the program", SIGHUP, false, SIGHUP},
        {"SIGTERM to the program", SIGTERM, false, SIGTERM},
        {"SIGTERM to the box", SIGTERM, true, 3 << 8}, // the box not shown: exit status 3
    };
    // The program's error, on its stderr before its box showed, and so there while it is up.
    const std::string said = "zephon: Could not load required media.\nzephon: The game will now exit.\n";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        pid_t program = 0;
        int errors = -1;
        const pid_t box = StartBoxProgram(program, errors);
        ASSERT_GT(program, 0);
        if (box <= 0)
        {
            kill(program, SIGKILL);
            waitpid(program, nullptr, 0);
            close(errors);
            FAIL() << "the box did not come up";
        }
        EXPECT_EQ(ReadStderr(errors, said), said) << "not on stderr while the box is up";
        kill(c.toTheBox ? box : program, c.signal);
        // Whether `pid` ended within kHang (collected, by this process or by its parent).
        const auto ends = [](pid_t pid, int& status)
        {
            const auto deadline = std::chrono::steady_clock::now() + kHang;
            for (;;)
            {
                const pid_t waited = waitpid(pid, &status, WNOHANG);
                if (waited == pid || (waited < 0 && errno == ECHILD))
                    return true;
                if (MillisecondsLeft(deadline) == 0)
                    return false;
                usleep(10000);
            }
        };
        int status = 0;
        const bool programEnded = ends(program, status);
        if (programEnded && c.programEnded >> 8)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.programEnded >> 8) << status;
        else if (programEnded)
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.programEnded) << status;
        else
            ADD_FAILURE() << "the program kept on";
        // The box's process was collected by the program, or came to this one and ends.
        int boxStatus = 0;
        const bool boxEnded = programEnded && ends(box, boxStatus);
        EXPECT_TRUE(boxEnded) << "the box's process stayed";
        for (const auto& [pid, ended] : {std::pair(program, programEnded), std::pair(box, boxEnded)})
            if (!ended)
            {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        // Said once: nothing more however the box and the program ended.
        EXPECT_EQ(ReadStderr(errors), "");
        close(errors);
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The text without its spaces and line breaks: what a box's lines hold between them.
std::string Unspaced(std::string text)
{
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    return text;
}

TEST(MessageBoxText, LongLinesBreakAtSpacesAndALongerWordIsCutAfterASlash)
{
    // Lines of at most 20 characters here; the text's own breaks and empty lines stay. A word
    // longer than a line (a deep path) is cut after its last '/' within the line, or else at the
    // line's end; no character is lost, and words that fit stay whole.
    const struct
    {
        const char* text;
        const char* box;
    } cases[] = {
        {"Short enough.", "Short enough."},
        {"Exactly twenty chars", "Exactly twenty chars"},
        {"One two three four five six seven", "One two three four\nfive six seven"},
        {"It failed.\n\nThe program will now end.", "It failed.\n\nThe program will now\nend."},
        {"The file /home/someone/pack.grp is gone.", "The file\n/home/someone/\npack.grp is gone."},
        {"The data file /home/someone/Games/zephon/pack.grp is damaged.",
         "The data file\n/home/someone/Games/\nzephon/pack.grp is\ndamaged."},
        {"/home/a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q/r/s/t/pack.grp",
         "/home/a/b/c/d/e/f/g/\nh/i/j/k/l/m/n/o/p/q/\nr/s/t/pack.grp"},
        {"/a-folder-name-longer-than-a-line/pack.grp", "/a-folder-name-longe\nr-than-a-line/\npack.grp"},
        {"wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
         "wwwwwwwwwwwwwwwwwwww\nwwwwwwwwwwwwwwwwwwww\nwwwww"},
        {"dir\\xFF\\xFEname/and/more/of/it/pack.grp", "dir\\xFF\\xFEname/and/\nmore/of/it/pack.grp"},
        {"spaces at     the    break are dropped", "spaces at     the\nbreak are dropped"},
        {"  an indented line that runs on", "  an indented line\nthat runs on"},
        {"    twenty-characters", "twenty-characters"},
        {"trailing spaces past the end               ", "trailing spaces past\nthe end"},
        {"                         ", ""},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        const std::string box = plat::BreakIntoLines(c.text, 20);
        EXPECT_EQ(box, c.box) << '"' << c.text << '"';
        std::istringstream lines(box);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 20u) << line;
        EXPECT_EQ(Unspaced(box), Unspaced(c.text)) << '"' << c.text << '"';
        const std::vector<std::string> boxWords = Words(box);
        for (const std::string& word : Words(c.text))
        {
            if (word.size() <= 20)
            {
                EXPECT_NE(std::find(boxWords.begin(), boxWords.end(), word), boxWords.end()) << word;
            }
        }
    }
}

TEST(MessageBoxWithoutWindowSystem, TheDriversAskedForAreReadAsSdlReadsThem)
{
    // A list is tried name by name, split at its commas, each name matched whole without regard
    // to case and nothing trimmed.
    const struct
    {
        const char* drivers;
        bool window;
    } cases[] = {
        {"x11", true},
        {"X11", true},
        {"Wayland", true},
        {"x11, wayland", true},
        {"offscreen,X11", true},
        {"offscreen", false},
        {"dummy", false},
        {"no-such-driver", false},
        {"offscreen,dummy", false},
        {"offscreen, x11", false},
        {"x11 ", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::NamesWindowSystemDriver(c.drivers), c.window) << '"' << c.drivers << '"';
}

TEST(MessageBoxWithoutWindowSystem, TheTextGoesToStderrAtOnce)
{
    // A video driver asked for that is no window system's, even with a display named.
    const char* oldDriver = std::getenv("SDL_VIDEODRIVER");
    const std::string savedDriver = oldDriver ? oldDriver : "";
    const char* oldDisplay = std::getenv("DISPLAY");
    const std::string savedDisplay = oldDisplay ? oldDisplay : "";
    setenv("DISPLAY", ":93", 1);
    for (const char* driver : {"offscreen", "dummy", "no-such-driver", "offscreen, x11"})
        for (plat::MessageBoxIcon icon : {plat::MessageBoxIcon::Error, plat::MessageBoxIcon::Information})
        {
            SCOPED_TRACE(driver);
            setenv("SDL_VIDEODRIVER", driver, 1);
            EXPECT_FALSE(plat::HasDisplay());
            testing::internal::CaptureStderr();
            EXPECT_FALSE(plat::ShowMessageBox("Zephon Puzzle", "No window.\n\nThe program will now end.", icon));
            EXPECT_EQ(testing::internal::GetCapturedStderr(),
                      "zephon: No window.\nzephon: The program will now end.\n");
        }
    if (oldDriver)
        setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    if (oldDisplay)
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

} // namespace
