#include "entities/game_entity_manager.h"

#include "core/debug_log.h"
#include "core/xml.h"
#include "core/xml_cache.h"
#include "entities/mq_entity.h"

namespace
{

// Whether an entity document holds an entity with a part: a model, a text, a sub-entity or a
// behaviour. One without (an emptied copy of the main menu) gives way to the pack's copy where
// that one has parts; with no such copy it is built as it is, since an entity of nothing but a
// place or a hit group is one too.
std::string HasNoParts(const enXml& root)
{
    static const CNameAtom kModel("Model"), kTextLabel("bTextLabel"), kSubEntityList("SubEntityList"),
        kSubEntity("SubEntity"), kAIList("AIList"), kPrefixList("PrefixAIList"), kSuffixList("SuffixAIList"),
        kAI("AI"), kPhysics("AIPhysics"), kLifeTime("AILifeTime");
    if (root.m_Name.GetText() != "Entity")
        return "is damaged (it holds no entity)";
    bool text = false;
    root.GetBoolValue(kTextLabel, text);
    const auto holds = [](const enXml* list, const CNameAtom& name)
    {
        for (const enXml* child = list ? list->GetFirstChild() : nullptr; child;
             child = child->GetNextSibling())
            if (child->m_Name.Matches(name))
                return true;
        return false;
    };
    const enXml* ais = root.FindChild(kAIList);
    if (text || root.FindChild(kModel) || holds(root.FindChild(kSubEntityList), kSubEntity) ||
        (ais && (ais->FindChild(kPhysics) || ais->FindChild(kLifeTime) ||
                 holds(ais->FindChild(kPrefixList), kAI) || holds(ais->FindChild(kSuffixList), kAI))))
        return {};
    return "is damaged (it has no model, text, sub-entity or AI)";
}

} // namespace

CEntity* gaEntityManager::CreateEntityFromFile(const std::string& path)
{
    static const CNameAtom kClassID("sClassID");
    CXmlCache::tAsk ask;
    ask.m_Check = HasNoParts;
    const enXml* root = CXmlCache::Instance()->Load(path, ask);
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
