// Small helpers shared by the movers, rotators and scalers: unit conversions of their keys, the
// angle wrap, rescaling a matrix row to a length, and the translation row as a vector.
#pragma once

#include "platform/gfx/states.h"
#include "platform/vec.h"

class enXml;

namespace motion
{
// One tick is 1/60 s.
constexpr float kTicksPerSecond = 60.0f;
// 2 pi as a float: radian angles wrap by subtracting it once when an increase passes it.
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.14159265f;
// The single-precision epsilon, below which a weight or an acceleration counts as zero.
constexpr float kEpsilon = 1.1920929e-07f;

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
