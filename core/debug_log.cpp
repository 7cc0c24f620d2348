#include "core/debug_log.h"

#include "core/file_functions.h"
#include "platform/find_file.h"
#include "platform/host_paths.h"
#include "platform/local_time.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace
{
// Room for one formatted message; longer messages are cut.
constexpr size_t kMessageRoom = 1024;
} // namespace

std::string CDebugLog::FolderPath() { return GetExeFolder() + "\\DebugLogs"; }

std::string CDebugLog::FilePathOf(int index)
{
    char name[32];
    std::snprintf(name, sizeof name, "\\Debug%.4i.log", index);
    return FolderPath() + name;
}

std::string CDebugLog::ClaimFile(int index)
{
    // Created, never opened as it is: two runs that ask for one number get one each.
    for (int n = index; n >= 0 && n < index + 100000; ++n)
    {
        const std::string path = FilePathOf(n);
        if (std::FILE* f = plat::OpenFile(path, "wbx"))
        {
            std::fclose(f);
            return path;
        }
        if (errno != EEXIST)
            break; // a folder that cannot be written: the lines are lost whatever the name
    }
    return FilePathOf(index);
}

void CDebugLog::Init()
{
    CreateFolder(FolderPath());
    // The logs of earlier runs go, unless another run still writes there: its log stays whole.
    m_LogFolderLock.Hold(FolderPath(), [this] { DeleteOldLogs(); });
    m_FileIndex = 0;
    m_FilePath = FilePathOf(0);
    m_FileClaimed = false; // by the first line: a run that writes nothing leaves no file
}

void CDebugLog::DeleteOldLogs()
{
    const std::string folder = FolderPath();
    std::vector<std::string> names;
    plat::FileSearch search;
    if (search.First(folder + "\\debug*.log"))
    {
        do
        {
            if (!search.Current().isFolder)
                names.push_back(search.Current().name);
        } while (search.Next());
    }
    for (const std::string& name : names)
        plat::RemoveFile(folder + "\\" + name);
}

void CDebugLog::Print(int level, const char* format, ...)
{
    if (m_FileIndex < 0 || level > GetLevel())
        return;
    va_list args;
    va_start(args, format);
    Write(format, args);
    va_end(args);
}

void CDebugLog::PrintAlways(const char* format, ...)
{
    if (m_FileIndex < 0)
        return;
    va_list args;
    va_start(args, format);
    Write(format, args);
    va_end(args);
}

void CDebugLog::PrintFailure(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const bool logged = m_FileIndex >= 0 && Write(format, args);
    if (!logged)
    {
        char message[kMessageRoom];
        std::vsnprintf(message, sizeof message, format, again);
        std::fprintf(stderr, "zephon: %s\n", message);
    }
    va_end(again);
    va_end(args);
}

bool CDebugLog::Write(const char* format, va_list args)
{
    char message[kMessageRoom];
    std::vsnprintf(message, sizeof message, format, args);

    ++m_LineCount;
    const int k = m_LineCount / 1000;
    if (k != m_FileIndex || !m_FileClaimed)
    {
        m_FileIndex = k;
        m_FilePath = ClaimFile(k);
        m_FileClaimed = true;
    }
    const plat::LocalTime t = plat::GetLocalTime();
    // A whole line, its newline included, fits the same room; a longer message is cut.
    char line[kMessageRoom];
    int n = std::snprintf(line, sizeof line - 1, "%04i (%02i:%02i:%02i.%03i): %s", m_LineCount, t.hour, t.minute,
                          t.second, t.millisecond, message);
    if (n < 0)
        return false;
    size_t len = std::min(size_t(n), sizeof line - 2);
    line[len++] = '\n';
    std::FILE* f = plat::OpenFile(m_FilePath, "ab");
    if (!f)
        return false;
    const bool written = std::fwrite(line, 1, len, f) == len;
    return std::fclose(f) == 0 && written;
}
