#include "entities/ai_blink_alpha.h"

#include "core/broker.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/motion_math.h"

#include <algorithm>
#include <cmath>

namespace
{
const CNameAtom kBrokerValue("sBrokerValue"), kStartAlpha("fStartAlpha"), kSpeed("fSpeed"),
    kMinAlpha("fMinAlpha"), kMaxAlpha("fMaxAlpha"), kInitialWaitTime("fInitialWaitTime"),
    kApplyToSubentities("bApplyToSubentities"), kLooped("bLooped"), kPingPong("bPingPong"),
    kMultiplyAlpha("bMultiplyAlpha"), kKillOnFinish("bKillOnFinish"), kFinishMessage("sFinishMessage");

} // namespace

CAIBlinkAlpha::CAIBlinkAlpha(const enXml* element)
{
    if (!element)
        return;
    element->GetStringValue(kBrokerValue, m_sBrokerValue);
    if (element->GetFloatValue(kStartAlpha, m_fStartAlpha))
        m_fAlpha = m_fStartAlpha;
    if (element->GetFloatValue(kSpeed, m_fSpeed))
        m_fSpeed /= motion::kTicksPerSecond;
    element->GetFloatValue(kMinAlpha, m_fMinAlpha);
    element->GetFloatValue(kMaxAlpha, m_fMaxAlpha);
    float wait = 0.0f;
    if (element->GetFloatValue(kInitialWaitTime, wait))
        m_iWait = motion::SecondsToTicks(wait);
    element->GetBoolValue(kApplyToSubentities, m_bApplyToSubentities);
    element->GetBoolValue(kLooped, m_bLooped);
    element->GetBoolValue(kPingPong, m_bPingPong);
    element->GetBoolValue(kMultiplyAlpha, m_bMultiplyAlpha);
    element->GetBoolValue(kKillOnFinish, m_bKillOnFinish);
    if (m_fMinAlpha > m_fMaxAlpha)
        std::swap(m_fMinAlpha, m_fMaxAlpha);
    CMessagesBroker::ReadMessageList(element, kFinishMessage, m_FinishMessages);
}

void CAIBlinkAlpha::Step()
{
    const float v = m_fAlpha + m_fSpeed;
    m_fAlpha = v;
    if (!(v < m_fMinAlpha || v > m_fMaxAlpha))
        return;
    if (m_bLooped)
    {
        const float c = std::clamp(v, m_fMinAlpha, m_fMaxAlpha);
        if (m_bPingPong)
        {
            // Bounces back from the bound.
            m_fAlpha = c;
            m_fSpeed = -m_fSpeed;
        }
        else
            // Jumps to the opposite bound and goes on the same way.
            m_fAlpha = m_fMaxAlpha + m_fMinAlpha - c;
        return;
    }
    // Once: the alpha keeps the value beyond the bound (shown clamped).
    m_bFinished = true;
    if (m_bKillOnFinish)
        m_pOwner->Kill();
    CMessagesBroker::Instance()->PostList(m_FinishMessages);
}

void CAIBlinkAlpha::Tick()
{
    if (!m_pOwner)
        return;
    if (!m_sBrokerValue.empty())
    {
        bool open = false;
        CBroker::Instance()->GetBoolSubParameter(m_sBrokerValue, open);
        if (!open)
        {
            m_pOwner->SetAlpha(motion::AlphaByte(m_fStartAlpha), m_bApplyToSubentities);
            return;
        }
    }

    if (!m_bFinished)
    {
        if (m_iWait > 0)
            --m_iWait; // counts down to 0 and stays there
        else
            Step();
    }

    float a = std::clamp(m_fAlpha, 0.0f, 255.0f);
    if (m_bMultiplyAlpha)
        a = static_cast<float>(m_pOwner->GetAlpha()) * a * 0.003921569f;
    m_pOwner->SetAlpha(motion::AlphaByte(a), m_bApplyToSubentities);
}
