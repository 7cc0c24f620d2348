// CRC-32 (the polynomial of zlib, PNG and gzip) of bytes, through zlib: the pack file's
// checksums, written by its maker and checked by its reader.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat
{

// The CRC-32 of `size` bytes at `data` continued from `crc` (0 to start).
std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size);

} // namespace plat
