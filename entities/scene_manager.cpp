#include "entities/scene_manager.h"

#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/group_file.h"
#include "core/messages_broker.h"
#include "core/xml.h"
#include "core/xml_bml_converter.h"
#include "core/xml_cache.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "platform/ascii.h"
#include "platform/host_paths.h"

#include <cstdio>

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

// The name a scene is stored under ("Game.lbm" for "Game.xml").
std::string StoredName(const std::string& name)
{
    return name.size() >= 3 ? name.substr(0, name.size() - 3) + "lbm" : name;
}

// The engine path of a scene's stored form beside the program ("Z:\Scenes\Game.lbm").
std::string StoredScene(const std::string& name)
{
    return GetExeFolder() + "Scenes\\" + StoredName(name);
}

std::string Normalised(const std::string& path)
{
    std::string normalised;
    std::uint32_t key = 0;
    return CXmlCache::MakeKey(path, normalised, key) ? normalised : path;
}

std::unique_ptr<enXml> Decode(const std::vector<std::uint8_t>& bytes)
{
    return std::unique_ptr<enXml>(bytes.empty() ? nullptr : CXmlBmlConverter::BmlToXml(bytes.data(), bytes.size()));
}

// The pack's copy of a stored document, decoded; null when the pack holds none or it is damaged.
std::unique_ptr<enXml> PackCopy(const std::string& normalised)
{
    std::vector<std::uint8_t> bytes;
    if (!CGroupFile::Instance()->ReadFile(normalised, bytes))
        return nullptr;
    std::unique_ptr<enXml> tree = Decode(bytes);
    if (tree)
        tree->SetFileName(normalised);
    return tree;
}

std::string PackName()
{
    const std::string& pack = CGroupFile::Instance()->GetFileName();
    return pack.empty() ? std::string("the data file") : "the data file " + plat::HostPathForMessage(pack);
}

// What is wrong in each place a scene is looked for: `loose` and `packed` say what is wrong with
// each copy ("is damaged", "names no entity"), empty when there is no copy there. The text breaks
// its lines where a clause ends: the box shows each line whole, and a line with two paths would
// run off the screen.
std::string Places(const std::string& name, const std::string& loose, const std::string& packed)
{
    const std::string looseName = plat::HostPathForMessage(StoredScene(name));
    if (loose.empty() && packed.empty())
        return "there is no Scenes\\" + StoredName(name) + " beside the program or in " + PackName();
    if (packed.empty())
        return looseName + " " + loose + ",\nand " + PackName() + " holds no copy of it";
    if (loose.empty())
        return "its copy in " + PackName() + " " + packed;
    return looseName + " " + loose + ",\nand its copy in " + PackName() + " " + packed;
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

std::string CSceneManager::WhyUnreadable(const std::string& name)
{
    // Neither copy decoded (the XML cache tried both): each one there is damaged.
    const std::string normalised = Normalised(StoredScene(name));
    const bool loose = PathExists(normalised);
    const bool packed = CGroupFile::Instance()->FindFile(normalised) != nullptr;
    return Places(name, loose ? "is damaged" : "", packed ? "is damaged" : "");
}

void CSceneManager::SayLooseRefused(const std::string& name, const std::string& why)
{
    if (!m_SaidLoose.insert(Normalised(StoredScene(name))).second)
        return;
    std::fprintf(stderr, "zephon: the scene file %s %s; the copy in %s is loaded instead.\n",
                 plat::HostPathForMessage(StoredScene(name)).c_str(), why.c_str(), PackName().c_str());
}

const enXml* CSceneManager::ChooseNeeded(const std::string& name, const enXml& document, std::string& why)
{
    if (NamesEntity(document))
        return &document;
    const std::string normalised = Normalised(StoredScene(name));
    if (auto chosen = m_PackCopies.find(normalised); chosen != m_PackCopies.end())
        return chosen->second.get();

    // The document read names nothing to run. A loose file that stands over a good copy in the
    // pack is refused, as a refused loose level is: the pack's copy is loaded.
    const bool loosePresent = PathExists(normalised);
    const bool packPresent = CGroupFile::Instance()->FindFile(normalised) != nullptr;
    std::unique_ptr<enXml> packed = packPresent ? PackCopy(normalised) : nullptr;
    if (loosePresent && packed && NamesEntity(*packed))
    {
        CDebugLog::Instance()->Print(1, "Error! The loose scene %s names no entity; the pack's copy is loaded.",
                                     plat::HostPathForMessage(StoredScene(name)).c_str());
        SayLooseRefused(name, "names no entity");
        return (m_PackCopies[normalised] = std::move(packed)).get();
    }
    std::string loose;
    if (loosePresent)
    {
        // The loose file was read unless it did not decode (the pack's copy stood in for it).
        std::vector<std::uint8_t> bytes;
        loose = ReadWholeFile(normalised, bytes) && Decode(bytes) ? "names no entity" : "is damaged";
    }
    const std::string inPack = !packPresent ? "" : packed ? "names no entity" : "is damaged";
    why = Places(name, loose, inPack);
    return nullptr;
}

bool CSceneManager::LoadScene(const std::string& name, std::vector<std::int32_t>* ids)
{
    CDebugLog* log = CDebugLog::Instance();
    log->Print(2, "Load scene: %s.", name.c_str());
    const tNeed* need = FindNeed(name);
    enXml document;
    if (!document.LoadFromFile(GetExeFolder() + "Scenes\\" + name))
    {
        if (need)
            Fail("The scene \"" + name + "\" cannot be loaded:\n" + WhyUnreadable(name) + ".");
        return false;
    }
    const enXml* scene = &document;
    if (need)
    {
        std::string why;
        scene = ChooseNeeded(name, document, why);
        if (!scene)
        {
            Fail("The scene \"" + name + "\" cannot be loaded:\n" + why + ".");
            return false;
        }
        // A loose file that did not decode gave way to the pack's copy in the XML cache (logged
        // there): said where a player sees it, too.
        if (scene == &document && CXmlCache::Instance()->LooseRefused(StoredScene(name)))
            SayLooseRefused(name, "is damaged");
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
        std::string message = "The scene \"" + name + "\" loads without " + need->m_sWhat +
                              ":\nnone of the entities it names runs it (see the debug log).";
        if (scene == &document && PathExists(Normalised(StoredScene(name))))
            message += "\nIt is read from " + plat::HostPathForMessage(StoredScene(name)) +
                       ",\nwhich stands over the copy in " + PackName() + ".";
        Fail(message);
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
