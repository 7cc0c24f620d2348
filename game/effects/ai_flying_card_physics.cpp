#include "game/effects/ai_flying_card_physics.h"

#include "core/broker.h"
#include "core/debug_log.h"
#include "core/xml.h"
#include "entities/entity.h"

#include <cmath>

namespace
{
const CNameAtom kTarget("p3Target"), kTargetIsACristal("bTargetIsACristal"), kMoveSpeed("fMoveSpeed");
constexpr int kMaxCrystals = 20;
} // namespace

CAIFlyingCardPhysics::CAIFlyingCardPhysics(const enXml* element)
{
    if (!element)
        return;
    element->GetVector3Value(kTarget, m_vTarget);
    element->GetBoolValue(kTargetIsACristal, m_bTargetIsACristal);
    float speed = 0.0f;
    if (element->GetFloatValue(kMoveSpeed, speed))
        m_fMoveSpeed = speed / 60.0f;
}

void CAIFlyingCardPhysics::SetTarget(const plat::Vec3& target, bool isCrystal)
{
    m_vTarget = target;
    m_bTargetIsACristal = isCrystal;
}

void CAIFlyingCardPhysics::Tick()
{
    if (!m_pOwner || m_bArrived)
        return;
    gfx::Matrix& local = m_pOwner->m_mLocal;
    // The turn its other behaviours gave the trajectory shows on the flying entity.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            local.m[i][j] = m_pOwner->m_mTrajectory.m[i][j];

    const plat::Vec3 d{m_vTarget.x - local.m[3][0], m_vTarget.y - local.m[3][1], m_vTarget.z - local.m[3][2]};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length > m_fMoveSpeed)
    {
        const float k = m_fMoveSpeed / length;
        local.m[3][0] += d.x * k;
        local.m[3][1] += d.y * k;
        local.m[3][2] += d.z * k;
        return;
    }

    local.m[3][0] = m_vTarget.x;
    local.m[3][1] = m_vTarget.y;
    local.m[3][2] = m_vTarget.z;
    if (m_bTargetIsACristal)
    {
        CBroker* broker = CBroker::Instance();
        int crystals = 0;
        broker->GetIntSubParameter("Game\\Crystal\\iLevel", crystals);
        int n = crystals + 1;
        if (n > kMaxCrystals)
        {
            CDebugLog::Instance()->Print(2, "!!!!!!! More than 20 crystals collected !!!!!!!");
            n = 0;
        }
        broker->SetIntSubParameter("Game\\Crystal\\iLevel", n);
    }
    m_bArrived = true;
    m_pOwner->Kill();
}
