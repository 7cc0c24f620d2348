#include "entities/ai_identity_matrix.h"

#include "entities/entity.h"

CAIIdentityMatrix::CAIIdentityMatrix(const enXml*) {}

void CAIIdentityMatrix::Tick()
{
    if (m_pOwner)
        m_pOwner->m_mTrajectory = g_mIdentity;
}
