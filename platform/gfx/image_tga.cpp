// TGA: true-colour (15, 16, 24, 32 bits), grey (8 bits) and colour-mapped (8-bit indices)
// images, uncompressed or run-length encoded, with either origin.
#include "platform/gfx/image.h"

namespace gfx
{
namespace
{

std::uint32_t Read16(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

// One pixel of `bytes` bytes (and `depth` bits) as ARGB.
std::uint32_t Pixel(const std::uint8_t* p, std::uint32_t depth, bool alpha)
{
    switch (depth)
    {
    case 8:
        return 0xFF000000u | std::uint32_t(p[0]) * 0x010101u;
    case 15:
    case 16:
    {
        std::uint32_t v = Read16(p);
        std::uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        std::uint32_t a = depth == 16 && alpha ? ((v & 0x8000) ? 255u : 0u) : 255u;
        return a << 24 | (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
    }
    case 24:
        return 0xFF000000u | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
    default:
        return (alpha ? std::uint32_t(p[3]) << 24 : 0xFF000000u) | std::uint32_t(p[2]) << 16 |
               std::uint32_t(p[1]) << 8 | p[0];
    }
}

} // namespace

bool DecodeTga(const std::uint8_t* data, std::size_t size, Image* image, std::string* error)
{
    if (size < 18)
    {
        *error = "TGA: the header is missing";
        return false;
    }
    std::uint32_t idLength = data[0], mapType = data[1], type = data[2];
    std::uint32_t mapFirst = Read16(data + 3), mapLength = Read16(data + 5), mapDepth = data[7];
    std::uint32_t width = Read16(data + 12), height = Read16(data + 14), depth = data[16],
                  descriptor = data[17];
    bool rle = type >= 9;
    std::uint32_t kind = rle ? type - 8 : type; // 1 colour-mapped, 2 true colour, 3 grey
    bool known = (kind == 1 && mapType == 1 && depth == 8 &&
                  (mapDepth == 15 || mapDepth == 16 || mapDepth == 24 || mapDepth == 32)) ||
                 (kind == 2 && (depth == 15 || depth == 16 || depth == 24 || depth == 32)) ||
                 (kind == 3 && depth == 8);
    if (!known || (type != kind && type != kind + 8))
    {
        *error = "not an image file of a known format (TGA type " + std::to_string(type) + ", " +
                 std::to_string(depth) + " bits)";
        return false;
    }
    if (!CheckImageSize(width, height, error))
        return false;
    std::uint32_t alphaBits = descriptor & 0xF;
    // 32-bit pixels carry alpha even when a writer left the descriptor's alpha bits at 0.
    bool alpha = depth == 32 || (depth == 16 && alphaBits > 0) || (kind == 1 && mapDepth == 32);

    std::size_t offset = 18 + idLength;
    std::vector<std::uint32_t> palette;
    if (mapType == 1)
    {
        std::size_t entryBytes = (mapDepth + 7) / 8;
        std::size_t mapBytes = std::size_t(mapLength) * entryBytes;
        if (mapDepth == 0 || offset > size || size - offset < mapBytes)
        {
            *error = "TGA: the colour map is truncated";
            return false;
        }
        // A true-colour image may carry a map it does not use: skipped, whatever its depth.
        for (std::uint32_t i = 0; kind == 1 && i < mapLength; ++i)
            palette.push_back(
                Pixel(data + offset + i * entryBytes, mapDepth, mapDepth == 32 || mapDepth == 16));
        offset += mapBytes;
    }
    if (offset > size)
    {
        *error = "TGA: the pixels are missing";
        return false;
    }
    std::size_t bytes = (depth + 7) / 8;
    std::size_t count = std::size_t(width) * height;
    // Before allocating: the data must be able to hold that many pixels (a run-length packet
    // gives at most 128 from 1 + `bytes` bytes).
    std::size_t available = size - offset;
    if ((!rle && available / bytes < count) || (rle && available / (1 + bytes) * 128 + 128 < count))
    {
        *error = "TGA: the pixels are truncated";
        return false;
    }
    image->width = width;
    image->height = height;
    image->hasAlpha = alpha;
    image->format = ImageFileFormat::Tga;
    image->argb.assign(count, 0);

    auto convert = [&](const std::uint8_t* p, std::uint32_t* out)
    {
        if (kind == 1)
        {
            std::uint32_t index = p[0];
            if (index < mapFirst || index - mapFirst >= palette.size())
                return false;
            *out = palette[index - mapFirst];
        }
        else
            *out = Pixel(p, depth, alpha);
        return true;
    };

    std::size_t at = offset;
    std::size_t written = 0;
    std::vector<std::uint32_t> pixels(count);
    while (written < count)
    {
        std::size_t run = 1;
        bool repeat = false;
        if (rle)
        {
            if (at >= size)
                break;
            std::uint8_t header = data[at++];
            run = (header & 0x7F) + 1u;
            repeat = (header & 0x80) != 0;
            if (run > count - written)
                run = count - written;
        }
        std::size_t need = repeat ? bytes : run * bytes;
        if (size - at < need)
            break;
        for (std::size_t i = 0; i < run; ++i)
        {
            const std::uint8_t* p = data + at + (repeat ? 0 : i * bytes);
            if (!convert(p, &pixels[written + i]))
            {
                *error = "TGA: a colour index lies outside the colour map";
                return false;
            }
        }
        at += need;
        written += run;
    }
    if (written < count)
    {
        *error = "TGA: the pixels are truncated";
        return false;
    }
    // Rows run from the bottom unless the descriptor says top; columns right to left when set.
    bool top = (descriptor & 0x20) != 0, rightToLeft = (descriptor & 0x10) != 0;
    for (std::uint32_t y = 0; y < height; ++y)
    {
        std::uint32_t sourceRow = top ? y : height - 1 - y;
        for (std::uint32_t x = 0; x < width; ++x)
        {
            std::uint32_t sourceColumn = rightToLeft ? width - 1 - x : x;
            image->argb[std::size_t(y) * width + x] = pixels[std::size_t(sourceRow) * width + sourceColumn];
        }
    }
    return true;
}

} // namespace gfx
