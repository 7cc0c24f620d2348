// DDS: level 0 of DXT1, DXT3 (and DXT2), DXT5 (and DXT4), and uncompressed RGB, luminance and
// alpha formats described by bit masks.
#include "platform/gfx/image.h"

#include "platform/gfx/types.h"

namespace gfx
{
namespace
{

std::uint32_t Read32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

constexpr std::size_t kHeaderSize = 4 + 124;
constexpr std::uint32_t kAlphaPixels = 0x1, kAlphaOnly = 0x2, kFourCC = 0x4, kRgb = 0x40,
                        kLuminance = 0x20000;

std::uint32_t Expand565(std::uint16_t c)
{
    std::uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

// The four colours of a DXT colour block; three and transparent black when `allowTransparent`
// and the first colour is not above the second.
void BlockColours(const std::uint8_t* block, bool allowTransparent, std::uint32_t colours[4])
{
    std::uint16_t c0 = static_cast<std::uint16_t>(block[0] | block[1] << 8);
    std::uint16_t c1 = static_cast<std::uint16_t>(block[2] | block[3] << 8);
    std::uint32_t a = Expand565(c0), b = Expand565(c1);
    auto mix = [&](int wa, int wb, int total)
    {
        std::uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8)
            out |= ((((a >> shift) & 0xFF) * wa + ((b >> shift) & 0xFF) * wb) / total) << shift;
        return out;
    };
    colours[0] = 0xFF000000u | a;
    colours[1] = 0xFF000000u | b;
    if (c0 > c1 || !allowTransparent)
    {
        colours[2] = mix(2, 1, 3);
        colours[3] = mix(1, 2, 3);
    }
    else
    {
        colours[2] = mix(1, 1, 2);
        colours[3] = 0;
    }
}

// The 16 alphas of a DXT5 alpha block.
void BlockAlphas(const std::uint8_t* block, std::uint8_t alphas[16])
{
    std::uint32_t a[8];
    a[0] = block[0];
    a[1] = block[1];
    if (a[0] > a[1])
        for (int i = 1; i < 7; ++i)
            a[i + 1] = ((7 - i) * a[0] + i * a[1]) / 7;
    else
    {
        for (int i = 1; i < 5; ++i)
            a[i + 1] = ((5 - i) * a[0] + i * a[1]) / 5;
        a[6] = 0;
        a[7] = 255;
    }
    std::uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= std::uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        alphas[i] = static_cast<std::uint8_t>(a[(bits >> (3 * i)) & 7]);
}

bool DecodeCompressed(const std::uint8_t* data, std::size_t size, std::uint32_t fourCC, Image* image,
                      std::string* error)
{
    std::size_t blockBytes = fourCC == MakeFourCC('D', 'X', 'T', '1') ? 8 : 16;
    std::size_t blocksX = (image->width + 3) / 4, blocksY = (image->height + 3) / 4;
    if ((size - kHeaderSize) / blockBytes < blocksX * blocksY)
    {
        *error = "DDS: the compressed pixels are truncated";
        return false;
    }
    image->argb.assign(std::size_t(image->width) * image->height, 0);
    const std::uint8_t* block = data + kHeaderSize;
    bool dxt1 = blockBytes == 8;
    bool dxt3 = fourCC == MakeFourCC('D', 'X', 'T', '3') || fourCC == MakeFourCC('D', 'X', 'T', '2');
    image->hasAlpha = true;
    for (std::size_t by = 0; by < blocksY; ++by)
        for (std::size_t bx = 0; bx < blocksX; ++bx, block += blockBytes)
        {
            const std::uint8_t* colourBlock = dxt1 ? block : block + 8;
            std::uint32_t colours[4];
            BlockColours(colourBlock, dxt1, colours);
            std::uint8_t alphas[16];
            if (!dxt1 && !dxt3)
                BlockAlphas(block, alphas);
            std::uint32_t indices = Read32(colourBlock + 4);
            for (std::uint32_t i = 0; i < 16; ++i)
            {
                std::size_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                if (x >= image->width || y >= image->height)
                    continue;
                std::uint32_t c = colours[(indices >> (2 * i)) & 3];
                if (dxt3)
                {
                    std::uint32_t nibble = (block[i / 2] >> (4 * (i & 1))) & 0xF;
                    c = (c & 0xFFFFFF) | (nibble * 17) << 24;
                }
                else if (!dxt1)
                    c = (c & 0xFFFFFF) | std::uint32_t(alphas[i]) << 24;
                image->argb[y * image->width + x] = c;
            }
        }
    return true;
}

// A channel by its mask, scaled to 8 bits; `absent` when the mask is 0.
std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask, std::uint32_t absent)
{
    if (!mask)
        return absent;
    int shift = __builtin_ctz(mask);
    std::uint32_t bits = mask >> shift;
    std::uint32_t value = (pixel & mask) >> shift;
    return static_cast<std::uint32_t>((std::uint64_t(value) * 255 + bits / 2) / bits);
}

} // namespace

bool DecodeDds(const std::uint8_t* data, std::size_t size, Image* image, std::string* error)
{
    if (size < kHeaderSize || Read32(data + 4) != 124)
    {
        *error = "DDS: the header is missing or damaged";
        return false;
    }
    std::uint32_t height = Read32(data + 12), width = Read32(data + 16);
    const std::uint8_t* pf = data + 4 + 72; // the pixel format record
    std::uint32_t flags = Read32(pf + 4), fourCC = Read32(pf + 8), bitCount = Read32(pf + 12);
    std::uint32_t rMask = Read32(pf + 16), gMask = Read32(pf + 20), bMask = Read32(pf + 24),
                  aMask = Read32(pf + 28);
    if (!CheckImageSize(width, height, error))
        return false;
    image->width = width;
    image->height = height;
    image->format = ImageFileFormat::Dds;
    if (flags & kFourCC)
    {
        if (fourCC != MakeFourCC('D', 'X', 'T', '1') && fourCC != MakeFourCC('D', 'X', 'T', '2') &&
            fourCC != MakeFourCC('D', 'X', 'T', '3') && fourCC != MakeFourCC('D', 'X', 'T', '4') &&
            fourCC != MakeFourCC('D', 'X', 'T', '5'))
        {
            *error = "DDS: unsupported compression";
            return false;
        }
        return DecodeCompressed(data, size, fourCC, image, error);
    }
    if (!(flags & (kRgb | kLuminance | kAlphaOnly)) ||
        (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32))
    {
        *error = "DDS: unsupported pixel format";
        return false;
    }
    std::size_t bytes = bitCount / 8;
    if ((size - kHeaderSize) / bytes / width < height)
    {
        *error = "DDS: the pixels are truncated";
        return false;
    }
    bool alpha = (flags & (kAlphaPixels | kAlphaOnly)) && aMask;
    image->hasAlpha = alpha;
    image->argb.assign(std::size_t(width) * height, 0);
    const std::uint8_t* p = data + kHeaderSize;
    for (std::size_t i = 0; i < image->argb.size(); ++i, p += bytes)
    {
        std::uint32_t pixel = 0;
        for (std::size_t b = 0; b < bytes; ++b)
            pixel |= std::uint32_t(p[b]) << (8 * b);
        std::uint32_t a = alpha ? Channel(pixel, aMask, 255) : 255;
        std::uint32_t r, g, b;
        if (flags & kLuminance)
            r = g = b = Channel(pixel, rMask, 0);
        else if (!(flags & kRgb))
            r = g = b = 0; // alpha only
        else
        {
            r = Channel(pixel, rMask, 0);
            g = Channel(pixel, gMask, 0);
            b = Channel(pixel, bMask, 0);
        }
        image->argb[i] = a << 24 | r << 16 | g << 8 | b;
    }
    return true;
}

} // namespace gfx
