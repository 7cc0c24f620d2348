#include "platform/modal_signal_watch.h"

#include "platform/close_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <iterator>
#include <mutex>
#include <system_error>

namespace plat
{
namespace
{

// Two pipes made once and never closed, so that a handler that runs late, on another thread or in
// a child, never writes into a descriptor that was closed or reused: through one the signal
// handler wakes the watcher, through the other each process the watching thread starts tells its
// id. Both close in a program that a child starts in its place.
std::atomic<int> g_WakeWrite{-1};
int g_WakeRead = -1;
std::atomic<int> g_BoxWrite{-1};
int g_BoxRead = -1;

constexpr std::size_t kSignals = std::size(kCloseSignals);

// The signals received while a watch lives, each once, in the order they came (0: none yet).
std::atomic<int> g_Received[kSignals];
std::atomic<bool> g_Watching{false};
std::atomic<std::uint32_t> g_Watches{0};
// What handled each signal before the watch, and whether the watch caught it.
struct sigaction g_Old[kSignals];
bool g_Caught[kSignals] = {};
// The process whose watch lives: a child finds out from it whether its parent is still there.
std::atomic<pid_t> g_WatchingProcess{0};

// The watch of this thread (0: none). A child forked by the thread starts with a copy of it, which
// is how the child knows that it belongs to the box and which box.
thread_local std::uint32_t t_Watch = 0;

struct BoxProcess
{
    std::uint32_t watch;
    pid_t pid;
};

void OnSignal(int signal)
{
    const int savedErrno = errno;
    for (std::atomic<int>& slot : g_Received)
    {
        int expected = 0;
        if (slot.compare_exchange_strong(expected, signal) || expected == signal)
            break;
    }
    const int fd = g_WakeWrite.load(std::memory_order_relaxed);
    if (fd >= 0)
    {
        const char byte = 1;
        [[maybe_unused]] ssize_t n = write(fd, &byte, 1);
    }
    errno = savedErrno;
}

// Runs first thing in every child the process forks (only calls that are safe there): one forked
// by a watching thread is the box's. It forks without a new program, so it would keep the
// program's handlers of the close signals, which write into pipes its own process never reads
// and end nothing: it takes the default end again (one ignored stays ignored), so that a SIGTERM
// sent to it ends it. It ends with the thread that started it (the kernel ends it when that
// thread is gone, also after a kill -9 of the program), and at once when that happened already.
// Then it tells the watch its id. A record is smaller than a pipe writes at once.
void TellTheWatch()
{
    const std::uint32_t watch = t_Watch;
    const int fd = g_BoxWrite.load(std::memory_order_relaxed);
    if (watch == 0 || fd < 0)
        return;
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 ||
        getppid() != g_WatchingProcess.load(std::memory_order_relaxed))
        _exit(1);
    sigset_t closeSignals;
    sigemptyset(&closeSignals);
    for (int signal : kCloseSignals)
    {
        struct sigaction now = {};
        if (sigaction(signal, nullptr, &now) == 0 &&
            ((now.sa_flags & SA_SIGINFO) || now.sa_handler != SIG_IGN))
        {
            struct sigaction byDefault = {};
            byDefault.sa_handler = SIG_DFL;
            sigemptyset(&byDefault.sa_mask);
            sigaction(signal, &byDefault, nullptr);
        }
        sigaddset(&closeSignals, signal);
    }
    pthread_sigmask(SIG_UNBLOCK, &closeSignals, nullptr);
    const BoxProcess process{watch, getpid()};
    [[maybe_unused]] ssize_t n = write(fd, &process, sizeof process);
}

bool MakePipe(std::atomic<int>& writeEnd, int& readEnd)
{
    if (writeEnd.load() >= 0)
        return true;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    readEnd = fds[0];
    writeEnd.store(fds[1]);
    return true;
}

bool MakePipes()
{
    static std::once_flag forkHandler;
    std::call_once(forkHandler, [] { pthread_atfork(nullptr, nullptr, TellTheWatch); });
    return MakePipe(g_WakeWrite, g_WakeRead) && MakePipe(g_BoxWrite, g_BoxRead);
}

void Drain(int fd)
{
    char bytes[256];
    while (read(fd, bytes, sizeof bytes) > 0)
    {
    }
}

// Catches the signal, keeping what handled it before in `old`, unless the process ignores it.
bool Catch(int signal, struct sigaction& old)
{
    if (sigaction(signal, nullptr, &old) != 0 || (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN))
        return false;
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(signal, &action, nullptr) == 0;
}

} // namespace

ModalSignalWatch::ModalSignalWatch()
{
    if (g_Watching.exchange(true))
        return; // the watch outside this one covers it
    int stop[2];
    if (!MakePipes() || pipe2(stop, O_CLOEXEC) != 0)
    {
        g_Watching.store(false);
        return;
    }
    m_StopRead = stop[0];
    m_StopWrite = stop[1];
    do
        m_Number = ++g_Watches;
    while (m_Number == 0);
    Drain(g_WakeRead);
    Drain(g_BoxRead);
    for (std::atomic<int>& slot : g_Received)
        slot.store(0);
    try
    {
        m_Watcher = std::thread([this] { Watch(); });
    }
    catch (const std::system_error&)
    {
        close(m_StopRead);
        close(m_StopWrite);
        g_Watching.store(false);
        return;
    }
    g_WatchingProcess.store(getpid());
    t_Watch = m_Number;
    for (std::size_t i = 0; i < kSignals; ++i)
        g_Caught[i] = Catch(kCloseSignals[i], g_Old[i]);
    m_Armed = true;
}

ModalSignalWatch::~ModalSignalWatch()
{
    if (!m_Armed)
        return;
    t_Watch = 0;
    for (std::size_t i = 0; i < kSignals; ++i)
        if (g_Caught[i])
            sigaction(kCloseSignals[i], &g_Old[i], nullptr);
    const char byte = 0;
    [[maybe_unused]] ssize_t n = write(m_StopWrite, &byte, 1);
    m_Watcher.join();
    close(m_StopRead);
    close(m_StopWrite);
    int received[kSignals];
    for (std::size_t i = 0; i < kSignals; ++i)
        received[i] = g_Received[i].exchange(0);
    g_Watching.store(false);
    // Handed on: with SDL's handler in place each becomes the window's close (a hangup through
    // SIGTERM); with none, the default action ends the process as the signal asked.
    for (int signal : received)
        if (signal != 0)
            raise(signal);
}

int ModalSignalWatch::Signal() const
{
    return m_Armed ? g_Received[0].load() : 0;
}

void ModalSignalWatch::Watch()
{
    for (;;)
    {
        pollfd fds[3] = {{m_StopRead, POLLIN, 0}, {g_WakeRead, POLLIN, 0}, {g_BoxRead, POLLIN, 0}};
        if (poll(fds, 3, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents != 0)
            return;
        if (fds[1].revents != 0)
            Drain(g_WakeRead); // a child's copy of the handler may write too: the signals are ours
        if (fds[2].revents != 0)
            ReadBoxProcesses();
        // Once a signal came, each of the box's processes ends as soon as it is known: the box may
        // start after the signal, and a box that failed is followed by another way of showing it.
        if (g_Received[0].load() != 0)
            EndBoxProcesses();
    }
}

void ModalSignalWatch::ReadBoxProcesses()
{
    // Each record was written whole, so the pipe holds whole records only.
    BoxProcess records[64];
    ssize_t bytes = 0;
    while ((bytes = read(g_BoxRead, records, sizeof records)) > 0)
        for (std::size_t i = 0; i < static_cast<std::size_t>(bytes) / sizeof(BoxProcess); ++i)
            if (records[i].watch == m_Number)
                m_BoxProcesses.push_back(records[i].pid);
}

void ModalSignalWatch::EndBoxProcesses()
{
    for (; m_Ended < m_BoxProcesses.size(); ++m_Ended)
    {
        // Only a child of ours that was not waited for yet: until then its id is nobody else's.
        const pid_t pid = m_BoxProcesses[m_Ended];
        siginfo_t info = {};
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == 0)
            kill(pid, SIGKILL); // whatever it made of its signals since
    }
}

} // namespace plat
