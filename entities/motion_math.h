// Small helpers shared by the entities and their behaviours: unit conversions of their keys
// (seconds to ticks, degrees to radians, alpha to a byte), the angle wrap, a matrix row's length
// and rescaling it, the X-Y-Z rotation, the flattening of a spawn matrix, and the translation row
// as a vector.
#pragma once

#include "platform/gfx/states.h"
#include "render/x_bounds.h"
#include "platform/vec.h"

#include <cstdint>

class enXml;

namespace motion
{
// One tick is 1/60 s.
constexpr float kTicksPerSecond = 60.0f;
// 2 pi as a float: radian angles wrap by subtracting it once when an increase passes it.
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.14159265f;
// The single-precision epsilon, below which a weight or an acceleration counts as zero.
using xbounds::kEpsilon;

// Seconds to whole ticks, truncated; saturated so that absurd values cannot overflow, a NaN is 0.
std::int32_t SecondsToTicks(float seconds);
// An alpha value truncated to an int in [0, 255] (a NaN counts as 0).
int AlphaByte(float alpha);

// Degrees to radians: times the float 1/180, then pi.
inline float DegToRad(float degrees)
{
    return degrees * (1.0f / 180.0f) * kPi;
}
// Adds `step` to `angle` and, when the angle has grown past 2 pi, takes 2 pi off once.
inline void AdvanceAngle(float& angle, float step)
{
    angle += step;
    if (angle > kTwoPi)
        angle -= kTwoPi;
}

// Scales row `row` (0, 1, 2 for the x, y, z axes) of `m` to the length `length` (a negative
// length turns it over). A row of length 0 has no direction to keep and is left as it is.
void RescaleRow(gfx::Matrix& m, int row, float length);
float RowLength(const gfx::Matrix& m, int row);
// The turn about X by rx, then Y by ry, then Z by rz (radians; points as row vectors).
gfx::Matrix RotationXYZ(float rx, float ry, float rz);
// Keeps of the 3x3 part only the turn in the X-Y plane that row 1 gives (row 1 (x, y) becomes
// row 0 (y, -x), row 1 (x, y), row 2 (0, 0, 1)); the translation stays.
void FlattenToTurn(gfx::Matrix& m);

inline plat::Vec3 Scaled(const plat::Vec3& v, float k)
{
    return {v.x * k, v.y * k, v.z * k};
}
inline plat::Vec3 Sum(const plat::Vec3& a, const plat::Vec3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline plat::Vec3 GetTranslation(const gfx::Matrix& m)
{
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}
inline void SetTranslation(gfx::Matrix& m, const plat::Vec3& v)
{
    m.m[3][0] = v.x;
    m.m[3][1] = v.y;
    m.m[3][2] = v.z;
}
inline void AddTranslation(gfx::Matrix& m, const plat::Vec3& v)
{
    m.m[3][0] += v.x;
    m.m[3][1] += v.y;
    m.m[3][2] += v.z;
}
// The identity with its 3x3 part replaced by `rows` (a quaternion's rotation rows).
gfx::Matrix MatrixFromRows(const plat::Vec3 rows[3]);

// The rotators' keys: fRotateAngle in degrees to radians, fRotateSpeed in degrees per second to
// radians per tick. Absent keys leave the values alone.
void ReadRotationKeys(const enXml* element, float& angle, float& speed);
} // namespace motion
