// BMP: 1, 4 and 8 bits with a palette, 16 bits (5-5-5 or bit fields), 24 and 32 bits, bottom-up
// or top-down. Run-length encoded bitmaps are refused.
#include "platform/gfx/image.h"

namespace gfx
{
namespace
{

std::uint32_t Read16(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

std::uint32_t Read32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask)
{
    if (!mask)
        return 0;
    int shift = __builtin_ctz(mask);
    std::uint32_t bits = mask >> shift;
    return static_cast<std::uint32_t>((std::uint64_t((pixel & mask) >> shift) * 255 + bits / 2) / bits);
}

} // namespace

bool DecodeBmp(const std::uint8_t* data, std::size_t size, Image* image, std::string* error)
{
    if (size < 26)
    {
        *error = "BMP: the header is missing";
        return false;
    }
    std::uint32_t pixelOffset = Read32(data + 10), infoSize = Read32(data + 14);
    std::int64_t width, height;
    std::uint32_t bitCount, compression = 0, paletteCount = 0;
    std::uint32_t rMask = 0, gMask = 0, bMask = 0, aMask = 0;
    std::size_t paletteEntry = 4;
    if (infoSize == 12) // the old core header
    {
        width = Read16(data + 18);
        height = static_cast<std::int16_t>(Read16(data + 20));
        bitCount = Read16(data + 24);
        paletteEntry = 3;
    }
    else if (infoSize >= 40 && size >= 14 + std::size_t(40))
    {
        width = static_cast<std::int32_t>(Read32(data + 18));
        height = static_cast<std::int32_t>(Read32(data + 22));
        bitCount = Read16(data + 28);
        compression = Read32(data + 30);
        paletteCount = Read32(data + 46);
        if (compression == 3 || compression == 6) // bit fields, after the header or inside it
        {
            std::size_t masks = 14 + 40;
            if (size < masks + 16)
            {
                *error = "BMP: the bit fields are missing";
                return false;
            }
            rMask = Read32(data + masks);
            gMask = Read32(data + masks + 4);
            bMask = Read32(data + masks + 8);
            aMask = (infoSize >= 56 || compression == 6) ? Read32(data + masks + 12) : 0;
        }
        else if (compression != 0)
        {
            *error = "BMP: compressed bitmaps are not supported";
            return false;
        }
    }
    else
    {
        *error = "BMP: unknown header";
        return false;
    }
    bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (width <= 0 || !CheckImageSize(std::uint64_t(width), std::uint64_t(height), error))
    {
        if (width <= 0)
            *error = "BMP: the image has no pixels";
        return false;
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    {
        *error = "BMP: unsupported depth of " + std::to_string(bitCount) + " bits";
        return false;
    }
    auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);

    std::vector<std::uint32_t> palette;
    if (bitCount <= 8)
    {
        std::uint32_t entries = paletteCount ? paletteCount : 1u << bitCount;
        if (entries > 256)
            entries = 256;
        std::size_t at = 14 + std::size_t(infoSize);
        if (at > size || (size - at) / paletteEntry < entries)
        {
            *error = "BMP: the palette is truncated";
            return false;
        }
        for (std::uint32_t i = 0; i < entries; ++i)
        {
            const std::uint8_t* p = data + at + i * paletteEntry;
            palette.push_back(0xFF000000u | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0]);
        }
    }
    if (bitCount == 16 && !rMask)
        rMask = 0x7C00, gMask = 0x03E0, bMask = 0x001F;
    if (bitCount == 32 && !rMask)
        rMask = 0x00FF0000, gMask = 0x0000FF00, bMask = 0x000000FF;

    std::size_t rowBytes = ((std::size_t(w) * bitCount + 31) / 32) * 4;
    if (pixelOffset > size || (size - pixelOffset) / rowBytes < h)
    {
        *error = "BMP: the pixels are truncated";
        return false;
    }
    image->width = w;
    image->height = h;
    image->hasAlpha = aMask != 0;
    image->format = ImageFileFormat::Bmp;
    image->argb.assign(std::size_t(w) * h, 0);
    for (std::uint32_t y = 0; y < h; ++y)
    {
        const std::uint8_t* row = data + pixelOffset + std::size_t(topDown ? y : h - 1 - y) * rowBytes;
        std::uint32_t* out = image->argb.data() + std::size_t(y) * w;
        for (std::uint32_t x = 0; x < w; ++x)
        {
            switch (bitCount)
            {
            case 1:
            case 4:
            case 8:
            {
                std::size_t bit = std::size_t(x) * bitCount;
                std::uint32_t index = (row[bit / 8] >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1);
                if (index >= palette.size())
                {
                    *error = "BMP: a colour index lies outside the palette";
                    return false;
                }
                out[x] = palette[index];
                break;
            }
            case 24:
            {
                const std::uint8_t* p = row + std::size_t(x) * 3;
                out[x] = 0xFF000000u | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
                break;
            }
            default:
            {
                std::uint32_t v =
                    bitCount == 16 ? Read16(row + std::size_t(x) * 2) : Read32(row + std::size_t(x) * 4);
                std::uint32_t a = aMask ? Channel(v, aMask) : 255;
                out[x] = a << 24 | Channel(v, rMask) << 16 | Channel(v, gMask) << 8 | Channel(v, bMask);
                break;
            }
            }
        }
    }
    return true;
}

} // namespace gfx
