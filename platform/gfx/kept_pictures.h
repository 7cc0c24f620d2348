// Which pictures the GL device keeps of the parts of a frame it draws again, and when it puts one
// back. A damaged rectangle that is damaged again next frame over the same commands (a clock's
// hand over its face) need not have those commands drawn again: what the commands under the
// first new one drew there, kept when the rectangle was last drawn, is put back in one draw, and
// only the commands from the first new one on are drawn over it. A picture is kept only of a
// rectangle that was damaged over the same commands the frame before as well: keeping one makes
// the driver finish what it has drawn so far, wasted on a part that lands somewhere else every
// frame.
//
// This class decides and remembers what each picture stands for (its rectangle, the commands
// under it and the frame that kept or used it); the pictures themselves, GL textures, are the
// device's, one for each of the places numbered here.
#pragma once

#include "platform/gfx/draw_extent.h"
#include "platform/gfx/frame_record.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace gfx
{

class KeptPictures
{
  public:
    // At most this many pictures, each of at most this many pixels.
    static constexpr std::size_t kMaxPictures = FrameRecord::kMaxRects;
    static constexpr std::int64_t kMaxArea = 256 * 256;

    // Whether pictures may be kept and put back. A picture holds colour alone: a back buffer with
    // a depth (or stencil) buffer would keep the depth the last frame left under it.
    void Enable(bool enabled) { m_Enabled = enabled; }

    // How one damaged rectangle of the frame is drawn.
    struct Plan
    {
        // The frame's commands that reach into the rectangle, in order (valid until the next plan).
        std::span<const std::uint32_t> reaching;
        // How many of them come before the first that the last frame did not have.
        std::size_t under = 0;
        // The place whose picture stands for those `under` commands (they are not drawn); -1: none.
        int putBack = -1;
        // The place to keep the rectangle's picture in once those `under` commands are drawn; -1:
        // none.
        int keep = -1;
    };
    // The plan for a damaged rectangle of this frame; the device carries it out as given (the
    // place kept or put back then stands for this frame's commands).
    Plan PlanRect(const PixelRect& rect, std::span<const std::unique_ptr<FrameCommand>> commands);

    // The frame has ended: what it kept or put back can serve the next one.
    void EndFrame();

  private:
    // Whether the commands under the first new one are those listed for the last frame (each
    // repeats the one listed, in order, none gone or added).
    bool SameUnder(std::span<const std::unique_ptr<FrameCommand>> commands, std::size_t under,
                   const std::vector<std::uint32_t>& then) const;
    // A place for a new picture: one not used this frame, the one of the same rectangle first;
    // -1 when all are taken.
    int FreePlace(const PixelRect& rect);

    struct Place
    {
        PixelRect rect;
        std::vector<std::uint32_t> commands; // under the first new one, in the frame of `frame`
        std::uint64_t frame = 0;             // the frame that kept or put it back (0: none)
    };
    std::vector<Place> m_Places;
    // The damaged rectangles of the last frame and of this one, each with the commands under its
    // first new one (reused between frames: only the first counts are valid).
    struct Damaged
    {
        PixelRect rect;
        std::vector<std::uint32_t> commands;
    };
    std::vector<Damaged> m_DamagedLast, m_DamagedNow;
    std::size_t m_DamagedLastCount = 0, m_DamagedNowCount = 0;
    std::vector<std::uint32_t> m_Reaching;
    std::uint64_t m_Frame = 1;
    bool m_Enabled = true;
};

} // namespace gfx
