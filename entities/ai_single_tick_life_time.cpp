#include "entities/ai_single_tick_life_time.h"

#include "entities/entity.h"

CAISingleTickLifeTime::CAISingleTickLifeTime(const enXml*) {}

void CAISingleTickLifeTime::Tick()
{
    if (m_pOwner)
        m_pOwner->Kill();
}
