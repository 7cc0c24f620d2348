#include "frontend/statistics_dialog.h"

#include "entities/entity.h"

void CAIStatisticsDialog::Tick()
{
    if (m_pOwner)
        m_pOwner->Kill();
}
