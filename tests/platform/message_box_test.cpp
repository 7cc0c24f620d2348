// Message boxes: a box that blocks (as SDL's does, in a child process it waits for) still ends
// on SIGINT and SIGTERM, also when the signal came before its process started, hands each signal
// on once and leaves the program's other processes alone; a signal the process ignores leaves it
// up, and one SDL already made a quit shows no box; without a window system the text goes to
// stderr at once.
#include "platform/message_box.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace
{

std::atomic<int> g_HandedOn[NSIG];
void CountHandedOn(int signal)
{
    ++g_HandedOn[signal];
}

// A child that waits until it is killed; as SDL's box child does, it keeps the handlers it was
// given, so nothing but SIGKILL ends it.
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

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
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
        for (std::atomic<int>& handed : g_HandedOn)
            handed = 0;
        // The box as SDL shows it on X11: a child process, waited for until it ends, the wait
        // taken up again whenever a signal interrupts it. The child ends by itself (the box's OK)
        // when the test writes a byte to `okButton`.
        plat::SetModalBox(
            [this](const std::string&, const std::string&, plat::MessageBoxIcon)
            {
                if (signalBeforeTheBox != 0)
                    kill(getpid(), signalBeforeTheBox);
                int status = 0;
                for (int way = 0; way < waysToShow; ++way)
                {
                    int ok[2];
                    if (pipe2(ok, O_CLOEXEC) != 0)
                        return false;
                    const pid_t pid = fork();
                    if (pid == 0)
                    {
                        char byte = 0;
                        while (read(ok[0], &byte, 1) < 0 && errno == EINTR)
                        {
                        }
                        _exit(0);
                    }
                    close(ok[0]);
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
        if (okButton >= 0)
            close(okButton);
    }

    // Shows a box as the program does, its stderr kept in `printed`.
    bool Show()
    {
        testing::internal::CaptureStderr();
        const bool shown = plat::ShowMessageBox("Zephon Puzzle", "It failed.\n\nThe program will now end.",
                                                plat::MessageBoxIcon::Error);
        printed = testing::internal::GetCapturedStderr();
        std::lock_guard<std::mutex> lock(mutex);
        returned = true;
        changed.notify_all();
        return shown;
    }

    // Once the box is up, does `act` with its process; then waits for the box to end. A box
    // that a long while later is still up is ended here, so a failure never hangs the run.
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
                act(pid);
                std::unique_lock<std::mutex> lock(mutex);
                while (!changed.wait_for(lock, std::chrono::seconds(60), [this] { return boxEnded; }))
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

    struct sigaction oldInt = {}, oldTerm = {};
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
};

TEST_F(MessageBoxSignalTest, ASignalEndsTheBoxAloneAndIsHandedOnOnce)
{
    for (int signal : {SIGTERM, SIGINT})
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
        EXPECT_NE(printed.find("The program will now end."), std::string::npos);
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
    EXPECT_EQ(Occurrences(printed, "The program will now end."), 1u);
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
    EXPECT_EQ(Occurrences(printed, "The program will now end."), 1u);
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
    EXPECT_NE(printed.find("The program will now end."), std::string::npos);
}

TEST_F(MessageBoxSignalTest, ASignalTheProcessIgnoresLeavesTheBoxUp)
{
    // A job started in the background of a shell without job control ignores SIGINT.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, nullptr);
    std::thread user = WhenTheBoxIsUp(
        [this](pid_t)
        {
            kill(getpid(), SIGINT);
            PressOk();
        });
    const bool shown = Show();
    user.join();
    EXPECT_FALSE(endedByTheTest);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(WIFEXITED(boxStatus) && WEXITSTATUS(boxStatus) == 0) << "the box was ended";
    EXPECT_EQ(printed, "");
    struct sigaction now = {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
}

TEST_F(MessageBoxSignalTest, ABoxClosedWithoutASignalHandsNothingOn)
{
    std::thread user = WhenTheBoxIsUp([this](pid_t) { PressOk(); });
    const bool shown = Show();
    user.join();
    EXPECT_FALSE(endedByTheTest);
    EXPECT_TRUE(shown);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(g_HandedOn[SIGINT].load() + g_HandedOn[SIGTERM].load(), 0);
}

TEST_F(MessageBoxSignalTest, ASignalSdlMadeAQuitBeforeTheBoxShowsNoBoxAndTheQuitStays)
{
    // SDL's own handling of SIGTERM, as the program has it from its window on: the signal becomes
    // a quit, handed over when events are next pumped.
    sigaction(SIGTERM, &oldTerm, nullptr);
    auto window = plat::Window::Create("box", 64, 64);
    ASSERT_TRUE(window);
    sigaction(SIGTERM, nullptr, &oldTerm); // the window's system keeps its handling
    plat::WindowMessage message;
    while (window->PeekMessage(message))
    {
    }
    struct sigaction sdl = {};
    sigaction(SIGTERM, nullptr, &sdl);
    ASSERT_TRUE(sdl.sa_handler != SIG_DFL && sdl.sa_handler != SIG_IGN && sdl.sa_handler != CountHandedOn);
    raise(SIGTERM); // just before the box
    std::thread guard = WhenTheBoxIsUp([](pid_t) {});
    const bool shown = Show();
    guard.join();
    EXPECT_FALSE(shown);
    EXPECT_EQ(boxPid, 0) << "a box came up";
    EXPECT_NE(printed.find("The program will now end."), std::string::npos);
    bool closed = false;
    while (window->PeekMessage(message))
        closed = closed || message.message == plat::wm::Close;
    EXPECT_TRUE(closed) << "the quit did not reach the program";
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
    {
        setenv("SDL_VIDEODRIVER", driver, 1);
        EXPECT_FALSE(plat::HasDisplay()) << driver;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(plat::ShowMessageBox("Zephon Puzzle", "No window.", plat::MessageBoxIcon::Error));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Zephon Puzzle (error):\nNo window.\n");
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
