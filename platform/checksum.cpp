#include "platform/checksum.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace plat
{

std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size)
{
    // zlib counts in uInt: a longer run is fed in pieces.
    const auto* bytes = static_cast<const Bytef*>(data);
    uLong value = crc;
    while (size > 0)
    {
        const std::size_t piece = std::min<std::size_t>(size, UINT_MAX);
        value = crc32(value, bytes, static_cast<uInt>(piece));
        bytes += piece;
        size -= piece;
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace plat
