#include "platform/gfx/math.h"

#include <cmath>
#include <cstring>

namespace gfx
{

Matrix MatrixIdentity()
{
    return Matrix::Identity();
}

Matrix MatrixMultiply(const Matrix& a, const Matrix& b)
{
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] =
                a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

Matrix MatrixTranspose(const Matrix& m)
{
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m.m[j][i];
    return r;
}

namespace
{

// The 3 x 3 minor of m without row r and column c.
float Minor(const Matrix& m, int r, int c)
{
    float a[9];
    int n = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (i != r && j != c)
                a[n++] = m.m[i][j];
    return a[0] * (a[4] * a[8] - a[5] * a[7]) - a[1] * (a[3] * a[8] - a[5] * a[6]) +
           a[2] * (a[3] * a[7] - a[4] * a[6]);
}

} // namespace

float MatrixDeterminant(const Matrix& m)
{
    float det = 0;
    for (int c = 0; c < 4; ++c)
        det += ((c & 1) ? -1.0f : 1.0f) * m.m[0][c] * Minor(m, 0, c);
    return det;
}

bool MatrixInverse(const Matrix& m, Matrix* out, float* determinant)
{
    float det = MatrixDeterminant(m);
    if (determinant)
        *determinant = det;
    if (det == 0.0f || !out)
        return false;
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[j][i] = (((i + j) & 1) ? -1.0f : 1.0f) * Minor(m, i, j) / det; // adjugate / det
    *out = r;
    return true;
}

Matrix MatrixTranslation(float x, float y, float z)
{
    Matrix r = Matrix::Identity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

Matrix MatrixScaling(float x, float y, float z)
{
    Matrix r;
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    r.m[3][3] = 1;
    return r;
}

Matrix MatrixRotationX(float angle)
{
    Matrix r = Matrix::Identity();
    float c = std::cos(angle), s = std::sin(angle);
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

Matrix MatrixRotationY(float angle)
{
    Matrix r = Matrix::Identity();
    float c = std::cos(angle), s = std::sin(angle);
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

Matrix MatrixRotationZ(float angle)
{
    Matrix r = Matrix::Identity();
    float c = std::cos(angle), s = std::sin(angle);
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

Matrix MatrixRotationAxis(const plat::Vec3& axis, float angle)
{
    plat::Vec3 v = Vec3Normalize(axis);
    float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    Matrix r = Matrix::Identity();
    r.m[0][0] = t * v.x * v.x + c;
    r.m[0][1] = t * v.x * v.y + s * v.z;
    r.m[0][2] = t * v.x * v.z - s * v.y;
    r.m[1][0] = t * v.x * v.y - s * v.z;
    r.m[1][1] = t * v.y * v.y + c;
    r.m[1][2] = t * v.y * v.z + s * v.x;
    r.m[2][0] = t * v.x * v.z + s * v.y;
    r.m[2][1] = t * v.y * v.z - s * v.x;
    r.m[2][2] = t * v.z * v.z + c;
    return r;
}

Matrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll)
{
    return MatrixMultiply(MatrixMultiply(MatrixRotationZ(roll), MatrixRotationX(pitch)),
                          MatrixRotationY(yaw));
}

Matrix MatrixLookAtLH(const plat::Vec3& eye, const plat::Vec3& at, const plat::Vec3& up)
{
    plat::Vec3 z = Vec3Normalize({at.x - eye.x, at.y - eye.y, at.z - eye.z});
    plat::Vec3 x = Vec3Normalize(Vec3Cross(up, z));
    plat::Vec3 y = Vec3Cross(z, x);
    Matrix r;
    r.m[0][0] = x.x, r.m[0][1] = y.x, r.m[0][2] = z.x;
    r.m[1][0] = x.y, r.m[1][1] = y.y, r.m[1][2] = z.y;
    r.m[2][0] = x.z, r.m[2][1] = y.z, r.m[2][2] = z.z;
    r.m[3][0] = -Vec3Dot(x, eye), r.m[3][1] = -Vec3Dot(y, eye), r.m[3][2] = -Vec3Dot(z, eye);
    r.m[3][3] = 1;
    return r;
}

Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zn, float zf)
{
    float yScale = 1.0f / std::tan(fovY / 2), xScale = yScale / aspect;
    Matrix r;
    r.m[0][0] = xScale;
    r.m[1][1] = yScale;
    r.m[2][2] = zf / (zf - zn);
    r.m[2][3] = 1;
    r.m[3][2] = -zn * zf / (zf - zn);
    return r;
}

Matrix MatrixOrthoLH(float width, float height, float zn, float zf)
{
    Matrix r;
    r.m[0][0] = 2 / width;
    r.m[1][1] = 2 / height;
    r.m[2][2] = 1 / (zf - zn);
    r.m[3][2] = zn / (zn - zf);
    r.m[3][3] = 1;
    return r;
}

float Vec3Dot(const plat::Vec3& a, const plat::Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

plat::Vec3 Vec3Cross(const plat::Vec3& a, const plat::Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vec3Length(const plat::Vec3& v)
{
    return std::sqrt(Vec3Dot(v, v));
}

plat::Vec3 Vec3Normalize(const plat::Vec3& v)
{
    float length = Vec3Length(v);
    if (length == 0.0f)
        return {};
    return {v.x / length, v.y / length, v.z / length};
}

void Vec3Transform(const plat::Vec3& v, const Matrix& m, float out[4])
{
    for (int c = 0; c < 4; ++c)
        out[c] = v.x * m.m[0][c] + v.y * m.m[1][c] + v.z * m.m[2][c] + m.m[3][c];
}

plat::Vec3 Vec3TransformCoord(const plat::Vec3& v, const Matrix& m)
{
    float r[4];
    Vec3Transform(v, m, r);
    float w = r[3] != 0.0f ? r[3] : 1.0f;
    return {r[0] / w, r[1] / w, r[2] / w};
}

plat::Vec3 Vec3TransformNormal(const plat::Vec3& v, const Matrix& m)
{
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

void PlaneTransform(const float plane[4], const Matrix& m, float out[4])
{
    float r[4];
    for (int c = 0; c < 4; ++c)
        r[c] = plane[0] * m.m[0][c] + plane[1] * m.m[1][c] + plane[2] * m.m[2][c] + plane[3] * m.m[3][c];
    std::memcpy(out, r, sizeof r);
}

namespace
{

plat::Vec3 PositionAt(const void* positions, std::uint32_t i, std::uint32_t stride)
{
    plat::Vec3 p;
    std::memcpy(&p, static_cast<const std::uint8_t*>(positions) + std::size_t(i) * stride, sizeof p);
    return p;
}

} // namespace

bool ComputeBoundingSphere(const void* positions, std::uint32_t count, std::uint32_t stride,
                           plat::Vec3* centre, float* radius)
{
    if (!positions || count == 0 || !centre || !radius)
        return false;
    plat::Vec3 sum;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        plat::Vec3 p = PositionAt(positions, i, stride);
        sum.x += p.x, sum.y += p.y, sum.z += p.z;
    }
    plat::Vec3 c{sum.x / count, sum.y / count, sum.z / count};
    float r2 = 0;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        plat::Vec3 p = PositionAt(positions, i, stride);
        plat::Vec3 d{p.x - c.x, p.y - c.y, p.z - c.z};
        r2 = std::fmax(r2, Vec3Dot(d, d));
    }
    *centre = c;
    *radius = std::sqrt(r2);
    return true;
}

bool ComputeBoundingBox(const void* positions, std::uint32_t count, std::uint32_t stride, plat::Box3* box)
{
    if (!positions || count == 0 || !box)
        return false;
    plat::Box3 b{PositionAt(positions, 0, stride), PositionAt(positions, 0, stride)};
    for (std::uint32_t i = 1; i < count; ++i)
    {
        plat::Vec3 p = PositionAt(positions, i, stride);
        b.vMin = {std::fmin(b.vMin.x, p.x), std::fmin(b.vMin.y, p.y), std::fmin(b.vMin.z, p.z)};
        b.vMax = {std::fmax(b.vMax.x, p.x), std::fmax(b.vMax.y, p.y), std::fmax(b.vMax.z, p.z)};
    }
    *box = b;
    return true;
}

} // namespace gfx
