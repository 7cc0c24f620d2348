#include "entities/ai_axis_rotator.h"

#include "entities/entity.h"
#include "entities/motion_math.h"

CAIAxisRotator::CAIAxisRotator(const enXml* element, tTurn turn) : m_pTurn(turn)
{
    motion::ReadRotationKeys(element, m_fAngle, m_fRotateSpeed);
}

void CAIAxisRotator::Tick()
{
    if (!m_pOwner)
        return;
    motion::AdvanceAngle(m_fAngle, m_fRotateSpeed);
    m_pOwner->m_mTrajectory = AffineMultiply(m_pOwner->m_mTrajectory, m_pTurn(m_fAngle));
}
