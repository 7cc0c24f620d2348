#include "platform/shared_memory.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace plat
{

namespace
{
bool ValidName(const std::string& name)
{
    if (name.empty() || name.size() > 200)
        return false;
    for (char c : name)
    {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok)
            return false;
    }
    return name != "." && name != "..";
}
} // namespace

std::string SharedMemory::SystemName(const std::string& name)
{
    return "/" + name;
}

SharedMemory::~SharedMemory()
{
    Release();
}

bool SharedMemory::Create(const std::string& name, std::size_t size)
{
    Release();
    if (!ValidName(name) || size == 0)
        return false;
    const std::string systemName = SystemName(name);

    // Exclusive creation, so a block that someone else prepared is never adopted; a stale one of
    // ours (the name carries the process id, reused after a crash) is removed and made anew.
    int fd = shm_open(systemName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST)
    {
        shm_unlink(systemName.c_str());
        fd = shm_open(systemName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    if (fd < 0)
        return false;

    void* data = MAP_FAILED;
    if (ftruncate(fd, off_t(size)) == 0)
        data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd); // the mapping keeps the block alive; the descriptor is not needed
    if (data == MAP_FAILED)
    {
        shm_unlink(systemName.c_str());
        return false;
    }
    std::memset(data, 0, size);
    m_SystemName = systemName;
    m_pData = data;
    m_Size = size;
    return true;
}

void SharedMemory::Release()
{
    if (!m_pData)
        return;
    munmap(m_pData, m_Size);
    shm_unlink(m_SystemName.c_str());
    m_pData = nullptr;
    m_Size = 0;
    m_SystemName.clear();
}

} // namespace plat
