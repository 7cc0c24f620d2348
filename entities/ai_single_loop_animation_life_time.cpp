#include "entities/ai_single_loop_animation_life_time.h"

#include "entities/entity.h"
#include "render/d3d_file.h"
#include "render/model.h"

CAISingleLoopAnimationLifeTime::CAISingleLoopAnimationLifeTime(const enXml*) {}

void CAISingleLoopAnimationLifeTime::Tick()
{
    if (!m_pOwner)
        return;
    // An owner without a model or without an X-file mesh has no frames: it dies at once.
    const CModel* model = m_pOwner->m_pModel.get();
    const int frames = (model && model->m_pMesh) ? model->m_pMesh->GetFrameCount() : 0;
    if (m_iTicks >= frames)
        m_pOwner->Kill();
    if (m_iTicks < INT32_MAX)
        ++m_iTicks;
}
