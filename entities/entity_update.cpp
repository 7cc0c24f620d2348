// The entity's life after construction: the per-tick update in its fixed order, the matrices
// along the tree, the world box and sphere, killing, behaviour lists, child lookup, spawning,
// visibility, alpha and colour.
#include "entities/entity.h"

#include "core/debug_log.h"
#include "entities/ai.h"
#include "entities/ai_bill_board.h"
#include "entities/ai_matrix.h"
#include "entities/entity_manager.h"
#include "entities/game_manager.h"
#include "entities/motion_math.h"
#include "render/d3d_font.h"
#include "render/model.h"

#include <algorithm>
#include <cmath>

void CEntity::Update()
{
    RunUpdate(true, true);
}

void CEntity::RunUpdate(bool advanceFrame, bool runBillBoard)
{
    const bool wasInUpdate = m_bInUpdate;
    m_bInUpdate = true;
    if (advanceFrame && m_pModel)
        m_pModel->AdvanceFrame();
    if (m_pPhysicsAI)
        m_mTrajectory = g_mIdentity;

    // The lists are walked by index and changes to them wait until the walk is over.
    m_bRunningAIs = true;
    for (std::size_t i = 0; i < m_PrefixAIs.size(); ++i)
        m_PrefixAIs[i]->Tick();
    for (std::size_t i = 0; i < m_SuffixAIs.size(); ++i)
        m_SuffixAIs[i]->Tick();
    m_bRunningAIs = false;
    if (m_bHasPendingAIs)
        ApplyPendingAIs();

    if (m_pPhysicsAI)
        m_pPhysicsAI->Tick();
    if (runBillBoard && m_bViewOriented && m_pBillBoardAI)
        m_pBillBoardAI->Tick();
    UpdateMatrices(false);
    if (m_pLifeTimeAI)
        m_pLifeTimeAI->Tick();

    const bool paused = enGameManager::IsGamePaused();
    for (CEntity* child = GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child->m_bKilled || (paused && child->m_bPausable))
            continue;
        child->Update();
    }
    m_bInUpdate = wasInUpdate;
}

void CEntity::ApplyPendingAIs()
{
    // Each went to the front when it was added: the last added runs first.
    for (C_AI* ai : m_PendingPrefixAIs)
        m_PrefixAIs.insert(m_PrefixAIs.begin(), ai);
    for (C_AI* ai : m_PendingSuffixAIs)
        m_SuffixAIs.insert(m_SuffixAIs.begin(), ai);
    m_PendingPrefixAIs.clear();
    m_PendingSuffixAIs.clear();
    m_bHasPendingAIs = false;
}

void CEntity::AddPrefixAI(C_AI* ai)
{
    if (!ai)
        return;
    ai->m_pOwner = this;
    if (m_bRunningAIs)
    {
        m_PendingPrefixAIs.push_back(ai);
        m_bHasPendingAIs = true;
    }
    else
        m_PrefixAIs.insert(m_PrefixAIs.begin(), ai);
}

void CEntity::AddSuffixAI(C_AI* ai)
{
    if (!ai)
        return;
    ai->m_pOwner = this;
    if (m_bRunningAIs)
    {
        m_PendingSuffixAIs.push_back(ai);
        m_bHasPendingAIs = true;
    }
    else
        m_SuffixAIs.insert(m_SuffixAIs.begin(), ai);
}

void CEntity::UpdateMatrices(bool recursive)
{
    if (m_bParentRelativeTransform && m_pParent)
    {
        m_mWorld = AffineMultiply(m_mLocal, m_pParent->m_mWorld);
        m_mWorldTrajectory = AffineMultiply(m_mTrajectory, m_pParent->m_mWorldTrajectory);
    }
    else
    {
        m_mWorld = m_mLocal;
        m_mWorldTrajectory = m_mTrajectory;
    }
    if (recursive)
        for (CEntity* child = GetFirstChild(); child; child = child->GetNextSibling())
            child->UpdateMatrices(true);
}

const gfx::Matrix& CEntity::GetParentWorldMatrix() const
{
    return m_pParent ? m_pParent->m_mWorld : g_mIdentity;
}

const gfx::Matrix& CEntity::GetParentTrajectoryMatrix() const
{
    return m_pParent ? m_pParent->m_mWorldTrajectory : g_mIdentity;
}

void CEntity::UpdateWorldFromLocal()
{
    m_mWorld = m_bParentRelativeTransform ? AffineMultiply(m_mLocal, GetParentWorldMatrix()) : m_mLocal;
}

void CEntity::Inverse3x3(const gfx::Matrix& m, float out[3][3])
{
    const auto& a = m.m;
    const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    if (det == 0.0f)
    {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                out[i][j] = a[i][j];
        return;
    }
    const float inv = 1.0f / det;
    out[0][0] = c00 * inv;
    out[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
    out[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
    out[1][0] = c01 * inv;
    out[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
    out[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
    out[2][0] = c02 * inv;
    out[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
    out[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
}

void CEntity::UpdateLocalFromWorld()
{
    if (!m_bParentRelativeTransform)
    {
        m_mLocal = m_mWorld;
        return;
    }
    const gfx::Matrix& parent = GetParentWorldMatrix();
    float inv3[3][3];
    Inverse3x3(parent, inv3);
    gfx::Matrix inverse = gfx::Matrix::Identity();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            inverse.m[i][j] = inv3[i][j];
    for (int j = 0; j < 3; ++j)
        inverse.m[3][j] =
            -(parent.m[3][0] * inv3[0][j] + parent.m[3][1] * inv3[1][j] + parent.m[3][2] * inv3[2][j]);
    m_mLocal = AffineMultiply(m_mWorld, inverse);
}

void CEntity::UpdateWorldBoundingBox()
{
    const plat::Vec3 position{m_mWorld.m[3][0], m_mWorld.m[3][1], m_mWorld.m[3][2]};
    if (!m_bNeedsWorldBB)
    {
        if (!m_b2D)
            m_WorldBox = {position, position};
        return; // the subtree's boxes are left as they are
    }
    if (m_bTextLabel)
    {
        if (!m_pFont || !m_pFont->IsUsable())
            m_WorldBox = {position, position}; // nothing to measure the text with
        else
        {
            const CD3DFont::tExtent extent =
                m_pFont->GetTextExtent(m_sText, motion::RowLength(m_mWorld, 0), motion::RowLength(m_mWorld, 1));
            plat::Vec3 min = position;
            if (m_dwTextFlags & D3DFONT_CENTERED_X)
                min.x -= extent.fWidth / 2;
            else if (m_dwTextFlags & D3DFONT_ALIGN_RIGHT)
                min.x -= extent.fWidth;
            if (m_dwTextFlags & D3DFONT_CENTERED_Y)
                min.y -= extent.fHeight / 2;
            m_WorldBox = {min, plat::Vec3{min.x + extent.fWidth, min.y + extent.fHeight, min.z}};
        }
    }
    else
    {
        // One transformed corner and the three world axes scaled by the box's extents.
        const plat::Box3& box = m_ModelBox;
        const float ext[3] = {box.vMax.x - box.vMin.x, box.vMax.y - box.vMin.y, box.vMax.z - box.vMin.z};
        float corner[3];
        for (int j = 0; j < 3; ++j)
            corner[j] = box.vMin.x * m_mWorld.m[0][j] + box.vMin.y * m_mWorld.m[1][j] +
                        box.vMin.z * m_mWorld.m[2][j] + m_mWorld.m[3][j];
        float min[3], max[3];
        for (int j = 0; j < 3; ++j)
        {
            min[j] = max[j] = corner[j];
            for (int axis = 0; axis < 3; ++axis)
            {
                const float d = m_mWorld.m[axis][j] * ext[axis];
                (d < 0 ? min[j] : max[j]) += d;
            }
        }
        m_WorldBox = {plat::Vec3{min[0], min[1], min[2]}, plat::Vec3{max[0], max[1], max[2]}};
        if (!m_b2D)
        {
            const plat::Vec3& c = m_ModelSphere.vCenter;
            m_WorldSphere.vCenter = {
                c.x * m_mWorld.m[0][0] + c.y * m_mWorld.m[1][0] + c.z * m_mWorld.m[2][0] + m_mWorld.m[3][0],
                c.x * m_mWorld.m[0][1] + c.y * m_mWorld.m[1][1] + c.z * m_mWorld.m[2][1] + m_mWorld.m[3][1],
                c.x * m_mWorld.m[0][2] + c.y * m_mWorld.m[1][2] + c.z * m_mWorld.m[2][2] + m_mWorld.m[3][2]};
            float longest = 0.0f;
            for (int row = 0; row < 3; ++row)
                longest = std::max(longest, m_mWorld.m[row][0] * m_mWorld.m[row][0] +
                                                m_mWorld.m[row][1] * m_mWorld.m[row][1] +
                                                m_mWorld.m[row][2] * m_mWorld.m[row][2]);
            m_WorldSphere.fRadius = m_ModelSphere.fRadius * std::sqrt(longest);
            m_WorldSphere.fRadiusSq = m_WorldSphere.fRadius * m_WorldSphere.fRadius;
        }
    }
    for (CEntity* child = GetFirstChild(); child; child = child->GetNextSibling())
        child->UpdateWorldBoundingBox();
}

CEntity* CEntity::FindChild(const std::string& name) const
{
    for (CEntity* child = GetFirstChild(); child; child = child->GetNextSibling())
        if (child->m_sName == name)
            return child;
    return nullptr;
}

void CEntity::Kill()
{
    m_bKilled = true;
    if (m_pManager)
        m_pManager->m_bEntityKilled = true;
    CDebugLog::Instance()->Print(5, "Entity \"%s\" was killed.", m_sName.c_str());
}

CEntity* CEntity::SpawnEntity(const std::string& name, const gfx::Matrix& matrix, bool flatten)
{
    enEntityManager* manager = enEntityManager::Instance();
    CEntity* entity = manager ? manager->CreateEntityByName(name) : nullptr;
    if (!entity)
        return nullptr;
    gfx::Matrix w = m_mWorld;
    for (int row = 0; row < 3; ++row)
        if (const float length = motion::RowLength(w, row); length != 0.0f)
            for (int j = 0; j < 3; ++j)
                w.m[row][j] /= length;
    gfx::Matrix t = AffineMultiply(matrix, w);
    if (flatten)
        motion::FlattenToTurn(t);
    auto* carrier = new CAIMatrix(entity);
    carrier->SetMatrix(t);
    entity->AddSuffixAI(carrier);
    entity->m_mLocal = AffineMultiply(entity->m_mLocal, t);
    entity->UpdateMatrices(true);
    entity->UpdateVisibility();
    return entity;
}

void CEntity::SpawnEntities(const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        SpawnEntity(name, g_mIdentity, false);
}

namespace
{
CEntity* PlaceChild(CEntity* parent, CEntity* entity, const gfx::Matrix& local)
{
    if (!entity)
        return nullptr;
    const gfx::Matrix t =
        entity->m_bParentRelativeTransform ? local : AffineMultiply(local, parent->m_mWorld);
    auto* carrier = new CAIMatrix(entity);
    carrier->SetMatrix(t);
    entity->AddSuffixAI(carrier);
    entity->m_mLocal = t;
    parent->AppendChild(entity);
    entity->UpdateMatrices(true);
    entity->UpdateVisibility();
    return entity;
}
} // namespace

CEntity* CEntity::SpawnChildEntity(const std::string& name, const gfx::Matrix& local)
{
    enEntityManager* manager = enEntityManager::Instance();
    return PlaceChild(this, manager ? manager->CreateEntityByName(name) : nullptr, local);
}

CEntity* CEntity::SpawnChildEntityFromFile(const std::string& path, const gfx::Matrix& local)
{
    enEntityManager* manager = enEntityManager::Instance();
    return PlaceChild(this, manager ? manager->CreateEntityFromFile(path) : nullptr, local);
}

void CEntity::UpdateVisibility()
{
    m_bEffectivelyVisible =
        (m_bInheritVisibility && m_pParent && !m_pParent->m_bEffectivelyVisible) ? false : m_bVisible;
    for (CEntity* child = GetFirstChild(); child; child = child->GetNextSibling())
        child->PropagateVisibility(m_bEffectivelyVisible);
}

void CEntity::PropagateVisibility(bool parentVisible)
{
    m_bEffectivelyVisible = (m_bInheritVisibility && !parentVisible) ? false : m_bVisible;
    for (CEntity* child = GetFirstChild(); child; child = child->GetNextSibling())
        child->PropagateVisibility(m_bEffectivelyVisible);
}

void CEntity::SetAlpha(int alpha, bool recursive)
{
    const std::uint32_t a = std::uint32_t(alpha) & 0xFFu;
    if (m_bTextLabel)
        m_dwTextColor = (m_dwTextColor & 0x00FFFFFFu) | (a << 24);
    else if (m_pModel)
        m_pModel->SetTFactorAlpha(static_cast<std::uint8_t>(a)); // the next draw records it
    if (recursive)
        for (CEntity* child = GetFirstChild(); child; child = child->GetNextSibling())
            child->SetAlpha(alpha, true);
}

int CEntity::GetAlpha() const
{
    if (m_bTextLabel)
        return int(m_dwTextColor >> 24);
    if (m_pModel)
        return int(m_pModel->GetTFactorAlpha());
    return 0;
}

void CEntity::SetColor(std::uint32_t colour, bool recursive)
{
    if (m_bTextLabel)
        m_dwTextColor = colour;
    else if (m_pModel)
        m_pModel->SetTextureFactor(colour);
    if (recursive)
        for (CEntity* child = GetFirstChild(); child; child = child->GetNextSibling())
            child->SetColor(colour, true);
}
