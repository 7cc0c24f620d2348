#include "entities/ai_fade_by_alpha.h"

#include "core/xml.h"
#include "entities/entity.h"
#include "entities/motion_math.h"


namespace
{
const CNameAtom kAlpha1("fAlpha1"), kAlpha2("fAlpha2"), kAlpha3("fAlpha3"), kTime1("fTime1"),
    kTime12("fTime12"), kTime2("fTime2"), kTime23("fTime23"), kTime3("fTime3"),
    kApplyToSubentities("bApplyToSubentities"), kLooped("bLooped"), kKillOnFinish("bKillOnFinish"),
    kFadedMessage("sFadedMessage");

// A time key in seconds into whole ticks, truncated; saturated so absurd values cannot overflow.
void ReadTicks(const enXml* element, const CNameAtom& key, std::int32_t& ticks)
{
    float seconds = 0.0f;
    if (!element->GetFloatValue(key, seconds))
        return;
    ticks = motion::SecondsToTicks(seconds);
}

// The alpha `count` ticks into a fade of `length` ticks from `from` to `to`.
float Fade(float from, float to, std::int32_t count, std::int32_t length)
{
    if (length <= 0)
        return to;
    return from + (to - from) * static_cast<float>(count) / static_cast<float>(length);
}
} // namespace

CAIFadeByAlpha::CAIFadeByAlpha(const enXml* element)
{
    if (!element)
        return;
    element->GetFloatValue(kAlpha1, m_fAlpha1);
    element->GetFloatValue(kAlpha2, m_fAlpha2);
    element->GetFloatValue(kAlpha3, m_fAlpha3);
    ReadTicks(element, kTime1, m_iTime1);
    ReadTicks(element, kTime12, m_iTime12);
    ReadTicks(element, kTime2, m_iTime2);
    ReadTicks(element, kTime23, m_iTime23);
    ReadTicks(element, kTime3, m_iTime3);
    element->GetBoolValue(kApplyToSubentities, m_bApplyToSubentities);
    element->GetBoolValue(kLooped, m_bLooped);
    element->GetBoolValue(kKillOnFinish, m_bKillOnFinish);
    CMessagesBroker::ReadMessageList(element, kFadedMessage, m_FadedMessages);
}

void CAIFadeByAlpha::SetAlpha(float alpha)
{
    m_pOwner->SetAlpha(motion::AlphaByte(alpha), m_bApplyToSubentities);
}

bool CAIFadeByAlpha::PhaseOver(std::int32_t length)
{
    return ++m_iCount >= length;
}

void CAIFadeByAlpha::Tick()
{
    if (!m_pOwner)
        return;
    switch (m_iPhase)
    {
    case 0:
        SetAlpha(m_fAlpha1);
        if (PhaseOver(m_iTime1))
            m_iPhase = 1, m_iCount = 0;
        break;
    case 1:
        SetAlpha(Fade(m_fAlpha1, m_fAlpha2, m_iCount, m_iTime12));
        if (PhaseOver(m_iTime12))
        {
            m_iPhase = 2, m_iCount = 0;
            if (!m_bFadedPosted)
            {
                m_bFadedPosted = true;
                CMessagesBroker::Instance()->PostList(m_FadedMessages);
            }
        }
        break;
    case 2:
        SetAlpha(m_fAlpha2);
        if (PhaseOver(m_iTime2))
            m_iPhase = 3, m_iCount = 0;
        break;
    case 3:
        SetAlpha(Fade(m_fAlpha2, m_fAlpha3, m_iCount, m_iTime23));
        if (PhaseOver(m_iTime23))
            m_iPhase = 4, m_iCount = 0;
        break;
    default:
        if (m_bFinished)
            return;
        SetAlpha(m_fAlpha3);
        if (!PhaseOver(m_iTime3))
            return;
        if (m_bLooped)
            m_iPhase = 0, m_iCount = 0;
        else
        {
            m_bFinished = true;
            if (m_bKillOnFinish)
                m_pOwner->Kill();
        }
        break;
    }
}
