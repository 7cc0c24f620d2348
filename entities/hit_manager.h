// The hit manager's engine half: the hit lists of the tick (pair hits and mouse hits) and the
// parsing of hit-group name lists into masks. The game's class (gaHitManager) supplies the
// table of group names. The pair and mouse tests fill the lists; until they are built here the
// lists stay empty each tick.
#pragma once

#include "core/singleton.h"

#include <cstdint>
#include <string>
#include <vector>

class CEntity;

class enHitManager : public tmSingletonGI<enHitManager>
{
  public:
    struct tHit
    {
        float x = 0, y = 0, z = 0;
        float volume = 0;
        CEntity* first = nullptr;
        CEntity* second = nullptr;
    };

    ~enHitManager() override = default;

    // The mask of one group name; an unknown name logs and gives 0.
    virtual std::uint32_t GetHitGroupMask(const std::string& name) = 0;

    // The OR of the masks of a list split at ',' and ';' (empty pieces dropped, none trimmed);
    // 0 for an empty list or when there is no hit manager.
    static std::uint32_t ParseHitGroups(const std::string& list);

    // The tick's pair tests and mouse test (run by the entity manager after the boxes are
    // updated). The tests themselves join here with the hit-testing work; for now each only
    // starts its list afresh.
    void TestAllPairs() { m_Hits.clear(); }
    void UpdateMouseHits() { m_MouseHits.clear(); }

    const std::vector<tHit>& GetHits() const { return m_Hits; }
    CEntity* GetMouseHitEntity() const { return m_MouseHits.empty() ? nullptr : m_MouseHits.front().first; }
    void ClearHits();
    // Drops every record that names the entity (it is being deleted).
    void ForgetEntity(const CEntity* entity);

    std::vector<tHit> m_Hits;
    std::vector<tHit> m_MouseHits;
};
