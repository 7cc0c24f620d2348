#include "game/hud/combometer3.h"

#include "core/broker.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "game/field/seconds_to_ticks.h"
#include "render/draw_queue.h"

#include <cmath>
#include <string>

namespace
{

constexpr float kEpsilon = 1.1920929e-7f;
constexpr int kTicksPerSecond = 60;

} // namespace

CAICombometer3::CAICombometer3(const enXml* element)
{
    if (!element)
        return;
    float value = 0.0f;
    if (element->GetFloatValue(CNameAtom("fFalloffSpeedB"), value))
        m_fFalloffB = value / kTicksPerSecond;
    if (element->GetFloatValue(CNameAtom("fFalloffSpeedK"), value))
        m_fFalloffK = value / kTicksPerSecond;
    element->GetStringValue(CNameAtom("sIndicatorBrokerPath"), m_sIndicatorBrokerPath);
    element->GetStringValue(CNameAtom("sScaleBrokerPath"), m_sScaleBrokerPath);
    element->GetStringValue(CNameAtom("sLampBrokerPath"), m_sLampBrokerPath);
    element->GetStringValue(CNameAtom("sCombosBrokerPath"), m_sCombosBrokerPath);
    element->GetStringValue(CNameAtom("sPrizesBrokerPath"), m_sPrizesBrokerPath);
    if (element->GetFloatValue(CNameAtom("fInertialMoveSpeed"), value))
        m_fInertialSpeed = std::fabs(value / kTicksPerSecond);
    if (element->GetFloatValue(CNameAtom("fFaloffComboDelay"), value))
        m_iFalloffComboDelay = SecondsToTicks(value);
    if (element->GetFloatValue(CNameAtom("fSpecialEffectTime"), value))
        m_iSpecialEffectTicks = SecondsToTicks(value);
    if (element->GetFloatValue(CNameAtom("fSpecialEffectScrollDelay"), value))
        m_iSpecialEffectScrollDelay = SecondsToTicks(value);
    if (element->GetFloatValue(CNameAtom("fTimeOutTime"), value))
        m_iTimeOutTicks = SecondsToTicks(value);
    element->GetVector3Value(CNameAtom("p3RainWaveSourcePos"), m_vRainWaveSourcePos);
}

void CAICombometer3::Tick()
{
    RefreshTuning();
    CBroker* broker = CBroker::Instance();
    const bool busy = m_iEffectCountdown > 0 || m_iTimeOutCountdown > 0;

    int combos = 0;
    broker->GetIntSubParameter(m_sCombosBrokerPath, combos);
    if (combos != 0)
    {
        broker->SetIntSubParameter(m_sCombosBrokerPath, 0);
        if (combos < 0)
            Reset();
        else if (!busy)
        {
            m_iFalloffWait = m_iFalloffComboDelay;
            m_fTarget += 5.0f * static_cast<float>(combos);
        }
        // Combos reported during the effect or the time-out are dropped.
    }

    if (!m_sIndicatorBrokerPath.empty() && !m_sLampBrokerPath.empty())
    {
        // The level published at the end of the previous tick: the lamp lags by one.
        float published = 0.0f;
        broker->GetFloatSubParameter(m_sIndicatorBrokerPath, published);
        broker->SetBoolSubParameter(m_sLampBrokerPath, published >= 100.0f || m_iEffectCountdown > 0);
    }
    broker->SetBoolSubParameter("Combometer\\bFallOffActive", m_iEffectCountdown > 0);

    if (m_iEffectCountdown > 0)
    {
        --m_iEffectCountdown;
        Approach();
    }
    else if (TimeOutStep())
        Approach();
    else
    {
        if (m_iFalloffWait > 0)
            --m_iFalloffWait;
        else
        {
            m_fTarget -= m_fFalloffK * m_fTarget * 0.01f + m_fFalloffB;
            if (!(m_fTarget >= 0.0f))
                m_fTarget = 0.0f; // below 0, or not a number
        }
        Approach();
    }
    PublishIndicator(m_fShown);
}

void CAICombometer3::RefreshTuning()
{
    if (++s_iRefreshCounter < kRefreshPeriod)
        return;
    s_iRefreshCounter = 0;
    CBroker* broker = CBroker::Instance();
    broker->GetFloatSubParameter("Combometer\\fFalloffSpeedB", m_fFalloffB);
    broker->GetFloatSubParameter("Combometer\\fFalloffSpeedK", m_fFalloffK);
    broker->GetIntSubParameter("Combometer\\iFaloffComboDelay", m_iFalloffComboDelay);
    broker->GetIntSubParameter("Combometer\\iTimeOutTime", m_iTimeOutTicks);
}

void CAICombometer3::Approach()
{
    const float speed =
        m_iEffectCountdown > 0 ? 100.0f / static_cast<float>(m_iSpecialEffectTicks) : m_fInertialSpeed;
    const float before = m_fShown;
    if (!(speed >= kEpsilon) || speed >= std::fabs(m_fShown - m_fTarget))
        m_fShown = m_fTarget;
    else if (m_fTarget > m_fShown)
        m_fShown += speed;
    else
        m_fShown -= speed;
    if (before < 100.0f && m_fShown >= 100.0f)
        StartRainWave();
}

void CAICombometer3::StartRainWave()
{
    m_iEffectCountdown = m_iSpecialEffectTicks;
    m_iTimeOutCountdown = m_iTimeOutTicks;
    m_fTarget = 0.0f;
    enEntityManager* manager = enEntityManager::Instance();
    if (CEntity* rain = manager->CreateEntityByNameWithMatrix("Rain Bonus", gfx::Matrix::Identity(), false))
        m_iRainBonusEntityID = rain->m_iID;
    gfx::Matrix at = gfx::Matrix::Identity();
    at.m[3][0] = m_vRainWaveSourcePos.x;
    at.m[3][1] = m_vRainWaveSourcePos.y;
    at.m[3][2] = m_vRainWaveSourcePos.z;
    manager->CreateEntityByNameWithMatrix("Wave White", at, false);
}

bool CAICombometer3::TimeOutStep()
{
    if (m_iTimeOutCountdown > 0 && --m_iTimeOutCountdown == 0)
    {
        m_fTarget = m_fShown = 0.0f;
        m_iFalloffWait = 0;
        m_iEffectCountdown = 0;
        PublishIndicator(0.0f);
        KillRain();
    }
    const bool running = m_iTimeOutCountdown > 0;
    CBroker::Instance()->SetBoolSubParameter("Combometer\\bTimeOutActive", running);
    if (!running)
        return false;
    // Whole seconds left, rounded up without adding to the count (which may be near the int's end).
    const int seconds = m_iTimeOutCountdown / kTicksPerSecond + (m_iTimeOutCountdown % kTicksPerSecond != 0);
    CDrawQueue::Instance()->AddText(kDigitsX, kDigitsY, 1.0f, 1.0f, std::to_string(seconds), "Digits",
                                    kDigitsFlags);
    return true;
}

void CAICombometer3::Reset()
{
    m_fTarget = m_fShown = 0.0f;
    m_iFalloffWait = 0;
    m_iEffectCountdown = 0;
    m_iTimeOutCountdown = 0;
    PublishIndicator(0.0f);
    KillRain();
}

void CAICombometer3::KillRain()
{
    if (CEntity* rain = enEntityManager::Instance()->GetEntityByID(m_iRainBonusEntityID))
        rain->Kill();
    m_iRainBonusEntityID = -1;
}

void CAICombometer3::PublishIndicator(float value)
{
    if (!m_sIndicatorBrokerPath.empty())
        CBroker::Instance()->SetFloatSubParameter(m_sIndicatorBrokerPath, value);
}
