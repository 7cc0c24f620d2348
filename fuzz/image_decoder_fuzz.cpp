// Fuzz target: the texture image decoders (PNG, JPEG, DDS, TGA, BMP). Any bytes must decode to
// an image of consistent size or fail with a reason, never crash or read out of bounds.
#include "platform/gfx/image.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    gfx::Image image;
    std::string error;
    if (gfx::DecodeImage(data, size, &image, &error))
    {
        if (image.width == 0 || image.height == 0 ||
            image.argb.size() != std::size_t(image.width) * image.height)
            std::abort();
    }
    else if (error.empty() || !image.argb.empty())
        std::abort();
    return 0;
}
