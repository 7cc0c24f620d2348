// The device's resources: textures, vertex buffers and 16-bit index buffers. Each keeps its
// contents in memory (the copy that locks hand out); a device that draws with GL uploads that
// copy when it changed, keyed by the resource's revision, which every write unlock advances.
#pragma once

#include "platform/gfx/ref_counted.h"
#include "platform/gfx/states.h"
#include "platform/gfx/types.h"

#include <cstdint>
#include <vector>

namespace gfx
{

// Bytes per texel of the formats textures may have; 0 for any other format.
std::uint32_t TexelBytes(Format format);

// What a device attaches to a resource (its GL object); released with the resource.
class DeviceObject
{
  public:
    virtual ~DeviceObject() = default;
    // The resource is about to be written (a write lock): draws the device still holds back
    // that read it must be made first.
    virtual void BeforeWrite() {}
};

class Texture : public RefCounted
{
  public:
    // levels 0 means the full chain down to 1 x 1.
    Texture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
            Format format, Pool pool);

    std::uint32_t GetLevelCount() const { return m_Levels; }
    Result GetLevelDesc(std::uint32_t level, SurfaceDesc* desc) const;
    // Level 0 only: the whole level or a rectangle of it. A lock without lock::ReadOnly counts as
    // a write: the contents are uploaded again before the next draw that uses the texture.
    Result LockRect(std::uint32_t level, LockedRect* locked, const Rect* rect, std::uint32_t flags);
    Result UnlockRect(std::uint32_t level);

    Format GetFormat() const { return m_Format; }
    std::uint32_t Width() const { return m_Width; }
    std::uint32_t Height() const { return m_Height; }
    std::uint32_t Pitch() const { return m_Width * TexelBytes(m_Format); }
    const std::uint8_t* Bits() const { return m_Bits.data(); }
    // A stamp of the contents, never the same for two textures or two contents of one texture
    // in a run (a device may compare stamps of textures it no longer knows to be alive).
    std::uint32_t Revision() const { return m_Revision; }

    DeviceObject* m_DeviceObject = nullptr; // owned

  protected:
    ~Texture() override;

  private:
    std::uint32_t m_Width, m_Height, m_Levels, m_Usage;
    Format m_Format;
    Pool m_Pool;
    std::vector<std::uint8_t> m_Bits; // level 0, rows from the top, no padding
    std::uint32_t m_Revision;
    bool m_Locked = false, m_WriteLock = false;
};

// A vertex or index buffer's bytes with Direct3D's lock rules.
class BufferData : public RefCounted
{
  public:
    std::uint32_t Size() const { return static_cast<std::uint32_t>(m_Bytes.size()); }
    const std::uint8_t* Bytes() const { return m_Bytes.data(); }
    std::uint32_t Revision() const { return m_Revision; }
    bool IsLocked() const { return m_Locked; }
    // size 0 locks from the offset to the end; flags from gfx::lock. InvalidCall when the
    // range leaves the buffer or the buffer is locked already.
    Result Lock(std::uint32_t offset, std::uint32_t size, std::uint8_t** data, std::uint32_t flags);
    Result Unlock();

    DeviceObject* m_DeviceObject = nullptr; // owned

  protected:
    BufferData(std::uint32_t length, std::uint32_t usage, Pool pool);
    ~BufferData() override;
    std::uint32_t m_Usage;
    Pool m_Pool;

  private:
    std::vector<std::uint8_t> m_Bytes;
    std::uint32_t m_Revision = 1;
    bool m_Locked = false, m_WriteLock = false;
};

class VertexBuffer : public BufferData
{
  public:
    VertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, Pool pool)
        : BufferData(length, usage, pool), m_Fvf(fvf)
    {
    }
    std::uint32_t Fvf() const { return m_Fvf; }

  private:
    std::uint32_t m_Fvf;
};

class IndexBuffer : public BufferData
{
  public:
    IndexBuffer(std::uint32_t length, std::uint32_t usage, Pool pool) : BufferData(length, usage, pool) {}
};

} // namespace gfx
