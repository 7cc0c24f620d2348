#include "platform/gfx/gl_clear.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace gfx
{

ClearCommand ResolveClear(const Viewport& vp, std::uint32_t width, std::uint32_t height,
                          std::uint32_t rectCount, const ClearRect* rects, std::uint32_t flags, Color color,
                          float z, std::uint32_t stencil)
{
    ClearCommand command;
    if (flags & clear::Target)
    {
        command.mask |= GL_COLOR_BUFFER_BIT;
        command.color = color;
    }
    if (flags & clear::ZBuffer)
    {
        command.mask |= GL_DEPTH_BUFFER_BIT;
        command.z = std::clamp(z, 0.0f, 1.0f);
    }
    if (flags & clear::Stencil)
    {
        command.mask |= GL_STENCIL_BUFFER_BIT;
        command.stencil = stencil;
    }
    if (!command.mask)
        return command;

    // Direct3D clears within the viewport: the whole of it without rectangles, else each
    // rectangle clipped to it.
    int vx1 = static_cast<int>(std::min(vp.X, width)), vy1 = static_cast<int>(std::min(vp.Y, height));
    int vx2 = static_cast<int>(std::min(vp.X + vp.Width, width));
    int vy2 = static_cast<int>(std::min(vp.Y + vp.Height, height));
    ClearRect whole{vx1, vy1, vx2, vy2};
    if (rectCount == 0 || !rects)
    {
        rectCount = 1;
        rects = &whole;
    }
    for (std::uint32_t i = 0; i < rectCount; ++i)
    {
        int x1 = std::clamp<int>(rects[i].x1, vx1, vx2);
        int x2 = std::clamp<int>(rects[i].x2, vx1, vx2);
        int y1 = std::clamp<int>(rects[i].y1, vy1, vy2);
        int y2 = std::clamp<int>(rects[i].y2, vy1, vy2);
        if (x2 <= x1 || y2 <= y1)
            continue;
        // The back buffer's rows run from the top; GL's from the bottom.
        command.boxes.push_back({x1, static_cast<int>(height) - y2, x2 - x1, y2 - y1});
    }
    if (command.boxes.empty())
        command.mask = 0;
    return command;
}

void ExecuteClear(const ClearCommand& command, const ClearRect* clip)
{
    const Color color = command.color;
    glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
                 ((color >> 24) & 0xFF) / 255.0f);
    glClearDepth(command.z);
    glClearStencil(static_cast<GLint>(command.stencil));

    // A clear writes every channel and the depth whatever the write masks say; they are put back.
    GLboolean colorMask[4], depthMask;
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    for (const ClearRect& box : command.boxes)
    {
        // Boxes and the clip are x, y, width, height in GL's rows.
        int x1 = box.x1, y1 = box.y1, x2 = box.x1 + box.x2, y2 = box.y1 + box.y2;
        if (clip)
        {
            x1 = std::max(x1, clip->x1), y1 = std::max(y1, clip->y1);
            x2 = std::min(x2, clip->x1 + clip->x2), y2 = std::min(y2, clip->y1 + clip->y2);
            if (x2 <= x1 || y2 <= y1)
                continue;
        }
        glScissor(x1, y1, x2 - x1, y2 - y1);
        glClear(command.mask);
    }
    if (clip)
        glScissor(clip->x1, clip->y1, clip->x2, clip->y2);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    glDepthMask(depthMask);
}

} // namespace gfx
