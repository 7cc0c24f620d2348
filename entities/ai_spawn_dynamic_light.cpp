#include "entities/ai_spawn_dynamic_light.h"

#include "core/xml.h"
#include "entities/entity.h"
#include "render/light_manager.h"

namespace
{
const CNameAtom kColor("p3Color"), kMultiplier("fMultiplier"), kRange("fRange"), kFadeInTime("iFadeInTime"),
    kDelay("iDelay"), kFadeOutTime("iFadeOutTime");
} // namespace

CAISpawnDynamicLight::CAISpawnDynamicLight(const enXml* element) : CAISingleTickLifeTime(element)
{
    if (!element)
        return;
    element->GetVector3Value(kColor, m_vColor);
    float multiplier = 1.0f;
    element->GetFloatValue(kMultiplier, multiplier);
    m_vColor = {m_vColor.x * multiplier, m_vColor.y * multiplier, m_vColor.z * multiplier};
    element->GetFloatValue(kRange, m_fRange);
    element->GetIntValue(kFadeInTime, m_iFadeInTime);
    element->GetIntValue(kDelay, m_iDelay);
    element->GetIntValue(kFadeOutTime, m_iFadeOutTime);
}

void CAISpawnDynamicLight::Tick()
{
    if (!m_pOwner)
        return;
    const gfx::Matrix& world = m_pOwner->m_mWorld;
    CLightManager::Instance()->AddDynamicLight({world.m[3][0], world.m[3][1], world.m[3][2]},
                                               {m_vColor.x, m_vColor.y, m_vColor.z, 1.0f}, m_fRange,
                                               m_iFadeInTime, m_iDelay, m_iFadeOutTime);
    CAISingleTickLifeTime::Tick();
}
