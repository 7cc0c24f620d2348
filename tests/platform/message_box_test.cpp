// Message boxes: a box that blocks (as SDL's does, in a child process it waits for) still ends
// on SIGINT and SIGTERM, hands the signal on and leaves the program's other processes alone;
// without a window system the text goes to stderr at once.
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace
{

std::atomic<int> g_HandedOn{0};
void CountHandedOn(int)
{
    ++g_HandedOn;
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
        g_HandedOn = 0;
        // The box as SDL shows it on X11: a child process, waited for until it ends, the wait
        // taken up again whenever a signal interrupts it.
        plat::SetModalBox(
            [this](const std::string&, const std::string&, plat::MessageBoxIcon)
            {
                const pid_t pid = StartWaitingChild();
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    boxPid = pid;
                }
                changed.notify_all();
                int status = 0;
                while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
                {
                }
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    boxStatus = status;
                    boxEnded = true;
                }
                changed.notify_all();
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            });
    }
    void TearDown() override
    {
        plat::SetModalBox(nullptr);
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGTERM, &oldTerm, nullptr);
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
                    changed.wait(lock, [this] { return boxPid != 0; });
                    pid = boxPid;
                }
                act(pid);
                std::unique_lock<std::mutex> lock(mutex);
                if (!changed.wait_for(lock, std::chrono::seconds(60), [this] { return boxEnded; }))
                {
                    endedByTheTest = true;
                    kill(pid, SIGKILL);
                }
            });
    }

    struct sigaction oldInt = {}, oldTerm = {};
    std::mutex mutex;
    std::condition_variable changed;
    pid_t boxPid = 0;
    int boxStatus = 0;
    bool boxEnded = false;
    bool endedByTheTest = false;
};

TEST_F(MessageBoxSignalTest, ASignalEndsTheBoxAndIsHandedOnAndOtherProcessesStay)
{
    for (int signal : {SIGTERM, SIGINT})
    {
        SCOPED_TRACE(signal);
        boxPid = 0;
        boxEnded = false;
        g_HandedOn = 0;
        const pid_t other = StartWaitingChild(); // a process the program started before the box
        ASSERT_GT(other, 0);

        std::thread sender = WhenTheBoxIsUp([signal](pid_t) { kill(getpid(), signal); });
        testing::internal::CaptureStderr();
        const bool shown = plat::ShowMessageBox("Zephon Puzzle", "It failed.\n\nThis sample will now exit.",
                                                plat::MessageBoxIcon::Error);
        const std::string printed = testing::internal::GetCapturedStderr();
        sender.join();

        EXPECT_FALSE(endedByTheTest) << "the signal did not end the box";
        EXPECT_FALSE(shown);
        EXPECT_TRUE(WIFSIGNALED(boxStatus));
        EXPECT_EQ(g_HandedOn.load(), 1); // the program's own handling gets the signal
        EXPECT_NE(printed.find("This sample will now exit."), std::string::npos);
        // The other process is still there, and the handlers are the program's again.
        EXPECT_EQ(waitpid(other, nullptr, WNOHANG), 0);
        kill(other, SIGKILL);
        waitpid(other, nullptr, 0);
        struct sigaction now = {};
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, CountHandedOn);
    }
}

TEST_F(MessageBoxSignalTest, ABoxThatEndsWithoutASignalHandsNothingOn)
{
    std::thread closer = WhenTheBoxIsUp([](pid_t box) { kill(box, SIGKILL); });
    testing::internal::CaptureStderr();
    plat::ShowMessageBox("Zephon Puzzle", "Careful.", plat::MessageBoxIcon::Warning);
    testing::internal::GetCapturedStderr();
    closer.join();
    EXPECT_FALSE(endedByTheTest);
    EXPECT_EQ(g_HandedOn.load(), 0);
}

TEST(MessageBoxWithoutWindowSystem, TheTextGoesToStderrAtOnce)
{
    // A video driver asked for that is no window system's, even with a display named.
    const char* oldDriver = std::getenv("SDL_VIDEODRIVER");
    const std::string savedDriver = oldDriver ? oldDriver : "";
    const char* oldDisplay = std::getenv("DISPLAY");
    const std::string savedDisplay = oldDisplay ? oldDisplay : "";
    setenv("DISPLAY", ":93", 1);
    for (const char* driver : {"offscreen", "dummy", "no-such-driver", "offscreen,dummy"})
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
