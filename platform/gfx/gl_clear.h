// Clears as the GL device carries them out: a Direct3D clear resolved into GL's buffer bits and
// scissor boxes, and those boxes cleared (clipped to a damaged rectangle when one is redrawn).
#pragma once

#include "platform/gfx/frame_record.h"

#include <cstdint>

namespace gfx
{

// The clear of the parameters against the viewport `vp` on a back buffer of the size given; its
// mask is 0 when it clears nothing.
ClearCommand ResolveClear(const Viewport& vp, std::uint32_t width, std::uint32_t height,
                          std::uint32_t rectCount, const ClearRect* rects, std::uint32_t flags, Color color,
                          float z, std::uint32_t stencil);

// Clears the command's boxes in the bound framebuffer, each clipped to `clip` when given (GL's
// rows; x, y, width, height), which is left as the scissor box. The write masks and the scissor
// test are put back as they were.
void ExecuteClear(const ClearCommand& clear, const ClearRect* clip);

} // namespace gfx
