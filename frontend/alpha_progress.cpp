#include "frontend/alpha_progress.h"

#include "core/broker.h"
#include "core/xml.h"
#include "entities/entity.h"

#include <algorithm>
#include <cmath>

CAIAlphaProgress::CAIAlphaProgress(const enXml* element) : CAIFrontendControl(element)
{
    Register();
    if (!element)
        return;
    element->GetStringValue(CNameAtom("sBrokerPath"), m_sBrokerPath);
    element->GetIntValue(CNameAtom("iMinAlpha"), m_iMinAlpha);
    element->GetIntValue(CNameAtom("iMaxAlpha"), m_iMaxAlpha);
    element->GetBoolValue(CNameAtom("bApplyToSubentities"), m_bApplyToSubentities);
}

CAIAlphaProgress::~CAIAlphaProgress()
{
    Unregister();
}

void CAIAlphaProgress::Tick()
{
    const float before = m_fValue;
    CBroker* broker = GetBroker();
    if (!m_sBrokerPath.empty() && broker)
        broker->GetFloatSubParameter(m_sBrokerPath, m_fValue);
    if (m_fValue == before && !m_bFirst)
        return;
    const float p = std::isnan(m_fValue) ? 0.0f : std::clamp(m_fValue, 0.0f, 100.0f);
    const int alpha = static_cast<int>(static_cast<float>(m_iMinAlpha) +
                                       static_cast<float>(m_iMaxAlpha - m_iMinAlpha) * p * 0.01f);
    if (m_pOwner)
        m_pOwner->SetAlpha(alpha, m_bApplyToSubentities);
    m_bFirst = false;
}
