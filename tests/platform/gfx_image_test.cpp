// Image decoding for textures: PNG and JPEG written here with libpng and libjpeg, DDS, TGA and
// BMP bytes crafted by hand; damaged and truncated files; and textures made from images.
#include "platform/gfx/image.h"
#include "platform/gfx/recording_device.h"
#include "platform/gfx/texture_loader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>

namespace
{

using namespace gfx;
using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::size_t at, std::uint32_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}

// Appends by resize and copy: GCC 12 reports a false -Warray-bounds on a vector's range insert
// into a freshly sized header in optimised builds.
void Append(Bytes& out, const Bytes& more)
{
    const std::size_t at = out.size();
    out.resize(at + more.size());
    if (!more.empty())
        std::memcpy(out.data() + at, more.data(), more.size());
}

Bytes Png(std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t>& argb, bool alpha)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = width;
    png.height = height;
    png.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    std::vector<std::uint8_t> pixels;
    for (std::uint32_t c : argb)
    {
        pixels.push_back(std::uint8_t(c));
        pixels.push_back(std::uint8_t(c >> 8));
        pixels.push_back(std::uint8_t(c >> 16));
        if (alpha)
            pixels.push_back(std::uint8_t(c >> 24));
    }
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0, nullptr));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&png, out.data(), &size, 0, pixels.data(), 0, nullptr));
    out.resize(size);
    return out;
}

Bytes Jpeg(std::uint32_t width, std::uint32_t height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row;
    for (std::uint32_t x = 0; x < width; ++x)
        row.insert(row.end(), {r, g, b});
    while (info.next_scanline < height)
    {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    free(buffer);
    return out;
}

// A DDS header for the size and pixel format, followed by `pixels`.
Bytes Dds(std::uint32_t width, std::uint32_t height, std::uint32_t flags, std::uint32_t fourCC,
          std::uint32_t bits, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a,
          const Bytes& pixels)
{
    Bytes out(128, 0);
    std::memcpy(out.data(), "DDS ", 4);
    Put32(out, 4, 124);
    Put32(out, 8, 0x1007);
    Put32(out, 12, height);
    Put32(out, 16, width);
    Put32(out, 76, 32);
    Put32(out, 80, flags);
    Put32(out, 84, fourCC);
    Put32(out, 88, bits);
    Put32(out, 92, r);
    Put32(out, 96, g);
    Put32(out, 100, b);
    Put32(out, 104, a);
    Append(out, pixels);
    return out;
}

Bytes Tga(std::uint32_t type, std::uint32_t width, std::uint32_t height, std::uint32_t depth,
          std::uint32_t descriptor, const Bytes& map, std::uint32_t mapLength, std::uint32_t mapDepth,
          const Bytes& pixels)
{
    Bytes out(18, 0);
    out[1] = mapLength ? 1 : 0;
    out[2] = std::uint8_t(type);
    Put16(out, 5, mapLength);
    out[7] = std::uint8_t(mapDepth);
    Put16(out, 12, width);
    Put16(out, 14, height);
    out[16] = std::uint8_t(depth);
    out[17] = std::uint8_t(descriptor);
    Append(out, map);
    Append(out, pixels);
    return out;
}

// A BMP with a 40-byte header (plus masks or a palette in `extra`) and the pixel rows.
Bytes Bmp(std::int32_t width, std::int32_t height, std::uint32_t bits, std::uint32_t compression,
          const Bytes& extra, std::uint32_t paletteCount, const Bytes& rows)
{
    Bytes out(54, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, std::uint32_t(54 + extra.size() + rows.size()));
    Put32(out, 10, std::uint32_t(54 + extra.size()));
    Put32(out, 14, 40);
    Put32(out, 18, std::uint32_t(width));
    Put32(out, 22, std::uint32_t(height));
    Put16(out, 26, 1);
    Put16(out, 28, bits);
    Put32(out, 30, compression);
    Put32(out, 46, paletteCount);
    Append(out, extra);
    Append(out, rows);
    return out;
}

struct DecodeCase
{
    const char* name;
    Bytes file;
    std::uint32_t width, height;
    std::vector<std::uint32_t> argb;
    bool hasAlpha;
};

std::vector<DecodeCase> Cases()
{
    const std::uint32_t red = 0xFFFF0000, blue = 0xFF0000FF;
    // DXT colour block: red and blue, indices 0, 1, 2, 3 along the first row, 0 elsewhere.
    Bytes colourBlock = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x00, 0x00, 0x00};
    Bytes transparentBlock = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0x00, 0x00, 0x00}; // c0 < c1: three colours
    std::vector<std::uint32_t> dxt1(16, red);
    dxt1[1] = blue;
    dxt1[2] = 0xFFAA0055; // two thirds red
    dxt1[3] = 0xFF5500AA;
    std::vector<std::uint32_t> dxt1t(16, blue);
    dxt1t[1] = red;
    dxt1t[2] = 0xFF7F007F; // the half-way colour
    dxt1t[3] = 0;          // transparent black
    Bytes dxt3Block = {0x0F, 0xF0, 0, 0, 0, 0, 0, 0};
    dxt3Block.insert(dxt3Block.end(), colourBlock.begin(), colourBlock.end());
    std::vector<std::uint32_t> dxt3(16, red & 0xFFFFFF);
    dxt3[0] = red;
    dxt3[1] = blue & 0xFFFFFF;
    dxt3[2] = 0x00AA0055;
    dxt3[3] = 0xFF5500AA;
    // DXT5 alpha: 255 and 0, eight steps; index 1 (0) for texel 0, 2 for texel 1, 0 elsewhere.
    Bytes dxt5Block = {255, 0, 0x11, 0, 0, 0, 0, 0};
    dxt5Block.insert(dxt5Block.end(), colourBlock.begin(), colourBlock.end());
    std::vector<std::uint32_t> dxt5 = dxt1;
    for (auto& c : dxt5)
        c |= 0xFF000000;
    dxt5[0] = red & 0xFFFFFF;
    dxt5[1] = (blue & 0xFFFFFF) | std::uint32_t(6 * 255 / 7) << 24;
    // A DXT1 image of 5 x 3: two blocks across, one down; the second block all blue.
    Bytes twoBlocks = colourBlock;
    twoBlocks.insert(twoBlocks.end(), {0x1F, 0x00, 0x1F, 0x00, 0, 0, 0, 0});
    std::vector<std::uint32_t> odd;
    for (std::uint32_t y = 0; y < 3; ++y)
        for (std::uint32_t x = 0; x < 5; ++x)
            odd.push_back(x == 4 ? blue : dxt1[y * 4 + x]);

    std::vector<DecodeCase> cases;
    cases.push_back({"PNG with alpha",
                     Png(3, 2, {red, 0x80112233, blue, 0x00FFFFFF, 0xFF00FF00, 0xFF010203}, true),
                     3,
                     2,
                     {red, 0x80112233, blue, 0x00FFFFFF, 0xFF00FF00, 0xFF010203},
                     true});
    cases.push_back({"PNG without alpha", Png(2, 1, {red, blue}, false), 2, 1, {red, blue}, false});
    cases.push_back({"DDS DXT1", Dds(4, 4, 4, MakeFourCC('D', 'X', 'T', '1'), 0, 0, 0, 0, 0, colourBlock), 4,
                     4, dxt1, true});
    cases.push_back({"DDS DXT1 with transparency",
                     Dds(4, 4, 4, MakeFourCC('D', 'X', 'T', '1'), 0, 0, 0, 0, 0, transparentBlock), 4, 4,
                     dxt1t, true});
    cases.push_back({"DDS DXT3", Dds(4, 4, 4, MakeFourCC('D', 'X', 'T', '3'), 0, 0, 0, 0, 0, dxt3Block), 4, 4,
                     dxt3, true});
    cases.push_back({"DDS DXT5", Dds(4, 4, 4, MakeFourCC('D', 'X', 'T', '5'), 0, 0, 0, 0, 0, dxt5Block), 4, 4,
                     dxt5, true});
    cases.push_back({"DDS DXT1 of 5 x 3",
                     Dds(5, 3, 4, MakeFourCC('D', 'X', 'T', '1'), 0, 0, 0, 0, 0, twoBlocks), 5, 3, odd,
                     true});
    cases.push_back(
        {"DDS A8R8G8B8",
         Dds(2, 1, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, {0x30, 0x20, 0x10, 0x80, 1, 2, 3, 4}),
         2,
         1,
         {0x80102030, 0x04030201},
         true});
    cases.push_back({"DDS R5G6B5",
                     Dds(1, 1, 0x40, 0, 16, 0xF800, 0x07E0, 0x1F, 0, {0xE0, 0x07}),
                     1,
                     1,
                     {0xFF00FF00},
                     false});
    cases.push_back({"DDS L8",
                     Dds(2, 1, 0x20000, 0, 8, 0xFF, 0, 0, 0, {0x40, 0xFF}),
                     2,
                     1,
                     {0xFF404040, 0xFFFFFFFF},
                     false});
    // TGA: 24 bits bottom-up, 32 bits run-length top-down, grey, colour-mapped.
    cases.push_back(
        {"TGA 24 bits", Tga(2, 2, 1, 24, 0, {}, 0, 0, {0, 0, 255, 255, 0, 0}), 2, 1, {red, blue}, false});
    cases.push_back({"TGA 24 bits from the bottom",
                     Tga(2, 1, 2, 24, 0, {}, 0, 0, {0, 0, 255, 255, 0, 0}),
                     1,
                     2,
                     {blue, red},
                     false});
    cases.push_back({"TGA run-length 32 bits from the top",
                     Tga(10, 3, 1, 32, 0x28, {}, 0, 0, {0x81, 1, 2, 3, 0x40, 0x00, 9, 8, 7, 6}),
                     3,
                     1,
                     {0x40030201, 0x40030201, 0x06070809},
                     true});
    cases.push_back(
        {"TGA grey", Tga(3, 2, 1, 8, 0x20, {}, 0, 0, {0x10, 0xF0}), 2, 1, {0xFF101010, 0xFFF0F0F0}, false});
    cases.push_back({"TGA colour-mapped",
                     Tga(1, 2, 1, 8, 0x20, {255, 0, 0, 0, 0, 255}, 2, 24, {1, 0}),
                     2,
                     1,
                     {red, blue},
                     false});
    // BMP: 24 bits bottom-up with row padding, 8 bits top-down with a palette, 32 bits with
    // an alpha mask, 1 bit.
    cases.push_back(
        {"BMP 24 bits", Bmp(1, 2, 24, 0, {}, 0, {255, 0, 0, 0, 0, 0, 255, 0}), 1, 2, {red, blue}, false});
    cases.push_back({"BMP 8 bits top-down",
                     Bmp(3, -1, 8, 0, {0, 0, 255, 0, 255, 0, 0, 0}, 2, {1, 0, 1, 0}),
                     3,
                     1,
                     {blue, red, blue},
                     false});
    Bytes masks(16);
    Put32(masks, 0, 0x00FF0000);
    Put32(masks, 4, 0x0000FF00);
    Put32(masks, 8, 0x000000FF);
    Put32(masks, 12, 0xFF000000);
    Bytes bmp32 = Bmp(1, 1, 32, 3, masks, 0, {3, 2, 1, 0x80});
    Put32(bmp32, 14, 56); // a header that holds the alpha mask
    Put32(bmp32, 10, 54 + 16);
    cases.push_back({"BMP 32 bits with alpha", bmp32, 1, 1, {0x80010203}, true});
    cases.push_back({"BMP 1 bit",
                     Bmp(3, 1, 1, 0, {0, 0, 0, 0, 255, 255, 255, 0}, 2, {0xA0, 0, 0, 0}),
                     3,
                     1,
                     {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF},
                     false});
    return cases;
}

TEST(GfxImage, DecodesEveryFormatIntoArgb)
{
    for (const DecodeCase& c : Cases())
    {
        SCOPED_TRACE(c.name);
        Image image;
        std::string error;
        ASSERT_TRUE(DecodeImage(c.file.data(), c.file.size(), &image, &error)) << error;
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.hasAlpha, c.hasAlpha);
        ASSERT_EQ(image.argb.size(), c.argb.size());
        for (std::size_t i = 0; i < c.argb.size(); ++i)
            EXPECT_EQ(image.argb[i], c.argb[i]) << "pixel " << i;
    }
}

TEST(GfxImage, JpegDecodesNearItsColours)
{
    Bytes file = Jpeg(16, 8, 200, 100, 50);
    Image image;
    std::string error;
    ASSERT_TRUE(DecodeImage(file.data(), file.size(), &image, &error)) << error;
    EXPECT_EQ(image.width, 16u);
    EXPECT_EQ(image.height, 8u);
    EXPECT_FALSE(image.hasAlpha);
    EXPECT_EQ(image.format, ImageFileFormat::Jpg);
    for (std::uint32_t c : image.argb)
    {
        EXPECT_EQ(c >> 24, 0xFFu);
        EXPECT_NEAR(double((c >> 16) & 0xFF), 200, 4);
        EXPECT_NEAR(double((c >> 8) & 0xFF), 100, 4);
        EXPECT_NEAR(double(c & 0xFF), 50, 4);
    }
}

TEST(GfxImage, DamagedFilesFailWithAReason)
{
    // Every truncation of every fixture fails cleanly; but libjpeg fills a short JPEG in, and a
    // PNG whose pixels are complete decodes without its 12-byte end chunk.
    auto cases = Cases();
    cases.push_back({"JPEG", Jpeg(16, 16, 1, 2, 3), 16, 16, {}, false});
    for (const DecodeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        bool jpeg = std::string(c.name) == "JPEG";
        bool png = std::string(c.name).starts_with("PNG");
        for (std::size_t length = 0; length < (png ? c.file.size() - 12 : c.file.size()); ++length)
        {
            Image image;
            std::string error;
            Bytes cut(c.file.begin(), c.file.begin() + static_cast<std::ptrdiff_t>(length));
            bool ok = DecodeImage(cut.data(), cut.size(), &image, &error);
            if (!jpeg || !ok)
            {
                EXPECT_FALSE(ok) << "length " << length;
                EXPECT_FALSE(error.empty());
                EXPECT_TRUE(image.argb.empty());
            }
        }
    }

    struct
    {
        const char* name;
        Bytes file;
        const char* reason;
    } damaged[] = {
        {"unknown bytes",
         {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', 0, 0, 0, 0, 0, 0, 0},
         "known format"},
        {"DDS of 100000 x 100000", Dds(100000, 100000, 0x40, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0, {}),
         "too large"},
        {"DDS with a DXT1 header and no blocks",
         Dds(8, 8, 4, MakeFourCC('D', 'X', 'T', '1'), 0, 0, 0, 0, 0, {}), "truncated"},
        {"DDS of an unknown compression",
         Dds(4, 4, 4, MakeFourCC('A', 'T', 'I', '2'), 0, 0, 0, 0, 0, Bytes(16)), "unsupported"},
        {"TGA index outside the map", Tga(1, 1, 1, 8, 0, {255, 0, 0}, 1, 24, {5}), "outside"},
        {"TGA of width 0", Tga(2, 0, 1, 24, 0, {}, 0, 0, {}), "no pixels"},
        {"BMP run-length", Bmp(1, 1, 8, 1, {}, 0, {0, 0, 0, 0}), "compressed"},
        {"BMP index outside the palette", Bmp(1, 1, 8, 0, {0, 0, 0, 0}, 1, {7, 0, 0, 0}), "outside"},
    };
    for (auto& c : damaged)
    {
        SCOPED_TRACE(c.name);
        Image image;
        std::string error;
        EXPECT_FALSE(DecodeImage(c.file.data(), c.file.size(), &image, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(GfxImage, TexturesFromImages)
{
    DeviceCaps caps;
    PresentParameters pp;
    pp.BackBufferWidth = 64;
    pp.BackBufferHeight = 48;
    auto* device = new RecordingDevice(caps, pp);
    Bytes alpha = Png(2, 2, {0x80FF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}, true);
    Bytes opaque = Png(2, 1, {0xFFFF0000, 0xFF0000FF}, false);

    Texture* texture = nullptr;
    ImageInfo info;
    ASSERT_EQ(CreateTextureFromFileInMemoryEx(device, alpha.data(), alpha.size(), kDefault, kDefault, 1, 0,
                                              Format::Unknown, Pool::Managed, filter::None, filter::None, 0,
                                              &info, &texture),
              result::Ok);
    SurfaceDesc desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, Format::A8R8G8B8);
    EXPECT_EQ(desc.Width, 2u);
    EXPECT_EQ(info.ImageFileFormat, ImageFileFormat::Png);
    LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, lock::ReadOnly), result::Ok);
    EXPECT_EQ(static_cast<std::uint32_t*>(locked.pBits)[0], 0x80FF0000u);
    texture->UnlockRect(0);
    texture->Release();

    // No alpha: X8R8G8B8. A colour key clears matching texels; a 16-bit format converts.
    ASSERT_EQ(CreateTextureFromFileInMemoryEx(device, opaque.data(), opaque.size(), 0, 0, 0, 0,
                                              Format::Unknown, Pool::Managed, filter::None, filter::None,
                                              0xFFFF0000, nullptr, &texture),
              result::Ok);
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, Format::X8R8G8B8);
    texture->LockRect(0, &locked, nullptr, lock::ReadOnly);
    EXPECT_EQ(static_cast<std::uint32_t*>(locked.pBits)[0] & 0xFFFFFF, 0u);
    texture->UnlockRect(0);
    texture->Release();
    ASSERT_EQ(CreateTextureFromFileInMemoryEx(device, opaque.data(), opaque.size(), 4, 2, 1, 0,
                                              Format::R5G6B5, Pool::Managed, filter::Point, filter::None, 0,
                                              nullptr, &texture),
              result::Ok);
    texture->LockRect(0, &locked, nullptr, lock::ReadOnly);
    auto* texels = static_cast<std::uint16_t*>(locked.pBits);
    EXPECT_EQ(texels[0], 0xF800);
    EXPECT_EQ(texels[1], 0xF800); // scaled to twice the width
    EXPECT_EQ(texels[2], 0x001F);
    texture->UnlockRect(0);
    texture->Release();

    std::string error;
    const char junk[] = "not an image at all";
    EXPECT_EQ(CreateTextureFromFileInMemoryEx(device, junk, sizeof junk, kDefault, kDefault, 1, 0,
                                              Format::Unknown, Pool::Managed, filter::None, filter::None, 0,
                                              nullptr, &texture, &error),
              result::InvalidArg);
    EXPECT_EQ(texture, nullptr);
    EXPECT_FALSE(error.empty());
    device->Release();
}

} // namespace
