#include "platform/gfx/image.h"

#include <cstring>

namespace gfx
{

bool CheckImageSize(std::uint64_t width, std::uint64_t height, std::string* error)
{
    if (width == 0 || height == 0)
    {
        *error = "the image has no pixels";
        return false;
    }
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
    {
        *error = "the image is too large (" + std::to_string(width) + " x " + std::to_string(height) + ")";
        return false;
    }
    return true;
}

bool DecodeImage(const void* data, std::size_t size, Image* image, std::string* error)
{
    std::string ignored;
    if (!error)
        error = &ignored;
    if (!data || !image || size == 0)
    {
        *error = "no data";
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    *image = Image{};
    bool ok;
    if (size >= 8 && std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0)
        ok = DecodePng(bytes, size, image, error);
    else if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        ok = DecodeJpeg(bytes, size, image, error);
    else if (size >= 4 && std::memcmp(bytes, "DDS ", 4) == 0)
        ok = DecodeDds(bytes, size, image, error);
    else if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        ok = DecodeBmp(bytes, size, image, error);
    else
        ok = DecodeTga(bytes, size, image, error);
    if (!ok)
        *image = Image{};
    return ok;
}

} // namespace gfx
