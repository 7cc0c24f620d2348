// Directory search over engine paths with Windows wildcard rules: '*' and '?', names compared
// without regard to case, and a pattern ending in ".*" (such as "*.*") also matching names
// without a dot. Entries come in a stable order (by name, ignoring case); "." and ".." are never
// returned, and folders reached through symbolic links are left out, so recursive walks cannot
// loop or leave their tree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat
{

bool MatchWildcard(std::string_view pattern, std::string_view name);

struct FindData
{
    std::string name; // the name as it is on disk
    bool isFolder = false;
    std::uint64_t size = 0;
    std::int64_t modTime = 0; // seconds since 1970, UTC
};

// Find-first / find-next over one folder.
class FileSearch
{
  public:
    // Searches for an engine pattern such as "Z:\Models\*.lbm"; false when nothing matches.
    bool First(const std::string& enginePattern);
    // Moves to the next entry; false when there is none.
    bool Next();
    // The current entry; an empty entry when the search found nothing.
    const FindData& Current() const;

  private:
    std::vector<FindData> m_Found;
    size_t m_Pos = 0;
};

} // namespace plat
