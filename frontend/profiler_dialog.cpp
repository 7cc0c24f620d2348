#include "frontend/profiler_dialog.h"

#include "entities/entity.h"

void CAIProfilerDialog::Tick()
{
    if (m_pOwner)
        m_pOwner->Kill();
}
