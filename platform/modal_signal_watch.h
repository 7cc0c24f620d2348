// Lets SIGINT and SIGTERM end a modal wait that blocks its thread, such as a message box: SDL
// shows its box in a child process and waits for it without giving up on a signal. While a
// watch lives, either signal ends the processes the watching thread started since the watch
// began (the box), so the wait returns; when the watch ends, the signal is handed on to what
// handled it before (SDL's quit, which becomes the window's close, or the default end).
#pragma once

#include <sys/types.h>

#include <thread>
#include <vector>

namespace plat
{

class ModalSignalWatch
{
  public:
    ModalSignalWatch();
    ~ModalSignalWatch();
    ModalSignalWatch(const ModalSignalWatch&) = delete;
    ModalSignalWatch& operator=(const ModalSignalWatch&) = delete;

    // The signal received while the watch lived; 0 when none came.
    int Signal() const;

  private:
    void Watch();
    void EndNewChildren();

    bool m_Armed = false; // false for a watch inside another, or when no pipe could be made
    pid_t m_Thread = 0;
    std::vector<pid_t> m_ChildrenBefore;
    int m_StopRead = -1, m_StopWrite = -1;
    std::thread m_Watcher;
};

} // namespace plat
