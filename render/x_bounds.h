// Bounds of X-file trees: the empty box and sphere, merging, boxes and spheres carried through
// a matrix, and the affine matrix product the frame tree uses (points as row vectors, the
// fourth column taken and kept as (0, 0, 0, 1)).
#pragma once

#include "platform/gfx/states.h"
#include "platform/vec.h"

namespace xbounds
{
// The single-precision epsilon: the empty box's maximum is its negative.
constexpr float kEpsilon = 1.1920929e-07f;
// The smallest normal float: a sphere with a smaller radius counts as empty when merged.
constexpr float kMinNormal = 1.1754944e-38f;
} // namespace xbounds

// Centre, radius and radius squared.
struct tBoundingSphere
{
    plat::Vec3 vCenter;
    float fRadius = 0.0f;
    float fRadiusSq = 0.0f;
};

// Minimum (0, 0, 0), maximum (-epsilon, -epsilon, -epsilon).
plat::Box3 EmptyBox();
// Any minimum component above its maximum.
bool IsEmptyBox(const plat::Box3& box);
// The running box widened by `add`: an empty running box becomes `add`; an empty `add` changes
// nothing.
void MergeBox(plat::Box3& box, const plat::Box3& add);
// The eight corners of `box` through `m`, their extremes.
plat::Box3 TransformBox(const plat::Box3& box, const gfx::Matrix& m);

// The sphere through `m`: centre as a point, radius scaled by the longest of the first three rows.
tBoundingSphere TransformSphere(const tBoundingSphere& sphere, const gfx::Matrix& m);
// `add` merged into `sphere` (the smallest sphere around both, or the one that holds the other).
void MergeSphere(tBoundingSphere& sphere, const tBoundingSphere& add);

// a x b with both taken as affine (fourth column (0, 0, 0, 1)), the result's fourth column set so.
gfx::Matrix AffineMultiply(const gfx::Matrix& a, const gfx::Matrix& b);
// diag(-1, 1, 1, 1): the mirror of the x axis every new frame starts with.
gfx::Matrix MirrorX();
