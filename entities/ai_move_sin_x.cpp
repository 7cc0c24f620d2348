#include "entities/ai_move_sin_x.h"

#include "core/xml.h"
#include "entities/entity.h"
#include "entities/motion_math.h"

#include <cmath>

CAIMoveSinX::CAIMoveSinX(const enXml* element)
{
    static const CNameAtom kInitialAngle("fInitialAngle"), kAmplitude("fAmplitude"),
        kAngleSpeed("fAngleSpeed");
    if (!element)
        return;
    if (element->GetFloatValue(kInitialAngle, m_fAngle))
        m_fAngle = motion::DegToRad(m_fAngle);
    element->GetFloatValue(kAmplitude, m_fAmplitude);
    if (element->GetFloatValue(kAngleSpeed, m_fAngleSpeed))
        m_fAngleSpeed = motion::DegToRad(m_fAngleSpeed) / motion::kTicksPerSecond;
}

void CAIMoveSinX::Tick()
{
    if (!m_pOwner)
        return;
    motion::AdvanceAngle(m_fAngle, m_fAngleSpeed);
    m_pOwner->m_mTrajectory.m[3][0] += std::sin(m_fAngle) * m_fAmplitude;
}
