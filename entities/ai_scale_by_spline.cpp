#include "entities/ai_scale_by_spline.h"

#include "core/debug_log.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/motion_math.h"

#include <cmath>

CAIScaleBySpline::CAIScaleBySpline(const enXml* element)
{
    static const CNameAtom kApplyToTrajectory("bApplyToTrajectory"), kAxisWeights("p3AxisWeights"),
        kLooped("bLooped"), kPingPong("bPingPong"), kDieOnFinish("bDieOnFinish"), kSpline("Spline"),
        kPoint("Point"), kTime("fTime"), kScale("p3Scale");
    if (!element)
        return;
    element->GetBoolValue(kApplyToTrajectory, m_bApplyToTrajectory);
    element->GetVector3Value(kAxisWeights, m_vAxisWeights);
    element->GetBoolValue(kLooped, m_bLooped);
    element->GetBoolValue(kPingPong, m_bPingPong);
    element->GetBoolValue(kDieOnFinish, m_bDieOnFinish);
    if (m_bLooped)
        m_bDieOnFinish = false;
    else
        m_bPingPong = false;

    const enXml* spline = element->FindChild(kSpline);
    if (!spline)
        return;
    for (const enXml* point = spline->GetFirstChild(); point; point = point->GetNextSibling())
    {
        float time = 0.0f;
        plat::Vec3 scale;
        if (point->m_Name != kPoint || !point->GetFloatAttribute(kTime, time) ||
            !point->GetVector3Attribute(kScale, scale))
        {
            CDebugLog::Instance()->Print(
                2, "WARNING! CAIScaleBySpline: Wrong spline point met. Skipping. (File: \"%s\").",
                element->GetFileName().c_str());
            continue;
        }
        if (time < 0.0f)
        {
            CDebugLog::Instance()->Print(
                2, "WARNING! CAIScaleBySpline: fTime<0 met. Ignoring sign. (File: \"%s\").",
                element->GetFileName().c_str());
            time = -time;
        }
        m_Points.emplace(time * motion::kTicksPerSecond, scale); // an existing key is kept
    }
}

plat::Vec3 CAIScaleBySpline::Evaluate(float t) const
{
    if (m_Points.empty())
        return {1.0f, 1.0f, 1.0f};
    auto first = m_Points.begin();
    if (m_Points.size() == 1 || t < first->first)
        return first->second;
    for (auto k0 = first, k1 = std::next(first); k1 != m_Points.end(); k0 = k1, ++k1)
        if (t <= k1->first)
        {
            const float f = (1.0f - std::cos(motion::kPi * (t - k0->first) / (k1->first - k0->first))) * 0.5f;
            const plat::Vec3& a = k0->second;
            const plat::Vec3& b = k1->second;
            return {(1.0f - f) * a.x + f * b.x, (1.0f - f) * a.y + f * b.y, (1.0f - f) * a.z + f * b.z};
        }
    return m_Points.rbegin()->second;
}

void CAIScaleBySpline::ApplyScale(bool toTrajectory)
{
    gfx::Matrix& target = toTrajectory ? m_pOwner->m_mTrajectory : m_pOwner->m_mLocal;
    const float weights[3] = {m_vAxisWeights.x, m_vAxisWeights.y, m_vAxisWeights.z};
    const float scale[3] = {m_vScale.x, m_vScale.y, m_vScale.z};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(weights[i]) > motion::kEpsilon)
            motion::RescaleRow(target, i, weights[i] * scale[i]);
}

void CAIScaleBySpline::Tick()
{
    if (!m_pOwner || m_Points.empty())
        return;
    if (m_bFinished)
    {
        // The trajectory starts afresh each tick and needs the last scale again; the local
        // matrix keeps it.
        if (m_bApplyToTrajectory)
            ApplyScale(true);
        return;
    }
    m_fTime += m_bBackwards ? -1.0f : 1.0f;
    const float last = m_Points.rbegin()->first;
    if (m_bPingPong)
    {
        if (m_fTime < 0.0f)
        {
            m_fTime = 0.0f;
            m_bBackwards = false;
        }
        else if (m_fTime > last)
        {
            m_fTime = last;
            m_bBackwards = true;
        }
    }
    else if (m_fTime > last)
    {
        if (m_bLooped)
            m_fTime = 0.0f;
        else if (m_bDieOnFinish)
            m_pOwner->Kill();
        else
            m_bFinished = true;
    }
    m_vScale = Evaluate(m_fTime);
    ApplyScale(m_bApplyToTrajectory);
}
