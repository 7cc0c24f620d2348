#include "game/progress/user_file.h"

#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/xml_cache.h"
#include "platform/atomic_file.h"
#include "platform/host_paths.h"
#include "platform/settings_store.h"

#include <vector>

namespace
{

bool SameFile(std::string a, std::string b)
{
    NormalisePath(a);
    NormalisePath(b);
    return a == b;
}

void KeepAside(const std::string& path, const char* what)
{
    const std::string stored = StoredXmlPath(path);
    if (!PathExists(stored))
        return; // missing, not refused: the first save writes a new one
    const std::string suffix = plat::KeepFileAside(stored);
    CXmlCache::Instance()->Remove(path);
    CDebugLog::Instance()->Print(1, "Error: the %s file \"%s\" could not be read; %s%s.", what, stored.c_str(),
                                 suffix.empty() ? "it could not be moved aside" : "it was kept as ", suffix.c_str());
}

} // namespace

std::string StoredXmlPath(const std::string& path)
{
    const std::string full = MakeFullPath(path);
    return full.size() >= 3 ? full.substr(0, full.size() - 3) + "lbm" : full;
}

bool ReadUserFile(const std::string& relative, const char* what,
                  const std::function<bool(const std::string& path)>& read)
{
    const std::string userFile = JoinPath(GetUserFolder(), relative);
    const std::string exeFile = JoinPath(GetExeFolder(), relative);
    // Either may be missing by design (a first start has no file of its own): only one that is
    // there is read, so a missing one writes no failure into the log.
    const CXmlCache* cache = CXmlCache::Instance();
    if (cache->Exists(userFile) && read(userFile))
        return true;
    // The file the program writes is kept aside wherever it lives: without a per-user folder
    // that is the executable folder's own, and there is nothing else to read.
    KeepAside(userFile, what);
    if (SameFile(StoredXmlPath(userFile), StoredXmlPath(exeFile)))
        return false;
    return cache->Exists(exeFile) && read(exeFile);
}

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
