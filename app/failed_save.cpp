#include "app/failed_save.h"

#include "core/debug_log.h"
#include "platform/failed_saves.h"
#include "platform/host_paths.h"

void ReportFailedSave(const char* what, const std::string& enginePath, const std::string& why)
{
    ReportFailedHostSave(what, plat::HostPathForMessage(enginePath), why);
}

void ReportFailedHostSave(const char* what, const std::string& hostPath, const std::string& why)
{
    // A failed save leaves what stood there untouched: a file there now is the one saved before.
    plat::FileInfo info;
    const bool oldKept = plat::StatPath(plat::ToEnginePath(hostPath), info) && !info.isFolder;
    CDebugLog::Instance()->Print(1, "Error: could not write the %s \"%s\": %s; %s.", what, hostPath.c_str(),
                                 why.c_str(), oldKept ? "the old one is kept" : "there is no older one");
    plat::ReportFailedSave(what, hostPath, why, oldKept);
}
