#include "platform/gfx/texture_loader.h"

#include <cstring>

namespace gfx
{

std::uint32_t ConvertArgb(Color c, Format format)
{
    std::uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    switch (format)
    {
    case Format::A8R8G8B8:
        return c;
    case Format::X8R8G8B8:
        return c | 0xFF000000u;
    case Format::R5G6B5:
        return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
    case Format::X1R5G5B5:
        return 0x8000u | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    case Format::A1R5G5B5:
        return (a >= 128 ? 0x8000u : 0u) | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    case Format::A4R4G4B4:
        return (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
    case Format::X4R4G4B4:
        return 0xF000u | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
    case Format::L8:
        return (r * 77 + g * 150 + b * 29 + 128) >> 8;
    case Format::A8:
        return a;
    case Format::A8L8:
        return a << 8 | ((r * 77 + g * 150 + b * 29 + 128) >> 8);
    default:
        return 0;
    }
}

Result CreateTextureFromFileInMemoryEx(Device* device, const void* data, std::size_t size,
                                       std::uint32_t width, std::uint32_t height, std::uint32_t mipLevels,
                                       std::uint32_t usage, Format format, Pool pool, std::uint32_t filter,
                                       std::uint32_t, Color colorKey, ImageInfo* info, Texture** texture,
                                       std::string* error)
{
    std::string ignored;
    if (!error)
        error = &ignored;
    if (!texture || !device)
        return result::InvalidCall;
    *texture = nullptr;
    Image image;
    if (!DecodeImage(data, size, &image, error))
        return result::InvalidArg;
    Format fileFormat = image.hasAlpha ? Format::A8R8G8B8 : Format::X8R8G8B8;
    if (info)
        *info = ImageInfo{image.width, image.height, 1, 1, fileFormat, ResourceType::Texture, image.format};
    if (width == 0 || width == kDefault)
        width = image.width;
    if (height == 0 || height == kDefault)
        height = image.height;
    if (format == Format::Unknown)
        format = fileFormat;
    if (mipLevels == kDefault)
        mipLevels = 0;
    Result r = device->CreateTexture(width, height, mipLevels, usage, format, pool, texture);
    if (r != result::Ok)
    {
        *error = "the device cannot make a texture of that size and format";
        return r;
    }
    LockedRect locked;
    if ((r = (*texture)->LockRect(0, &locked, nullptr, 0)) != result::Ok)
    {
        (*texture)->Release();
        *texture = nullptr;
        return r;
    }
    std::uint32_t bytes = TexelBytes(format);
    bool place = (filter & 0xFF) == filter::None;
    for (std::uint32_t y = 0; y < height; ++y)
    {
        auto* row = static_cast<std::uint8_t*>(locked.pBits) + std::size_t(y) * locked.Pitch;
        for (std::uint32_t x = 0; x < width; ++x)
        {
            Color c = 0;
            if (place)
            {
                if (x < image.width && y < image.height)
                    c = image.argb[std::size_t(y) * image.width + x];
            }
            else
            {
                std::uint32_t sx = static_cast<std::uint32_t>(std::uint64_t(x) * image.width / width);
                std::uint32_t sy = static_cast<std::uint32_t>(std::uint64_t(y) * image.height / height);
                c = image.argb[std::size_t(sy) * image.width + sx];
            }
            if (colorKey && c == colorKey)
                c = 0;
            std::uint32_t bits = ConvertArgb(c, format);
            std::memcpy(row + std::size_t(x) * bytes, &bits, bytes); // little-endian: the low bytes
        }
    }
    (*texture)->UnlockRect(0);
    return result::Ok;
}

} // namespace gfx
