// Decoding of texture image files into 32-bit ARGB pixels (rows from the top): PNG through
// libpng, JPEG through libjpeg, and small decoders of our own for DDS (DXT1, DXT3, DXT5 and
// uncompressed), TGA and BMP. Every decoder checks the sizes and offsets it reads: damaged or
// truncated data fails with a reason, never reads outside the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gfx
{

enum class ImageFileFormat : std::int32_t
{
    Bmp = 0,
    Jpg = 1,
    Tga = 2,
    Png = 3,
    Dds = 4,
};

struct Image
{
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint32_t> argb; // width x height, rows from the top
    bool hasAlpha = false;           // the file carries an alpha channel
    ImageFileFormat format = ImageFileFormat::Bmp;
};

// The largest width or height accepted, and the most pixels in all.
constexpr std::uint32_t kMaxImageSide = 16384;
constexpr std::uint64_t kMaxImagePixels = 16ull << 20;

// Recognises the format by its signature (TGA, which has none, last). False with a reason in
// `error` when the data is not an image of a known format or is damaged.
bool DecodeImage(const void* data, std::size_t size, Image* image, std::string* error);

bool DecodePng(const std::uint8_t* data, std::size_t size, Image* image, std::string* error);
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, Image* image, std::string* error);
bool DecodeDds(const std::uint8_t* data, std::size_t size, Image* image, std::string* error);
bool DecodeTga(const std::uint8_t* data, std::size_t size, Image* image, std::string* error);
bool DecodeBmp(const std::uint8_t* data, std::size_t size, Image* image, std::string* error);

// Sizes a decoder may allocate for: false with a reason when they are 0 or too large.
bool CheckImageSize(std::uint64_t width, std::uint64_t height, std::string* error);

} // namespace gfx
