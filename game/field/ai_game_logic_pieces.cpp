// The field's pieces: start colours, ball and tile looks, locks and counter labels, the removal
// of balls with their tile hits, burn effects, scores and sounds, and the combo key.
#include "core/broker.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "game/field/ai_game_logic.h"
#include "game/progress/baloon_help.h"
#include "game/progress/game_game_manager.h"
#include "media/music_manager.h"
#include "platform/random.h"
#include "render/model.h"

#include <algorithm>

namespace
{

// The atlas offset (u, v) on both texture stages of the entity's model.
void SetAtlasOffset(CEntity* entity, float u, float v)
{
    if (!entity || !entity->m_pModel)
        return;
    CModel* model = entity->m_pModel.get();
    for (int stage = 0; stage < 2; ++stage)
    {
        model->m_matTexture[stage].m[2][0] = u;
        model->m_matTexture[stage].m[2][1] = v;
        model->bTextureTransform[stage] = true;
    }
    model->ResetStateBlocks(); // the changed texture transforms are recorded anew
}

// The entity's world transform with its z lowered by `drop`.
gfx::Matrix LoweredWorld(CEntity* entity, float drop)
{
    entity->UpdateMatrices(false);
    gfx::Matrix m = entity->m_mWorld;
    m.m[3][2] -= drop;
    return m;
}

} // namespace

void CAIGameLogic::AssignStartColour(int numColours, CFieldCell* cell)
{
    int weight[7];
    for (int k = 0; k < 7; ++k)
        weight[k] = k >= numColours ? -1 : (cell->m_bLocked ? 1 : 0);
    // Cluster counts are held to kMaxGroup: with one colour every cell joins one cluster and
    // the sums would otherwise grow past the int range. Only 0, 1 and order matter here.
    constexpr int kMaxGroup = 1 << 20;
    for (const CFieldCell* n : cell->m_Neighbours)
        if (n->m_iColor >= 0 && n->m_iColor < 7 && weight[n->m_iColor] >= 0)
            weight[n->m_iColor] = std::min(kMaxGroup, weight[n->m_iColor] + n->m_iGroup + (n->m_bLocked ? 1 : 0));
    int candidates[7];
    int count = 0;
    for (int k = 0; k < 7; ++k)
        if (weight[k] == 0 || weight[k] == 1)
            candidates[count++] = k;
    int chosen = 0;
    if (count >= 2)
        chosen = candidates[plat::Random() * count / 32768];
    else if (count == 1)
        chosen = candidates[0];
    else
    {
        int best = -1;
        for (int k = 0; k < std::min(numColours, 7); ++k)
            if (weight[k] >= 0 && (best < 0 || weight[k] < weight[best]))
                best = k;
        chosen = std::max(best, 0);
    }
    cell->m_iColor = chosen;
    cell->m_iGroup = std::min(kMaxGroup, weight[chosen] + 1);
    for (CFieldCell* n : cell->m_Neighbours)
        if (n->m_iColor == chosen)
        {
            n->m_iGroup = std::min(kMaxGroup, n->m_iGroup + 1);
            break;
        }
    for (CFieldCell* n : cell->m_Neighbours)
        if (n->m_iColor == -1)
            AssignStartColour(numColours, n);
}

CEntity* CAIGameLogic::CreateBallEntity(int colour)
{
    CEntity* entity = enEntityManager::Instance()->CreateEntityByName("Ball");
    SetBallColourTexture(entity, colour);
    return entity;
}

void CAIGameLogic::SetBallColourTexture(CEntity* entity, int colour)
{
    SetAtlasOffset(entity, 0.25f * static_cast<float>(colour % 4), 0.25f * static_cast<float>(colour / 4));
}

void CAIGameLogic::SetTileTexture(CEntity* entity, int kind)
{
    if (!entity)
        return;
    // The tiles' atlas holds a row per kind, eight rows, so every kind 0 to 6 shows its own.
    SetAtlasOffset(entity, 0.0f, static_cast<float>(kind) / static_cast<float>(kTileAtlasRows));
    if (kind == 7)
    {
        entity->m_bVisible = false;
        entity->UpdateVisibility();
    }
}

void CAIGameLogic::SetBallLock(CEntity* ball, bool locked)
{
    if (!ball)
        return;
    CEntity* lock = ball->FindChild("Lock");
    if (locked)
    {
        if (lock)
            return;
        lock = enEntityManager::Instance()->CreateEntityByName("Lock");
        if (!lock)
            return;
        if (lock->m_pParent)
            lock->m_pParent->RemoveChild(lock);
        ball->AppendChild(lock);
        return;
    }
    if (!lock)
        return;
    lock->UpdateMatrices(false);
    const gfx::Matrix identity = gfx::Matrix::Identity();
    lock->SpawnEntity("Lock Particles", identity, false);
    delete lock;
}

void CAIGameLogic::UpdateCounterLabel(CFieldBall* ball)
{
    if (!ball->m_pEntity)
        return;
    CEntity* label = ball->m_pEntity->FindChild("Counter");
    if (ball->m_iCounter < 0)
    {
        if (label)
            label->Kill();
        return;
    }
    if (!label)
    {
        label = enEntityManager::Instance()->CreateEntityByName("Ball Counter");
        if (!label)
            return;
        label->m_mLocal.m[3][2] = -0.1f;
        ball->m_pEntity->AppendChild(label);
    }
    label->m_sText = std::to_string(ball->m_iCounter);
}

void CAIGameLogic::RemoveBalls(std::vector<CFieldBall*>& balls, bool byRay, bool removeLocked, bool noTileHits)
{
    PlayBlowSound(static_cast<int>(balls.size()), byRay);
    for (CFieldBall* ball : m_Balls)
        ball->m_bMatched = false;
    for (CFieldBall* ball : balls)
    {
        if (ball->m_bLocked)
        {
            ball->m_bLocked = false;
            SetBallLock(ball->m_pEntity, false);
            --m_iLocksLeft;
            OnBallUnlocked(ball);
            GetGameManager()->AddScore(m_iScoreAddPerLockUnlock);
            m_iLevelScore += m_iScoreAddPerLockUnlock;
            if (removeLocked)
                ball->m_bMatched = true;
        }
        else
            ball->m_bMatched = true;
    }
    for (int i = static_cast<int>(m_Balls.size()) - 1; i >= 0; --i)
    {
        CFieldBall* ball = m_Balls[i];
        if (!ball->m_bMatched)
            continue;
        AddBonusProgress(ball);
        if (ball->m_iCounter >= 0)
        {
            GetGameManager()->AddScore(m_iScoreAddPerCounterBall);
            m_iLevelScore += m_iScoreAddPerCounterBall;
        }
        m_pHoverBall = nullptr;
        if (ball == m_pSelectedBall)
        {
            m_pSelectedBall = nullptr;
            for (CFieldBall* other : m_Balls)
                if (other->m_bMarked)
                {
                    other->m_bMarked = false;
                    ShowSelectionMark(other, false);
                }
        }
        if (ball == m_pSwapBall1)
            m_pSwapBall1 = nullptr;
        if (ball == m_pSwapBall2)
            m_pSwapBall2 = nullptr;
        if (!byRay && !noTileHits)
            HitTilesAroundBall(ball);
        BurnBall(ball);
        DeleteFieldEntity(ball->m_pEntity, ball->m_iEntityID);
        Cell(ball->m_iRow, ball->m_iColumn).m_pBall = nullptr;
        m_Balls.erase(m_Balls.begin() + i);
        delete ball;
    }
}

void CAIGameLogic::BurnBall(CFieldBall* ball)
{
    if (ball->m_iColor >= 0 && ball->m_iColor < 7)
        ++m_BallsStats[ball->m_iColor];
    CEntity* entity = ball->m_pEntity;
    if (!entity || !entity->m_bEffectivelyVisible)
        return;
    CEntity* burn = entity->SpawnEntity("BallBurn", LoweredWorld(entity, 0.02f), false);
    if (burn && burn->m_pModel && ball->m_iColor >= 0 &&
        ball->m_iColor < static_cast<int>(m_SparksVertexColors.size()))
        burn->m_pModel->SetTextureFactor(gfx::Color(m_SparksVertexColors[ball->m_iColor]));
}

bool CAIGameLogic::HitTilesAroundBall(CFieldBall* ball)
{
    CFieldCell& own = Cell(ball->m_iRow, ball->m_iColumn);
    bool changed = false;
    if (own.m_iTileKind != -1 && !own.m_bHole)
        changed |= HitTile(own, ball->m_iColor, ball->m_iRow, ball->m_iColumn);
    for (CFieldCell* n : own.m_Neighbours)
    {
        if (n->m_iTileKind == -1 || n->m_bHole)
            continue;
        const float dx = n->m_fX - own.m_fX;
        const float dy = n->m_fY - own.m_fY;
        if (dx * dx + dy * dy < static_cast<float>(m_iTilesBlowDistance2))
            changed |= HitTile(*n, ball->m_iColor, n->m_iRow, n->m_iColumn);
    }
    // The tiles' help balloon has done its work once a tile changed.
    if (changed && CBaloonHelp::Instance()->IsShown(1))
        CBaloonHelp::Instance()->HideAll();
    return changed;
}

bool CAIGameLogic::HitTile(CFieldCell& tile, int colour, int sourceRow, int sourceColumn)
{
    const int kind = tile.m_iTileKind;
    if (colour == 8 || kind == 7 || kind < 0)
        return false;
    if ((kind == 0 || kind == 1) && tile.m_iTileHitTick == m_iTick)
        return false;
    if (kind >= 3 && kind <= 6 && colour != kind - 2)
        return false;
    if (kind == 2)
        ReleaseFlyingCard(sourceRow, sourceColumn);
    if (IsFieldEntityAlive(tile.m_pTileEntity, tile.m_iTileEntityID))
        tile.m_pTileEntity->SpawnEntity(kind == 0 ? "Tile Particles Silver" : "Tile Particles Gold",
                                        LoweredWorld(tile.m_pTileEntity, 0.02f), false);
    DeleteFieldEntity(tile.m_pTileEntity, tile.m_iTileEntityID);
    int score = m_iScorePerSilverTile;
    int sound = 1;
    if (kind == 1 || kind == 2)
    {
        score = kind == 1 ? m_iScorePerGoldTile : m_iScorePerCardTile;
        sound = kind == 1 ? 2 : 3;
        tile.m_iTileKind = kind - 1;
        CEntity* entity = enEntityManager::Instance()->CreateEntityByName("Tile");
        if (entity)
        {
            SetTileTexture(entity, tile.m_iTileKind);
            const CFieldCell& at = Cell(sourceRow, sourceColumn);
            entity->m_mLocal.m[3][0] = at.m_fX;
            entity->m_mLocal.m[3][1] = at.m_fY;
            entity->m_mLocal.m[3][2] = kTileDepth;
            tile.m_pTileEntity = entity;
            tile.m_iTileEntityID = entity->m_iID;
        }
        tile.m_iTileHitTick = m_iTick;
        // While the transparency bonus runs the new entity joins the other transparent tiles.
        if (m_iTransparencyLeft > 0)
            SetTilesTransparent(true);
    }
    else
    {
        tile.m_iTileKind = -1;
        --m_iTilesLeft;
    }
    GetGameManager()->AddScore(score);
    m_iLevelScore += score;
    PlayTileBlownSound(sound);
    return true;
}

void CAIGameLogic::SetTilesTransparent(bool on)
{
    for (CFieldCell& cell : m_Cells)
        if (IsFieldEntityAlive(cell.m_pTileEntity, cell.m_iTileEntityID))
            cell.m_pTileEntity->m_mLocal.m[3][2] = on ? kBallDepth : kTileDepth;
    for (CFieldBall* ball : m_Balls)
        PlaceBallEntity(ball, false);
}

bool CAIGameLogic::DestroyTile(CFieldCell& tile, int sourceRow, int sourceColumn)
{
    const int kind = tile.m_iTileKind;
    if (kind == 7 || kind < 0)
        return false;
    int score = 0;
    if (kind == 2)
    {
        ReleaseFlyingCard(sourceRow, sourceColumn);
        score = m_iScorePerCardTile + m_iScorePerGoldTile + m_iScorePerSilverTile;
    }
    else if (kind == 1)
        score = m_iScorePerGoldTile + m_iScorePerSilverTile;
    else if (kind == 0)
        score = m_iScorePerSilverTile;
    GetGameManager()->AddScore(score);
    m_iLevelScore += score;
    if (IsFieldEntityAlive(tile.m_pTileEntity, tile.m_iTileEntityID))
        tile.m_pTileEntity->SpawnEntity(kind == 0 ? "Tile Particles Silver" : "Tile Particles Gold",
                                        LoweredWorld(tile.m_pTileEntity, 0.02f), false);
    tile.m_iTileKind = -1;
    DeleteFieldEntity(tile.m_pTileEntity, tile.m_iTileEntityID);
    --m_iTilesLeft;
    return true;
}

void CAIGameLogic::PlayBlowSound(int count, bool byRay)
{
    if (byRay)
    {
        CMusicManager::PlaySoundByName(m_sBallsBurnByRaySound);
        return;
    }
    if (count == 0 || m_BallsExplosionSounds.empty() || m_iBlowTick == m_iTick)
        return;
    const int last = static_cast<int>(m_BallsExplosionSounds.size()) - 1;
    const int entry = count <= 0 ? 0 : std::min(count - 1, last);
    m_BlowChannel = CMusicManager::PlaySoundByName(m_BallsExplosionSounds[entry]);
    m_iBlowTick = m_iTick;
}

void CAIGameLogic::CancelBlowSound()
{
    const int previous = m_iBlowTick;
    m_iBlowTick = m_iTick;
    if (previous == m_iTick && m_BlowChannel.IsValid() && m_BlowChannel.IsPlaying())
        m_BlowChannel.Stop();
}

void CAIGameLogic::PlayTileBlownSound(int type)
{
    if (type < 1 || type > 3)
        return;
    if (m_TileChannel.IsValid() && m_TileChannel.IsPlaying() && m_iTileSoundTick == m_iTick)
    {
        if (type <= m_iTileSoundType)
            return;
        m_TileChannel.Stop();
    }
    m_TileChannel = CMusicManager::PlaySoundByName(m_sTilesBlownSound[type - 1]);
    m_iTileSoundTick = m_iTick;
    m_iTileSoundType = type;
}

std::vector<plat::Vec3> CAIGameLogic::GetBallPositions(const std::vector<CFieldBall*>& balls) const
{
    std::vector<plat::Vec3> positions;
    for (const CFieldBall* ball : balls)
        if (ball->m_pEntity)
        {
            const gfx::Matrix& m = ball->m_pEntity->m_mLocal;
            positions.push_back({m.m[3][0], m.m[3][1], m.m[3][2]});
        }
    return positions;
}

void CAIGameLogic::SetComboKey(int value)
{
    if (!m_sCombosBrokerPath.empty())
        CBroker::Instance()->SetIntSubParameter(m_sCombosBrokerPath, value);
}

void CAIGameLogic::AddComboKey(int delta)
{
    if (!m_sCombosBrokerPath.empty())
        CBroker::Instance()->AddIntSubParameter(m_sCombosBrokerPath, delta);
}
