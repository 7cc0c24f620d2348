// Files of the RIFF family (WAV sound, AVI film) count their bytes in their first eight: one that
// holds fewer than it counts was cut short. Checked before a decoder opens such a file, as the
// decoders themselves take what is there and say nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace plat
{

// Empty when `head` (the first `headLength` bytes of a file of `length` bytes, 12 are enough) is
// no RIFF header, counts no length (0 or all ones: written as it streamed), or the file holds
// what it counts; else why, in words.
inline std::string RiffCutShort(const unsigned char* head, std::size_t headLength, std::uint64_t length)
{
    if (headLength < 8 || std::memcmp(head, "RIFF", 4) != 0)
        return {};
    const std::uint64_t size = std::uint64_t(head[4]) | std::uint64_t(head[5]) << 8 |
                               std::uint64_t(head[6]) << 16 | std::uint64_t(head[7]) << 24;
    if (size == 0 || size == 0xFFFFFFFFu || 8 + size <= length)
        return {};
    return "it is cut short: its header counts " + std::to_string(8 + size) + " bytes, it holds " +
           std::to_string(length);
}

} // namespace plat
