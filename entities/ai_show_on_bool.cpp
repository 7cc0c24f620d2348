#include "entities/ai_show_on_bool.h"

#include "core/broker.h"
#include "core/xml.h"
#include "entities/entity.h"

namespace
{
const CNameAtom kBrokerValue("sBrokerValue"), kValue("bValue");
} // namespace

CAIShowOnBool::CAIShowOnBool(const enXml* element)
{
    if (!element)
        return;
    element->GetStringValue(kBrokerValue, m_sBrokerValue);
    element->GetBoolValue(kValue, m_bValue);
}

void CAIShowOnBool::Tick()
{
    if (!m_pOwner || m_sBrokerValue.empty())
        return;
    bool value = false;
    if (!CBroker::Instance()->GetBoolSubParameter(m_sBrokerValue, value))
        return;
    m_pOwner->m_bVisible = value == m_bValue;
    m_pOwner->UpdateVisibility();
}
