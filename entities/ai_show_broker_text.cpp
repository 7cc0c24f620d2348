#include "entities/ai_show_broker_text.h"

#include "core/broker.h"
#include "core/xml.h"
#include "entities/entity.h"

namespace
{
const CNameAtom kBrokerPath("sBrokerPath"), kIdleInvisible("bIdleInvisible");
} // namespace

CAIShowBrokerText::CAIShowBrokerText(const enXml* element)
{
    if (!element)
        return;
    element->GetStringValue(kBrokerPath, m_sBrokerPath);
    element->GetBoolValue(kIdleInvisible, m_bIdleInvisible);
}

void CAIShowBrokerText::Tick()
{
    if (!m_pOwner || m_sBrokerPath.empty())
        return;
    if (m_bIdleInvisible && !m_pOwner->m_bEffectivelyVisible)
        return;
    // A missing key leaves the text as it is.
    CBroker::Instance()->GetStringSubParameter(m_sBrokerPath, m_pOwner->m_sText);
}
