// The entity manager's registry, creation, list bookkeeping, queries and device-object steps.
// The tick, the frame and the dump are in entity_manager_update.cpp.
#include "entities/entity_manager.h"

#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/xml.h"
#include "core/xml_cache.h"
#include "entities/ai_matrix.h"
#include "entities/entity.h"
#include "entities/hit_manager.h"
#include "entities/motion_math.h"
#include "platform/ascii.h"
#include "render/x_bounds.h"

namespace
{

// The least the game reads from the registry: one entity with its name and file. A registry that
// names none leaves every entity named in scenes and scripts uncreated.
std::string NamesNoEntity(const enXml& document)
{
    if (plat::EqualsNoCaseAscii(document.m_Name.GetText(), "AllEntities"))
        for (const enXml* element = document.GetFirstChild(); element; element = element->GetNextSibling())
        {
            std::string name, file;
            if (plat::EqualsNoCaseAscii(element->m_Name.GetText(), "Entity") &&
                element->GetStringAttribute(g_NameAtomName, name) &&
                element->GetStringAttribute(CNameAtom("FileName"), file))
                return {};
        }
    return "it names no entity";
}

} // namespace

enEntityManager::enEntityManager()
{
    LoadRegistry();
}

enEntityManager::~enEntityManager()
{
    DeleteAllNow();
}

enEntityManager* enEntityManager::Instance()
{
    return tmSingletonGI<enEntityManager>::Instance();
}

std::uint32_t enEntityManager::CaseFoldedHash(const std::string& text)
{
    std::uint32_t h = 0;
    for (char c : text)
    {
        const char folded = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        h = ((h << 8) | (h >> 24)) + std::uint32_t(std::int32_t(static_cast<signed char>(folded)));
    }
    return h;
}

void enEntityManager::LoadRegistry()
{
    static const CNameAtom kEntity("Entity"), kFileName("FileName");
    CXmlCache::tAsk ask;
    ask.m_Least = NamesNoEntity;
    const enXml* tree = CXmlCache::Instance()->Load(GetExeFolder() + "AllEntities.xml", ask);
    if (!tree)
        return; // the cache has said why
    const enXml& document = *tree;
    CDebugLog* log = CDebugLog::Instance();
    if (!plat::EqualsNoCaseAscii(document.m_Name.GetText(), "AllEntities"))
    {
        log->Print(1, "Warning: AllEntities.xml was not loaded -- root must be named\"AllEntities\".");
        return;
    }
    for (const enXml* element = document.GetFirstChild(); element; element = element->GetNextSibling())
    {
        if (!plat::EqualsNoCaseAscii(element->m_Name.GetText(), "Entity"))
        {
            log->Print(1, "Warning: AllEntities.xml\\AllEntities contains wrong tag: \"%s\".",
                       element->m_Name.c_str());
            continue;
        }
        std::string name, file;
        if (!element->GetStringAttribute(g_NameAtomName, name))
        {
            log->Print(1, "Warning: AllEntities.xml\\AllEntities\\Entity has no \"Name\" attribute.");
            continue;
        }
        if (!element->GetStringAttribute(kFileName, file))
        {
            log->Print(1, "Warning: AllEntities.xml\\AllEntities\\Entity has no \"FileName\" attribute.");
            continue;
        }
        if (FindRegistryEntry(name))
        {
            log->Print(
                2,
                "Warning: AllEntities.xml\\AllEntities\\Entity has duplicated \"Name\" attribute: %s -- "
                "skipping (using first one).",
                name.c_str());
            continue;
        }
        m_Registry.push_back({name, GetExeFolder() + "Entities\\" + file, CaseFoldedHash(name)});
    }
}

const enEntityManager::tRegistryEntry* enEntityManager::FindRegistryEntry(const std::string& name)
{
    const std::uint32_t hash = CaseFoldedHash(name);
    for (auto it = m_Registry.begin(); it != m_Registry.end(); ++it)
        if (it->m_Hash == hash && plat::EqualsNoCaseAscii(it->m_Name, name))
        {
            m_Registry.splice(m_Registry.begin(), m_Registry, it); // often-used names stay in front
            return &m_Registry.front();
        }
    return nullptr;
}

CEntity* enEntityManager::CreateEntityByName(const std::string& name)
{
    const tRegistryEntry* entry = FindRegistryEntry(name);
    if (!entry)
    {
        CDebugLog::Instance()->Print(1, "Entity Manager Warning: Can't create entity by name: %s",
                                     name.c_str());
        return nullptr;
    }
    const std::string file = entry->m_FileName; // the lookups of the creation may move the entry
    return CreateEntityFromFile(file);
}

CEntity* enEntityManager::CreateEntityByNameWithMatrix(const std::string& name, gfx::Matrix matrix,
                                                       bool flatten)
{
    CEntity* entity = CreateEntityByName(name);
    if (!entity)
        return nullptr;
    auto* carrier = new CAIMatrix(entity);
    if (flatten)
        motion::FlattenToTurn(matrix);
    carrier->SetMatrix(matrix);
    entity->AddSuffixAI(carrier);
    entity->m_mLocal = AffineMultiply(entity->m_mLocal, matrix);
    return entity;
}

std::string enEntityManager::GetFileNameByEntityName(const std::string& name)
{
    if (const tRegistryEntry* entry = FindRegistryEntry(name))
        return entry->m_FileName;
    CDebugLog::Instance()->Print(2, "Entity Manager Warning: Failed to Get FileName By EntityName: %s.",
                                 name.c_str());
    return std::string();
}

void enEntityManager::RegisterEntity(CEntity* entity)
{
    m_NewEntities.push_back(entity);
    m_Registered.insert(entity);
    m_ByID[entity->m_iID] = entity;
    entity->m_eList = CEntity::eList::New;
    entity->m_pManager = this;
    entity->m_ListPos = std::prev(m_NewEntities.end());
}

void enEntityManager::UnregisterEntity(CEntity* entity)
{
    // The hit-group list is left whatever the entity's groups are now (they may have changed
    // since it joined), and no hit record may keep pointing at it.
    if (entity->m_bInHitGroupList)
    {
        m_HitGroupEntities.erase(entity->m_HitGroupPos);
        entity->m_bInHitGroupList = false;
    }
    if (entity->m_eList == CEntity::eList::Active)
        m_ActiveEntities.erase(entity->m_ListPos);
    else if (entity->m_eList == CEntity::eList::New)
        m_NewEntities.erase(entity->m_ListPos);
    m_Registered.erase(entity);
    if (auto it = m_ByID.find(entity->m_iID); it != m_ByID.end() && it->second == entity)
        m_ByID.erase(it);
    entity->m_eList = CEntity::eList::None;
    entity->m_pManager = nullptr;
    if (enHitManager* hits = enHitManager::s_pInstance)
        hits->ForgetEntity(entity);
}

void enEntityManager::DeleteAllEntities()
{
    if (m_bUpdatingEntities)
    {
        // Nothing is freed under the walk: every entity there is now is marked, skipped for the
        // rest of the pass and deleted in the kill step. What is created later in the pass (a
        // scene loaded right after the reset) stays.
        for (const auto* list : {&m_ActiveEntities, &m_NewEntities})
            for (CEntity* entity : *list)
                entity->m_bKilled = true;
        m_bEntityKilled = true;
        m_bDeleteAllPending = true;
        return;
    }
    DeleteAllNow();
}

bool enEntityManager::DeleteEntity(CEntity* entity)
{
    if (!entity)
        return false;
    if (entity->m_bInUpdate)
    {
        CDebugLog::Instance()->Print(
            1, "Entity Manager: \"%s\" is being updated and cannot be deleted now: it is killed instead.",
            entity->m_sName.c_str());
        entity->Kill();
        return false;
    }
    delete entity;
    return true;
}

void enEntityManager::DeleteAllNow()
{
    m_bDeleteAllPending = false;
    while (!m_ActiveEntities.empty())
        delete m_ActiveEntities.front();
    while (!m_NewEntities.empty())
        delete m_NewEntities.front();
    if (enHitManager* hits = enHitManager::s_pInstance)
        hits->ClearHits();
}

CEntity* enEntityManager::FindEntityByName(const std::string& name) const
{
    for (const auto* list : {&m_ActiveEntities, &m_NewEntities})
        for (CEntity* entity : *list)
            if (entity->m_sName == name)
                return entity;
    return nullptr;
}

CEntity* enEntityManager::GetEntityByID(std::int32_t id) const
{
    auto it = m_ByID.find(id);
    return it == m_ByID.end() ? nullptr : it->second;
}

bool enEntityManager::ContainsEntity(const CEntity* entity) const
{
    return m_Registered.count(entity) != 0;
}

bool enEntityManager::ContainsEntity(const CEntity* entity, std::int32_t id) const
{
    // Only a registered entity's ID is read: a stale pointer is never followed.
    return entity && ContainsEntity(entity) && entity->m_iID == id;
}

namespace
{
template <class Step>
gfx::Result ForEachEntity(const char* name, const std::list<CEntity*>& active,
                          const std::list<CEntity*>& fresh, Step step)
{
    CDebugLog* log = CDebugLog::Instance();
    log->Print(3, "%s()", name);
    for (const auto* list : {&active, &fresh})
        for (CEntity* entity : *list)
            if (step(entity) < 0)
                return 1;
    log->Print(3, "OK");
    return 0;
}
} // namespace

gfx::Result enEntityManager::InitDeviceObjects(gfx::Device* device)
{
    return ForEachEntity("enEntityManager::InitDeviceObjects", m_ActiveEntities, m_NewEntities,
                         [device](CEntity* e) { return e->InitDeviceObjects(device); });
}

gfx::Result enEntityManager::RestoreDeviceObjects()
{
    return ForEachEntity("enEntityManager::RestoreDeviceObjects", m_ActiveEntities, m_NewEntities,
                         [](CEntity* e) { return e->RestoreDeviceObjects(); });
}

gfx::Result enEntityManager::InvalidateDeviceObjects()
{
    return ForEachEntity("enEntityManager::InvalidateDeviceObjects", m_ActiveEntities, m_NewEntities,
                         [](CEntity* e) { return e->InvalidateDeviceObjects(); });
}

gfx::Result enEntityManager::DeleteDeviceObjects()
{
    return ForEachEntity("enEntityManager::DeleteDeviceObjects", m_ActiveEntities, m_NewEntities,
                         [](CEntity* e) { return e->DeleteDeviceObjects(); });
}
