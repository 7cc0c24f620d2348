#include "platform/gfx/draw_extent.h"

#include "platform/gfx/math.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace gfx
{

PixelRect PixelRect::Intersection(const PixelRect& o) const
{
    PixelRect r{std::max(x1, o.x1), std::max(y1, o.y1), std::min(x2, o.x2), std::min(y2, o.y2)};
    return r.Empty() ? PixelRect{} : r;
}

PixelRect PixelRect::Union(const PixelRect& o) const
{
    if (Empty())
        return o;
    if (o.Empty())
        return *this;
    return {std::min(x1, o.x1), std::min(y1, o.y1), std::max(x2, o.x2), std::max(y2, o.y2)};
}

namespace
{

// A vertex on the screen: its position in pixels, or not placed (behind the camera or not a
// number), when whatever it belongs to may cover the whole viewport.
constexpr float kNotPlaced = std::numeric_limits<float>::quiet_NaN();

} // namespace

PixelRect PixelsAround(float minX, float minY, float maxX, float maxY, float margin)
{
    // One pixel more on every side than the extremes, for pixel centres, rounding and the
    // half-pixel shift between the two conventions. Held on both sides before the casts: a
    // coordinate beyond an int, either way, has no int.
    auto low = [margin](float v)
    { return static_cast<int>(std::floor(std::clamp(v - margin, -kPixelHold, kPixelHold))) - 1; };
    auto high = [margin](float v)
    { return static_cast<int>(std::ceil(std::clamp(v + margin, -kPixelHold, kPixelHold))) + 2; };
    return {low(minX), low(minY), high(maxX), high(maxY)};
}

DrawExtent MeasureDraw(const StateVector& state, const DrawCall& draw, std::uint32_t width, std::uint32_t height,
                       std::vector<float>& scratch)
{
    DrawExtent extent;
    const Viewport& vp = state.viewport;
    const PixelRect target{0, 0, static_cast<int>(width), static_cast<int>(height)};
    const PixelRect viewport =
        PixelRect{static_cast<int>(std::min<std::uint64_t>(vp.X, width)),
                  static_cast<int>(std::min<std::uint64_t>(vp.Y, height)),
                  static_cast<int>(std::min<std::uint64_t>(std::uint64_t(vp.X) + vp.Width, width)),
                  static_cast<int>(std::min<std::uint64_t>(std::uint64_t(vp.Y) + vp.Height, height))}
            .Intersection(target);
    if (viewport.Empty() || draw.vertexCount == 0 || !draw.vertices)
        return extent;

    // Every vertex of the draw's range, placed on the screen once.
    const bool rhw = (draw.fvf & fvf::PositionMask) == fvf::XyzRhw;
    const Matrix wvp = MatrixMultiply(MatrixMultiply(state.Transform(TransformType::World),
                                                     state.Transform(TransformType::View)),
                                      state.Transform(TransformType::Projection));
    const std::uint32_t pointSizeOffset = (rhw ? 16 : 12) + ((draw.fvf & fvf::Normal) ? 12 : 0);
    float pointSize = 1.0f;
    {
        const std::uint32_t bits = state.Render(RenderState::PointSize);
        std::memcpy(&pointSize, &bits, sizeof pointSize);
    }
    float largestPoint = std::isfinite(pointSize) ? std::max(pointSize, 1.0f) : 1.0f;
    // The fill mode draws a triangle's corners as points, or its edges as lines.
    const std::uint32_t fillMode = state.Render(RenderState::FillMode);
    const bool pointFill = fillMode == fill::Point, wireframe = fillMode == fill::Wireframe;
    const bool points = draw.type == PrimitiveType::PointList || pointFill;
    scratch.resize(std::size_t(draw.vertexCount) * 2);
    const std::uint8_t* first = draw.vertices + std::size_t(draw.firstVertex) * draw.stride;
    for (std::uint32_t i = 0; i < draw.vertexCount; ++i)
    {
        const std::uint8_t* vertex = first + std::size_t(i) * draw.stride;
        float p[4];
        std::memcpy(p, vertex, (rhw ? 4 : 3) * sizeof(float));
        float sx = kNotPlaced, sy = kNotPlaced;
        if (rhw)
            sx = p[0], sy = p[1];
        else
        {
            float clip[4];
            Vec3Transform({p[0], p[1], p[2]}, wvp, clip);
            if (clip[3] > 1.0e-6f)
            {
                sx = float(vp.X) + (clip[0] / clip[3] + 1.0f) * 0.5f * float(vp.Width);
                sy = float(vp.Y) + (1.0f - clip[1] / clip[3]) * 0.5f * float(vp.Height);
            }
        }
        if (!std::isfinite(sx) || !std::isfinite(sy))
            sx = sy = kNotPlaced;
        scratch[2 * i] = sx;
        scratch[2 * i + 1] = sy;
        if (points && (draw.fvf & fvf::PSize))
        {
            float size = 1.0f;
            std::memcpy(&size, vertex + pointSizeOffset, sizeof size);
            if (std::isfinite(size))
                largestPoint = std::max(largestPoint, size);
        }
    }

    auto vertexAt = [&](std::uint32_t k) -> std::uint32_t
    { return draw.indices ? draw.indices[k] - draw.firstVertex : k; };
    auto add = [&](const std::uint32_t* corners, int count)
    {
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (int c = 0; c < count; ++c)
        {
            const float x = scratch[2 * corners[c]], y = scratch[2 * corners[c] + 1];
            if (std::isnan(x))
            {
                extent.bounds = extent.bounds.Union(viewport);
                extent.pixels += double(viewport.Area());
                return;
            }
            minX = c ? std::min(minX, x) : x;
            maxX = c ? std::max(maxX, x) : x;
            minY = c ? std::min(minY, y) : y;
            maxY = c ? std::max(maxY, y) : y;
        }
        const bool cornersArePoints = count == 1 || (count == 3 && pointFill);
        const float margin = cornersArePoints ? largestPoint * 0.5f : 0.0f;
        const PixelRect box = PixelsAround(minX, minY, maxX, maxY, margin).Intersection(viewport);
        if (box.Empty())
            return;
        extent.bounds = extent.bounds.Union(box);
        double covered = 0;
        if (cornersArePoints)
            covered = count * double(largestPoint) * largestPoint;
        else if (count == 3 && wireframe)
        {
            // The three edges.
            for (int c = 0; c < 3; ++c)
            {
                const float* a = &scratch[2 * corners[c]];
                const float* b = &scratch[2 * corners[(c + 1) % 3]];
                covered += std::hypot(double(b[0]) - a[0], double(b[1]) - a[1]) + 1.0;
            }
        }
        else if (count == 3)
        {
            const float* a = &scratch[2 * corners[0]];
            const float* b = &scratch[2 * corners[1]];
            const float* c = &scratch[2 * corners[2]];
            covered = 0.5 * std::fabs((double(b[0]) - a[0]) * (double(c[1]) - a[1]) -
                                     (double(c[0]) - a[0]) * (double(b[1]) - a[1]));
        }
        else
            covered = std::hypot(double(maxX - minX), double(maxY - minY)) + 1.0;
        // Corners as far apart as floats go can still make an area too large for a double: such
        // a primitive covers its whole box.
        extent.pixels += std::isfinite(covered) ? std::min(covered, double(box.Area())) : double(box.Area());
    };

    const std::uint32_t n = draw.primitiveCount;
    std::uint32_t corners[3];
    for (std::uint32_t p = 0; p < n; ++p)
    {
        switch (draw.type)
        {
        case PrimitiveType::PointList:
            corners[0] = vertexAt(p);
            add(corners, 1);
            break;
        case PrimitiveType::LineList:
            corners[0] = vertexAt(2 * p), corners[1] = vertexAt(2 * p + 1);
            add(corners, 2);
            break;
        case PrimitiveType::LineStrip:
            corners[0] = vertexAt(p), corners[1] = vertexAt(p + 1);
            add(corners, 2);
            break;
        case PrimitiveType::TriangleStrip:
            corners[0] = vertexAt(p), corners[1] = vertexAt(p + 1), corners[2] = vertexAt(p + 2);
            add(corners, 3);
            break;
        case PrimitiveType::TriangleFan:
            corners[0] = vertexAt(0), corners[1] = vertexAt(p + 1), corners[2] = vertexAt(p + 2);
            add(corners, 3);
            break;
        default:
            corners[0] = vertexAt(3 * p), corners[1] = vertexAt(3 * p + 1), corners[2] = vertexAt(3 * p + 2);
            add(corners, 3);
            break;
        }
    }
    return extent;
}

} // namespace gfx
