// The entity manager's tick (messages, activation, the cursors' move, root updates, deletion of
// the killed, boxes, hits), its frame (render keys, the render order, drawing) and the dump of
// the entity trees.
#include "entities/entity_manager.h"

#include "app/global_options.h"
#include "core/debug_log.h"
#include "core/messages_broker.h"
#include "entities/ai.h"
#include "entities/ai_pointer.h"
#include "entities/entity.h"
#include "entities/game_manager.h"
#include "entities/hit_manager.h"
#include "platform/prefetch.h"
#include "render/camera_manager.h"
#include "render/deferral_buffer.h"
#include "render/model.h"

#include <cmath>
#include <vector>

void enEntityManager::Update()
{
    PrefetchActive();
    CMessagesBroker::Instance()->Update();

    // The entities created since the last tick become active, in creation order.
    if (!m_NewEntities.empty())
    {
        for (CEntity* entity : m_NewEntities)
        {
            entity->m_eList = CEntity::eList::Active;
            if (entity->m_dwOHG != 0)
            {
                m_HitGroupEntities.push_back(entity);
                entity->m_bInHitGroupList = true;
                entity->m_HitGroupPos = std::prev(m_HitGroupEntities.end());
            }
        }
        m_ActiveEntities.splice(m_ActiveEntities.end(), m_NewEntities);
    }

    // The cursors move before the other behaviours run, and when that moved the pointer the
    // mouse hits follow it now: a press read together with a jump of the pointer counts where
    // the pointer is, not where it was in the last tick.
    if (CAIPointer::MoveAll())
        if (enHitManager* hits = enHitManager::Instance())
            hits->UpdateMouseHits();

    // The roots, in the last frame's render order. Creation during the walk only appends to the
    // new list and killing only marks, so the active list does not change under it.
    const bool paused = enGameManager::IsGamePaused();
    m_bUpdatingEntities = true;
    for (CEntity* entity : m_ActiveEntities)
    {
        if (entity->m_pParent || entity->m_bKilled || (paused && entity->m_bPausable))
            continue;
        entity->Update();
    }
    m_bUpdatingEntities = false;

    if (m_bEntityKilled)
    {
        DeleteKilled(m_ActiveEntities);
        DeleteKilled(m_NewEntities);
        m_bEntityKilled = false;
    }
    if (m_bDeleteAllPending)
    {
        m_bDeleteAllPending = false;
        if (enHitManager* hits = enHitManager::s_pInstance)
            hits->ClearHits();
    }

    for (CEntity* entity : m_ActiveEntities)
        if (!entity->m_pParent)
            entity->UpdateWorldBoundingBox();

    if (enHitManager* hits = enHitManager::Instance())
    {
        hits->TestAllPairs();
        hits->UpdateMouseHits();
    }
}

void enEntityManager::PrefetchActive()
{
    // First the entities, then what their fields point at: reading a field waits for the
    // entity, which by then has come in with the others.
    m_PrefetchScratch.clear();
    for (const CEntity* entity : m_ActiveEntities)
    {
        plat::PrefetchBytes(entity, sizeof(CEntity));
        m_PrefetchScratch.push_back(entity);
    }
    // The heads of the behaviours: what a tick of each reads first.
    constexpr std::size_t kHead = 128;
    for (const CEntity* entity : m_PrefetchScratch)
    {
        for (const C_AI* ai : entity->m_PrefixAIs)
            plat::PrefetchBytes(ai, kHead);
        for (const C_AI* ai : entity->m_SuffixAIs)
            plat::PrefetchBytes(ai, kHead);
        if (entity->m_pPhysicsAI)
            plat::PrefetchBytes(entity->m_pPhysicsAI, kHead);
        if (entity->m_pModel)
            plat::PrefetchBytes(entity->m_pModel.get(), sizeof(CModel));
    }
}

void enEntityManager::PrefetchDrawData()
{
    // The models that will draw, then what each reads, one link of the chain for all of them
    // before the next: the keys and the sort run while the last links come in.
    m_PrefetchModels.clear();
    for (const CEntity* entity : m_ActiveEntities)
        if (entity->m_bEffectivelyVisible && !entity->m_bTextLabel && entity->m_pModel)
            m_PrefetchModels.push_back(entity->m_pModel.get());
    for (int link = 0; link < CModel::kDrawDataLinks; ++link)
        for (const CModel* model : m_PrefetchModels)
            model->PrefetchDrawData(link);
}

void enEntityManager::DeleteKilled(std::list<CEntity*>& list)
{
    auto it = list.begin();
    while (it != list.end())
    {
        CEntity* entity = *it;
        if (!entity->m_bKilled)
        {
            ++it;
            continue;
        }
        // Deleting a subtree may take any later elements with it: start again from the front.
        const bool hadChildren = entity->GetFirstChild() != nullptr;
        auto next = std::next(it);
        delete entity; // leaves the list through UnregisterEntity
        it = hadChildren ? list.begin() : next;
    }
}

void enEntityManager::SortRenderOrder()
{
    // std::list::sort is a stable merge sort that relinks the nodes, so every entity's stored
    // position stays valid. The comparison is not a strict weak ordering (the first argument's
    // flags pick the direction); the merge only asks whether the right one goes first and
    // otherwise keeps the left, which gives the order the game's scenes expect.
    m_ActiveEntities.sort(CEntity::CompareRenderOrder);
}

void enEntityManager::RenderAll()
{
    CDebugLog* log = CDebugLog::Instance();
    log->Print(4, "Render All Entities");
    log->Print(4, "Sort All Entities");
    PrefetchDrawData();
    const plat::Vec3 view = CCameraManager::Instance()->GetCamera(0).m_vDirection;
    for (CEntity* entity : m_ActiveEntities)
        entity->UpdateRenderKey(view);
    SortRenderOrder();
    for (CEntity* entity : m_ActiveEntities)
        entity->Render();
    // What the entities deferred is drawn after the last of them.
    CDeferralBuffer::Instance()->FlushAll();
}

void enEntityManager::DumpEntities(const CEntity* parent, int depth)
{
    const enGlobalOptions* options = enGlobalOptions::s_pInstance;
    const int level = options ? options->iDebugInfoLevel : CDebugLog::Instance()->GetLevel();
    if (level < 2)
        return;
    CDebugLog* log = CDebugLog::Instance();
    const std::string indent(std::size_t(std::max(depth, 0)), '\t');
    const char* in = indent.c_str();
    if (!parent)
        log->Print(2, "Active Entities:");
    for (const CEntity* e : m_ActiveEntities)
    {
        if (e->m_pParent != parent)
            continue;
        log->Print(2, "%s%s (%s)", in, e->m_sName.c_str(),
                   e->m_bEffectivelyVisible ? "visible" : "invisible");
        if (level > 2)
        {
            const plat::Box3& box = e->m_WorldBox;
            log->Print(3, "%s[fDist=%f, iRP=%i, 2d=%i, alpha=%i, p3Size=(%f,%f,%f)]", in, double(e->m_fDist),
                       e->m_iRenderPriority, int(e->m_b2D), int(e->m_bAlpha),
                       double(std::fabs(box.vMax.x - box.vMin.x)), double(std::fabs(box.vMax.y - box.vMin.y)),
                       double(std::fabs(box.vMax.z - box.vMin.z)));
            for (int row = 0; row < 4; ++row)
                log->Print(3, "%s\t%f\t%f\t%f\t%f", in, double(e->m_mWorld.m[row][0]),
                           double(e->m_mWorld.m[row][1]), double(e->m_mWorld.m[row][2]),
                           double(e->m_mWorld.m[row][3]));
            auto list = [&](const std::vector<C_AI*>& ais, const char* tag)
            {
                if (ais.empty())
                {
                    log->Print(3, "%s<%s/>", in, tag);
                    return;
                }
                log->Print(3, "%s<%s>", in, tag);
                for (const C_AI* ai : ais)
                    log->Print(3, "%s\t%s", in, ai->GetClassName().c_str());
                log->Print(3, "%s</%s>", in, tag);
            };
            list(e->m_PrefixAIs, "PrefixAIList");
            list(e->m_SuffixAIs, "SuffixAIList");
            if (e->m_pPhysicsAI)
                log->Print(3, "%s<PhysicsAI: %s/>", in, e->m_pPhysicsAI->GetClassName().c_str());
            else
                log->Print(3, "%s<PhysicsAI is empty/>", in);
            if (e->m_pLifeTimeAI)
                log->Print(3, "%s<LifeTimeAI: %s/>", in, e->m_pLifeTimeAI->GetClassName().c_str());
            else
                log->Print(3, "%s<LifeTimeAI is empty/>", in);
            log->Print(3, "%s", "");
        }
        DumpEntities(e, depth + 1);
    }
    if (!parent && !m_NewEntities.empty())
        log->Print(2, "New Entities:");
    for (const CEntity* e : m_NewEntities)
    {
        if (e->m_pParent != parent)
            continue;
        log->Print(2, "%s%s", in, e->m_sName.c_str());
        DumpEntities(e, depth + 1);
    }
}
