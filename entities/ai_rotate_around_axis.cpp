#include "entities/ai_rotate_around_axis.h"

#include "core/quaternion.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/motion_math.h"

CAIRotateAroundAxis::CAIRotateAroundAxis(const enXml* element)
{
    static const CNameAtom kRotationAxis("p3RotationAxis");
    motion::ReadRotationKeys(element, m_fAngle, m_fRotateSpeed);
    if (element)
        element->GetVector3Value(kRotationAxis, m_vAxis);
}

void CAIRotateAroundAxis::Tick()
{
    if (!m_pOwner)
        return;
    motion::AdvanceAngle(m_fAngle, m_fRotateSpeed);
    // The quaternion gives the identity for a zero axis, so a missing axis turns nothing
    // rather than filling the matrix with NaN.
    CQuaternion q;
    q.FromAxisAngle(m_vAxis.x, m_vAxis.y, m_vAxis.z, float(m_fAngle * 57.29577951308232));
    plat::Vec3 rows[3];
    q.ToRotationRows(rows);
    m_pOwner->m_mTrajectory = AffineMultiply(m_pOwner->m_mTrajectory, motion::MatrixFromRows(rows));
}
