// The entity manager owns every entity of the running program. It keeps the registry of named
// entity files (AllEntities.xml), creates entities from a file, a registered name or a class
// ID, and holds them in three lists: new (created since the last tick), active (in render
// order after each frame) and those taking part in pair hit tests. Once per tick it advances
// the message queue, activates the new entities, updates the roots, deletes killed entities
// and updates the world boxes and hits; once per frame it sorts and draws the active list.
// The game's class (gaEntityManager) supplies creation from a file and by class ID.
#pragma once

#include "core/singleton.h"
#include "platform/gfx/device.h"

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CEntity;
class CModel;

class enEntityManager : public tmSingletonGI<enEntityManager>
{
  public:
    struct tRegistryEntry
    {
        std::string m_Name;       // as written in the file
        std::string m_FileName;   // executable's folder + "Entities\" + FileName
        std::uint32_t m_Hash = 0; // case-folded hash of the name
    };

    enEntityManager();
    // Deletes every entity (as DeleteAllEntities) and empties the hit lists.
    ~enEntityManager() override;

    // The one manager (the game's), made on the first call; making it reads the registry.
    static enEntityManager* Instance();

    // --- creation (null on failure; the entity is in the new list already) ---
    virtual CEntity* CreateEntityFromFile(const std::string& path) = 0;
    virtual CEntity* CreateEntityByName(const std::string& name);
    virtual CEntity* CreateEntityByNameWithMatrix(const std::string& name, gfx::Matrix matrix, bool flatten);
    // A new, uninitialised entity of the class, or null.
    virtual CEntity* CreateEntityByClassID(const std::string& classID) = 0;
    std::string GetFileNameByEntityName(const std::string& name);

    // --- registration, by the entity's constructor and destructor ---
    void RegisterEntity(CEntity* entity);
    void UnregisterEntity(CEntity* entity);

    // --- per tick and per frame ---
    void Update();
    void RenderAll();
    // Deletes every entity and empties the hit lists. Asked for during the entity update (by a
    // behaviour, directly or through a scene reset), the entities of that moment are marked
    // killed, skipped for the rest of the pass and deleted in the tick's kill step, so nothing
    // being walked is freed and entities created after the request stay.
    void DeleteAllEntities();
    // Deletes one entity and its subtree now, unless it is being updated or is an ancestor of the
    // entity being updated: the walk would go on reading it, so it is killed instead (deleted in
    // this tick's kill step) with a level-1 line. True when it was deleted now.
    bool DeleteEntity(CEntity* entity);

    // --- queries ---
    CEntity* FindEntityByName(const std::string& name) const;
    CEntity* GetEntityByID(std::int32_t id) const;
    bool ContainsEntityID(std::int32_t id) const { return GetEntityByID(id) != nullptr; }
    bool ContainsEntity(const CEntity* entity) const;
    // A stored entity still lives: the pointer is registered and carries the serial ID kept with
    // it, so an entity made later at the same address does not pass for it.
    bool ContainsEntity(const CEntity* entity, std::int32_t id) const;
    std::size_t GetActiveCount() const { return m_ActiveEntities.size(); }
    std::size_t GetNewCount() const { return m_NewEntities.size(); }
    const std::list<CEntity*>& GetActiveEntities() const { return m_ActiveEntities; }
    const std::list<CEntity*>& GetNewEntities() const { return m_NewEntities; }
    const std::list<CEntity*>& GetHitGroupEntities() const { return m_HitGroupEntities; }

    // --- the application's device-object steps: 0, or 1 at the first entity that fails ---
    gfx::Result InitDeviceObjects(gfx::Device* device);
    gfx::Result RestoreDeviceObjects();
    gfx::Result InvalidateDeviceObjects();
    gfx::Result DeleteDeviceObjects();

    // Writes the entity trees under `parent` (all roots for null) into the debug log at
    // levels 2 and 3, indented by `depth` tabs.
    void DumpEntities(const CEntity* parent, int depth);

    // The registry entry of a name (letter case ignored), moved to the front; null when none.
    const tRegistryEntry* FindRegistryEntry(const std::string& name);
    const std::list<tRegistryEntry>& GetRegistry() const { return m_Registry; }
    static std::uint32_t CaseFoldedHash(const std::string& text);

    bool m_bEntityKilled = false;

  private:
    void LoadRegistry();
    void DeleteKilled(std::list<CEntity*>& list);
    // Asks for the active entities, their behaviours and models before the tick walks them.
    void PrefetchActive();
    // Asks for what the visible models' draws read before the frame is drawn.
    void PrefetchDrawData();
    void DeleteAllNow();
    void SortRenderOrder();

    std::list<tRegistryEntry> m_Registry;
    std::list<CEntity*> m_ActiveEntities;
    std::vector<const CEntity*> m_PrefetchScratch; // the active entities, for PrefetchActive
    std::vector<const CModel*> m_PrefetchModels;   // the visible models, for PrefetchDrawData
    std::list<CEntity*> m_NewEntities;
    std::list<CEntity*> m_HitGroupEntities;
    // Every entity of the two lists: ContainsEntity asks it about pointers that may be stale,
    // every tick for each line of a scrolling text.
    std::unordered_set<const CEntity*> m_Registered;
    std::unordered_map<std::int32_t, CEntity*> m_ByID; // the registered entities by ID (IDs never change)
    bool m_bUpdatingEntities = false;
    bool m_bDeleteAllPending = false;
};
