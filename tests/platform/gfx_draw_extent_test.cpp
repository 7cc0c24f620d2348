// Where a draw lands: its screen box under the transforms and the viewport, the margin of points,
// what counts as covered, and coordinates far off the back buffer held to what a pixel box carries.
#include "platform/gfx/draw_extent.h"
#include "platform/gfx/math.h"
#include "tests/platform/gfx_pixel_fixture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <ostream>
#include <vector>

namespace gfx
{
// A box in the failure messages as its sides.
void PrintTo(const PixelRect& box, std::ostream* out)
{
    *out << "{" << box.x1 << ", " << box.y1 << ", " << box.x2 << ", " << box.y2 << "}";
}
} // namespace gfx

namespace
{

using namespace gfx_pixel;

TEST(DrawExtent, ADrawsExtentFollowsItsTransformsAndViewport)
{
    StateVector state;
    state.SetDefaults(false, 64, 48);
    std::vector<float> scratch;
    auto world = [](float x0, float y0, float x1, float y1, float z)
    {
        // Two triangles in clip space (identity transforms).
        return std::vector<WorldVertex>{{x0, y0, z, 0, 0, -1, 0, 0, 0}, {x1, y0, z, 0, 0, -1, 0, 0, 0},
                                        {x0, y1, z, 0, 0, -1, 0, 0, 0}, {x1, y1, z, 0, 0, -1, 0, 0, 0}};
    };
    auto draw = [](const std::vector<WorldVertex>& v, const std::vector<std::uint16_t>& indices)
    {
        DrawCall d;
        d.type = PrimitiveType::TriangleList;
        d.primitiveCount = std::uint32_t(indices.size() / 3);
        d.fvf = kWorldFvf;
        d.stride = sizeof(WorldVertex);
        d.vertices = reinterpret_cast<const std::uint8_t*>(v.data());
        d.vertexCount = std::uint32_t(v.size());
        d.indices = indices.data();
        d.indexCount = std::uint32_t(indices.size());
        return d;
    };
    const std::vector<std::uint16_t> quad = {0, 1, 2, 1, 3, 2};

    // The whole clip square covers the viewport, and no more.
    std::vector<WorldVertex> whole = world(-1, -1, 1, 1, 0.5f);
    DrawExtent e = MeasureDraw(state, draw(whole, quad), 64, 48, scratch);
    EXPECT_EQ(e.bounds, (PixelRect{0, 0, 64, 48}));
    EXPECT_NEAR(e.pixels, 64.0 * 48, 1);

    // The right half of clip space in a viewport at (16, 8) of 32 by 32: x 32..48, y 8..40.
    state.viewport = {16, 8, 32, 32, 0, 1};
    std::vector<WorldVertex> right = world(0, -1, 1, 1, 0.5f);
    e = MeasureDraw(state, draw(right, quad), 64, 48, scratch);
    EXPECT_EQ(e.bounds, (PixelRect{31, 8, 48, 40}));
    EXPECT_NEAR(e.pixels, 16.0 * 32, 1);

    // Moved by the world transform: off the viewport, nothing.
    state.transforms[0] = MatrixTranslation(5, 0, 0);
    e = MeasureDraw(state, draw(right, quad), 64, 48, scratch);
    EXPECT_TRUE(e.bounds.Empty());
    EXPECT_EQ(e.pixels, 0);

    // Behind the camera (w <= 0 under a perspective projection): the whole viewport, to be safe.
    state.transforms[0] = MatrixIdentity();
    state.transforms[2] = MatrixPerspectiveFovLH(1.0f, 1.0f, 0.1f, 10.0f);
    std::vector<WorldVertex> behind = world(-1, -1, 1, 1, -1.0f);
    e = MeasureDraw(state, draw(behind, quad), 64, 48, scratch);
    EXPECT_EQ(e.bounds, (PixelRect{16, 8, 48, 40}));

    // Points reach half their size around their centre.
    state.SetDefaults(false, 64, 48);
    const float size = 8.0f;
    std::memcpy(&state.renderStates[static_cast<int>(RenderState::PointSize)], &size, sizeof size);
    std::vector<ScreenVertex> point = {{20, 20, 0, 1, 0, 0, 0}};
    DrawCall p;
    p.type = PrimitiveType::PointList;
    p.primitiveCount = 1;
    p.fvf = kScreenFvf;
    p.stride = sizeof(ScreenVertex);
    p.vertices = reinterpret_cast<const std::uint8_t*>(point.data());
    p.vertexCount = 1;
    e = MeasureDraw(state, p, 64, 48, scratch);
    EXPECT_EQ(e.bounds, (PixelRect{15, 15, 26, 26}));
    EXPECT_NEAR(e.pixels, 64, 1);
}

// Triangles are drawn as their corners' points in point fill mode (reaching half a point's size
// around each, the state's size or each vertex's own), as their edges in wireframe.
TEST(DrawExtent, ATrianglesExtentFollowsItsFillMode)
{
    struct SizedVertex
    {
        float x, y, z, rhw, size;
        Color color;
    };
    const std::vector<SizedVertex> corners = {
        {20, 20, 0, 1, 4, 0}, {40, 20, 0, 1, 12, 0}, {20, 40, 0, 1, 4, 0}};
    struct Case
    {
        const char* name;
        std::uint32_t fillMode;
        float pointSize;
        bool vertexSizes;
        PixelRect bounds;
        double pixels;
    };
    const std::vector<Case> cases = {
        {"solid", fill::Solid, 8, false, {19, 19, 42, 42}, 200},
        {"points of the state's size", fill::Point, 8, false, {15, 15, 46, 46}, 3 * 64},
        {"points of each vertex's size", fill::Point, 1, true, {13, 13, 48, 48}, 3 * 144},
        {"wireframe", fill::Wireframe, 8, false, {19, 19, 42, 42}, 20 + 20 + 28.28 + 3},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        StateVector state;
        state.SetDefaults(false, 64, 64);
        state.renderStates[static_cast<int>(RenderState::FillMode)] = test.fillMode;
        std::memcpy(&state.renderStates[static_cast<int>(RenderState::PointSize)], &test.pointSize, sizeof(float));
        DrawCall draw;
        draw.type = PrimitiveType::TriangleList;
        draw.primitiveCount = 1;
        draw.fvf = fvf::XyzRhw | fvf::Diffuse | (test.vertexSizes ? fvf::PSize : 0);
        draw.stride = test.vertexSizes ? sizeof(SizedVertex) : 20;
        std::vector<std::uint8_t> bytes;
        for (const SizedVertex& v : corners)
        {
            const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
            bytes.insert(bytes.end(), p, p + 16); // position
            if (test.vertexSizes)
                bytes.insert(bytes.end(), p + 16, p + 20);
            bytes.insert(bytes.end(), p + 20, p + 24); // colour
        }
        draw.vertices = bytes.data();
        draw.vertexCount = 3;
        std::vector<float> scratch;
        const DrawExtent e = MeasureDraw(state, draw, 64, 64, scratch);
        EXPECT_EQ(e.bounds, test.bounds);
        EXPECT_NEAR(e.pixels, test.pixels, 1);
    }
}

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
    // The box of screen bounds far off on either side, before the viewport cuts it: every side
    // held at the hold (one pixel more), whatever side of the screen the coordinate lies on. An
    // optimised build must see the same numbers as a checked one: a cast of a float beyond an
    // int has no defined result, so nothing else can hold them.
    const int low = -static_cast<int>(kPixelHold), high = static_cast<int>(kPixelHold);
    const struct
    {
        float minX, minY, maxX, maxY, margin;
        PixelRect box;
    } held[] = {
        {1e30f, 1e30f, 1e30f, 1e30f, 0, {high - 1, high - 1, high + 2, high + 2}},
        {-1e30f, -1e30f, -1e30f, -1e30f, 0, {low - 1, low - 1, low + 2, low + 2}},
        {-FLT_MAX, 5e9f, FLT_MAX, 5e9f, 0, {low - 1, high - 1, high + 2, high + 2}},
        {-3e9f, -3e9f, 2.2e9f, -2.2e9f, 0, {low - 1, low - 1, high + 2, low + 2}},
        {20, 20, 20, 20, 1e30f, {low - 1, low - 1, high + 2, high + 2}},
        {1e30f, -1e30f, 1e30f, -1e30f, 5e29f, {high - 1, low - 1, high + 2, low + 2}},
        {10.5f, 20, 30, 40.5f, 2, {7, 17, 34, 45}}, // near: as they are
    };
    for (const auto& h : held)
        EXPECT_EQ(PixelsAround(h.minX, h.minY, h.maxX, h.maxY, h.margin), h.box)
            << h.minX << ", " << h.minY << " .. " << h.maxX << ", " << h.maxY << " margin " << h.margin;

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

    // A triangle whose corners lie as far apart as floats go: its area is measured in doubles,
    // never as infinity times zero, and it covers the whole viewport.
    {
        const std::vector<ScreenVertex> v = {{-FLT_MAX, -FLT_MAX, 0, 1, 0, 0, 0},
                                             {FLT_MAX, FLT_MAX, 0, 1, 0, 0, 0},
                                             {FLT_MAX, -FLT_MAX, 0, 1, 0, 0, 0}};
        const DrawExtent e = MeasureDraw(state, Triangles(v), 64, 48, scratch);
        EXPECT_EQ(e.bounds, all);
        EXPECT_EQ(e.pixels, double(all.Area()));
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
