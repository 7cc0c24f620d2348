#include "app/failed_save.h"

#include "core/debug_log.h"
#include "platform/host_paths.h"
#include "platform/terminal_text.h"

#include <cstdio>
#include <map>
#include <set>

namespace
{

// The files whose failed save was said on standard error in this run.
std::set<std::string>& Failed()
{
    static std::set<std::string> files;
    return files;
}

// The files no save of this run writes over, with why.
std::map<std::string, std::string>& KeptUnwritten()
{
    static std::map<std::string, std::string> files;
    return files;
}

} // namespace

void ReportFailedSave(const char* what, const std::string& enginePath, const std::string& why)
{
    std::string host;
    ReportFailedHostSave(what, plat::ToHostPath(enginePath, host) ? host : enginePath, why);
}

void ReportFailedHostSave(const char* what, const std::string& hostPath, const std::string& why)
{
    // A failed save leaves what stood there untouched: a file there now is the one saved before.
    plat::FileInfo info;
    const bool oldKept = plat::StatPath(plat::ToEnginePath(hostPath), info) && !info.isFolder;
    const std::string shown = plat::TerminalText(hostPath); // every byte of it, on one line
    CDebugLog::Instance()->Print(1, "Error: could not write the %s \"%s\": %s; %s.", what, shown.c_str(),
                                 why.c_str(), oldKept ? "the old one is kept" : "there is no older one");
    if (!Failed().insert(hostPath).second)
        return;
    std::fprintf(stderr, "zephon: the %s \"%s\" could not be saved: %s; %s.\n", what, shown.c_str(),
                 why.c_str(), oldKept ? "the copy saved before is kept" : "no earlier copy of it exists");
    std::fflush(stderr);
}

void KeepFileUnwritten(const std::string& hostPath, const std::string& why)
{
    KeptUnwritten().emplace(hostPath, why);
}

bool SaveRefusedForKeptFile(const char* what, const std::string& enginePath)
{
    std::string host;
    return SaveRefusedForKeptHostFile(what, plat::ToHostPath(enginePath, host) ? host : enginePath);
}

bool SaveRefusedForKeptHostFile(const char* what, const std::string& hostPath)
{
    const auto kept = KeptUnwritten().find(hostPath);
    if (kept == KeptUnwritten().end())
        return false;
    ReportFailedHostSave(what, hostPath, kept->second);
    return true;
}

bool AnySaveFailed()
{
    return !Failed().empty();
}

void ForgetFailedSaves()
{
    Failed().clear();
    KeptUnwritten().clear();
}
