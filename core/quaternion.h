// A small quaternion for orientations (behaviours, the play field, scripts).
#pragma once

#include "platform/vec.h"

class CQuaternion
{
  public:
    float x = 0, y = 0, z = 0, w = 1;

    constexpr CQuaternion() = default;
    constexpr CQuaternion(float qx, float qy, float qz, float qw) : x(qx), y(qy), z(qz), w(qw) {}

    // The rotation by `angle` degrees about the axis (x, y, z), which need not be normalised.
    // A zero axis, or an angle too small to move w off 1 as a float (below about 0.028
    // degrees), gives the identity.
    void FromAxisAngle(float ax, float ay, float az, float angle);
    // The rotation that turns the direction of `from` into that of `to`. Opposite directions
    // turn half a circle about an axis perpendicular to `from`.
    void FromVectors(const plat::Vec3& from, const plat::Vec3& to);
    // The 3x3 rotation as rows for row vectors (v' = v R).
    void ToRotationRows(plat::Vec3 rows[3]) const;
};

inline constexpr CQuaternion g_qIdentity{0.0f, 0.0f, 0.0f, 1.0f};
