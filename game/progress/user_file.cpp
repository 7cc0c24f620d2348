#include "game/progress/user_file.h"

#include "core/debug_log.h"
#include "core/file_functions.h"
#include "platform/atomic_file.h"
#include "platform/host_paths.h"
#include "platform/settings_store.h"

#include <vector>

std::vector<tRemovedSave> RemoveUnfinishedSaves()
{
    std::vector<tRemovedSave> removed;
    const auto note = [&removed](const std::string& folder, const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            removed.push_back({folder, name});
    };
    const std::string user = GetUserFolder();
    for (const std::string& folder : {user, user + "\\Profiles", user + "\\HighScores"})
        note(folder, plat::RemoveStaleTemporaryFilesIn(folder));
    const std::string settings = plat::SettingsFolderHost();
    note(settings, plat::RemoveStaleTemporaryFiles(settings));
    return removed;
}

void LogRemovedSaves(const std::vector<tRemovedSave>& removed)
{
    for (const tRemovedSave& save : removed)
        CDebugLog::Instance()->Print(2, "Removed \"%s\" in \"%s\", left by a save that did not finish.",
                                     save.sName.c_str(), save.sFolder.c_str());
}
