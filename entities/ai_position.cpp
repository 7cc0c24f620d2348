#include "entities/ai_position.h"

#include "core/xml.h"
#include "entities/entity.h"
#include "entities/motion_math.h"

CAIPosition::CAIPosition(const enXml* element)
{
    static const CNameAtom kPosition("p3Position");
    if (element)
        element->GetVector3Value(kPosition, m_vPosition);
}

CAIPosition::CAIPosition(CEntity* owner) : C_AI(owner) {}

void CAIPosition::Tick()
{
    if (m_pOwner)
        motion::SetTranslation(m_pOwner->m_mTrajectory, m_vPosition);
}
