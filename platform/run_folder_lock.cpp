#include "platform/run_folder_lock.h"

#include "platform/host_paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace plat
{

RunFolderLock::~RunFolderLock()
{
    Release();
}

void RunFolderLock::Hold(const std::string& enginePath, const std::function<void()>& whileAlone)
{
    Release();
    std::string host;
    const int folder =
        ToHostPath(enginePath, host) ? open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (folder < 0)
    {
        whileAlone();
        return;
    }
    // Alone: the exclusive lock keeps every other run from starting to use the folder meanwhile.
    if (flock(folder, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK)
        whileAlone();
    // Then shared with the runs that start later (a run alone with it waits for nothing long).
    while (flock(folder, LOCK_SH) != 0 && errno == EINTR)
    {
    }
    m_Folder = folder;
}

void RunFolderLock::Release()
{
    if (m_Folder >= 0)
        close(m_Folder); // the lock goes with it
    m_Folder = -1;
}

} // namespace plat
