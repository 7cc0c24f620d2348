#include "game/field/level_catalogue.h"

#include "core/file_enumerator.h"
#include "core/file_functions.h"
#include "core/group_file.h"

#include <cctype>
#include <charconv>
#include <vector>

namespace
{

// Reads a positive number at `at` of `name`, moving `at` past it.
bool ReadNumber(const std::string& name, std::size_t& at, int& number)
{
    const char* start = name.data() + at;
    const auto [end, error] = std::from_chars(start, name.data() + name.size(), number);
    if (error != std::errc() || end == start || number < 1)
        return false;
    at = static_cast<std::size_t>(end - name.data());
    return true;
}

// "a", "a and b", "a, b and c".
std::string JoinWithAnd(const std::vector<std::string>& parts)
{
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        if (i > 0)
            text += i + 1 == parts.size() ? " and " : ", ";
        text += parts[i];
    }
    return text;
}

} // namespace

CLevelCatalogue CLevelCatalogue::Read()
{
    const std::string folder = GetExeFolder() + "Levels";
    CFileEnumerator enumerator;
    std::vector<std::string> paths = enumerator.Enumerate(folder, "*.lbm", false, false);
    CGroupFile::Instance()->ListFiles(paths, folder, "*.lbm", false);
    CLevelCatalogue catalogue;
    for (const std::string& path : paths)
        catalogue.AddFile(path.substr(path.find_last_of("\\/") + 1));
    return catalogue;
}

void CLevelCatalogue::AddFile(const std::string& fileName)
{
    std::string name;
    for (const char c : fileName)
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t at = 1;
    int episode = 0, level = 0;
    if (name.empty() || name[0] != 'e' || !ReadNumber(name, at, episode) || at >= name.size() ||
        name[at] != 'l')
        return;
    ++at;
    if (!ReadNumber(name, at, level) || name.compare(at, std::string::npos, ".lbm") != 0)
        return;
    m_Levels[episode].insert(level);
}

bool CLevelCatalogue::HasLevel(int episode, int level) const
{
    const auto found = m_Levels.find(episode);
    return found != m_Levels.end() && found->second.count(level) != 0;
}

std::string CLevelCatalogue::DescribeLevels(int episode) const
{
    const auto found = m_Levels.find(episode);
    if (found == m_Levels.end())
        return {};
    std::vector<std::string> runs;
    const std::set<int>& levels = found->second;
    for (auto it = levels.begin(); it != levels.end();)
    {
        const int first = *it;
        int last = first;
        while (++it != levels.end() && *it == last + 1)
            last = *it;
        runs.push_back(first == last ? std::to_string(first)
                                     : std::to_string(first) + " to " + std::to_string(last));
    }
    return JoinWithAnd(runs);
}

std::string CLevelCatalogue::DescribeEpisodes() const
{
    if (m_Levels.empty())
        return "no levels at all";
    std::vector<std::string> episodes;
    for (const auto& [episode, levels] : m_Levels)
        episodes.push_back(std::to_string(episode) + " (level" + (levels.size() > 1 ? "s " : " ") +
                           DescribeLevels(episode) + ")");
    return (m_Levels.size() > 1 ? "episodes " : "episode ") + JoinWithAnd(episodes);
}
