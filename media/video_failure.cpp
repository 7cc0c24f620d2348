#include "media/video_failure.h"

#include "core/debug_log.h"
#include "core/media_files.h"
#include "platform/host_paths.h"

void LogVideoCannotBePlayed(const std::string& enginePath, const std::string& why)
{
    CDebugLog::Instance()->Print(1, "Error: the video \"%s\" cannot be played: %s.",
                                 plat::HostPathForMessage(enginePath).c_str(),
                                 why.empty() ? "it cannot be opened" : why.c_str());
    CMediaFiles::SayLooseRefused(enginePath, "cannot be played", why, "the film is not shown");
}
