// The entity manager's tick (messages, activation, root updates, deletion of the killed, boxes,
// hits), its frame (render keys, the render order, drawing) and the dump of the entity trees.
#include "entities/entity_manager.h"

#include "app/global_options.h"
#include "core/debug_log.h"
#include "core/messages_broker.h"
#include "entities/ai.h"
#include "entities/entity.h"
#include "entities/game_manager.h"
#include "entities/hit_manager.h"
#include "render/camera_manager.h"
#include "render/deferral_buffer.h"

#include <cmath>
#include <vector>

void enEntityManager::Update()
{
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

    // The walk goes from list node to node and from parent to child, so each address comes from
    // the read before and, after the frame's sleep, every read waits on memory in turn. Asking
    // for all of it up front, from the last tick's record, lets those reads overlap instead.
    for (const tWalkMemory& memory : m_WalkMemory)
    {
        __builtin_prefetch(memory.pNode);
        for (std::size_t offset = 0; offset < sizeof(CEntity); offset += 64)
            __builtin_prefetch(reinterpret_cast<const char*>(memory.pEntity) + offset);
    }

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

    m_WalkMemory.clear();
    for (CEntity* const& entity : m_ActiveEntities)
    {
        m_WalkMemory.push_back({&entity, entity});
        if (!entity->m_pParent)
            entity->UpdateWorldBoundingBox();
    }

    if (enHitManager* hits = enHitManager::Instance())
    {
        hits->TestAllPairs();
        hits->UpdateMouseHits();
    }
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
    // A stable merge sort over the list's positions. The comparison is not a strict weak
    // ordering (the first argument's flags pick the direction), so only a merge, which asks
    // "does the right one go first?" and otherwise keeps the left, is used; the nodes are then
    // spliced into the new order, so every entity's stored position stays valid. Both arrays are
    // kept from frame to frame, and a frame whose order did not change splices nothing.
    std::vector<std::list<CEntity*>::iterator>& order = m_SortOrder;
    std::vector<std::list<CEntity*>::iterator>& buffer = m_SortBuffer;
    order.clear();
    for (auto it = m_ActiveEntities.begin(); it != m_ActiveEntities.end(); ++it)
        order.push_back(it);
    buffer.resize(order.size());
    bool moved = false;
    const std::size_t n = order.size();
    for (std::size_t width = 1; width < n; width *= 2)
    {
        for (std::size_t lo = 0; lo < n; lo += 2 * width)
        {
            const std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            std::size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
            {
                const bool rightFirst = CEntity::CompareRenderOrder(*order[j], *order[i]);
                moved = moved || rightFirst;
                buffer[k++] = rightFirst ? order[j++] : order[i++];
            }
            while (i < mid)
                buffer[k++] = order[i++];
            while (j < hi)
                buffer[k++] = order[j++];
        }
        order.swap(buffer);
    }
    if (!moved)
        return; // every merge kept the left side first: the list is in order already
    for (auto it : order)
        m_ActiveEntities.splice(m_ActiveEntities.end(), m_ActiveEntities, it);
}

void enEntityManager::RenderAll()
{
    CDebugLog* log = CDebugLog::Instance();
    log->Print(4, "Render All Entities");
    log->Print(4, "Sort All Entities");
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
