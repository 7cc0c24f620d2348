// The hit manager's engine half: the hit lists of the tick (pair hits and mouse hits), the
// parsing of hit-group name lists into masks, the pair tests over the trees of the hit-group
// roots and the mouse test under the cursor the broker's "Mouse" node holds. The game's class
// (gaHitManager) supplies the table of group names and replaces the 3D pair test by its 2D one.
#pragma once

#include "core/singleton.h"

#include <cstdint>
#include <string>
#include <vector>

class CEntity;

class enHitManager : public tmSingletonGI<enHitManager>
{
  public:
    // The mouse group, the bit the mouse test looks for.
    static constexpr std::uint32_t kMouseGroup = 0x10000;

    struct tHit
    {
        float x = 0, y = 0, z = 0;
        float volume = 0;
        CEntity* first = nullptr;  // the entity of the earlier tree, or the one found
        CEntity* second = nullptr; // the other entity of a pair; null otherwise
    };

    ~enHitManager() override = default;

    // The mask of one group name; an unknown name logs and gives 0.
    virtual std::uint32_t GetHitGroupMask(const std::string& name) = 0;
    // Tests one ordered pair and appends a record when they hit: the engine's 3D box test.
    virtual void TestPair(CEntity* a, CEntity* b);

    // The OR of the masks of a list split at ',' and ';' (empty pieces dropped, none trimmed);
    // 0 for an empty list or when there is no hit manager.
    static std::uint32_t ParseHitGroups(const std::string& list);

    // The tick's pair tests (run by the entity manager after the boxes are updated): every
    // entity of a hit-group root's tree against every entity of each later root's tree.
    void TestAllPairs();
    // A's subtree against B's tree, and one entity against a tree.
    void TestTrees(CEntity* p, CEntity* b);
    void TestEntityWithTree(CEntity* p, CEntity* q);
    // The tick's mouse hits: active entities of the mouse group whose box holds the cursor,
    // nearest first (boxes only, never the hit masks).
    void UpdateMouseHits();

    const std::vector<tHit>& GetHits() const { return m_Hits; }
    CEntity* GetMouseHitEntity() const { return m_MouseHits.empty() ? nullptr : m_MouseHits.front().first; }
    void ClearHits();
    // Drops every record that names the entity (it is being deleted).
    void ForgetEntity(const CEntity* entity);

    std::vector<tHit> m_Hits;
    std::vector<tHit> m_MouseHits;

  protected:
    // The condition common to both pair tests: one's groups meet the other's hit mask, and
    // both are visible.
    static bool PairMayHit(const CEntity* a, const CEntity* b);
    // The three log lines of a pair hit.
    static void LogPairHit(const CEntity* a, const CEntity* b);
};
