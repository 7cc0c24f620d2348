#include "core/split_string.h"

void SplitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& out)
{
    out.clear();
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find_first_of(delimiters, start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}
