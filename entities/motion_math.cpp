#include "entities/motion_math.h"

#include "core/xml.h"
#include "platform/gfx/math.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace motion
{

std::int32_t SecondsToTicks(float seconds)
{
    const float ticks = kTicksPerSecond * seconds;
    if (ticks != ticks)
        return 0;
    if (ticks >= 2147483520.0f)
        return INT32_MAX;
    if (ticks <= -2147483520.0f)
        return INT32_MIN;
    return static_cast<std::int32_t>(ticks);
}

int AlphaByte(float alpha)
{
    return (alpha >= 0.0f) ? static_cast<int>(std::min(alpha, 255.0f)) : 0;
}

float RowLength(const gfx::Matrix& m, int row)
{
    return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
}

void RescaleRow(gfx::Matrix& m, int row, float length)
{
    const float r = RowLength(m, row);
    if (!(r > 0.0f))
        return;
    const float k = length / r;
    for (int j = 0; j < 3; ++j)
        m.m[row][j] *= k;
}

gfx::Matrix RotationXYZ(float rx, float ry, float rz)
{
    return AffineMultiply(AffineMultiply(gfx::MatrixRotationX(rx), gfx::MatrixRotationY(ry)),
                          gfx::MatrixRotationZ(rz));
}

void FlattenToTurn(gfx::Matrix& m)
{
    const float x = m.m[1][0], y = m.m[1][1];
    const float rows[3][3] = {{y, -x, 0}, {x, y, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.m[i][j] = rows[i][j];
}

gfx::Matrix MatrixFromRows(const plat::Vec3 rows[3])
{
    gfx::Matrix r = gfx::Matrix::Identity();
    for (int i = 0; i < 3; ++i)
    {
        r.m[i][0] = rows[i].x;
        r.m[i][1] = rows[i].y;
        r.m[i][2] = rows[i].z;
    }
    return r;
}

void ReadRotationKeys(const enXml* element, float& angle, float& speed)
{
    static const CNameAtom kRotateAngle("fRotateAngle"), kRotateSpeed("fRotateSpeed");
    if (!element)
        return;
    if (element->GetFloatValue(kRotateAngle, angle))
        angle = DegToRad(angle);
    if (element->GetFloatValue(kRotateSpeed, speed))
        speed = DegToRad(speed) / kTicksPerSecond;
}

} // namespace motion
