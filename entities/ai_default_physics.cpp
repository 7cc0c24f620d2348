#include "entities/ai_default_physics.h"

#include "entities/entity.h"

CAIDefaultPhysics::CAIDefaultPhysics(const enXml*) {}

CAIDefaultPhysics::CAIDefaultPhysics(CEntity* owner) : C_AI(owner) {}

void CAIDefaultPhysics::Tick()
{
    if (m_pOwner)
        m_pOwner->m_mLocal = m_pOwner->m_mTrajectory;
}
