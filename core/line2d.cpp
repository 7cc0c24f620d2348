#include "core/line2d.h"

#include <cmath>

namespace
{

constexpr float kEpsilon = 1.1920929e-7f;

bool Solve(const CLine2D& a, const CLine2D& b, float& ta, float& tb)
{
    const float d = b.dx * a.dy - a.dx * b.dy;
    if (std::fabs(d) < kEpsilon)
        return false;
    ta = (b.dx * (b.sy - a.sy) - b.dy * (b.sx - a.sx)) / d;
    tb = (a.dx * (b.sy - a.sy) - a.dy * (b.sx - a.sx)) / d;
    return true;
}

void Write(const CLine2D& a, float ta, float tb, plat::Vec2* point, float* outA, float* outB)
{
    if (outA)
        *outA = ta;
    if (outB)
        *outB = tb;
    if (point)
        *point = {a.sx + ta * a.dx, a.sy + ta * a.dy};
}

} // namespace

void CLine2D::Set(const plat::Vec2& start, const plat::Vec2& end)
{
    sx = start.x;
    sy = start.y;
    ex = end.x;
    ey = end.y;
    dx = ex - sx;
    dy = ey - sy;
    length = std::sqrt(dx * dx + dy * dy);
    if (length > kEpsilon)
    {
        ux = dx / length;
        uy = dy / length;
    }
    else
        ux = uy = 0;
    // The normal comes from the direction normalised again.
    const float ul = std::sqrt(ux * ux + uy * uy);
    nx = ul > 0 ? uy / ul : 0;
    ny = ul > 0 ? -ux / ul : 0;
    c = -(nx * sx + ny * sy);
}

float CLine2D::Distance(const plat::Vec2& p) const { return std::fabs(nx * (p.x - sx) + ny * (p.y - sy)); }

bool IntersectLines(const CLine2D& a, const CLine2D& b, plat::Vec2* point, float* ta, float* tb)
{
    float u, v;
    if (!Solve(a, b, u, v))
        return false;
    Write(a, u, v, point, ta, tb);
    return true;
}

bool IntersectSegments(const CLine2D& a, const CLine2D& b, plat::Vec2* point, float* ta, float* tb)
{
    float u, v;
    if (!Solve(a, b, u, v) || u < 0 || u > 1 || v < 0 || v > 1)
        return false;
    Write(a, u, v, point, ta, tb);
    return true;
}
