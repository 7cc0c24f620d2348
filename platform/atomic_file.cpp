#include "platform/atomic_file.h"

#include "platform/host_paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat
{
namespace
{

constexpr char kTempMark[] = ".tmp-";
constexpr std::size_t kTempMarkLength = sizeof kTempMark - 1;
constexpr std::size_t kTempUniqueLength = 6; // mkstemp's XXXXXX

// Flushes a folder's entries, so a file just renamed into it keeps its new name after a crash.
void FlushFolderOf(const std::string& hostPath)
{
    const std::size_t slash = hostPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd); // some file systems cannot flush a folder; the rename itself has succeeded
    close(fd);
}

bool IsTemporaryName(const std::string& name)
{
    const std::size_t tail = kTempMarkLength + kTempUniqueLength;
    if (name.size() <= tail || name.compare(name.size() - tail, kTempMarkLength, kTempMark) != 0)
        return false;
    for (std::size_t i = name.size() - kTempUniqueLength; i < name.size(); ++i)
    {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

bool Exists(const std::string& hostPath)
{
    struct stat st;
    return lstat(hostPath.c_str(), &st) == 0;
}

} // namespace

bool WriteHostFileAtomically(const std::string& hostPath, const void* data, std::size_t size,
                             std::string* why)
{
    // The reason of the first step that failed, kept before the clean-up can change errno.
    int error = 0;
    const auto failed = [&error](int code)
    {
        if (error == 0)
            error = code != 0 ? code : EIO;
        return false;
    };
    const auto tell = [&error, why]
    {
        if (why)
            *why = std::strerror(error);
        return false;
    };
    if (hostPath.empty() || hostPath.back() == '/')
    {
        failed(EISDIR);
        return tell();
    }
    // A unique name beside the target, so the rename stays on one file system.
    std::string temp = hostPath + ".tmp-XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0)
    {
        failed(errno);
        return tell();
    }
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t left = size;
    bool ok = true;
    while (left > 0)
    {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            ok = failed(n < 0 ? errno : ENOSPC);
            break;
        }
        p += n;
        left -= std::size_t(n);
    }
    // mkstemp creates the file for the owner only; give it the usual permissions.
    ok = ok && (fchmod(fd, 0644) == 0 || failed(errno));
    ok = ok && (fsync(fd) == 0 || failed(errno));
    ok = (close(fd) == 0 || failed(errno)) && ok;
    ok = ok && (std::rename(temp.c_str(), hostPath.c_str()) == 0 || failed(errno));
    if (!ok)
    {
        unlink(temp.c_str());
        return tell();
    }
    FlushFolderOf(hostPath);
    return true;
}

bool CanWriteInHostFolder(const std::string& hostFolder, std::string* why)
{
    const std::string folder =
        !hostFolder.empty() && hostFolder.back() == '/' ? hostFolder : hostFolder + "/";
    // Written whole and flushed, as a save would be: a full disk refuses it too.
    const std::string probe = folder + ".write-probe";
    static const char kBytes[8] = {};
    if (!WriteHostFileAtomically(probe, kBytes, sizeof kBytes, why))
        return false;
    unlink(probe.c_str());
    return true;
}

bool CanWriteInFolder(const std::string& engineFolder, std::string* why)
{
    std::string host;
    if (!ToHostPath(engineFolder, host))
    {
        if (why)
            *why = std::strerror(ENOENT);
        return false;
    }
    return CanWriteInHostFolder(host, why);
}

std::string KeepHostFileAside(const std::string& hostPath)
{
    if (hostPath.empty() || !Exists(hostPath))
        return {};
    for (int n = 0; n < 1000; ++n)
    {
        const std::string suffix = n == 0 ? std::string(".bad") : ".bad." + std::to_string(n);
        const std::string aside = hostPath + suffix;
        if (Exists(aside))
            continue;
        if (std::rename(hostPath.c_str(), aside.c_str()) != 0)
            return {};
        FlushFolderOf(hostPath);
        return suffix;
    }
    return {};
}

std::string KeepFileAside(const std::string& enginePath)
{
    std::string host;
    if (!ToHostPath(enginePath, host))
        return {};
    return KeepHostFileAside(host);
}

std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& hostFolder)
{
    std::vector<std::string> removed;
    DIR* dir = hostFolder.empty() ? nullptr : opendir(hostFolder.c_str());
    if (!dir)
        return removed;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir))
        if (IsTemporaryName(entry->d_name))
            names.push_back(entry->d_name);
    closedir(dir);
    const std::string folder = hostFolder.back() == '/' ? hostFolder : hostFolder + "/";
    for (const std::string& name : names)
    {
        struct stat st;
        const std::string path = folder + name;
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(path.c_str()) == 0)
            removed.push_back(name);
    }
    return removed;
}

std::vector<std::string> RemoveStaleTemporaryFilesIn(const std::string& engineFolder)
{
    std::string host;
    if (!ToHostPath(engineFolder, host))
        return {};
    return RemoveStaleTemporaryFiles(host);
}

bool WriteFileAtomically(const std::string& enginePath, const void* data, std::size_t size, std::string* why)
{
    std::string host;
    if (!ToHostPath(enginePath, host))
    {
        if (why)
            *why = std::strerror(ENOENT); // a drive this system does not have
        return false;
    }
    return WriteHostFileAtomically(host, data, size, why);
}

} // namespace plat
