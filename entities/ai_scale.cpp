#include "entities/ai_scale.h"

#include "core/xml.h"
#include "entities/entity.h"
#include "entities/motion_math.h"
#include "platform/gfx/math.h"

CAIScale::CAIScale(const enXml* element)
{
    static const CNameAtom kScale("p3Scale"), kAdd("p3ScaleVelocityAdd"), kMul("p3ScaleVelocityMul");
    if (!element)
        return;
    constexpr float perSecond = motion::kTicksPerSecond;
    element->GetVector3Value(kScale, m_vScale);
    if (element->GetVector3Value(kAdd, m_vScaleAdd))
        m_vScaleAdd = motion::Scaled(m_vScaleAdd, 1.0f / perSecond);
    // A growth factor per second becomes its linear share per tick: 2 a second grows by
    // 1 + 1/60 a tick.
    if (element->GetVector3Value(kMul, m_vScaleMul))
        m_vScaleMul = {(m_vScaleMul.x - 1.0f) / perSecond + 1.0f, (m_vScaleMul.y - 1.0f) / perSecond + 1.0f,
                       (m_vScaleMul.z - 1.0f) / perSecond + 1.0f};
}

void CAIScale::Tick()
{
    if (!m_pOwner)
        return;
    m_pOwner->m_mTrajectory =
        AffineMultiply(m_pOwner->m_mTrajectory, gfx::MatrixScaling(m_vScale.x, m_vScale.y, m_vScale.z));
    m_vScale = {(m_vScale.x + m_vScaleAdd.x) * m_vScaleMul.x, (m_vScale.y + m_vScaleAdd.y) * m_vScaleMul.y,
                (m_vScale.z + m_vScaleAdd.z) * m_vScaleMul.z};
}
