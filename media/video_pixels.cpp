#include "media/video_pixels.h"

#include <cstring>

bool IsVideoTextureFormat(gfx::Format format)
{
    return format == gfx::Format::A8R8G8B8 || format == gfx::Format::X8R8G8B8 ||
           format == gfx::Format::R5G6B5 || format == gfx::Format::A1R5G5B5;
}

void ConvertBgrRow(const std::uint8_t* bgr, int pixels, gfx::Format format, std::uint8_t* texels)
{
    for (int x = 0; x < pixels; ++x, bgr += 3)
    {
        const std::uint32_t blue = bgr[0], green = bgr[1], red = bgr[2];
        if (format == gfx::Format::A8R8G8B8 || format == gfx::Format::X8R8G8B8)
        {
            const std::uint32_t texel = 0xFF000000u | red << 16 | green << 8 | blue;
            std::memcpy(texels + x * 4, &texel, 4);
            continue;
        }
        std::uint16_t texel = 0;
        if (format == gfx::Format::R5G6B5)
            texel = static_cast<std::uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3));
        else
            texel = static_cast<std::uint16_t>(0x8000u | (red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3));
        std::memcpy(texels + x * 2, &texel, 2);
    }
}
