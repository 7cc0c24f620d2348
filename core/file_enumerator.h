// Collects the paths of the loose files in a folder (optionally its subtree) that match a
// wildcard pattern.
#pragma once

#include <string>
#include <vector>

class CFileEnumerator
{
  public:
    virtual ~CFileEnumerator() = default;

    // Appends the files of `folder` matching `pattern` (then, when recursive, those of every
    // subfolder) as folder + '\' + name, normalised when asked; returns the whole list.
    std::vector<std::string>& Enumerate(const std::string& folder, const std::string& pattern, bool recursive,
                                        bool normalise);

    std::vector<std::string> m_Paths;
};
