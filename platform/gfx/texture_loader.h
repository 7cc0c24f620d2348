// Textures from image files in memory, in place of D3DX's extended creation from a file: the
// image is decoded (image.h), sized, colour-keyed and converted into a new texture of the
// device, with the same parameters D3DX takes.
#pragma once

#include "platform/gfx/device.h"
#include "platform/gfx/image.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace gfx
{

// "Take it from the file" for sizes, levels and filters.
constexpr std::uint32_t kDefault = 0xFFFFFFFF;

namespace filter
{
constexpr std::uint32_t None = 1, Point = 2, Linear = 3, Triangle = 4, Box = 5, Dither = 0x80000;
}

struct ImageInfo
{
    std::uint32_t Width = 0, Height = 0, Depth = 1, MipLevels = 1;
    gfx::Format Format = gfx::Format::Unknown;
    gfx::ResourceType ResourceType = gfx::ResourceType::Texture;
    gfx::ImageFileFormat ImageFileFormat = gfx::ImageFileFormat::Bmp;
};

// width and height 0 or kDefault: the image's; another size scales the image to it (nearest
// texel), or with filter::None places it at the top-left corner. format Unknown: A8R8G8B8 for
// an image with alpha, X8R8G8B8 otherwise. A colorKey other than 0 makes texels of exactly that
// ARGB colour transparent black. `info` receives the file's description. InvalidArg with the
// reason in `error` when the data does not decode.
Result CreateTextureFromFileInMemoryEx(Device* device, const void* data, std::size_t size,
                                       std::uint32_t width, std::uint32_t height, std::uint32_t mipLevels,
                                       std::uint32_t usage, Format format, Pool pool, std::uint32_t filter,
                                       std::uint32_t mipFilter, Color colorKey, ImageInfo* info,
                                       Texture** texture, std::string* error = nullptr);

// One ARGB colour in a texture format's bits (formats of TexelBytes).
std::uint32_t ConvertArgb(Color argb, Format format);

} // namespace gfx
