#include "entities/ai_move_by_vector.h"

#include "core/xml.h"
#include "entities/entity.h"
#include "entities/motion_math.h"
#include "platform/gfx/math.h"

#include <cmath>

CAIMoveByVector::CAIMoveByVector(const enXml* element)
{
    static const CNameAtom kVector("p3Vector"), kSpeed("fSpeed"), kAcceleration("fAcceleration"),
        kApplyToTrajectory("bApplyToTrajectory"), kStopOnZeroSpeed("bStopOnZeroSpeed");
    if (!element)
        return;
    if (element->GetVector3Value(kVector, m_vDirection))
        m_vDirection = gfx::Vec3Normalize(m_vDirection);
    if (element->GetFloatValue(kSpeed, m_fSpeed))
        m_fSpeed /= motion::kTicksPerSecond;
    if (element->GetFloatValue(kAcceleration, m_fAcceleration))
        m_fAcceleration /= motion::kTicksPerSecond * motion::kTicksPerSecond;
    element->GetBoolValue(kApplyToTrajectory, m_bApplyToTrajectory);
    element->GetBoolValue(kStopOnZeroSpeed, m_bStopOnZeroSpeed);
}

CAIMoveByVector::CAIMoveByVector(CEntity* owner) : C_AI(owner) {}

void CAIMoveByVector::Tick()
{
    if (!m_pOwner)
        return;
    // A decelerating mover that stops at zero comes to rest within a step or two of zero
    // instead of turning back.
    const float a = std::fabs(m_fAcceleration);
    if (m_bStopOnZeroSpeed && (std::fabs(m_fSpeed) < a || std::fabs(m_fSpeed + m_fAcceleration) < a))
        m_fSpeed = 0.0f;
    else
        m_fSpeed += m_fAcceleration;
    m_fDistance += m_fSpeed;
    if (m_bApplyToTrajectory)
        motion::AddTranslation(m_pOwner->m_mTrajectory, motion::Scaled(m_vDirection, m_fDistance));
    else
        motion::AddTranslation(m_pOwner->m_mLocal, motion::Scaled(m_vDirection, m_fSpeed));
}
