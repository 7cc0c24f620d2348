// A named block of shared memory that another process can open by name, read-write for this
// process. The block exists under its name while the object holds it; releasing it (or
// destroying the object) unmaps it and removes the name, so nothing outlives the program.
#pragma once

#include <cstddef>
#include <string>

namespace plat
{

class SharedMemory
{
  public:
    SharedMemory() = default;
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // Creates a zero-filled block of `size` bytes under `name` (letters, digits, '_', '-' and
    // '.'; the platform's naming is added here) and maps it. A stale block of the same name,
    // left by an earlier process, is replaced. False, and nothing held, on any failure.
    bool Create(const std::string& name, std::size_t size);
    // Unmaps the block and removes its name; nothing when none is held.
    void Release();

    void* Data() const { return m_pData; }
    std::size_t Size() const { return m_Size; }
    bool IsOpen() const { return m_pData != nullptr; }

    // The name under which other processes open a block called `name` (with shm_open).
    static std::string SystemName(const std::string& name);

  private:
    std::string m_SystemName;
    void* m_pData = nullptr;
    std::size_t m_Size = 0;
};

} // namespace plat
