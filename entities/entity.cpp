// The entity's construction: the constructor and destructor, and the entity document read in
// its fixed order (label or model, placement, sub-entities, behaviours, visibility, render key).
#include "entities/entity.h"

#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/localisation.h"
#include "core/xml.h"
#include "entities/ai.h"
#include "entities/ai_bill_board.h"
#include "entities/ai_boot.h"
#include "entities/ai_default_physics.h"
#include "entities/ai_matrix.h"
#include "entities/ai_no_physics.h"
#include "entities/entity_manager.h"
#include "entities/hit_manager.h"
#include "entities/motion_math.h"
#include "render/d3d_font.h"
#include "render/font_cache.h"
#include "render/model.h"
#include "render/model_manager.h"

#include <algorithm>
#include <numbers>

const gfx::Matrix g_mIdentity = gfx::Matrix::Identity();

namespace
{
// The serial IDs: 0 upwards, never reused; after the largest int they start again at 0 rather
// than overflow.
std::int32_t s_iNextID = 0;

std::int32_t TakeNextID()
{
    const std::int32_t id = s_iNextID;
    s_iNextID = id == INT32_MAX ? 0 : id + 1;
    return id;
}

float SquaredLength(const plat::Vec3& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}
} // namespace

std::int32_t CEntity::PeekNextID()
{
    return s_iNextID;
}

void CEntity::SetNextIDForTest(std::int32_t next)
{
    s_iNextID = next;
}

CEntity::CEntity() : m_iID(TakeNextID())
{
    if (enEntityManager* manager = enEntityManager::Instance())
        manager->RegisterEntity(this);
}

CEntity::~CEntity()
{
    if (m_pManager)
        m_pManager->UnregisterEntity(this);
    delete m_pPhysicsAI;
    delete m_pLifeTimeAI;
    delete m_pBillBoardAI;
    m_pPhysicsAI = m_pLifeTimeAI = nullptr;
    m_pBillBoardAI = nullptr;
    if (m_pModel)
    {
        InvalidateDeviceObjects();
        DeleteDeviceObjects();
    }
    for (C_AI* ai : m_PrefixAIs)
        delete ai;
    for (C_AI* ai : m_SuffixAIs)
        delete ai;
    for (C_AI* ai : m_PendingPrefixAIs)
        delete ai;
    for (C_AI* ai : m_PendingSuffixAIs)
        delete ai;
    m_pModel.reset();
    // The tree part then unlinks this entity and deletes the children.
}

std::unique_ptr<CModel> CEntity::CreateModel(const std::string& path)
{
    auto model = std::make_unique<CModel>();
    if (!model->Create(path, false))
        return nullptr;
    return model;
}

bool CEntity::SetFont(const std::string& name)
{
    if (m_pFont && m_pFont->m_strName == name)
        return true;
    m_pFont = CFontCache::Instance()->GetFont(name);
    return m_pFont != nullptr;
}

gfx::Matrix CEntity::BuildPlacement(const plat::Vec3& p, const plat::Vec3& r, const plat::Vec3& s)
{
    const float k = std::numbers::pi_v<float> / 180.0f;
    gfx::Matrix m = motion::RotationXYZ(r.x * k, r.y * k, r.z * k);
    motion::RescaleRow(m, 0, s.x);
    motion::RescaleRow(m, 1, s.y);
    motion::RescaleRow(m, 2, s.z);
    motion::SetTranslation(m, p);
    return m;
}

bool CEntity::CreateFromXml(const enXml* root)
{
    static const CNameAtom kEntity("Entity"), kVisible("bVisible"), kInherit("bInheritVisibility"),
        kViewOriented("bViewOriented"), kParentRelative("bParentRelativeTransform"),
        kRenderPriority("iRenderPriority"), kPausable("bPausable"), kTextLabel("bTextLabel"),
        kFontName("sFontName"), kTextColor("dwTextColor"), kDefaultText("sDefaultText"),
        kTextFlags("sTextFlags"), kModel("Model"), kFileName("FileName"), kTemplate("Template"),
        kNeedsWorldBB("bNeedsWorldBB"), kHitGroup("sHitGroup"), kHitsWith("sHitsWith"),
        kPosition("p3Position"), kRotation("p3Rotation"), kScale("p3Scale"), kSubEntityList("SubEntityList"),
        kSubEntity("SubEntity"), kAIList("AIList"), kPrefixList("PrefixAIList"), kSuffixList("SuffixAIList"),
        kAI("AI"), kPhysics("AIPhysics"), kLifeTime("AILifeTime");

    if (!root || root->m_Name != kEntity)
        return false;
    CDebugLog* log = CDebugLog::Instance();
    const std::string file = root->GetFileName();

    // A document that names itself among its sub-entities, directly or further down, would
    // build without end: the documents being built are remembered (the cache hands out one tree
    // per file) and a repeat is refused.
    static std::vector<const enXml*> s_Building;
    if (std::find(s_Building.begin(), s_Building.end(), root) != s_Building.end())
    {
        log->Print(1, "Error: entity XML %s contains itself as a sub-entity -- skipping it there.",
                   file.c_str());
        return false;
    }
    s_Building.push_back(root);
    struct tPop
    {
        ~tPop() { s_Building.pop_back(); }
    } pop;

    root->GetStringAttribute(g_NameAtomName, m_sName);
    root->GetBoolValue(kVisible, m_bVisible);
    root->GetBoolValue(kInherit, m_bInheritVisibility);
    root->GetBoolValue(kViewOriented, m_bViewOriented);
    root->GetBoolValue(kParentRelative, m_bParentRelativeTransform);
    root->GetIntValue(kRenderPriority, m_iRenderPriority);
    root->GetBoolValue(kPausable, m_bPausable);
    root->GetBoolValue(kTextLabel, m_bTextLabel);

    const enXml* modelElement = nullptr;
    std::string modelFile, modelTemplate;
    if (m_bTextLabel)
    {
        std::string fontName;
        root->GetStringValue(kFontName, fontName);
        m_pFont = CFontCache::Instance()->GetFont(fontName);
        root->GetDwordValue(kTextColor, m_dwTextColor);
        m_sText.clear();
        for (const enXml* child = root->GetFirstChild(); child; child = child->GetNextSibling())
        {
            if (!child->m_Name.Matches(kDefaultText))
                continue;
            if (!m_sText.empty())
                m_sText += "\n";
            std::string key;
            child->GetStringAttribute(g_NameAtomValue, key);
            m_sText += CLocalisation::Instance()->TranslateString(key);
        }
        std::string flags;
        if (root->GetStringValue(kTextFlags, flags))
            m_dwTextFlags = ParseFontFlags(flags);
        m_bNeedsWorldBB = false;
    }
    else
    {
        modelElement = root->FindChild(kModel);
        if (!modelElement)
            log->Print(3, "Warning: Entity XML \"%s\" does not contain Model tag.", file.c_str());
        else
        {
            if (!modelElement->GetStringAttribute(kFileName, modelFile))
            {
                log->Print(
                    1, "Failed to create Entity by XML: %s -- Model tag does not contain FileName attribute.",
                    file.c_str());
                return false;
            }
            modelElement->GetStringAttribute(kTemplate, modelTemplate);
        }
    }

    root->GetBoolValue(kNeedsWorldBB, m_bNeedsWorldBB);
    std::string groups;
    if (root->GetStringValue(kHitGroup, groups))
        m_dwOHG = enHitManager::ParseHitGroups(groups);
    if (root->GetStringValue(kHitsWith, groups))
        m_dwCHG = enHitManager::ParseHitGroups(groups);

    // The initial placement, only when a key of it is given.
    {
        plat::Vec3 position, rotation, scale{1, 1, 1};
        const bool hasPosition = root->GetVector3Value(kPosition, position);
        const bool hasRotation = root->GetVector3Value(kRotation, rotation);
        const bool hasScale = root->GetVector3Value(kScale, scale);
        if (hasPosition || hasRotation || hasScale)
            m_mLocal = BuildPlacement(position, rotation, scale);
    }

    // Sub-entities, each built from its own file before this entity's behaviours.
    if (const enXml* list = root->FindChild(kSubEntityList))
        for (const enXml* element = list->GetFirstChild(); element; element = element->GetNextSibling())
        {
            std::string subFile;
            if (!element->m_Name.Matches(kSubEntity) || !element->GetStringAttribute(kFileName, subFile))
                continue;
            enEntityManager* manager = enEntityManager::Instance();
            CEntity* sub =
                manager ? manager->CreateEntityFromFile(ResolveRelativePath(subFile, file)) : nullptr;
            if (!sub)
                continue;
            AppendChild(sub);

            plat::Vec3 position, rotation, scale{1, 1, 1};
            element->GetVector3Value(kPosition, position);
            element->GetVector3Value(kRotation, rotation);
            element->GetVector3Value(kScale, scale);
            const plat::Vec3 scaleOffset{scale.x - 1, scale.y - 1, scale.z - 1};
            if (SquaredLength(position) <= xbounds::kEpsilon &&
                SquaredLength(rotation) <= xbounds::kEpsilon &&
                SquaredLength(scaleOffset) <= xbounds::kEpsilon)
                continue;
            const gfx::Matrix placement = BuildPlacement(position, rotation, scale);
            auto* matrix = new CAIMatrix(sub);
            matrix->SetMatrix(placement);
            sub->m_SuffixAIs.insert(sub->m_SuffixAIs.begin(), matrix);
            sub->m_mLocal = AffineMultiply(sub->m_mLocal, placement);
            sub->UpdateMatrices(true);
        }

    if (modelElement)
    {
        enModelManager* models = enModelManager::Instance();
        m_pModel = models
                       ? models->CreateModelByFilename(GetExeFolder() + "Models\\" + modelFile, modelTemplate)
                       : nullptr;
        if (!m_pModel)
            return false;
        m_ModelBox = m_pModel->m_BoundingBox;
        m_ModelSphere = m_pModel->m_BoundingSphere;
    }

    // A group without a model or label of its own takes the 2D flag of its first drawn child.
    if (!m_pModel && !m_bTextLabel)
        for (const CEntity* child = GetFirstChild(); child; child = child->GetNextSibling())
        {
            if (child->m_pModel)
            {
                m_b2D = child->m_pModel->b2D;
                break;
            }
            if (child->m_bTextLabel)
            {
                m_b2D = true;
                break;
            }
        }

    const enXml* aiList = root->FindChild(kAIList);
    if (!aiList)
    {
        log->Print(1, "Error: entity XML %s does not contain AIList tag.", file.c_str());
        return false;
    }
    auto readList = [&](const CNameAtom& listName, std::vector<C_AI*>& into, const char* which)
    {
        const enXml* list = aiList->FindChild(listName);
        if (!list)
            return;
        for (const enXml* element = list->GetFirstChild(); element; element = element->GetNextSibling())
        {
            if (!element->m_Name.Matches(kAI))
            {
                log->Print(
                    1, "Warning: wrong tag named \"%s\" found in the %s AI list of entity \"%s\". Skipping.",
                    element->m_Name.c_str(), which, file.c_str());
                continue;
            }
            if (C_AI* ai = g_AIBoot.CreateAI(element, this))
                into.push_back(ai);
        }
    };
    readList(kPrefixList, m_PrefixAIs, "prefix");
    readList(kSuffixList, m_SuffixAIs, "suffix");

    if (m_bViewOriented)
        m_pBillBoardAI = new CAIBillBoard(this);

    const enXml* physics = aiList->FindChild(kPhysics);
    if (!physics)
    {
        log->Print(4, "Warning: entity \"%s\" does not contain AIPhysics tag. Creating default Physics AI.",
                   file.c_str());
        m_pPhysicsAI = new CAIDefaultPhysics(this);
    }
    else
    {
        m_pPhysicsAI = g_AIBoot.CreateAI(physics, nullptr);
        if (!m_pPhysicsAI)
        {
            log->Print(1, "Warning: can't create physics AI for entity \"%s\". Creating default Physics AI.",
                       file.c_str());
            m_pPhysicsAI = new CAIDefaultPhysics(this);
        }
        if (dynamic_cast<CAINoPhysics*>(m_pPhysicsAI))
        {
            delete m_pPhysicsAI;
            m_pPhysicsAI = nullptr;
        }
        else
            m_pPhysicsAI->m_pOwner = this;
    }

    if (const enXml* lifeTime = aiList->FindChild(kLifeTime))
    {
        m_pLifeTimeAI = g_AIBoot.CreateAI(lifeTime, nullptr);
        if (!m_pLifeTimeAI)
            log->Print(1, "Warning: can't create LifeTime AI for entity \"%s\".", file.c_str());
        else
            m_pLifeTimeAI->m_pOwner = this;
    }

    if (m_PrefixAIs.empty() && m_SuffixAIs.empty() && !physics)
        log->Print(2, "[Optimization]: entity \"%s\" could use \"CAINoPhysics\" for physics AI.",
                   file.c_str());

    UpdateVisibility();

    // The render key takes the 2D, alpha and shadow flags from the label, the model or the parent.
    UpdateRenderKey(plat::Vec3{0, 0, 1});
    UpdateRenderPriority(false);
    return true;
}
