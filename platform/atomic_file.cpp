#include "platform/atomic_file.h"

#include "platform/host_paths.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat
{

bool WriteHostFileAtomically(const std::string& hostPath, const void* data, std::size_t size)
{
    if (hostPath.empty() || hostPath.back() == '/')
        return false;
    // A unique name beside the target, so the rename stays on one file system.
    std::string temp = hostPath + ".tmp-XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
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
            ok = false;
            break;
        }
        p += n;
        left -= std::size_t(n);
    }
    // mkstemp creates the file for the owner only; give it the usual permissions.
    ok = ok && fchmod(fd, 0644) == 0;
    ok = ok && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    ok = ok && std::rename(temp.c_str(), hostPath.c_str()) == 0;
    if (!ok)
        unlink(temp.c_str());
    return ok;
}

bool WriteFileAtomically(const std::string& enginePath, const void* data, std::size_t size)
{
    std::string host;
    if (!ToHostPath(enginePath, host))
        return false;
    return WriteHostFileAtomically(host, data, size);
}

} // namespace plat
