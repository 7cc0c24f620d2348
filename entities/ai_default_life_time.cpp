#include "entities/ai_default_life_time.h"

#include "core/xml.h"
#include "entities/entity.h"

namespace
{
const CNameAtom kTimeToLive("fTimeToLive");
} // namespace

CAIDefaultLifeTime::CAIDefaultLifeTime(const enXml* element)
{
    float seconds = -1.0f;
    if (element && element->GetFloatValue(kTimeToLive, seconds) && seconds >= 0.0f)
    {
        // Saturated, so an absurd lifetime means "very long" rather than a wrapped count.
        const float ticks = 60.0f * seconds;
        m_iTicksToLive = ticks >= 2147483520.0f ? INT32_MAX : static_cast<std::int32_t>(ticks);
    }
}

void CAIDefaultLifeTime::Tick()
{
    if (m_iTicksToLive < 0)
        return;
    if (m_iTicks < m_iTicksToLive)
        ++m_iTicks;
    if (m_iTicks >= m_iTicksToLive && m_pOwner)
        m_pOwner->Kill();
}
