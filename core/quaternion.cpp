#include "core/quaternion.h"

#include <algorithm>
#include <cmath>

void CQuaternion::FromAxisAngle(float ax, float ay, float az, float angle)
{
    double vx = ax, vy = ay, vz = az, a = angle;
    if (a < 0)
    {
        a = -a;
        vx = -vx, vy = -vy, vz = -vz;
    }
    double cw = std::cos(a * M_PI / 360.0);
    if (cw < 0)
    {
        cw = -cw;
        vx = -vx, vy = -vy, vz = -vz;
    }
    const double len2 = vx * vx + vy * vy + vz * vz;
    // The identity test looks at w in single precision: a rotation too small to move w off 1.0f
    // (below about 0.028 degrees) is no rotation. Without an axis there is no rotation to
    // describe either; NaN must never leave here.
    if (static_cast<float>(cw) >= 0.9999999999999998 || !(len2 > 0) || !std::isfinite(len2) ||
        !std::isfinite(cw))
    {
        *this = g_qIdentity;
        return;
    }
    const double s = std::sqrt((1.0 - cw * cw) / len2);
    x = float(vx * s);
    y = float(vy * s);
    z = float(vz * s);
    w = float(cw);
}

void CQuaternion::FromVectors(const plat::Vec3& from, const plat::Vec3& to)
{
    auto normalised = [](const plat::Vec3& v) {
        double l = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
        return l > 0 ? plat::Vec3{float(v.x / l), float(v.y / l), float(v.z / l)} : v;
    };
    plat::Vec3 f = normalised(from), t = normalised(to);
    double dot = std::clamp(double(f.x) * t.x + double(f.y) * t.y + double(f.z) * t.z, -1.0, 1.0);
    plat::Vec3 axis{from.y * to.z - from.z * to.y, from.z * to.x - from.x * to.z, from.x * to.y - from.y * to.x};
    if (axis.x == 0 && axis.y == 0 && axis.z == 0 && dot < 0)
    {
        // Opposite directions: any axis perpendicular to `from` turns it half a circle.
        plat::Vec3 other = std::fabs(f.x) < 0.9f ? plat::Vec3{1, 0, 0} : plat::Vec3{0, 1, 0};
        axis = {f.y * other.z - f.z * other.y, f.z * other.x - f.x * other.z, f.x * other.y - f.y * other.x};
    }
    FromAxisAngle(axis.x, axis.y, axis.z, float(std::acos(dot) * 57.29577951308232));
}

void CQuaternion::ToRotationRows(plat::Vec3 rows[3]) const
{
    const float n = x * x + y * y + z * z + w * w;
    const float s = n > 0 ? 2.0f / n : 0.0f;
    rows[0] = {1 - s * (y * y + z * z), s * (x * y + w * z), s * (x * z - w * y)};
    rows[1] = {s * (x * y - w * z), 1 - s * (x * x + z * z), s * (y * z + w * x)};
    rows[2] = {s * (x * z + w * y), s * (y * z - w * x), 1 - s * (x * x + y * y)};
}
