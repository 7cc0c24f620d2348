#include "entities/hit_manager.h"

#include "core/broker.h"
#include "core/debug_log.h"
#include "core/split_string.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <list>

std::uint32_t enHitManager::ParseHitGroups(const std::string& list)
{
    enHitManager* manager = Instance();
    if (!manager)
        return 0;
    std::vector<std::string> pieces;
    SplitString(list, ",;", pieces);
    std::uint32_t mask = 0;
    for (const std::string& piece : pieces)
        mask |= manager->GetHitGroupMask(piece);
    return mask;
}

bool enHitManager::PairMayHit(const CEntity* a, const CEntity* b)
{
    return ((a->m_dwOHG & b->m_dwCHG) != 0 || (b->m_dwOHG & a->m_dwCHG) != 0) && a->m_bEffectivelyVisible &&
           b->m_bEffectivelyVisible;
}

void enHitManager::LogPairHit(const CEntity* a, const CEntity* b)
{
    CDebugLog* log = CDebugLog::Instance();
    log->Print(3, "Found Hit between \"%s\" and \"%s\".", a->m_sName.c_str(), b->m_sName.c_str());
    for (const CEntity* e : {a, b})
        log->Print(3, "\"%s\": OHG = 0x%x and CHG = 0x%x.", e->m_sName.c_str(), e->m_dwOHG, e->m_dwCHG);
}

void enHitManager::TestPair(CEntity* a, CEntity* b)
{
    if (!PairMayHit(a, b))
        return;
    const plat::Box3& p = a->m_WorldBox;
    const plat::Box3& q = b->m_WorldBox;
    // Touching boxes overlap.
    if (q.vMax.x < p.vMin.x || p.vMax.x < q.vMin.x || q.vMax.y < p.vMin.y || p.vMax.y < q.vMin.y ||
        q.vMax.z < p.vMin.z || p.vMax.z < q.vMin.z)
        return;
    const plat::Vec3 lo{std::max(p.vMin.x, q.vMin.x), std::max(p.vMin.y, q.vMin.y),
                        std::max(p.vMin.z, q.vMin.z)};
    const plat::Vec3 hi{std::min(p.vMax.x, q.vMax.x), std::min(p.vMax.y, q.vMax.y),
                        std::min(p.vMax.z, q.vMax.z)};
    tHit hit;
    hit.x = (lo.x + hi.x) / 2;
    hit.y = (lo.y + hi.y) / 2;
    hit.z = (lo.z + hi.z) / 2;
    hit.volume = std::fabs((hi.x - lo.x) * (hi.y - lo.y) * (hi.z - lo.z));
    hit.first = a;
    hit.second = b;
    m_Hits.push_back(hit);
    LogPairHit(a, b);
}

void enHitManager::TestAllPairs()
{
    m_Hits.clear();
    const std::list<CEntity*>& list = enEntityManager::Instance()->GetHitGroupEntities();
    if (list.size() < 2)
        return;
    // A pair test never changes the list, so plain iteration is safe.
    for (auto ia = list.begin(); std::next(ia) != list.end(); ++ia)
    {
        CEntity* a = *ia;
        if (a->m_pParent || a->m_dwOHG == 0)
            continue;
        for (auto ib = std::next(ia); ib != list.end(); ++ib)
        {
            CEntity* b = *ib;
            if (b->m_pParent || b->m_dwOHG == 0)
                continue;
            TestPair(a, b);
            for (CEntity* c = b->GetFirstChild(); c; c = c->GetNextSibling())
                TestEntityWithTree(a, c);
            for (CEntity* c = a->GetFirstChild(); c; c = c->GetNextSibling())
                TestTrees(c, b);
        }
    }
}

void enHitManager::TestEntityWithTree(CEntity* p, CEntity* q)
{
    TestPair(p, q);
    for (CEntity* c = q->GetFirstChild(); c; c = c->GetNextSibling())
        TestEntityWithTree(p, c);
}

void enHitManager::TestTrees(CEntity* p, CEntity* b)
{
    TestPair(p, b);
    for (CEntity* c = b->GetFirstChild(); c; c = c->GetNextSibling())
        TestEntityWithTree(p, c);
    for (CEntity* c = p->GetFirstChild(); c; c = c->GetNextSibling())
        TestTrees(c, b);
}

void enHitManager::UpdateMouseHits()
{
    m_MouseHits.clear();
    const std::list<CEntity*>& active = enEntityManager::Instance()->GetActiveEntities();
    // Kept as the game has it: a real scene always holds the cursor's own entity besides
    // whatever lies under it.
    if (active.size() < 2)
        return;
    const CBroker* broker = CBroker::s_pInstance;
    if (!broker || !broker->FindNode("Mouse"))
        return;
    bool visible = false;
    float x = 0, y = 0;
    if (!broker->GetBoolSubParameter("Mouse\\bVisible", visible) || !visible ||
        !broker->GetFloatSubParameter("Mouse\\fXPosition", x) ||
        !broker->GetFloatSubParameter("Mouse\\fYPosition", y))
        return;
    for (CEntity* e : active)
    {
        const plat::Box3& box = e->m_WorldBox;
        if ((e->m_dwOHG & kMouseGroup) == 0 || !e->m_bEffectivelyVisible || IsEmptyBox(box))
            continue;
        if (box.vMin.x <= x && x <= box.vMax.x && box.vMin.y <= y && y <= box.vMax.y)
        {
            tHit hit;
            hit.x = x;
            hit.y = y;
            hit.z = box.vMin.z;
            hit.first = e;
            m_MouseHits.push_back(hit);
        }
    }
    std::stable_sort(m_MouseHits.begin(), m_MouseHits.end(),
                     [](const tHit& a, const tHit& b) { return a.z < b.z; });
    if (!m_MouseHits.empty())
        CDebugLog::Instance()->Print(3, "%i mouse hit(s) found.", int(m_MouseHits.size()));
}

void enHitManager::ClearHits()
{
    m_Hits.clear();
    m_MouseHits.clear();
}

void enHitManager::ForgetEntity(const CEntity* entity)
{
    auto names = [entity](const tHit& hit) { return hit.first == entity || hit.second == entity; };
    std::erase_if(m_Hits, names);
    std::erase_if(m_MouseHits, names);
}
