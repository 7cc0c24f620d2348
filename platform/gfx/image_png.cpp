// PNG through libpng's simplified reading interface.
#include "platform/gfx/image.h"

#include <png.h>

namespace gfx
{

bool DecodePng(const std::uint8_t* data, std::size_t size, Image* image, std::string* error)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size))
    {
        *error = std::string("PNG: ") + png.message;
        return false;
    }
    if (!CheckImageSize(png.width, png.height, error))
    {
        png_image_free(&png);
        return false;
    }
    image->hasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.format = PNG_FORMAT_BGRA; // bytes B, G, R, A: one little-endian ARGB value
    image->width = png.width;
    image->height = png.height;
    image->argb.assign(std::size_t(png.width) * png.height, 0);
    if (!png_image_finish_read(&png, nullptr, image->argb.data(), 0, nullptr))
    {
        *error = std::string("PNG: ") + png.message;
        png_image_free(&png);
        return false;
    }
    image->format = ImageFileFormat::Png;
    return true;
}

} // namespace gfx
