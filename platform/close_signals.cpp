#include "platform/close_signals.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace plat
{
namespace
{

void OnHangup(int)
{
    const int savedErrno = errno;
    // To the process, not to this thread: a thread that blocks SIGTERM leaves it to another.
    kill(getpid(), SIGTERM);
    errno = savedErrno;
}

bool Is(const struct sigaction& action, void (*handler)(int))
{
    return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == handler;
}

} // namespace

void HandleHangupAsTermination()
{
    struct sigaction hangup = {}, termination = {};
    if (sigaction(SIGHUP, nullptr, &hangup) != 0 || sigaction(SIGTERM, nullptr, &termination) != 0)
        return;
    if (!Is(hangup, SIG_DFL) || Is(termination, SIG_IGN))
        return;
    struct sigaction action = {};
    action.sa_handler = OnHangup;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, nullptr);
}

} // namespace plat
