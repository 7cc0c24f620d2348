// Small value types for 2D and 3D vectors, shared by the engine's math and geometry.
#pragma once

namespace plat
{

struct Vec2
{
    float x = 0, y = 0;
};

struct Vec3
{
    float x = 0, y = 0, z = 0;
};

// An axis-aligned box stored as six floats: the minimum corner, then the maximum corner.
struct Box3
{
    Vec3 vMin, vMax;
};

} // namespace plat
