#include "platform/host_paths.h"
#include "platform/ascii.h"
#include "platform/terminal_text.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat
{
namespace
{

struct State
{
    std::mutex lock;
    std::string exeFolder;              // real executable folder, ending in '/'
    std::string exeOverride;            // tests and tools, ending in '/'
    std::array<std::string, 26> drives; // host folders ending in '/', "" when unmapped
    // (folder + '\0' + lower-case name) -> the name as it is on disk
    std::map<std::string, std::string> caseCache;
};

State& S()
{
    // Never destroyed: static destructors may still touch files (the log).
    static State* s = [] {
        auto* st = new State;
        st->drives['C' - 'A'] = "/";
        return st;
    }();
    return *s;
}

bool IsSep(char c) { return c == '\\' || c == '/'; }

std::string WithSlash(std::string s)
{
    if (s.empty() || s.back() != '/')
        s += '/';
    return s;
}

std::string ReadExecutablePath()
{
    std::vector<char> buf(PATH_MAX + 1);
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    return n > 0 ? std::string(buf.data(), size_t(n)) : std::string();
}

std::string RealExeFolder()
{
    std::string path = ReadExecutablePath();
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string ExeFolderLocked(State& s)
{
    if (!s.exeOverride.empty())
        return s.exeOverride;
    if (s.exeFolder.empty())
        s.exeFolder = RealExeFolder();
    return s.exeFolder;
}

bool Exists(const std::string& host)
{
    struct stat st;
    return lstat(host.c_str(), &st) == 0;
}

// The on-disk spelling of `name` inside `folder` (ending in '/'), or "" when none matches.
std::string FindNameNoCase(State& s, const std::string& folder, const std::string& name)
{
    std::string key = folder;
    key += '\0';
    key += LowerAscii(name);
    auto it = s.caseCache.find(key);
    if (it != s.caseCache.end())
    {
        if (Exists(folder + it->second))
            return it->second;
        s.caseCache.erase(it);
    }
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    std::string wanted = LowerAscii(name);
    std::string best;
    while (dirent* e = readdir(dir))
    {
        std::string_view n(e->d_name);
        if (n.size() != wanted.size() || LowerAscii(n) != wanted)
            continue;
        // Several spellings can exist on a case-sensitive disk: take the first in byte order.
        if (best.empty() || n < best)
            best = n;
    }
    closedir(dir);
    if (!best.empty())
        s.caseCache[key] = best;
    return best;
}

} // namespace

std::string ExecutablePathHost() { return ReadExecutablePath(); }

std::string ExeFolderHost()
{
    State& s = S();
    std::lock_guard<std::mutex> g(s.lock);
    return ExeFolderLocked(s);
}

void SetExeFolderOverride(const std::string& hostFolder)
{
    State& s = S();
    std::lock_guard<std::mutex> g(s.lock);
    s.exeOverride = hostFolder.empty() ? std::string() : WithSlash(hostFolder);
}

void MapDrive(char letter, const std::string& hostFolder)
{
    char up = char(letter & ~0x20);
    if (up < 'A' || up > 'Z' || up == 'Z')
        return;
    State& s = S();
    std::lock_guard<std::mutex> g(s.lock);
    s.drives[size_t(up - 'A')] = hostFolder.empty() ? std::string() : WithSlash(hostFolder);
}

bool ToHostPath(const std::string& enginePath, std::string& hostPath)
{
    State& s = S();
    std::lock_guard<std::mutex> g(s.lock);

    std::string root;
    std::string_view rest(enginePath);
    if (enginePath.size() >= 2 && enginePath[1] == ':')
    {
        char up = char(enginePath[0] & ~0x20);
        if (up < 'A' || up > 'Z')
            return false;
        root = up == 'Z' ? ExeFolderLocked(s) : s.drives[size_t(up - 'A')];
        if (root.empty())
            return false;
        rest.remove_prefix(2);
    }
    else if (!enginePath.empty() && IsSep(enginePath[0]))
        root = s.drives['C' - 'A'];
    // else: relative to the current folder, root stays "".

    std::vector<std::string> parts;
    size_t i = 0;
    while (i < rest.size())
    {
        size_t j = i;
        while (j < rest.size() && !IsSep(rest[j]))
            ++j;
        std::string_view piece = rest.substr(i, j - i);
        if (piece == "..")
        {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (root.empty())
                parts.emplace_back(piece);
            // at a drive root ".." stays at the root
        }
        else if (!piece.empty() && piece != ".")
            parts.emplace_back(piece);
        i = j + 1;
    }

    std::string cur = root;
    bool scanning = true; // once a folder is missing, nothing below it can exist
    for (size_t k = 0; k < parts.size(); ++k)
    {
        const std::string& part = parts[k];
        std::string name = part;
        if (scanning && part != ".." && !Exists(cur + part))
        {
            std::string found = FindNameNoCase(s, cur, part);
            if (found.empty())
                scanning = false;
            else
                name = found;
        }
        cur += name;
        if (k + 1 < parts.size())
            cur += '/';
    }
    if (cur.empty())
        cur = ".";
    hostPath = cur;
    return true;
}

std::string HostPathForMessage(const std::string& enginePath)
{
    std::string host;
    return TerminalText(ToHostPath(enginePath, host) ? host : enginePath);
}

std::string ToEnginePath(const std::string& hostPath)
{
    std::string abs = hostPath;
    if (abs.empty() || abs[0] != '/')
    {
        std::vector<char> buf(PATH_MAX + 1);
        if (getcwd(buf.data(), buf.size()))
            abs = WithSlash(buf.data()) + abs;
    }
    State& s = S();
    std::lock_guard<std::mutex> g(s.lock);

    auto under = [&](const std::string& root) {
        return !root.empty() &&
               (abs.compare(0, root.size(), root) == 0 || abs + '/' == root);
    };
    char drive = 'C';
    std::string root = "/";
    std::string exe = ExeFolderLocked(s);
    if (under(exe))
    {
        drive = 'Z';
        root = exe;
    }
    else
    {
        for (size_t d = 0; d < s.drives.size(); ++d)
        {
            const std::string& r = s.drives[d];
            if (d != 'C' - 'A' && under(r) && r.size() > root.size())
            {
                drive = char('A' + d);
                root = r;
            }
        }
    }
    std::string out{drive, ':', '\\'};
    if (abs.size() > root.size())
        out += abs.substr(root.size());
    for (char& c : out)
        if (c == '/')
            c = '\\';
    return out;
}

bool StatPath(const std::string& enginePath, FileInfo& info)
{
    std::string host;
    struct stat st;
    if (!ToHostPath(enginePath, host) || stat(host.c_str(), &st) != 0)
        return false;
    info.isFolder = S_ISDIR(st.st_mode);
    info.size = std::uint64_t(st.st_size);
    info.modTime = std::int64_t(st.st_mtime);
    return true;
}

std::FILE* OpenHostFileForReading(const std::string& hostPath, ReadRefusal* refusal, std::uint64_t maxSize)
{
    if (refusal)
        *refusal = ReadRefusal::None;
    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    const int fd = open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    ReadRefusal why = ReadRefusal::None;
    if (fstat(fd, &st) != 0)
        why = ReadRefusal::NotRegular;
    else if (!S_ISREG(st.st_mode))
        why = ReadRefusal::NotRegular;
    else if (std::uint64_t(st.st_size) > maxSize)
        why = ReadRefusal::TooLarge;
    if (why == ReadRefusal::None)
    {
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
            if (std::FILE* f = fdopen(fd, "rb"))
                return f;
    }
    close(fd);
    if (refusal)
        *refusal = why;
    errno = why == ReadRefusal::TooLarge ? EFBIG : why == ReadRefusal::NotRegular ? EINVAL : errno;
    return nullptr;
}

std::FILE* OpenFile(const std::string& enginePath, const char* mode, ReadRefusal* refusal, std::uint64_t maxSize)
{
    if (refusal)
        *refusal = ReadRefusal::None;
    std::string host;
    if (!ToHostPath(enginePath, host))
        return nullptr;
    const std::string_view m(mode);
    if (!m.empty() && m[0] == 'r' && m.find('+') == std::string_view::npos)
        return OpenHostFileForReading(host, refusal, maxSize);
    return std::fopen(host.c_str(), mode);
}

bool MakeFolder(const std::string& enginePath, std::string* why)
{
    const auto fail = [why](int error)
    {
        if (why)
            *why = std::strerror(error);
        return false;
    };
    std::string host;
    if (!ToHostPath(enginePath, host))
        return fail(ENOENT);
    if (mkdir(host.c_str(), 0777) == 0)
        return true;
    const int error = errno;
    struct stat st;
    if (error != EEXIST)
        return fail(error);
    return (stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) || fail(ENOTDIR);
}

bool RemoveFile(const std::string& enginePath)
{
    std::string host;
    return ToHostPath(enginePath, host) && unlink(host.c_str()) == 0;
}

bool RenameFile(const std::string& engineFrom, const std::string& engineTo)
{
    std::string from, to;
    return ToHostPath(engineFrom, from) && ToHostPath(engineTo, to) && std::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace plat
