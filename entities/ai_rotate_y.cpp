#include "entities/ai_rotate_y.h"

#include "entities/entity.h"
#include "entities/motion_math.h"
#include "platform/gfx/math.h"

CAIRotateY::CAIRotateY(const enXml* element)
{
    motion::ReadRotationKeys(element, m_fAngle, m_fRotateSpeed);
}

void CAIRotateY::Tick()
{
    if (!m_pOwner)
        return;
    motion::AdvanceAngle(m_fAngle, m_fRotateSpeed);
    m_pOwner->m_mTrajectory = AffineMultiply(m_pOwner->m_mTrajectory, gfx::MatrixRotationY(m_fAngle));
}
