#include "platform/settings_store.h"

#include "platform/atomic_file.h"
#include "platform/host_paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <sys/stat.h>

namespace plat
{
namespace
{

const char kFileName[] = "settings.ini";
const char kHeader[] = "# Zephon Puzzle settings. Written by the game; edit only while it is not running.";

std::string HomeBased(const char* variable, const char* underHome)
{
    const char* v = std::getenv(variable);
    if (v && *v == '/')
        return v;
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return {};
    return std::string(home) + underHome;
}

// mkdir -p for a host folder; false with the reason (an errno value) in `error`.
bool MakeFolders(const std::string& path, int* error = nullptr)
{
    const auto fail = [error](int code)
    {
        if (error)
            *error = code;
        return false;
    };
    for (std::size_t i = 1; i <= path.size(); ++i)
    {
        if (i < path.size() && path[i] != '/')
            continue;
        std::string part = path.substr(0, i);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return fail(errno);
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return fail(errno);
    return S_ISDIR(st.st_mode) || fail(ENOTDIR); // a file where a folder goes
}

bool ValidName(const std::string& name)
{
    if (name.empty())
        return false;
    for (char c : name)
        if (c == '=' || c == '\n' || c == '\r' || c == '#')
            return false;
    return true;
}

} // namespace

std::string SettingsFolderHost()
{
    std::string base = HomeBased("XDG_CONFIG_HOME", "/.config");
    return base.empty() ? base : base + "/Tarvik Games/Zephon Puzzle";
}

std::string SettingsFileHost()
{
    const std::string folder = SettingsFolderHost();
    return folder.empty() ? folder : folder + "/" + kFileName;
}

std::string UserDataRootHost()
{
    std::string base = HomeBased("XDG_DATA_HOME", "/.local/share");
    if (base.empty() || !MakeFolders(base))
        return {};
    return base;
}

SettingsStore::OpenResult SettingsStore::Open(const std::string& hostFolder)
{
    m_FilePath.clear();
    m_LockedPath.clear();
    m_KeptAs.clear();
    m_Refusal.clear();
    m_Values.clear();
    m_OpenFailure.clear();
    int error = 0;
    if (hostFolder.empty())
    {
        m_OpenFailure = "no home folder (neither XDG_CONFIG_HOME nor HOME is set)";
        return OpenResult::Failed;
    }
    if (!MakeFolders(hostFolder, &error))
    {
        m_OpenFailure = std::strerror(error);
        return OpenResult::Failed;
    }
    m_FilePath = hostFolder + "/" + kFileName;

    // Kept aside for a look rather than overwritten at the next save.
    const auto damaged = [this](const std::string& why)
    {
        m_Refusal = why;
        m_KeptAs = KeepHostFileAside(m_FilePath);
        return OpenResult::Damaged;
    };
    ReadRefusal refusal = ReadRefusal::None;
    std::FILE* file = OpenHostFileForReading(m_FilePath, &refusal);
    if (!file)
    {
        const int error = errno;
        // Something that is no file of settings stands in the file's place: it holds no settings
        // to lose, and left there it would refuse every save.
        if (refusal == ReadRefusal::NotRegular)
            return damaged("is not a regular file");
        if (refusal == ReadRefusal::TooLarge)
            return damaged("is larger than the " + std::to_string(kMaxReadFileSize >> 20) +
                           " MB the game reads");
        struct stat st;
        if (lstat(m_FilePath.c_str(), &st) != 0 && errno == ENOENT)
            return OpenResult::Created;
        // There but the system will not let it be read (no permission): never written over.
        m_Refusal = std::strerror(error);
        m_LockedPath = m_FilePath;
        m_FilePath.clear();
        return OpenResult::Unreadable;
    }
    std::string text;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        text.append(chunk, n);
    const bool readFailed = std::ferror(file) != 0;
    std::fclose(file);

    if (readFailed)
        return damaged("could not be read whole");
    // The program always writes its header line: an empty file is one cut short.
    if (text.empty())
        return damaged("is empty");
    std::map<std::string, std::string> values;
    bool broken = false;
    std::istringstream in(text);
    for (std::string line; !broken && std::getline(in, line);)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::size_t eq = line.find('=');
        std::string name = line.substr(0, eq);
        if (eq == std::string::npos || !ValidName(name))
        {
            broken = true;
            break;
        }
        values.emplace(name, line.substr(eq + 1)); // a repeated name keeps the first
    }
    if (broken)
        return damaged("is damaged");
    m_Values = std::move(values);
    return OpenResult::Opened;
}

bool SettingsStore::GetInt(const std::string& name, std::uint32_t& value) const
{
    auto it = m_Values.find(name);
    if (it == m_Values.end() || it->second.empty() || it->second.size() > 10)
        return false;
    std::uint64_t v = 0;
    for (char c : it->second)
    {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + std::uint64_t(c - '0');
    }
    if (v > 0xFFFFFFFFull)
        return false;
    value = std::uint32_t(v);
    return true;
}

void SettingsStore::SetInt(const std::string& name, std::uint32_t value) { SetString(name, std::to_string(value)); }

bool SettingsStore::GetString(const std::string& name, std::string& value) const
{
    auto it = m_Values.find(name);
    if (it == m_Values.end())
        return false;
    value = it->second;
    return true;
}

void SettingsStore::SetString(const std::string& name, const std::string& value)
{
    if (!ValidName(name))
        return;
    std::string clean = value;
    for (char& c : clean)
        if (c == '\n' || c == '\r')
            c = ' ';
    m_Values[name] = clean;
}

bool SettingsStore::Save(std::string* why) const
{
    if (m_FilePath.empty())
    {
        if (why)
            *why = "the settings are not open";
        return false;
    }
    std::ostringstream out;
    out << kHeader << '\n';
    for (const auto& [name, value] : m_Values)
        out << name << '=' << value << '\n';
    const std::string text = out.str();
    return WriteHostFileAtomically(m_FilePath, text.data(), text.size(), why);
}

} // namespace plat
