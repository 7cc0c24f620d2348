#include "core/private_profile.h"

#include "platform/ascii.h"
#include "platform/host_paths.h"

#include <cstdio>
#include <memory>

namespace
{

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string Trim(const std::string& text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace

std::string GetPrivateProfileStringFromText(const std::string& section, const std::string& key,
                                            const std::string& defaultValue, const std::string& text)
{
    // A text with a zero byte is no ini file.
    if (text.find('\0') != std::string::npos)
        return defaultValue;
    const std::string wantedSection = Trim(section), wantedKey = Trim(key);
    bool inSection = false;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[')
        {
            const std::size_t close = line.find(']');
            inSection = close != std::string::npos &&
                        plat::EqualsNoCaseAscii(Trim(line.substr(1, close - 1)), wantedSection);
            continue;
        }
        if (!inSection)
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || !plat::EqualsNoCaseAscii(Trim(line.substr(0, equals)), wantedKey))
            continue;
        std::string value = Trim(line.substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.size() > kPrivateProfileMaxValue)
            value.resize(kPrivateProfileMaxValue);
        return value;
    }
    return defaultValue;
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& path)
{
    plat::FileInfo info;
    if (!plat::StatPath(path, info) || info.isFolder || info.size > kPrivateProfileMaxFile)
        return defaultValue;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(plat::OpenFile(path, "rb"), &std::fclose);
    if (!file)
        return defaultValue;
    std::string text;
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
    {
        text.append(buffer, read);
        if (text.size() > kPrivateProfileMaxFile)
            return defaultValue; // grew while being read
    }
    return GetPrivateProfileStringFromText(section, key, defaultValue, text);
}
