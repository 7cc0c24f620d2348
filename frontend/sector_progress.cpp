#include "frontend/sector_progress.h"

#include "core/xml.h"
#include "render/model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

CAISectorProgress::CAISectorProgress(const enXml* element) : CAIProgress(element, false)
{
    if (!element)
        return;
    element->GetFloatValue(CNameAtom("fAngleMin"), m_fAngleMin);
    element->GetFloatValue(CNameAtom("fAngleMax"), m_fAngleMax);
    element->GetVector3Value(CNameAtom("p3Origin"), m_vOrigin);
}

CAISectorProgress::~CAISectorProgress() = default;

std::array<float, 4> CAISectorProgress::SectorPlane(float value, float angleMin, float angleMax,
                                                    const plat::Vec3& origin)
{
    const float p = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 100.0f);
    const float theta =
        (p * (angleMax - angleMin) * (1.0f / 18000.0f) + angleMin * (1.0f / 180.0f)) * std::numbers::pi_v<float>;
    float s = std::sin(theta), k = std::cos(theta);
    if (angleMax < angleMin)
    {
        s = -s;
        k = -k;
    }
    return {s, 0, -k, -(s * origin.x - k * origin.z)};
}

void CAISectorProgress::Tick()
{
    if (CModel* model = PrepareTick())
        model->SetClipPlane(static_cast<std::size_t>(m_iClipPlaneIndex),
                            SectorPlane(m_fValue, m_fAngleMin, m_fAngleMax, m_vOrigin));
}
