#include "entities/ai_oscillate_scale.h"

#include "core/xml.h"
#include "entities/entity.h"
#include "entities/motion_math.h"

#include <algorithm>
#include <cmath>
#include <utility>

CAIOscillateScale::CAIOscillateScale(const enXml* element)
{
    // "fInitalScale" is the key the data have always used.
    static const CNameAtom kMinScale("fMinScale"), kMaxScale("fMaxScale"), kInitialScale("fInitalScale"),
        kSpeed("fSpeed"), kSin("bSin"), kInvertPhase("bInvertPhase"),
        kApplyToTrajectory("bApplyToTrajectory"), kAxisWeights("p3AxisWeights");
    if (element)
    {
        element->GetFloatValue(kMinScale, m_fMinScale);
        element->GetFloatValue(kMaxScale, m_fMaxScale);
        element->GetFloatValue(kInitialScale, m_fInitialScale);
        if (element->GetFloatValue(kSpeed, m_fSpeed))
            m_fSpeed /= motion::kTicksPerSecond;
        element->GetBoolValue(kSin, m_bSin);
        element->GetBoolValue(kInvertPhase, m_bInvertPhase);
        element->GetBoolValue(kApplyToTrajectory, m_bApplyToTrajectory);
        element->GetVector3Value(kAxisWeights, m_vAxisWeights);
    }
    if (m_fMinScale > m_fMaxScale)
        std::swap(m_fMinScale, m_fMaxScale);
    if (m_bInvertPhase)
        m_fSpeed = -m_fSpeed;
    if (m_bSin)
    {
        m_fMid = (m_fMinScale + m_fMaxScale) * 0.5f;
        m_fHalfRange = std::fabs(m_fMaxScale - m_fMinScale) * 0.5f;
        // The swing starts at the initial value; one outside the range starts at the nearer end
        // (asin has no value beyond [-1, 1]).
        if (m_fHalfRange > motion::kEpsilon)
            m_fPhase = std::asin(std::clamp((m_fInitialScale - m_fMid) / m_fHalfRange, -1.0f, 1.0f));
    }
    else if (m_fInitialScale < m_fMinScale)
        m_fSpeed = std::fabs(m_fSpeed);
    else if (m_fInitialScale > m_fMinScale)
        m_fSpeed = -std::fabs(m_fSpeed);
    m_fValue = m_fInitialScale;
}

void CAIOscillateScale::Tick()
{
    if (!m_pOwner)
        return;
    gfx::Matrix& target = m_bApplyToTrajectory ? m_pOwner->m_mTrajectory : m_pOwner->m_mLocal;
    if (m_bSin)
    {
        m_fPhase += m_fSpeed;
        m_fValue = std::sin(m_fPhase) * m_fHalfRange + m_fMid;
    }
    else
    {
        m_fValue += m_fSpeed;
        if (m_fValue > m_fMaxScale)
            m_fSpeed = -std::fabs(m_fSpeed);
        else if (m_fValue < m_fMinScale)
            m_fSpeed = std::fabs(m_fSpeed);
        m_fValue = std::clamp(m_fValue, m_fMinScale, m_fMaxScale);
    }
    const float weights[3] = {m_vAxisWeights.x, m_vAxisWeights.y, m_vAxisWeights.z};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(weights[i]) > motion::kEpsilon)
            motion::RescaleRow(target, i, weights[i] * m_fValue);
}
