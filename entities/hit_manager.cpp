#include "entities/hit_manager.h"

#include "core/split_string.h"

#include <algorithm>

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
