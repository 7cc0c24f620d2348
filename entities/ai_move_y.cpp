#include "entities/ai_move_y.h"

#include "core/xml.h"
#include "entities/entity.h"
#include "entities/motion_math.h"

CAIMoveY::CAIMoveY(const enXml* element)
{
    static const CNameAtom kSpeed("fSpeed"), kApplyToTrajectory("bApplyToTrajectory");
    if (!element)
        return;
    if (element->GetFloatValue(kSpeed, m_fSpeed))
        m_fSpeed /= motion::kTicksPerSecond;
    element->GetBoolValue(kApplyToTrajectory, m_bApplyToTrajectory);
}

void CAIMoveY::Tick()
{
    if (!m_pOwner)
        return;
    m_fDistance += m_fSpeed;
    if (m_bApplyToTrajectory)
        m_pOwner->m_mTrajectory.m[3][1] += m_fDistance;
    else
        m_pOwner->m_mLocal.m[3][1] += m_fSpeed;
}
