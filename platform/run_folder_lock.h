// The lock a run of the program holds on a folder it shares with other runs (the debug log's):
// held while the object lives (the system drops it when the process ends, however it ends), it
// tells a run that starts whether another still uses the folder, and lets it do what only a run
// alone there may do (such as deleting what earlier runs left) before any other starts using it.
#pragma once

#include <functional>
#include <string>

namespace plat
{

class RunFolderLock
{
  public:
    RunFolderLock() = default;
    ~RunFolderLock();
    RunFolderLock(const RunFolderLock&) = delete;
    RunFolderLock& operator=(const RunFolderLock&) = delete;

    // Takes the lock on the folder (an engine path), after `whileAlone` when no other run holds
    // it. A folder that cannot be opened or locked counts as one used by no other run.
    void Hold(const std::string& enginePath, const std::function<void()>& whileAlone);
    void Release();

  private:
    int m_Folder = -1;
};

} // namespace plat
