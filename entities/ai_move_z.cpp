#include "entities/ai_move_z.h"

#include "core/xml.h"
#include "entities/entity.h"
#include "entities/motion_math.h"
#include "platform/gfx/math.h"

CAIMoveZ::CAIMoveZ(const enXml* element)
{
    static const CNameAtom kSpeed("fSpeed");
    if (element && element->GetFloatValue(kSpeed, m_fSpeed))
        m_fSpeed /= motion::kTicksPerSecond;
}

void CAIMoveZ::Tick()
{
    if (!m_pOwner)
        return;
    m_fDistance += m_fSpeed;
    m_pOwner->m_mTrajectory =
        AffineMultiply(m_pOwner->m_mTrajectory, gfx::MatrixTranslation(0.0f, 0.0f, m_fDistance));
}
