// Matrix and vector helpers in Direct3D's conventions (left-handed, row vectors, v' = v x M),
// standing in for the D3DX ones the drawing code uses: look-at and perspective, rotations,
// products, inverse, vector transforms, bounding sphere and box of a vertex list.
#pragma once

#include "platform/gfx/states.h"
#include "platform/vec.h"

#include <cstdint>

namespace gfx
{

Matrix MatrixIdentity();
// a x b: a's transform applied first.
Matrix MatrixMultiply(const Matrix& a, const Matrix& b);
Matrix MatrixTranspose(const Matrix& m);
// The inverse by cofactors; false (out untouched) when the determinant is exactly 0.
bool MatrixInverse(const Matrix& m, Matrix* out, float* determinant = nullptr);
float MatrixDeterminant(const Matrix& m);
Matrix MatrixTranslation(float x, float y, float z);
Matrix MatrixScaling(float x, float y, float z);
// Rotations by an angle in radians, clockwise looking along the axis towards the origin.
Matrix MatrixRotationX(float angle);
Matrix MatrixRotationY(float angle);
Matrix MatrixRotationZ(float angle);
Matrix MatrixRotationAxis(const plat::Vec3& axis, float angle);
// Roll about z, then pitch about x, then yaw about y.
Matrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll);
Matrix MatrixLookAtLH(const plat::Vec3& eye, const plat::Vec3& at, const plat::Vec3& up);
// Vertical field of view in radians; depth 0 at zn and 1 at zf.
Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zn, float zf);
Matrix MatrixOrthoLH(float width, float height, float zn, float zf);

float Vec3Dot(const plat::Vec3& a, const plat::Vec3& b);
plat::Vec3 Vec3Cross(const plat::Vec3& a, const plat::Vec3& b);
float Vec3Length(const plat::Vec3& v);
// The unit vector; the zero vector stays zero.
plat::Vec3 Vec3Normalize(const plat::Vec3& v);
// (x, y, z, 1) x M, divided by the resulting w.
plat::Vec3 Vec3TransformCoord(const plat::Vec3& v, const Matrix& m);
// (x, y, z, 0) x M: directions ignore the translation.
plat::Vec3 Vec3TransformNormal(const plat::Vec3& v, const Matrix& m);
// (x, y, z, 1) x M, all four components.
void Vec3Transform(const plat::Vec3& v, const Matrix& m, float out[4]);
// The plane (a, b, c, d) as a row vector times M (pass the inverse transpose of a point
// transform to carry a plane along with it).
void PlaneTransform(const float plane[4], const Matrix& m, float out[4]);

// Over `count` positions, each the first three floats of a `stride`-byte vertex: the centre is
// their average and the radius the largest distance from it; the box their extremes. False for
// no positions.
bool ComputeBoundingSphere(const void* positions, std::uint32_t count, std::uint32_t stride,
                           plat::Vec3* centre, float* radius);
bool ComputeBoundingBox(const void* positions, std::uint32_t count, std::uint32_t stride, plat::Box3* box);

} // namespace gfx
