#include "entities/ai_default_life_time.h"

#include "core/xml.h"
#include "entities/entity.h"
#include "entities/motion_math.h"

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
        m_iTicksToLive = motion::SecondsToTicks(seconds);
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
