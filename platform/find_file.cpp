#include "platform/find_file.h"
#include "platform/ascii.h"

#include "platform/host_paths.h"

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>

namespace plat
{
namespace
{

bool MatchPlain(std::string_view p, std::string_view n)
{
    size_t pi = 0, ni = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (ni < n.size())
    {
        if (pi < p.size() && (p[pi] == '?' || LowerAscii(p[pi]) == LowerAscii(n[ni])))
        {
            ++pi;
            ++ni;
        }
        else if (pi < p.size() && p[pi] == '*')
        {
            starP = pi++;
            starN = ni;
        }
        else if (starP != std::string_view::npos)
        {
            pi = starP + 1;
            ni = ++starN;
        }
        else
            return false;
    }
    while (pi < p.size() && p[pi] == '*')
        ++pi;
    return pi == p.size();
}

bool HasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

bool NoCaseLess(const FindData& a, const FindData& b)
{
    size_t n = std::min(a.name.size(), b.name.size());
    for (size_t i = 0; i < n; ++i)
    {
        char x = LowerAscii(a.name[i]), y = LowerAscii(b.name[i]);
        if (x != y)
            return (unsigned char)x < (unsigned char)y;
    }
    if (a.name.size() != b.name.size())
        return a.name.size() < b.name.size();
    return a.name < b.name;
}

void Fill(FindData& d, const struct stat& st)
{
    d.isFolder = S_ISDIR(st.st_mode);
    d.size = std::uint64_t(st.st_size);
    d.modTime = std::int64_t(st.st_mtime);
}

} // namespace

bool MatchWildcard(std::string_view pattern, std::string_view name)
{
    if (MatchPlain(pattern, name))
        return true;
    // "name.*" also matches "name", and "name." matches a name without a dot.
    bool noDot = name.find('.') == std::string_view::npos;
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" && noDot)
        return MatchPlain(pattern.substr(0, pattern.size() - 2), name);
    if (!pattern.empty() && pattern.back() == '.' && noDot)
        return MatchPlain(pattern.substr(0, pattern.size() - 1), name);
    return false;
}

bool FileSearch::First(const std::string& enginePattern)
{
    m_Found.clear();
    m_Pos = 0;
    size_t sep = enginePattern.find_last_of("\\/");
    std::string folder = sep == std::string::npos ? std::string() : enginePattern.substr(0, sep + 1);
    std::string pattern = sep == std::string::npos ? enginePattern : enginePattern.substr(sep + 1);
    if (folder.empty() && pattern.size() >= 2 && pattern[1] == ':')
    {
        folder = pattern.substr(0, 2);
        pattern = pattern.substr(2);
    }
    if (pattern.empty())
        return false;

    std::string hostFolder;
    if (!ToHostPath(folder.empty() ? std::string(".") : folder, hostFolder))
        return false;
    if (hostFolder.empty() || hostFolder.back() != '/')
        hostFolder += '/';

    if (!HasWildcard(pattern))
    {
        std::string host;
        struct stat st;
        if (!ToHostPath(enginePattern, host) || stat(host.c_str(), &st) != 0)
            return false;
        FindData d;
        size_t slash = host.find_last_of('/');
        d.name = slash == std::string::npos ? host : host.substr(slash + 1);
        Fill(d, st);
        m_Found.push_back(std::move(d));
        return true;
    }

    DIR* dir = opendir(hostFolder.c_str());
    if (!dir)
        return false;
    while (dirent* e = readdir(dir))
    {
        std::string_view n(e->d_name);
        if (n == "." || n == ".." || !MatchWildcard(pattern, n))
            continue;
        std::string full = hostFolder + e->d_name;
        struct stat st;
        if (lstat(full.c_str(), &st) != 0)
            continue;
        if (S_ISLNK(st.st_mode))
        {
            // Links to files count as files; links to folders and broken links are skipped.
            if (stat(full.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
                continue;
        }
        FindData d;
        d.name = e->d_name;
        Fill(d, st);
        m_Found.push_back(std::move(d));
    }
    closedir(dir);
    std::sort(m_Found.begin(), m_Found.end(), NoCaseLess);
    return !m_Found.empty();
}

const FindData& FileSearch::Current() const
{
    static const FindData none;
    return m_Found.empty() ? none : m_Found[m_Pos];
}

bool FileSearch::Next()
{
    if (m_Pos + 1 >= m_Found.size())
    {
        m_Pos = m_Found.size() ? m_Found.size() - 1 : 0;
        return false;
    }
    ++m_Pos;
    return true;
}

} // namespace plat
