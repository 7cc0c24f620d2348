// Shows the OpenGL device's back buffer in its window: one textured triangle covering the
// letterbox rectangle, sampled nearest at the same size and linearly when scaled, with only the
// black borders cleared. A draw, not a framebuffer blit: software renderers (Mesa's llvmpipe)
// run such a simple textured draw on a fast path, where a blit costs them many times more.
// Lives inside the OpenGL device, with its context current.
#pragma once

#include "platform/letterbox.h"

#include <cstdint>

namespace gfx
{

class GlPresenter
{
  public:
    GlPresenter() = default;
    ~GlPresenter();
    GlPresenter(const GlPresenter&) = delete;
    GlPresenter& operator=(const GlPresenter&) = delete;

    // Compiles the program; false (with a log line) when GL refuses.
    bool Init();
    // Draws `texture` (a picture of pictureWidth x pictureHeight, GL's rows from the bottom) into
    // the bound draw framebuffer of windowWidth x windowHeight at `target` (window pixels,
    // top-left origin), and clears what `target` leaves uncovered to black; with `clip` (window
    // pixels, top-left origin), only the part of the picture within it is drawn and nothing is
    // cleared. Leaves the program, vertex array, texture unit 0, viewport, scissor, blend, depth,
    // cull, colour mask, fill mode and clip distances changed: the caller's renderer applies its
    // state again afterwards.
    void Draw(std::uint32_t texture, int pictureWidth, int pictureHeight, int windowWidth, int windowHeight,
              const plat::Rect& target, const plat::Rect* clip = nullptr);

  private:
    std::uint32_t m_Program = 0, m_VertexArray = 0;
};

} // namespace gfx
