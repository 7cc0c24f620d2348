#include "entities/scene_manager.h"

#include "core/debug_log.h"
#include "core/group_file.h"
#include "core/file_functions.h"
#include "core/messages_broker.h"
#include "core/xml.h"
#include "core/xml_cache.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "platform/ascii.h"

namespace
{

const CNameAtom kAllEntities("AllEntities"), kFileName("FileName");

bool IsEntityElement(const enXml& element)
{
    return plat::EqualsNoCaseAscii(element.m_Name.GetText(), "Entity");
}

// Whether the document names an entity to create: an Entity of its AllEntities with a file or a
// registered name.
bool NamesEntity(const enXml& document)
{
    const enXml* all = document.FindChild(kAllEntities);
    for (const enXml* element = all ? all->GetFirstChild() : nullptr; element; element = element->GetNextSibling())
    {
        std::string value;
        if (IsEntityElement(*element) &&
            (element->GetStringAttribute(kFileName, value) || element->GetStringAttribute(g_NameAtomName, value)))
            return true;
    }
    return false;
}

// Whether the entity or one of its children passes the check.
bool AnyInTree(const CEntity& entity, CSceneManager::RunsCheck runs)
{
    if (runs(entity))
        return true;
    for (const CEntity* child = entity.m_pFirstChild; child; child = child->m_pNextSibling)
        if (AnyInTree(*child, runs))
            return true;
    return false;
}

// Where the scene was read from, for a message about what it loaded: the loose file (over the
// pack's copy when there is one), or the pack's copy in the place of a refused loose file. Empty
// for the pack's copy alone.
std::string ReadFrom(const std::string& path, const CXmlCache::tOrigin& origin)
{
    const std::string looseName = CXmlCache::LooseName(path);
    const std::string pack = CGroupFile::Instance()->NameForMessages();
    if (origin.m_From == CXmlCache::eFrom::Loose)
        return "\nIt is read from " + looseName +
               (origin.m_Pack.m_bThere ? ",\nwhich stands over the copy in " + pack + "." : ".");
    if (origin.m_From == CXmlCache::eFrom::Pack && origin.m_Loose.m_bThere)
        return "\nIt is read from the copy in " + pack + ",\nas " + looseName + " " +
               origin.m_Loose.m_sRefused + ".";
    return {};
}

} // namespace

CSceneManager::CSceneManager() = default;
CSceneManager::~CSceneManager() = default;

void CSceneManager::Need(const std::string& name, const std::string& what, RunsCheck runs)
{
    m_Needs.push_back(tNeed{name, what, runs});
}

const CSceneManager::tNeed* CSceneManager::FindNeed(const std::string& name) const
{
    for (const tNeed& need : m_Needs)
        if (plat::EqualsNoCaseAscii(need.m_sName, name))
            return &need;
    return nullptr;
}

bool CSceneManager::IsNeeded(const std::string& name) const
{
    return FindNeed(name) != nullptr;
}

void CSceneManager::ClearNeeds()
{
    m_Needs.clear();
}

void CSceneManager::SetFailureHandler(FailureHandler handler)
{
    m_Failure = std::move(handler);
}

void CSceneManager::Fail(const std::string& message) const
{
    CDebugLog::Instance()->Print(1, "Error! %s", message.c_str());
    if (m_Failure)
        m_Failure(message);
}

bool CSceneManager::LoadScene(const std::string& name, std::vector<std::int32_t>* ids)
{
    CDebugLog* log = CDebugLog::Instance();
    log->Print(2, "Load scene: %s.", name.c_str());
    const tNeed* need = FindNeed(name);
    // A scene that names no entity is refused where the other place has one that does. A refused
    // copy is said by the cache, but for a needed scene that fails: its failure says it.
    const std::string path = GetExeFolder() + "Scenes\\" + name;
    CXmlCache::tAsk ask;
    ask.m_Check = [](const enXml& document)
    { return NamesEntity(document) ? std::string() : std::string("names no entity"); };
    if (need)
        ask.m_sWithout.clear();
    CXmlCache::tOrigin origin;
    const enXml* scene = CXmlCache::Instance()->Load(path, ask, origin);
    if (!scene || (need && !origin.Passed()))
    {
        if (need)
            Fail("The scene \"" + name + "\" cannot be loaded:\n" + CXmlCache::Places(path, origin) + ".");
        return false;
    }
    const enXml* all = scene->FindChild(kAllEntities);
    if (!all)
    {
        log->Print(3, "Warning: Scene %s does not contain entities -- tag AllEntities not found.",
                   name.c_str());
        return true;
    }
    enEntityManager* manager = enEntityManager::Instance();
    if (!manager)
        return true;
    bool runs = false;
    for (const enXml* element = all->GetFirstChild(); element; element = element->GetNextSibling())
    {
        if (!IsEntityElement(*element))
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
        runs = runs || (need && entity && AnyInTree(*entity, need->m_Runs));
    }
    if (need && !runs)
    {
        const std::string message = "The scene \"" + name + "\" loads without " + need->m_sWhat +
                              ":\nnone of the entities it names runs it (see the debug log).";
        Fail(message + ReadFrom(path, origin));
        return false;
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
