#include "entities/ai_rotate_x.h"

#include "entities/entity.h"
#include "entities/motion_math.h"
#include "platform/gfx/math.h"

CAIRotateX::CAIRotateX(const enXml* element)
{
    motion::ReadRotationKeys(element, m_fAngle, m_fRotateSpeed);
}

void CAIRotateX::Tick()
{
    if (!m_pOwner)
        return;
    motion::AdvanceAngle(m_fAngle, m_fRotateSpeed);
    m_pOwner->m_mTrajectory = AffineMultiply(m_pOwner->m_mTrajectory, gfx::MatrixRotationX(m_fAngle));
}
