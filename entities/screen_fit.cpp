#include "entities/screen_fit.h"

#include "entities/entity.h"

#include <algorithm>

namespace screen
{

namespace
{

// Brings the world box of every entity of the tree up to date, those that keep none for
// themselves included (text labels need none for hits, but they are part of the picture).
void MeasureTree(CEntity* entity)
{
    const bool needs = entity->m_bNeedsWorldBB;
    entity->m_bNeedsWorldBB = true;
    entity->UpdateWorldBoundingBox(); // the children's own flags still apply here; they follow
    entity->m_bNeedsWorldBB = needs;
    for (CEntity* child = entity->GetFirstChild(); child; child = child->GetNextSibling())
        MeasureTree(child);
}

// Grows `box` by the screen boxes of the visible drawn parts of the tree under `entity`.
void AddDrawnParts(const CEntity* entity, plat::Box3& box, bool& any)
{
    if (!entity->m_bVisible)
        return;
    if ((entity->m_pModel || entity->m_bTextLabel) && !IsEmptyBox(entity->m_WorldBox))
    {
        const plat::Box3& part = entity->m_WorldBox;
        if (!any)
            box = part;
        box.vMin.x = std::min({box.vMin.x, part.vMin.x, part.vMax.x});
        box.vMin.y = std::min({box.vMin.y, part.vMin.y, part.vMax.y});
        box.vMax.x = std::max({box.vMax.x, part.vMin.x, part.vMax.x});
        box.vMax.y = std::max({box.vMax.y, part.vMin.y, part.vMax.y});
        any = true;
    }
    for (const CEntity* child = entity->GetFirstChild(); child; child = child->GetNextSibling())
        AddDrawnParts(child, box, any);
}

} // namespace

float FitSpan(float low, float high, float size, float margin)
{
    if (low < margin || high - low > size - 2.0f * margin)
        return margin - low; // too wide for the screen: its start stays in view
    if (high > size - margin)
        return size - margin - high;
    return 0.0f;
}

bool KeepOnScreen(CEntity* entity, float margin)
{
    if (!entity)
        return false;
    entity->UpdateMatrices(true);
    MeasureTree(entity);
    plat::Box3 box = EmptyBox();
    bool any = false;
    AddDrawnParts(entity, box, any);
    if (!any)
        return false;
    const float dx = FitSpan(box.vMin.x, box.vMax.x, kWidth, margin);
    const float dy = FitSpan(box.vMin.y, box.vMax.y, kHeight, margin);
    if (dx == 0.0f && dy == 0.0f)
        return false;
    entity->m_mWorld.m[3][0] += dx;
    entity->m_mWorld.m[3][1] += dy;
    entity->UpdateLocalFromWorld();
    entity->UpdateMatrices(true);
    MeasureTree(entity);
    return true;
}

} // namespace screen
