// Splitting text at any of a set of delimiter characters (paths, broker keys, message texts,
// lists in data files).
#pragma once

#include <string>
#include <vector>

// Clears `out`, then appends every non-empty piece of `text` between delimiter characters.
void SplitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& out);
