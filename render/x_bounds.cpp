#include "render/x_bounds.h"

#include "platform/gfx/math.h"

#include <algorithm>
#include <cmath>

plat::Box3 EmptyBox()
{
    plat::Box3 box;
    box.vMax = {-xbounds::kEpsilon, -xbounds::kEpsilon, -xbounds::kEpsilon};
    return box;
}

bool IsEmptyBox(const plat::Box3& box)
{
    return box.vMin.x > box.vMax.x || box.vMin.y > box.vMax.y || box.vMin.z > box.vMax.z;
}

void MergeBox(plat::Box3& box, const plat::Box3& add)
{
    if (IsEmptyBox(box))
    {
        box = add;
        return;
    }
    if (IsEmptyBox(add))
        return;
    box.vMin = {std::min(box.vMin.x, add.vMin.x), std::min(box.vMin.y, add.vMin.y),
                std::min(box.vMin.z, add.vMin.z)};
    box.vMax = {std::max(box.vMax.x, add.vMax.x), std::max(box.vMax.y, add.vMax.y),
                std::max(box.vMax.z, add.vMax.z)};
}

plat::Box3 TransformBox(const plat::Box3& box, const gfx::Matrix& m)
{
    plat::Box3 out;
    for (int i = 0; i < 8; ++i)
    {
        const plat::Vec3 corner{i & 1 ? box.vMax.x : box.vMin.x, i & 2 ? box.vMax.y : box.vMin.y,
                                i & 4 ? box.vMax.z : box.vMin.z};
        const plat::Vec3 p = gfx::Vec3TransformCoord(corner, m);
        if (i == 0)
            out.vMin = out.vMax = p;
        out.vMin = {std::min(out.vMin.x, p.x), std::min(out.vMin.y, p.y), std::min(out.vMin.z, p.z)};
        out.vMax = {std::max(out.vMax.x, p.x), std::max(out.vMax.y, p.y), std::max(out.vMax.z, p.z)};
    }
    return out;
}

tBoundingSphere TransformSphere(const tBoundingSphere& sphere, const gfx::Matrix& m)
{
    tBoundingSphere out;
    out.vCenter = gfx::Vec3TransformCoord(sphere.vCenter, m);
    float longest = 0.0f;
    for (int row = 0; row < 3; ++row)
        longest = std::max(longest,
                           m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
    out.fRadius = sphere.fRadius * std::sqrt(longest);
    out.fRadiusSq = out.fRadius * out.fRadius;
    return out;
}

void MergeSphere(tBoundingSphere& a, const tBoundingSphere& b)
{
    if (a.fRadius < xbounds::kMinNormal)
    {
        a = b;
        return;
    }
    if (b.fRadius < xbounds::kMinNormal)
        return;
    const plat::Vec3 ab{b.vCenter.x - a.vCenter.x, b.vCenter.y - a.vCenter.y, b.vCenter.z - a.vCenter.z};
    const float d = gfx::Vec3Length(ab);
    if (a.fRadius >= b.fRadius + d)
        return;
    if (a.fRadius + d > b.fRadius)
    {
        // The sphere through the far points of both.
        const float ka = a.fRadius / d, kb = b.fRadius / d;
        const plat::Vec3 farA{a.vCenter.x - ka * ab.x, a.vCenter.y - ka * ab.y, a.vCenter.z - ka * ab.z};
        const plat::Vec3 farB{b.vCenter.x + kb * ab.x, b.vCenter.y + kb * ab.y, b.vCenter.z + kb * ab.z};
        a.fRadius = (a.fRadius + b.fRadius + d) / 2.0f;
        a.vCenter = {(farA.x + farB.x) / 2.0f, (farA.y + farB.y) / 2.0f, (farA.z + farB.z) / 2.0f};
        a.fRadiusSq = a.fRadius * a.fRadius;
        return;
    }
    a = b; // b holds a
}

gfx::Matrix AffineMultiply(const gfx::Matrix& a, const gfx::Matrix& b)
{
    gfx::Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
        {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k)
                sum += a.m[i][k] * b.m[k][j];
            // The fourth column of a is taken as (0, 0, 0, 1).
            r.m[i][j] = sum + (i == 3 ? b.m[3][j] : 0.0f);
        }
    r.m[3][3] = 1.0f;
    return r;
}

gfx::Matrix MirrorX()
{
    gfx::Matrix m = gfx::Matrix::Identity();
    m.m[0][0] = -1.0f;
    return m;
}
