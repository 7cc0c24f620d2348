#include "entities/motion_math.h"

#include "core/xml.h"

#include <cmath>

namespace motion
{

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
