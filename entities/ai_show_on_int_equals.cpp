#include "entities/ai_show_on_int_equals.h"

#include "core/broker.h"
#include "core/xml.h"
#include "entities/entity.h"

namespace
{
const CNameAtom kBrokerValue("sBrokerValue"), kValue("iValue");
} // namespace

CAIShowOnIntEquals::CAIShowOnIntEquals(const enXml* element)
{
    if (!element)
        return;
    element->GetStringValue(kBrokerValue, m_sBrokerValue);
    element->GetIntValue(kValue, m_iValue);
}

void CAIShowOnIntEquals::Tick()
{
    if (!m_pOwner || m_sBrokerValue.empty())
        return;
    int value = 0;
    if (!CBroker::Instance()->GetIntSubParameter(m_sBrokerValue, value))
        return;
    m_pOwner->m_bVisible = value == m_iValue;
    m_pOwner->UpdateVisibility();
}
