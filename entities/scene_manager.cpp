#include "entities/scene_manager.h"

#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/messages_broker.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "platform/ascii.h"

bool CSceneManager::LoadScene(const std::string& name, std::vector<std::int32_t>* ids)
{
    static const CNameAtom kAllEntities("AllEntities"), kFileName("FileName");
    CDebugLog* log = CDebugLog::Instance();
    log->Print(2, "Load scene: %s.", name.c_str());
    enXml document;
    if (!document.LoadFromFile(GetExeFolder() + "Scenes\\" + name))
        return false;
    const enXml* all = document.FindChild(kAllEntities);
    if (!all)
    {
        log->Print(3, "Warning: Scene %s does not contain entities -- tag AllEntities not found.",
                   name.c_str());
        return true;
    }
    enEntityManager* manager = enEntityManager::Instance();
    if (!manager)
        return true;
    for (const enXml* element = all->GetFirstChild(); element; element = element->GetNextSibling())
    {
        if (!plat::EqualsNoCaseAscii(element->m_Name.GetText(), "Entity"))
            continue;
        std::string file, registered;
        CEntity* entity = nullptr;
        if (element->GetStringAttribute(kFileName, file))
            entity = manager->CreateEntityFromFile(GetExeFolder() + "Entities\\" + file);
        else if (element->GetStringAttribute(g_NameAtomName, registered))
            entity = manager->CreateEntityByName(registered);
        else
            continue;
        if (entity && ids)
            ids->push_back(entity->m_iID);
    }
    return true;
}

bool CSceneManager::ResetScene()
{
    CDebugLog::Instance()->Print(2, "Reset scene.");
    if (enEntityManager* manager = enEntityManager::Instance())
        manager->DeleteAllEntities();
    return true;
}

void CSceneManager::Update()
{
    for (const CMessagesBroker::tMessage& message : CMessagesBroker::Instance()->m_CurrentMessages)
    {
        if (message.m_Type == MT_ResetScene)
            ResetScene();
        else if (message.m_Type == MT_LoadScene)
            LoadScene(message.m_Argument);
    }
}
