#include "core/looked_for.h"

#include "core/file_functions.h"
#include "core/group_file.h"
#include "platform/ascii.h"
#include "platform/host_paths.h"

std::string PackEntryName(const std::string& path)
{
    const std::string folder = GetExeFolder();
    std::string name =
        path.size() > folder.size() && plat::EqualsNoCaseAscii(path.substr(0, folder.size()), folder)
            ? path.substr(folder.size())
            : path;
    for (char& c : name)
        if (c == '/')
            c = '\\';
    return name;
}

std::string WhereLookedFor(const std::string& path, const std::vector<tRefusedCopy>& refused)
{
    const std::string pack = CGroupFile::Instance()->NameForMessages();
    if (refused.empty())
        return "there is no " + PackEntryName(path) + " beside the program or in " + pack;
    std::string places;
    for (const tRefusedCopy& copy : refused)
        places += (places.empty() ? "" : ",\nand ") +
                  (copy.m_bPacked ? "its copy in " + pack : plat::HostPathForMessage(copy.m_sPath)) + " " +
                  copy.m_sRefused;
    if (!refused.back().m_bPacked)
        places += ",\nand " + pack + " holds no copy of it";
    return places;
}
