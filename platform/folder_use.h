// Tells runs of the program that share a folder apart. A run uses the folder while the object
// lives (a lock the system drops when the process ends, however it ends); a run that starts
// learns whether another still uses it, and can do what only a run alone there may do (such as
// deleting what earlier runs left) before any other starts using it.
#pragma once

#include <functional>
#include <string>

namespace plat
{

class FolderUse
{
  public:
    FolderUse() = default;
    ~FolderUse();
    FolderUse(const FolderUse&) = delete;
    FolderUse& operator=(const FolderUse&) = delete;

    // Starts using the folder (an engine path), after `whileAlone` when no other run uses it. A
    // folder that cannot be opened or locked counts as one used by no other run.
    void Begin(const std::string& enginePath, const std::function<void()>& whileAlone);
    void End();

  private:
    int m_Folder = -1;
};

} // namespace plat
