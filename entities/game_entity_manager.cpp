#include "entities/game_entity_manager.h"

#include "core/debug_log.h"
#include "core/xml.h"
#include "core/xml_cache.h"
#include "entities/mq_entity.h"

CEntity* gaEntityManager::CreateEntityFromFile(const std::string& path)
{
    static const CNameAtom kClassID("sClassID");
    const enXml* root = CXmlCache::Instance()->Load(path);
    if (!root || root->m_Name.GetText() != "Entity")
        return nullptr;
    std::string classID = "CMQEntity";
    root->GetStringAttribute(kClassID, classID);
    CEntity* entity = CreateEntityByClassID(classID);
    if (!entity)
        return nullptr;
    if (entity->CreateFromXml(root))
        return entity;
    delete entity;
    return nullptr;
}

CEntity* gaEntityManager::CreateEntityByClassID(const std::string& classID)
{
    if (classID.empty() || classID == "CMQEntity")
        return new CMQEntity;
    if (classID == "CEntity")
        return new CEntity;
    CDebugLog::Instance()->PrintAlways("Failed to create entity by ClassID: \"%s\" -- unregistered ClassID.",
                                       classID.c_str());
    return nullptr;
}
