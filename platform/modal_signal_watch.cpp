#include "platform/modal_signal_watch.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace plat
{
namespace
{

// The handler tells the watcher through a pipe made once and never closed, so a handler that
// runs late on another thread never writes into a descriptor that was closed or reused.
std::atomic<int> g_WakeWrite{-1};
int g_WakeRead = -1;
volatile sig_atomic_t g_Received = 0;
std::atomic<bool> g_Watching{false};
struct sigaction g_OldInt, g_OldTerm;

void OnSignal(int signal)
{
    const int savedErrno = errno;
    g_Received = signal;
    const int fd = g_WakeWrite.load(std::memory_order_relaxed);
    if (fd >= 0)
    {
        const char byte = 1;
        [[maybe_unused]] ssize_t n = write(fd, &byte, 1);
    }
    errno = savedErrno;
}

bool MakeWakePipe()
{
    if (g_WakeWrite.load() >= 0)
        return true;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    g_WakeRead = fds[0];
    g_WakeWrite.store(fds[1]);
    return true;
}

void DrainWakePipe()
{
    char bytes[64];
    while (read(g_WakeRead, bytes, sizeof bytes) > 0)
    {
    }
}

// The processes the thread started that still exist (zombies included).
std::vector<pid_t> ChildrenOf(pid_t thread)
{
    std::vector<pid_t> children;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/children", static_cast<int>(thread));
    if (std::FILE* file = std::fopen(path, "re"))
    {
        long pid = 0;
        while (std::fscanf(file, "%ld", &pid) == 1)
            children.push_back(static_cast<pid_t>(pid));
        std::fclose(file);
        return children;
    }
    // A kernel without that list: every process whose parent is this process.
    DIR* proc = opendir("/proc");
    if (!proc)
        return children;
    const pid_t self = getpid();
    while (dirent* entry = readdir(proc))
    {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0')
            continue;
        std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
        std::FILE* file = std::fopen(path, "re");
        if (!file)
            continue;
        char line[512];
        const bool read = std::fgets(line, sizeof line, file) != nullptr;
        std::fclose(file);
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const char* close = read ? std::strrchr(line, ')') : nullptr;
        char state = 0;
        long parent = 0;
        if (close && std::sscanf(close + 1, " %c %ld", &state, &parent) == 2 && parent == self)
            children.push_back(static_cast<pid_t>(pid));
    }
    closedir(proc);
    return children;
}

} // namespace

ModalSignalWatch::ModalSignalWatch()
{
    if (g_Watching.exchange(true))
        return; // the watch outside this one covers it
    int stop[2];
    if (!MakeWakePipe() || pipe2(stop, O_CLOEXEC) != 0)
    {
        g_Watching.store(false);
        return;
    }
    m_StopRead = stop[0];
    m_StopWrite = stop[1];
    m_Thread = gettid();
    m_ChildrenBefore = ChildrenOf(m_Thread);
    DrainWakePipe();
    g_Received = 0;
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

    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &g_OldInt);
    sigaction(SIGTERM, &action, &g_OldTerm);
    m_Armed = true;
}

ModalSignalWatch::~ModalSignalWatch()
{
    if (!m_Armed)
        return;
    sigaction(SIGINT, &g_OldInt, nullptr);
    sigaction(SIGTERM, &g_OldTerm, nullptr);
    const char byte = 0;
    [[maybe_unused]] ssize_t n = write(m_StopWrite, &byte, 1);
    m_Watcher.join();
    close(m_StopRead);
    close(m_StopWrite);
    const int signal = g_Received;
    g_Received = 0;
    g_Watching.store(false);
    // Handed on: with SDL's handler in place it becomes the window's close; with none, the
    // default action ends the process as the signal asked.
    if (signal != 0)
        raise(signal);
}

int ModalSignalWatch::Signal() const
{
    return m_Armed ? static_cast<int>(g_Received) : 0;
}

void ModalSignalWatch::Watch()
{
    bool signalled = false;
    for (;;)
    {
        pollfd fds[2] = {{m_StopRead, POLLIN, 0}, {g_WakeRead, POLLIN, 0}};
        // Once signalled, the box is looked for again and again: it may not have started yet,
        // and a box that failed is followed by another way of showing it.
        const int ready = poll(fds, 2, signalled ? 50 : -1);
        if (ready < 0 && errno != EINTR)
            return;
        if (ready > 0 && fds[0].revents != 0)
            return;
        if (ready > 0 && fds[1].revents != 0)
        {
            DrainWakePipe();
            signalled = true;
        }
        if (signalled)
            EndNewChildren();
    }
}

void ModalSignalWatch::EndNewChildren()
{
    for (pid_t child : ChildrenOf(m_Thread))
        if (std::find(m_ChildrenBefore.begin(), m_ChildrenBefore.end(), child) == m_ChildrenBefore.end())
            kill(child, SIGKILL); // it carries our handlers: nothing less ends it
}

} // namespace plat
