#include "entities/mq_entity.h"

#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/xml.h"
#include "render/model.h"
#include "render/model_manager.h"

CMQEntity::CMQEntity()
{
    m_b2D = true;
}

CMQEntity::~CMQEntity()
{
    m_p2DHitMaskModel.reset();
}

bool CMQEntity::CreateFromXml(const enXml* root)
{
    static const CNameAtom kEntity("Entity"), kClassID("sClassID"), kHitMask("s2DHitMaskModel"),
        kFileName("FileName"), kTemplate("Template");
    if (!root || root->m_Name != kEntity)
        return false;
    std::string classID;
    root->GetStringAttribute(kClassID, classID);
    if (!classID.empty() && classID != "CMQEntity")
    {
        CDebugLog::Instance()->Print(1, "Trying to create CMQEntity using Xml with wrong ClassID (%s)! (%s)",
                                     classID.c_str(), root->GetFileName().c_str());
        return false;
    }
    if (!CEntity::CreateFromXml(root))
        return false;
    if (m_bTextLabel)
        return true;

    const enXml* mask = root->FindChild(kHitMask);
    std::string file, templateName;
    if (!mask || !mask->GetStringAttribute(kFileName, file) || file.empty())
        return true;
    mask->GetStringAttribute(kTemplate, templateName);
    if (enModelManager* models = enModelManager::Instance())
        m_p2DHitMaskModel = models->CreateModelByFilename(GetExeFolder() + "Models\\" + file, templateName);
    return true;
}

void CMQEntity::Update()
{
    RunUpdate(false, false);
}
