#include "entities/ai_scale_with_parent.h"

#include "core/xml.h"
#include "entities/entity.h"
#include "entities/motion_math.h"

CAIScaleWithParent::CAIScaleWithParent(const enXml* element)
{
    static const CNameAtom kScale("p3Scale"), kApplyToTrajectory("bApplyToTrajectory");
    if (!element)
        return;
    element->GetVector3Value(kScale, m_vScale);
    element->GetBoolValue(kApplyToTrajectory, m_bApplyToTrajectory);
}

void CAIScaleWithParent::Tick()
{
    if (!m_pOwner)
        return;
    gfx::Matrix& target = m_bApplyToTrajectory ? m_pOwner->m_mTrajectory : m_pOwner->m_mLocal;
    const gfx::Matrix& reference =
        m_bApplyToTrajectory ? m_pOwner->GetParentTrajectoryMatrix() : m_pOwner->GetParentWorldMatrix();
    const float factors[3] = {m_vScale.x, m_vScale.y, m_vScale.z};
    for (int i = 0; i < 3; ++i)
        motion::RescaleRow(target, i, motion::RowLength(reference, i) * factors[i]);
}
