#include "entities/ai_matrix.h"

#include "entities/entity.h"
#include "render/x_bounds.h"

CAIMatrix::CAIMatrix(CEntity* owner) : C_AI(owner) {}

void CAIMatrix::Tick()
{
    if (m_pOwner)
        m_pOwner->m_mTrajectory = AffineMultiply(m_pOwner->m_mTrajectory, m_mMatrix);
}
