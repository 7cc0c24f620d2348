// Draw extents of vertices far off the back buffer: huge but finite coordinates are held to a
// range the pixel rectangle can carry on both sides before they become integers.
#include "platform/gfx/draw_extent.h"
#include "tests/platform/gfx_pixel_fixture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <vector>

namespace
{

using namespace gfx;
using namespace gfx_pixel;

DrawCall Triangles(const std::vector<ScreenVertex>& v)
{
    DrawCall d;
    d.type = PrimitiveType::TriangleList;
    d.primitiveCount = std::uint32_t(v.size() / 3);
    d.fvf = kScreenFvf;
    d.stride = sizeof(ScreenVertex);
    d.vertices = reinterpret_cast<const std::uint8_t*>(v.data());
    d.vertexCount = std::uint32_t(v.size());
    return d;
}

TEST(DrawExtent, HugeButFiniteCoordinatesAreHeldOnBothSides)
{
    StateVector state;
    state.SetDefaults(false, 64, 48);
    std::vector<float> scratch;
    const PixelRect all{0, 0, 64, 48};
    struct Case
    {
        float x0, y0, x1, y1; // a 4-pixel triangle at (x0, y0) and one corner moved to (x1, y1)
        bool reaches;         // whether the triangle can touch the viewport
    };
    const Case cases[] = {
        {1e30f, 0, 1e30f, 4, false},
        {-1e30f, 0, -1e30f, 4, false},
        {0, 1e30f, 4, 1e30f, false},
        {0, -1e30f, 4, -1e30f, false},
        {-3e9f, 5e9f, -3e9f, 5e9f, false},
        {FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX, false},
        {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, false},
        {2.2e9f, -2.2e9f, 2.2e9f, -2.2e9f, false},
        // Spanning the screen from far off on one side to far off on the other.
        {-1e30f, -1e30f, 1e30f, 1e30f, true},
        {-1e30f, 20, 1e30f, 20, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x0 << ", " << c.y0 << " .. " << c.x1 << ", " << c.y1);
        const std::vector<ScreenVertex> v = {
            {c.x0, c.y0, 0, 1, 0, 0, 0}, {c.x0 + 4, c.y0, 0, 1, 0, 0, 0}, {c.x1, c.y1 + 4, 0, 1, 0, 0, 0}};
        const DrawExtent e = MeasureDraw(state, Triangles(v), 64, 48, scratch);
        if (!c.reaches)
        {
            EXPECT_TRUE(e.bounds.Empty());
            EXPECT_EQ(e.pixels, 0);
        }
        else
        {
            EXPECT_FALSE(e.bounds.Empty());
            EXPECT_TRUE(all.Intersection(e.bounds) == e.bounds);
            EXPECT_LE(e.pixels, double(all.Area()));
        }
    }

    // Points with a huge size around a centre far off: held too.
    float size = 1e30f;
    std::memcpy(&state.renderStates[static_cast<int>(RenderState::PointSize)], &size, sizeof size);
    const std::vector<ScreenVertex> points = {{1e30f, -1e30f, 0, 1, 0, 0, 0}, {20, 20, 0, 1, 0, 0, 0}};
    DrawCall p = Triangles(points);
    p.type = PrimitiveType::PointList;
    p.primitiveCount = 2;
    const DrawExtent e = MeasureDraw(state, p, 64, 48, scratch);
    EXPECT_EQ(e.bounds, all);
}

} // namespace
