#include "game/progress/user_file.h"

#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/xml_cache.h"
#include "platform/host_paths.h"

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
    const bool kept = plat::RenameFile(stored, stored + ".bad");
    CXmlCache::Instance()->Remove(path);
    CDebugLog::Instance()->Print(1, "Error: the %s file \"%s\" could not be read; %s.", what, stored.c_str(),
                                 kept ? "it was kept as .bad" : "it could not be moved aside");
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
    const std::string userFile = GetUserFolder() + relative;
    const std::string exeFile = GetExeFolder() + relative;
    if (read(userFile))
        return true;
    // Without a per-user folder both names are the executable folder's file, which the program
    // never writes: it is left where it is.
    if (!SameFile(StoredXmlPath(userFile), StoredXmlPath(exeFile)))
        KeepAside(userFile, what);
    return read(exeFile);
}
