// Lets the close signals (SIGINT, SIGTERM, SIGHUP: close_signals.h) end a modal wait that blocks
// its thread, such as a message box: SDL shows its box in a child process and waits for it
// without giving up on a signal. While a watch lives, every process its thread starts is the
// box's: each tells the watch its id as it starts (a fork handler that acts in the children of
// that thread alone), so processes that other threads start are never taken for the box's,
// whatever the kernel tells of them. In each of the box's processes the close signals take their
// default end again (a SIGTERM sent to the box ends it), and the kernel ends it when the thread
// that started it is gone (the program ended, by a kill -9 too). A close signal ends the box's
// processes, those already there and those that start later, so the wait returns. When the watch
// ends, each signal that came is handed on once (however often it came), in the order they came,
// to what handled it before (SDL's quit, which becomes the window's close, or the default end).
// A signal the process ignores (SIGINT for a job started in the background, SIGHUP under nohup)
// stays ignored, in the box's processes too, and ends nothing.
#pragma once

#include <sys/types.h>

#include <cstdint>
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

    // The first signal received while the watch lived; 0 when none came.
    int Signal() const;

  private:
    void Watch();
    // Takes in the processes the watching thread started that told of themselves.
    void ReadBoxProcesses();
    // Ends each of them that is still there, once.
    void EndBoxProcesses();

    bool m_Armed = false; // false for a watch inside another, or when no pipe could be made
    std::uint32_t m_Number = 0; // tells this watch's processes from an earlier one's
    std::vector<pid_t> m_BoxProcesses;
    std::size_t m_Ended = 0; // how many of them were ended
    int m_StopRead = -1, m_StopWrite = -1;
    std::thread m_Watcher;
};

} // namespace plat
