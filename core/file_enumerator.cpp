#include "core/file_enumerator.h"

#include "core/file_functions.h"
#include "platform/find_file.h"

std::vector<std::string>& CFileEnumerator::Enumerate(const std::string& folder, const std::string& pattern,
                                                     bool recursive, bool normalise)
{
    plat::FileSearch search;
    if (search.First(folder + "\\" + pattern))
    {
        do
        {
            if (search.Current().isFolder)
                continue;
            std::string path = folder + '\\' + search.Current().name;
            if (normalise)
                NormalisePath(path);
            m_Paths.push_back(std::move(path));
        } while (search.Next());
    }
    if (recursive && search.First(folder + "\\*.*"))
    {
        std::vector<std::string> subfolders;
        do
        {
            const plat::FindData& d = search.Current();
            if (d.isFolder && d.name != "." && d.name != "..")
                subfolders.push_back(d.name);
        } while (search.Next());
        for (const std::string& name : subfolders)
            Enumerate(folder + '\\' + name, pattern, recursive, normalise);
    }
    return m_Paths;
}
