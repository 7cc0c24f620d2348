#include "entities/ai_hud_monitor_value_range.h"

#include "core/broker.h"
#include "core/xml.h"
#include "entities/entity.h"

#include <algorithm>

namespace
{
const CNameAtom kBrokerValue("sBrokerValue"), kRangeMin("fRangeMin"), kRangeMax("fRangeMax"),
    kMultiplyAlpha("bMultiplyAlpha");
} // namespace

CAIHUDMonitorValueRange::CAIHUDMonitorValueRange(const enXml* element)
{
    if (!element)
        return;
    element->GetStringValue(kBrokerValue, m_sBrokerValue);
    element->GetIntValue(kRangeMin, m_iRangeMin);
    element->GetIntValue(kRangeMax, m_iRangeMax);
    element->GetBoolValue(kMultiplyAlpha, m_bMultiplyAlpha);
}

void CAIHUDMonitorValueRange::Tick()
{
    if (!m_pOwner || m_sBrokerValue.empty() || m_iRangeMin == -1 || m_iRangeMax == -1 ||
        m_iRangeMax <= m_iRangeMin)
        return;
    float value = 0.0f;
    if (!CBroker::Instance()->GetFloatSubParameter(m_sBrokerValue, value))
        return;
    const float low = static_cast<float>(m_iRangeMin), high = static_cast<float>(m_iRangeMax);
    float a;
    if (value <= low)
        a = 0.0f;
    else if (value >= high)
        a = 255.0f;
    else
        a = (value - low) * 255.0f / (high - low);
    if (m_bMultiplyAlpha)
        a = static_cast<float>(m_pOwner->GetAlpha()) * a * 0.003921569f;
    // Truncated, then clamped; a NaN from the broker counts as transparent.
    const float clamped = (a >= 0.0f) ? std::min(a, 255.0f) : 0.0f;
    m_pOwner->SetAlpha(static_cast<int>(clamped), false);
}
