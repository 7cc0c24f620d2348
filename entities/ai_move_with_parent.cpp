#include "entities/ai_move_with_parent.h"

#include "core/xml.h"
#include "entities/entity.h"
#include "entities/motion_math.h"

CAIMoveWithParent::CAIMoveWithParent(const enXml* element)
{
    static const CNameAtom kPosition("p3Position"), kApplyToTrajectory("bApplyToTrajectory");
    if (!element)
        return;
    element->GetVector3Value(kPosition, m_vOffset);
    element->GetBoolValue(kApplyToTrajectory, m_bApplyToTrajectory);
}

void CAIMoveWithParent::Tick()
{
    if (!m_pOwner)
        return;
    if (m_bApplyToTrajectory)
        motion::SetTranslation(
            m_pOwner->m_mTrajectory,
            motion::Sum(motion::GetTranslation(m_pOwner->GetParentTrajectoryMatrix()), m_vOffset));
    else
        motion::SetTranslation(
            m_pOwner->m_mLocal,
            motion::Sum(motion::GetTranslation(m_pOwner->GetParentWorldMatrix()), m_vOffset));
}
