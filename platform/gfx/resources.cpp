#include "platform/gfx/resources.h"

#include <algorithm>
#include <atomic>

namespace gfx
{
namespace
{

// Texture content stamps, shared by every texture; 0 is never handed out (a GL object that has
// uploaded nothing holds 0).
std::uint32_t NextTextureStamp()
{
    static std::atomic<std::uint32_t> next{1};
    std::uint32_t stamp = next.fetch_add(1, std::memory_order_relaxed);
    return stamp ? stamp : next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

std::uint32_t TexelBytes(Format format)
{
    switch (format)
    {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
        return 4;
    case Format::R5G6B5:
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
    case Format::A4R4G4B4:
    case Format::X4R4G4B4:
    case Format::A8L8:
        return 2;
    case Format::L8:
    case Format::A8:
        return 1;
    default:
        return 0;
    }
}

Texture::Texture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                 Format format, Pool pool)
    : m_Width(width), m_Height(height), m_Levels(levels), m_Usage(usage), m_Format(format), m_Pool(pool),
      m_Revision(NextTextureStamp())
{
    std::uint32_t full = 1;
    for (std::uint32_t size = std::max(width, height); size > 1; size /= 2)
        ++full;
    if (m_Levels == 0 || m_Levels > full)
        m_Levels = full;
    m_Bits.assign(static_cast<std::size_t>(width) * height * TexelBytes(format), 0);
}

Texture::~Texture()
{
    delete m_DeviceObject;
}

Result Texture::GetLevelDesc(std::uint32_t level, SurfaceDesc* desc) const
{
    if (!desc || level >= m_Levels)
        return result::InvalidCall;
    desc->Format = m_Format;
    desc->Type = ResourceType::Surface;
    desc->Usage = m_Usage;
    desc->Pool = m_Pool;
    desc->MultiSampleType = MultiSampleType::None;
    desc->Width = std::max(m_Width >> level, 1u);
    desc->Height = std::max(m_Height >> level, 1u);
    desc->Size = desc->Width * desc->Height * TexelBytes(m_Format);
    return result::Ok;
}

Result Texture::LockRect(std::uint32_t level, LockedRect* locked, const Rect* rect, std::uint32_t flags)
{
    if (!locked || level != 0 || m_Locked)
        return result::InvalidCall;
    std::size_t offset = 0;
    if (rect)
    {
        if (rect->left < 0 || rect->top < 0 || rect->right <= rect->left || rect->bottom <= rect->top ||
            static_cast<std::uint32_t>(rect->right) > m_Width ||
            static_cast<std::uint32_t>(rect->bottom) > m_Height)
            return result::InvalidCall;
        offset = static_cast<std::size_t>(rect->top) * Pitch() +
                 static_cast<std::size_t>(rect->left) * TexelBytes(m_Format);
    }
    m_Locked = true;
    m_WriteLock = !(flags & lock::ReadOnly);
    if (m_WriteLock && m_DeviceObject)
        m_DeviceObject->BeforeWrite();
    locked->Pitch = static_cast<std::int32_t>(Pitch());
    locked->pBits = m_Bits.data() + offset;
    return result::Ok;
}

Result Texture::UnlockRect(std::uint32_t level)
{
    if (level != 0 || !m_Locked)
        return result::InvalidCall;
    m_Locked = false;
    if (m_WriteLock)
        m_Revision = NextTextureStamp();
    return result::Ok;
}

BufferData::BufferData(std::uint32_t length, std::uint32_t usage, Pool pool)
    : m_Usage(usage), m_Pool(pool), m_Bytes(length, 0)
{
}

BufferData::~BufferData()
{
    delete m_DeviceObject;
}

Result BufferData::Lock(std::uint32_t offset, std::uint32_t size, std::uint8_t** data, std::uint32_t flags)
{
    if (!data || m_Locked)
        return result::InvalidCall;
    if (offset > Size())
        return result::InvalidCall;
    if (size == 0) // to the end
        size = Size() - offset;
    if (size > Size() - offset)
        return result::InvalidCall;
    // Discard and no-overwrite promise the driver what the caller will not touch; the copy here
    // is the caller's alone, so both keep the contents.
    m_Locked = true;
    m_WriteLock = !(flags & lock::ReadOnly);
    *data = m_Bytes.data() + offset;
    return result::Ok;
}

Result BufferData::Unlock()
{
    if (!m_Locked)
        return result::InvalidCall;
    m_Locked = false;
    if (m_WriteLock)
        ++m_Revision;
    return result::Ok;
}

} // namespace gfx
