#include "entities/ai_volume_ping_pong.h"

#include "core/xml.h"
#include "entities/entity.h"
#include "platform/gfx/math.h"
#include "render/x_bounds.h"

#include <algorithm>
#include <cmath>

CAIVolumePingPong::CAIVolumePingPong(const enXml* element)
{
    static const CNameAtom kBoundsP1("p3BoundsP1"), kBoundsP2("p3BoundsP2"),
        kInitialPosition("p3InitialPosition"), kSpeed("p3InitialSpeedVector");
    if (element)
    {
        // The corners may come in any order.
        plat::Vec3 p1 = m_vBoxMin, p2 = m_vBoxMax;
        element->GetVector3Value(kBoundsP1, p1);
        element->GetVector3Value(kBoundsP2, p2);
        m_vBoxMin = {std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::min(p1.z, p2.z)};
        m_vBoxMax = {std::max(p1.x, p2.x), std::max(p1.y, p2.y), std::max(p1.z, p2.z)};
        element->GetVector3Value(kInitialPosition, m_vInitialPosition);
        element->GetVector3Value(kSpeed, m_vVelocity);
    }
    m_vPosition = m_vInitialPosition;
}

void CAIVolumePingPong::Tick()
{
    if (!m_pOwner)
        return;
    float* position[3] = {&m_vPosition.x, &m_vPosition.y, &m_vPosition.z};
    float* velocity[3] = {&m_vVelocity.x, &m_vVelocity.y, &m_vVelocity.z};
    const float low[3] = {m_vBoxMin.x, m_vBoxMin.y, m_vBoxMin.z};
    const float high[3] = {m_vBoxMax.x, m_vBoxMax.y, m_vBoxMax.z};
    // The test comes before the step: the point may stand one step outside for a tick.
    for (int i = 0; i < 3; ++i)
    {
        if (!(*position[i] >= low[i]))
            *velocity[i] = std::fabs(*velocity[i]);
        if (*position[i] > high[i])
            *velocity[i] = -std::fabs(*velocity[i]);
        *position[i] += *velocity[i];
    }
    m_pOwner->m_mTrajectory = AffineMultiply(
        m_pOwner->m_mTrajectory, gfx::MatrixTranslation(m_vPosition.x, m_vPosition.y, m_vPosition.z));
}
