#include "game/effects/ai_relax_mover_physics.h"

#include "core/broker.h"
#include "core/xml.h"
#include "entities/entity.h"

#include <algorithm>
#include <cmath>

namespace
{
const CNameAtom kNormalPosition("p3NormalPosition"), kRelaxPosition("p3RelaxPosition"),
    kMoveSpeed("fMoveSpeed"), kBrokerPath("sBrokerPath");
constexpr float kEpsilon = 1.1920929e-7f;
} // namespace

CAIRelaxMoverPhysics::CAIRelaxMoverPhysics(const enXml* element)
{
    if (!element)
        return;
    element->GetVector3Value(kNormalPosition, m_vNormalPosition);
    element->GetVector3Value(kRelaxPosition, m_vRelaxPosition);
    float speed = 0.0f;
    if (element->GetFloatValue(kMoveSpeed, speed))
        m_fMoveSpeed = speed / 60.0f;
    element->GetStringValue(kBrokerPath, m_sBrokerPath);
}

void CAIRelaxMoverPhysics::Tick()
{
    if (!m_pOwner)
        return;
    bool relax = false;
    if (!m_sBrokerPath.empty())
        CBroker::Instance()->GetBoolSubParameter(m_sBrokerPath, relax);
    const plat::Vec3& target = relax ? m_vRelaxPosition : m_vNormalPosition;
    gfx::Matrix& local = m_pOwner->m_mLocal;
    const plat::Vec3 d{target.x - local.m[3][0], target.y - local.m[3][1], target.z - local.m[3][2]};
    const float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (dist < kEpsilon)
        return;
    const float k = std::min(m_fMoveSpeed, dist) / dist;
    local.m[3][0] += d.x * k;
    local.m[3][1] += d.y * k;
    local.m[3][2] += d.z * k;
    m_pOwner->UpdateMatrices(true);
}
