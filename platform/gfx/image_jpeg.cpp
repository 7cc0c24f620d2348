// JPEG through libjpeg, its errors turned into a failure instead of an exit.
#include "platform/gfx/image.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace gfx
{
namespace
{

struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info)
{
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void OnMessage(j_common_ptr, int) {}

} // namespace

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, Image* image, std::string* error)
{
    jpeg_decompress_struct info{};
    ErrorManager manager{};
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = OnError;
    manager.base.emit_message = OnMessage;
    // Nothing after setjmp may own memory outside libjpeg's pools: a jump skips destructors.
    if (setjmp(manager.jump))
    {
        *error = std::string("JPEG: ") + manager.message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (!CheckImageSize(info.image_width, info.image_height, error))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image->width = info.output_width;
    image->height = info.output_height;
    image->argb.assign(std::size_t(image->width) * image->height, 0);
    JSAMPARRAY rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                info.output_width * info.output_components, 1);
    while (info.output_scanline < info.output_height)
    {
        std::uint32_t y = info.output_scanline;
        if (jpeg_read_scanlines(&info, rows, 1) != 1)
            break;
        std::uint32_t* out = image->argb.data() + std::size_t(y) * image->width;
        for (std::uint32_t x = 0; x < image->width; ++x)
        {
            const std::uint8_t* p = rows[0] + std::size_t(x) * 3;
            out[x] = 0xFF000000u | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    image->format = ImageFileFormat::Jpg;
    return true;
}

} // namespace gfx
