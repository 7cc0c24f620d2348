#include "entities/ai_random_move_rotate.h"

#include "core/quaternion.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/motion_math.h"
#include "platform/gfx/math.h"
#include "platform/random.h"

#include <cmath>

namespace
{
constexpr float kInvRandomMax = 3.0518509e-05f; // 1 / 32767

// A component in -32767..32767 from one draw.
float SignedDraw()
{
    return float(2 * plat::Random() - plat::kRandomMax);
}
} // namespace

CAIRandomMoveRotate::CAIRandomMoveRotate(const enXml* element)
{
    static const CNameAtom kInitialDistance("fInitialDistance"), kMinMoveSpeed("fMinMoveSpeed"),
        kMaxMoveSpeed("fMaxMoveSpeed"), kAcceleration("fAcceleration"), kStopOnZeroSpeed("bStopOnZeroSpeed"),
        kMinRotateSpeed("fMinRotateSpeed"), kMaxRotateSpeed("fMaxRotateSpeed"),
        kInitialPosition("p3InitialPosition");
    constexpr float perSecond = motion::kTicksPerSecond;
    if (element)
    {
        element->GetFloatValue(kInitialDistance, m_fInitialDistance);
        if (element->GetFloatValue(kMinMoveSpeed, m_fMinMoveSpeed))
            m_fMinMoveSpeed /= perSecond;
        if (element->GetFloatValue(kMaxMoveSpeed, m_fMaxMoveSpeed))
            m_fMaxMoveSpeed /= perSecond;
        if (element->GetFloatValue(kAcceleration, m_fAcceleration))
            m_fAcceleration /= perSecond * perSecond;
        element->GetBoolValue(kStopOnZeroSpeed, m_bStopOnZeroSpeed);
        if (element->GetFloatValue(kMinRotateSpeed, m_fMinRotateSpeed))
            m_fMinRotateSpeed /= perSecond;
        if (element->GetFloatValue(kMaxRotateSpeed, m_fMaxRotateSpeed))
            m_fMaxRotateSpeed /= perSecond;
    }

    // The motion, in a fixed order of draws: three for the velocity, three for the spin axis,
    // one for the spin rate.
    m_mRotation = gfx::Matrix::Identity();
    const float cx = SignedDraw(), cy = SignedDraw(), cz = SignedDraw();
    const float k = (m_fMaxMoveSpeed - m_fMinMoveSpeed) * kInvRandomMax;
    m_vVelocity = {k * cx, k * cy, k * cz};
    m_vVelocity = motion::Sum(m_vVelocity, motion::Scaled(gfx::Vec3Normalize(m_vVelocity), m_fMinMoveSpeed));

    const float ax = SignedDraw(), ay = SignedDraw(), az = SignedDraw();
    const float angle =
        float(plat::Random()) * (m_fMaxRotateSpeed - m_fMinRotateSpeed) * kInvRandomMax + m_fMinRotateSpeed;
    CQuaternion q;
    q.FromAxisAngle(ax, ay, az, angle);
    plat::Vec3 rows[3];
    q.ToRotationRows(rows);
    m_mRotationStep = motion::MatrixFromRows(rows);

    m_vPosition = motion::Scaled(gfx::Vec3Normalize(m_vVelocity), m_fInitialDistance);
    if (element)
        element->GetVector3Value(kInitialPosition, m_vPosition);
}

void CAIRandomMoveRotate::Tick()
{
    if (!m_pOwner)
        return;
    if (std::fabs(m_fAcceleration) >= motion::kEpsilon)
    {
        const float s = gfx::Vec3Length(m_vVelocity);
        const float a = std::fabs(m_fAcceleration);
        const float speed = (m_bStopOnZeroSpeed && (s < a || std::fabs(s + m_fAcceleration) < a))
                                ? 0.0f
                                : s + m_fAcceleration;
        m_vVelocity = motion::Scaled(gfx::Vec3Normalize(m_vVelocity), speed);
    }
    m_mRotation = AffineMultiply(m_mRotation, m_mRotationStep);
    m_vPosition = motion::Sum(m_vPosition, m_vVelocity);

    // The spin turns the trajectory's axes, not its translation; the offset is added after.
    gfx::Matrix& t = m_pOwner->m_mTrajectory;
    float turned[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            turned[i][j] = t.m[i][0] * m_mRotation.m[0][j] + t.m[i][1] * m_mRotation.m[1][j] +
                           t.m[i][2] * m_mRotation.m[2][j];
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
            t.m[i][j] = turned[i][j];
        t.m[i][3] = 0.0f;
    }
    motion::AddTranslation(t, m_vPosition);
}
