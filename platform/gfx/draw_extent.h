// Where a draw lands on the back buffer: the rectangle of pixels it can touch and how many pixels
// its primitives cover. The rectangle is conservative (a pixel outside it is certainly left
// alone), so that the GL device can draw again only the part of a frame that changed; the
// covered pixels feed the frame's statistics.
#pragma once

#include "platform/gfx/state_device.h"
#include "platform/gfx/state_vector.h"

#include <cstdint>
#include <vector>

namespace gfx
{

// Back-buffer pixels x1 <= x < x2, y1 <= y < y2, rows counted from the top.
struct PixelRect
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    bool Empty() const { return x2 <= x1 || y2 <= y1; }
    std::int64_t Area() const { return Empty() ? 0 : std::int64_t(x2 - x1) * (y2 - y1); }
    bool Intersects(const PixelRect& o) const
    {
        return !Empty() && !o.Empty() && x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2;
    }
    PixelRect Intersection(const PixelRect& o) const;
    // The smallest rectangle holding both; an empty one adds nothing.
    PixelRect Union(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

struct DrawExtent
{
    PixelRect bounds;   // within the viewport and the back buffer
    double pixels = 0;  // covered by the primitives (each counted), at most the bounds' area each
};

// How far from the back buffer's corner a coordinate is taken as it is, in pixels, either way:
// beyond, it is held there before it becomes an integer.
constexpr float kPixelHold = 1.0e9f;

// The pixels a primitive whose screen bounds are minX..maxX by minY..maxY can touch, reaching
// `margin` beyond them (half a point's size): conservative, one pixel more on every side. Any
// finite float gives its box: a coordinate beyond kPixelHold, on either side, is held there.
PixelRect PixelsAround(float minX, float minY, float maxX, float maxY, float margin);

// The extent of a checked draw under the state's transforms and viewport on a back buffer of
// the size given. Primitives that reach behind the camera count as covering the viewport.
// `scratch` is working memory kept by the caller between calls.
DrawExtent MeasureDraw(const StateVector& state, const DrawCall& draw, std::uint32_t width, std::uint32_t height,
                       std::vector<float>& scratch);

} // namespace gfx
