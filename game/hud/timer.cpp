#include "game/hud/timer.h"

#include "core/broker.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "render/model.h"

#include <cmath>

namespace
{

// Percent to radians: 2 pi / 100.
constexpr double kRadiansPerPercent = 0.06283185307179587;

CModel* ModelOf(const CEntity* entity)
{
    return entity ? entity->m_pModel.get() : nullptr;
}

float Angle(float value)
{
    return static_cast<float>(value * kRadiansPerPercent);
}

} // namespace

CAITimer::CAITimer(const enXml* element)
{
    if (!element)
        return;
    element->GetFloatValue(CNameAtom("fRadius"), m_fRadius);
    element->GetStringValue(CNameAtom("sBrokerPath"), m_sBrokerPath);
}

void CAITimer::Tick()
{
    if (!m_pOwner)
        return;
    if (!m_sBrokerPath.empty())
        CBroker::Instance()->GetFloatSubParameter(m_sBrokerPath, m_fValue);
    UpdateSectors();
    if (CEntity* pointer = m_pOwner->FindChild("Pointer"))
    {
        const float a = Angle(m_fValue);
        pointer->m_mLocal.m[3][0] = -std::sin(a) * m_fRadius;
        pointer->m_mLocal.m[3][1] = -std::cos(a) * m_fRadius;
        pointer->UpdateMatrices(false);
    }
}

void CAITimer::UpdateSectors()
{
    CModel* left = ModelOf(m_pOwner->FindChild("Left"));
    CModel* right = ModelOf(m_pOwner->FindChild("Right"));
    if (!left || !right)
        return;
    left->ClearClipPlanes();
    right->ClearClipPlanes();
    left->AddClipPlane({-1, 0, 0, 0});
    right->AddClipPlane({1, 0, 0, 0});
    const float a = Angle(m_fValue);
    const std::array<float, 4> edge{std::cos(a), 0, std::sin(a), 0};
    if (m_fValue > 50.0f)
        right->AddClipPlane(edge);
    else
    {
        left->AddClipPlane(edge);
        right->AddClipPlane({-1, 0, 0, 0}); // with (1, 0, 0, 0) nothing of the right half is left
    }
}
