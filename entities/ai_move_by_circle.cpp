#include "entities/ai_move_by_circle.h"

#include "core/debug_log.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/motion_math.h"
#include "platform/gfx/math.h"

#include <cmath>
#include <strings.h>

CAIMoveByCircle::CAIMoveByCircle(const enXml* element)
{
    static const CNameAtom kRadius("fRadius"), kSpeed("fSpeed"), kDirection("sDirection");
    if (!element)
        return;
    float radius = m_fRadius;
    if (element->GetFloatValue(kRadius, radius))
    {
        if (radius == 0.0f)
            CDebugLog::Instance()->Print(
                2, "WARNING! CAIMoveByCircle: fRadius 0 describes no circle. Using %g. (File: \"%s\").",
                double(m_fRadius), element->GetFileName().c_str());
        else
            m_fRadius = radius;
    }
    if (element->GetFloatValue(kSpeed, m_fSpeed))
        m_fSpeed /= motion::kTicksPerSecond;
    std::string direction;
    if (element->GetStringValue(kDirection, direction))
        m_bLeft = strcasecmp(direction.c_str(), "Left") == 0;
}

void CAIMoveByCircle::Tick()
{
    if (!m_pOwner)
        return;
    if (m_fRadius != 0.0f)
        m_fAngle += m_fSpeed / m_fRadius;
    const float theta = m_bLeft ? m_fAngle : -m_fAngle;
    const float s = m_bLeft ? -m_fRadius : m_fRadius;
    gfx::Matrix m = gfx::MatrixRotationZ(theta);
    m.m[3][0] = s + s * std::cos(theta);
    m.m[3][1] = s * std::sin(theta);
    m_pOwner->m_mTrajectory = AffineMultiply(m_pOwner->m_mTrajectory, m);
}
