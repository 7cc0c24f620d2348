// How a level comes onto the screen and how the field goes at its end: the pieces hidden at the
// level start, the field meshes sliding in from the side, the balls, ray segments and tiles
// revealed diagonal by diagonal, each fading in; and the fade-out of everything on the field
// while the level-complete dialog counts the time bonus.
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "game/field/ai_game_logic.h"
#include "media/music_manager.h"

#include <algorithm>
#include <cmath>

namespace
{

enum
{
    kTiles = 1,
    kBalls = 2,
    kRays = 4,
    kAll = 7
};

// The pieces of the field of the kinds asked for, with the diagonal (row + column) each stands on.
template <class Visit>
void ForEachPiece(CAIGameLogic& logic, int kinds, Visit visit)
{
    if (kinds & kBalls)
        for (CFieldBall* ball : logic.m_Balls)
            if (CAIGameLogic::IsFieldEntityAlive(ball->m_pEntity, ball->m_iEntityID))
                visit(ball->m_pEntity, ball->m_iRow + ball->m_iColumn);
    if (kinds & kRays)
        for (const CAIGameLogic::tRay& ray : logic.m_Rays)
        {
            // One segment per cell strictly between the ends, the lower coordinate first.
            const bool row = ray.iRowA == ray.iRowB;
            const int low = row ? std::min(ray.iColumnA, ray.iColumnB) : std::min(ray.iRowA, ray.iRowB);
            const int fixed = row ? ray.iRowA : ray.iColumnA;
            for (std::size_t i = 0; i < ray.Segments.size(); ++i)
                if (CAIGameLogic::IsFieldEntityAlive(ray.Segments[i], ray.SegmentIDs[i]))
                    visit(ray.Segments[i], fixed + low + 1 + static_cast<int>(i));
        }
    if (kinds & kTiles)
        for (CFieldCell& cell : logic.m_Cells)
            if (CAIGameLogic::IsFieldEntityAlive(cell.m_pTileEntity, cell.m_iTileEntityID))
                visit(cell.m_pTileEntity, cell.m_iRow + cell.m_iColumn);
}

void SetVisible(CEntity* entity, bool visible)
{
    entity->m_bVisible = visible;
    entity->UpdateVisibility();
}

// One reveal step of a front on diagonal `front`: that diagonal appears transparent, the six
// before it fade in by a fifth.
void RevealStep(CEntity* entity, int diagonal, int front)
{
    if (diagonal == front)
    {
        SetVisible(entity, true);
        entity->SetAlpha(0, true);
    }
    else if (diagonal > front && diagonal < front + 7)
        entity->SetAlpha(std::min(255, entity->GetAlpha() + 51), true);
}

} // namespace

CEntity* CAIGameLogic::GetFieldMesh(int kind) const
{
    return IsFieldEntityAlive(m_pFieldMeshes[kind], m_FieldMeshIDs[kind]) ? m_pFieldMeshes[kind] : nullptr;
}

void CAIGameLogic::SetFieldPiecesVisible(bool visible)
{
    if (!visible)
    {
        m_iRevealBallDiagonal = m_iRevealTileDiagonal = -1;
        m_iRevealTick = 0;
    }
    ForEachPiece(*this, kTiles, [&](CEntity* entity, int diagonal) {
        SetVisible(entity, visible);
        m_iRevealTileDiagonal = std::max(m_iRevealTileDiagonal, diagonal);
    });
    ForEachPiece(*this, kBalls, [&](CEntity* entity, int diagonal) {
        SetVisible(entity, visible);
        m_iRevealBallDiagonal = std::max(m_iRevealBallDiagonal, diagonal);
    });
    ForEachPiece(*this, kRays, [visible](CEntity* entity, int) { SetVisible(entity, visible); });
    m_bRevealPending = !visible;
    if (visible)
    {
        m_iRevealBallDiagonal = m_iRevealTileDiagonal = -1;
        m_bTimerStarted = true; // the level's time runs from the end of the spawn-in
    }
}

void CAIGameLogic::UpdateSlideIn()
{
    if (m_bSlideInDone)
        return;
    const int n = ++m_iSlideInTick;
    const float distance = m_fSlideInDistance;
    float offset = distance - distance * std::log(static_cast<float>(n)) / std::log(static_cast<float>(m_iSlideInTicks));
    if (n >= m_iSlideInTicks)
    {
        m_bSlideInDone = true;
        offset = 0.0f;
        CMusicManager::PlaySoundByName(m_sLevelFillingSound);
    }
    for (int kind = 0; kind < 3; ++kind)
        if (CEntity* mesh = GetFieldMesh(kind))
            mesh->m_mLocal.m[3][0] = offset;
}

void CAIGameLogic::UpdateReveal()
{
    if (!m_bSlideInDone || !m_bRevealPending)
        return;
    if (++m_iRevealTick < m_iRevealStepTicks)
        return;
    m_iRevealTick = 0;
    if (m_iRevealBallDiagonal >= 0)
    {
        const int front = m_iRevealBallDiagonal;
        ForEachPiece(*this, kBalls | kRays, [front](CEntity* entity, int diagonal) { RevealStep(entity, diagonal, front); });
        --m_iRevealBallDiagonal;
    }
    if (m_iRevealTileDiagonal >= 0 &&
        (m_iRevealBallDiagonal < 0 || m_iRevealTileDiagonal > m_iRevealBallDiagonal + m_iRevealTileLag))
    {
        const int front = m_iRevealTileDiagonal;
        ForEachPiece(*this, kTiles, [front](CEntity* entity, int diagonal) { RevealStep(entity, diagonal, front); });
        --m_iRevealTileDiagonal;
    }
    if (m_iRevealBallDiagonal <= 0 && m_iRevealTileDiagonal < 0)
    {
        // The fades the fronts left unfinished on the lowest diagonals end at once.
        ForEachPiece(*this, kAll, [this](CEntity* entity, int diagonal) {
            if (diagonal <= m_iRevealTileLag)
                entity->SetAlpha(255, true);
        });
        SetFieldPiecesVisible(true);
    }
}

void CAIGameLogic::FadeOutField()
{
    auto fade = [this](CEntity* entity) { entity->SetAlpha(std::max(0, entity->GetAlpha() - m_iFadeOutStep), true); };
    ForEachPiece(*this, kAll, [&fade](CEntity* entity, int) { fade(entity); });
    for (int kind = 0; kind < 3; ++kind)
        if (CEntity* mesh = GetFieldMesh(kind))
            fade(mesh);
}
