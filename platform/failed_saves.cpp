#include "platform/failed_saves.h"

#include <cstdio>
#include <set>

namespace plat
{
namespace
{

std::set<std::string>& Failed()
{
    static std::set<std::string> files;
    return files;
}

} // namespace

bool ReportFailedSave(const std::string& what, const std::string& hostPath, const std::string& why,
                      bool oldKept)
{
    if (!Failed().insert(hostPath).second)
        return false;
    std::fprintf(stderr, "Zephon Puzzle: the %s \"%s\" could not be saved: %s; %s.\n", what.c_str(),
                 hostPath.c_str(), why.c_str(),
                 oldKept ? "the copy saved before is kept" : "no earlier copy of it exists");
    std::fflush(stderr);
    return true;
}

bool AnySaveFailed()
{
    return !Failed().empty();
}

void ForgetFailedSaves()
{
    Failed().clear();
}

} // namespace plat
