// Pieces of the field that act on their own once set up: counter balls counting the player's
// moves down into locks, rays between locked balls that grow, burn the balls in their way and
// fade when a lock goes, and the field-bonus balls (bomb, lightning, horizontal lightning) whose
// detonation clears an area and sets off the field-bonus balls caught in it.
#include "core/broker.h"
#include "core/debug_log.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "game/field/ai_game_logic.h"
#include "game/field/level_manager.h"
#include "game/progress/game_game_manager.h"
#include "media/music_manager.h"
#include "platform/gfx/math.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace
{

constexpr float kRayDepth = 0.93f;

// Along a row (true) or a column; the ends' fixed and varying coordinates.
bool AlongRow(const CAIGameLogic::tRay& ray)
{
    return ray.iRowA == ray.iRowB;
}

void RayRange(const CAIGameLogic::tRay& ray, int& low, int& high)
{
    const bool row = AlongRow(ray);
    low = row ? std::min(ray.iColumnA, ray.iColumnB) : std::min(ray.iRowA, ray.iRowB);
    high = row ? std::max(ray.iColumnA, ray.iColumnB) : std::max(ray.iRowA, ray.iRowB);
}

void ShowSegment(CAIGameLogic::tRay& ray, int index)
{
    if (index < 0 || index >= static_cast<int>(ray.Segments.size()))
        return;
    CEntity* segment = ray.Segments[index];
    if (!CAIGameLogic::IsFieldEntityAlive(segment, ray.SegmentIDs[index]))
        return;
    segment->m_bVisible = true;
    segment->UpdateVisibility();
}

} // namespace

// ----- counters -----

CLevelStats* CAIGameLogic::GetCurrentLevelStats() const
{
    const gaGameManager* game = GetGameManager();
    const int level = game->m_iLevel == 0 ? 1 : game->m_iLevel;
    return CLevelManager::Instance()->GetLevelStatsOrDefaults(game->m_iEpisode - 1, level - 1);
}

void CAIGameLogic::OnMoveMade(const std::vector<plat::Vec3>& positions)
{
    ++m_iMoves;
    CountDownCounters();
    const CLevelStats* stats = GetCurrentLevelStats();
    if (!stats)
        return;
    if (stats->iNumStepsForNewCounter != 0 && m_iMoves % stats->iNumStepsForNewCounter == 0)
        ++m_iPendingCounters;
    if (stats->iNumStepsForNewBonus != 0 && m_iMoves % stats->iNumStepsForNewBonus == 0)
        ++m_iPendingBonuses;
    float indicator = 0.0f;
    CBroker::Instance()->GetFloatSubParameter("Combometer\\fIndicator", indicator);
    if (indicator > 0.0f)
        ComboStep(true, positions);
}

void CAIGameLogic::CountDownCounters()
{
    for (CFieldBall* ball : m_Balls)
    {
        if (ball->m_iCounter <= 0)
            continue;
        if (ball->m_pEntity)
        {
            const plat::Vec3 at = GetBallPosition(ball);
            CEntity* digit = enEntityManager::Instance()->CreateEntityByNameWithMatrix(
                "Digit Message", gfx::MatrixTranslation(at.x, at.y, at.z - 0.1f), false);
            if (digit)
                digit->m_sText = std::to_string(ball->m_iCounter);
        }
        --ball->m_iCounter;
        UpdateCounterLabel(ball);
    }
    m_iCounterBlinkTick = 0;
}

void CAIGameLogic::ExpireCounters()
{
    for (CFieldBall* ball : m_Balls)
    {
        if (ball->m_iCounter != 0)
            continue;
        if (ball == m_pSwapBall1 || ball == m_pSwapBall2)
        {
            // The swap ends here: both balls go home before the lock comes.
            for (CFieldBall* pair : {m_pSwapBall1, m_pSwapBall2})
                if (pair && pair->m_pEntity)
                {
                    const plat::Vec2 centre = GetCellCentre(pair->m_iRow, pair->m_iColumn);
                    pair->m_pEntity->m_mLocal.m[3][0] = centre.x;
                    pair->m_pEntity->m_mLocal.m[3][1] = centre.y;
                }
            m_pSwapBall1 = m_pSwapBall2 = nullptr;
            m_iSwapTick = 0;
            m_iSwapState = 0;
        }
        ball->m_bLocked = true;
        Cell(ball->m_iRow, ball->m_iColumn).m_bLocked = true;
        ball->m_iCounter = -1;
        UpdateCounterLabel(ball);
        SetBallLock(ball->m_pEntity, true);
        m_iLocksLeft = m_iLocksLeft == -1 ? 1 : m_iLocksLeft + 1;
        m_bLevelComplete = false;
        CMusicManager::PlaySoundByName(m_sLockAppearSound);
    }
    MarkRayCells();
    BuildRays(false);
}

// ----- rays -----

void CAIGameLogic::BuildRays(bool fromScratch)
{
    if (fromScratch)
    {
        for (tRay& ray : m_Rays)
            ClearRaySegments(ray);
        m_Rays.clear();
    }
    // A cell is locked by its ball; before the field has balls (the level start) by its own flag.
    const bool noBalls = m_Balls.empty();
    auto locked = [&](const CFieldCell& cell)
    { return cell.m_pBall ? cell.m_pBall->m_bLocked : (noBalls && cell.m_bLocked); };
    std::vector<const CFieldCell*> locks;
    for (const CFieldCell& cell : m_Cells)
        if (!cell.m_bHole && locked(cell))
            locks.push_back(&cell);
    auto isRay = [&](const CFieldCell* p, const CFieldCell* q)
    {
        for (const tRay& ray : m_Rays)
            if ((ray.iRowA == p->m_iRow && ray.iColumnA == p->m_iColumn && ray.iRowB == q->m_iRow &&
                 ray.iColumnB == q->m_iColumn) ||
                (ray.iRowA == q->m_iRow && ray.iColumnA == q->m_iColumn && ray.iRowB == p->m_iRow &&
                 ray.iColumnB == p->m_iColumn))
                return true;
        return false;
    };
    for (std::size_t i = 0; i < locks.size(); ++i)
        for (std::size_t j = i + 1; j < locks.size(); ++j)
        {
            const CFieldCell* p = locks[i];
            const CFieldCell* q = locks[j];
            const bool sameRow = p->m_iRow == q->m_iRow && std::abs(p->m_iColumn - q->m_iColumn) > 1;
            const bool sameColumn = p->m_iColumn == q->m_iColumn && std::abs(p->m_iRow - q->m_iRow) > 1;
            if ((!sameRow && !sameColumn) || isRay(p, q))
                continue;
            bool clear = true;
            if (sameRow)
                for (int c = std::min(p->m_iColumn, q->m_iColumn) + 1;
                     clear && c < std::max(p->m_iColumn, q->m_iColumn); ++c)
                    clear = !locked(Cell(p->m_iRow, c)) && !Cell(p->m_iRow, c).m_bHole;
            else
                for (int r = std::min(p->m_iRow, q->m_iRow) + 1; clear && r < std::max(p->m_iRow, q->m_iRow);
                     ++r)
                    clear = !locked(Cell(r, p->m_iColumn)) && !Cell(r, p->m_iColumn).m_bHole;
            if (!clear)
                continue;
            tRay ray;
            ray.iRowA = p->m_iRow;
            ray.iColumnA = p->m_iColumn;
            ray.iRowB = q->m_iRow;
            ray.iColumnB = q->m_iColumn;
            ray.bComplete = fromScratch;
            ray.iAppearLeft = fromScratch ? -1 : m_iRayAppearTime;
            CreateRaySegments(ray, fromScratch);
            m_Rays.push_back(std::move(ray));
        }
}

void CAIGameLogic::CreateRaySegments(tRay& ray, bool visible)
{
    int low = 0, high = 0;
    RayRange(ray, low, high);
    const bool row = AlongRow(ray);
    const float angle = (row ? 45.0f : -45.0f) * 3.14159265358979f / 180.0f;
    for (int k = low + 1; k < high; ++k)
    {
        CEntity* segment = enEntityManager::Instance()->CreateEntityByName("Ray Segment");
        if (!segment)
            break;
        const plat::Vec2 centre = row ? GetCellCentre(ray.iRowA, k) : GetCellCentre(k, ray.iColumnA);
        gfx::Matrix m = gfx::MatrixRotationZ(angle);
        m.m[3][0] = centre.x;
        m.m[3][1] = centre.y;
        m.m[3][2] = kRayDepth;
        segment->m_mLocal = m;
        segment->m_bVisible = visible;
        segment->UpdateVisibility();
        ray.Segments.push_back(segment);
        ray.SegmentIDs.push_back(segment->m_iID);
    }
}

void CAIGameLogic::ClearRaySegments(tRay& ray)
{
    for (std::size_t i = 0; i < ray.Segments.size(); ++i)
        if (IsFieldEntityAlive(ray.Segments[i], ray.SegmentIDs[i]))
            delete ray.Segments[i];
    ray.Segments.clear();
    ray.SegmentIDs.clear();
}

void CAIGameLogic::MarkRayCells()
{
    for (CFieldCell& cell : m_Cells)
        cell.m_bRayBlocked = false;
    for (const tRay& ray : m_Rays)
    {
        if (!ray.bComplete && ray.iStep < 1)
            continue;
        int low = 0, high = 0;
        RayRange(ray, low, high);
        for (int k = low + 1; k < high; ++k)
            (AlongRow(ray) ? Cell(ray.iRowA, k) : Cell(k, ray.iColumnA)).m_bRayBlocked = true;
    }
}

void CAIGameLogic::UpdateRays()
{
    bool anyLeft = false;
    for (std::size_t i = 0; i < m_Rays.size();)
    {
        tRay& ray = m_Rays[i];
        if (ray.bComplete)
        {
            ++i;
            continue;
        }
        if (ray.iDisappearLeft >= 1)
        {
            if (--ray.iDisappearLeft == 0)
            {
                ClearRaySegments(ray);
                m_Rays.erase(m_Rays.begin() + static_cast<std::ptrdiff_t>(i));
                anyLeft = true;
                continue;
            }
            const int alpha = ray.iDisappearLeft * 255 / std::max(1, m_iRayDisappearTime);
            for (std::size_t k = 0; k < ray.Segments.size(); ++k)
                if (IsFieldEntityAlive(ray.Segments[k], ray.SegmentIDs[k]))
                    ray.Segments[k]->SetAlpha(alpha, false);
        }
        else if (ray.iAppearLeft >= 0)
        {
            const int was = ray.iAppearLeft--;
            if (was == m_iRayAppearTime)
            {
                if (m_RayAppearChannel.IsValid() && m_RayAppearChannel.IsPlaying())
                    m_RayAppearChannel.Stop();
                m_RayAppearChannel = CMusicManager::PlaySoundByName(m_sRayAppearSound);
            }
            // The animation's last tick (with an appear time of 0, its only one).
            if (was == std::min(1, m_iRayAppearTime))
            {
                ray.iStepLeft = m_iRayPropagationTime;
                ShowSegment(ray, ray.iStep);
            }
        }
        else
        {
            if (ray.iStepLeft > 0)
                --ray.iStepLeft;
            // A propagation time of 0 steps every tick rather than never.
            if (ray.iStepLeft <= 0)
            {
                ++ray.iStep;
                RayPropagationStep(ray);
                ShowSegment(ray, ray.iStep);
                ShowSegment(ray, static_cast<int>(ray.Segments.size()) - ray.iStep);
                int low = 0, high = 0;
                RayRange(ray, low, high);
                if (ray.iStep < (high - low) / 2)
                    ray.iStepLeft = m_iRayPropagationTime;
                else if (ray.iDisappearLeft == 0)
                    ray.bComplete = true;
            }
        }
        ++i;
    }
    if (anyLeft)
    {
        MarkRayCells();
        BuildRays(false);
    }
}

void CAIGameLogic::RayPropagationStep(tRay& ray)
{
    for (;;)
    {
        int low = 0, high = 0;
        RayRange(ray, low, high);
        for (int k = low + 1; k < high; ++k)
            (AlongRow(ray) ? Cell(ray.iRowA, k) : Cell(k, ray.iColumnA)).m_bRayBlocked = true;
        std::vector<CFieldBall*> bonuses;
        std::vector<CFieldBall*> others;
        for (CFieldBall* ball : m_Balls)
            if (Cell(ball->m_iRow, ball->m_iColumn).m_bRayBlocked)
                (ball->m_iColor == 8 ? bonuses : others).push_back(ball);
        if (bonuses.empty())
        {
            RemoveBalls(others, true, false, false);
            return;
        }
        DetonateFieldBonuses(bonuses); // the detonated balls are gone: look again
    }
}

void CAIGameLogic::OnBallUnlocked(CFieldBall* ball)
{
    bool any = false;
    for (tRay& ray : m_Rays)
        if ((ray.iRowA == ball->m_iRow && ray.iColumnA == ball->m_iColumn) ||
            (ray.iRowB == ball->m_iRow && ray.iColumnB == ball->m_iColumn))
        {
            ray.bComplete = false;
            // At least one tick, so that a fade time of 0 still ends the ray.
            ray.iDisappearLeft = std::max(1, m_iRayDisappearTime);
            any = true;
        }
    if (any)
    {
        if (m_RayDisappearChannel.IsValid() && m_RayDisappearChannel.IsPlaying())
            m_RayDisappearChannel.Stop();
        m_RayDisappearChannel = CMusicManager::PlaySoundByName(m_sRayDisappearSound);
    }
    if (!(m_LockUnlockChannel.IsValid() && m_LockUnlockChannel.IsPlaying()))
        m_LockUnlockChannel = CMusicManager::PlaySoundByName(m_sLockUnlockSound);
}

// ----- field bonuses -----

CEntity* CAIGameLogic::SpawnFieldBonusEffect(const plat::Vec3& position, int id)
{
    if (id < 0 || id >= static_cast<int>(std::size(kFieldBonusNames)))
    {
        CDebugLog::Instance()->Print(1, "Cannot find bonus name by ID: %i.", id);
        return nullptr;
    }
    return enEntityManager::Instance()->CreateEntityByNameWithMatrix(
        std::string(kFieldBonusNames[id]) + " Effect",
        gfx::MatrixTranslation(position.x, position.y, position.z - 0.023f), false);
}

void CAIGameLogic::DetonateFieldBonuses(std::vector<CFieldBall*>& bonusBalls)
{
    for (CFieldBall* ball : m_Balls)
        ball->m_bMatched = false;
    std::vector<CFieldBall*> caught = bonusBalls;
    for (CFieldBall* ball : caught)
        ball->m_bMatched = true;
    for (CFieldBall* bonus : bonusBalls)
    {
        switch (bonus->m_iFieldBonus)
        {
        case 0:
            DetonateBomb(bonus, caught);
            break;
        case 1:
            DetonateLightning(bonus, caught);
            break;
        case 2:
            DetonateLightningHoriz(bonus, caught);
            break;
        default:
            break;
        }
    }
    const int count = static_cast<int>(caught.size());
    RemoveBalls(caught, false, true, true);
    const int score = count * m_iScorePerBall_ByFieldBonus;
    GetGameManager()->AddScore(score);
    m_iLevelScore += score;
    m_iFieldState = 1;
}

// One detonation's common steps; `inArea` decides for ball positions, `tileInArea` for cell
// centres (the lightning's tile area reaches further down than its ball area).
template <typename BallTest, typename TileTest>
static void DetonateArea(CAIGameLogic& logic, CFieldBall* bonus, std::vector<CFieldBall*>& caught, int id,
                         BallTest inArea, TileTest tileInArea, int rowLow, int rowHigh, int columnLow,
                         int columnHigh)
{
    const plat::Vec3 p = logic.GetBallPosition(bonus);
    logic.SpawnFieldBonusEffect(p, id);
    for (std::size_t i = 0; i < logic.m_Balls.size(); ++i)
    {
        CFieldBall* ball = logic.m_Balls[i];
        if (ball->m_bMatched || !ball->m_pEntity || ball->m_iColor == -1)
            continue;
        const gfx::Matrix& m = ball->m_pEntity->m_mLocal;
        if (!inArea(p, plat::Vec3{m.m[3][0], m.m[3][1], m.m[3][2]}))
            continue;
        caught.push_back(ball);
        ball->m_bMatched = true;
        if (ball->m_iColor == 8)
        {
            if (ball->m_iFieldBonus == 0)
                logic.DetonateBomb(ball, caught);
            else if (ball->m_iFieldBonus == 1)
                logic.DetonateLightning(ball, caught);
            else if (ball->m_iFieldBonus == 2)
                logic.DetonateLightningHoriz(ball, caught);
        }
    }
    for (int r = rowLow; r <= rowHigh; ++r)
        for (int c = columnLow; c <= columnHigh; ++c)
        {
            CFieldCell& cell = logic.Cell(r, c);
            if (tileInArea(p, cell))
                logic.DestroyTile(cell, r, c);
        }
    GetGameManager()->AddScore(logic.m_iScorePerFieldBonusActivation);
    logic.m_iLevelScore += logic.m_iScorePerFieldBonusActivation;
}

void CAIGameLogic::DetonateBomb(CFieldBall* bonus, std::vector<CFieldBall*>& caught)
{
    const float radius = m_fBombRadius;
    const int reach =
        static_cast<int>((static_cast<float>(m_iTilesBlowDistance) + radius) * 0.0390625f + 2.0f);
    auto inArea = [radius](const plat::Vec3& p, const plat::Vec3& q)
    {
        const float dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz) <= radius;
    };
    auto tileInArea = [radius](const plat::Vec3& p, const CFieldCell& cell)
    {
        const float dx = cell.m_fX - p.x, dy = cell.m_fY - p.y;
        return std::sqrt(dx * dx + dy * dy) <= radius;
    };
    DetonateArea(*this, bonus, caught, 0, inArea, tileInArea, std::clamp(bonus->m_iRow - reach, 0, kSize - 1),
                 std::clamp(bonus->m_iRow + reach, 0, kSize - 1),
                 std::clamp(bonus->m_iColumn - reach, 0, kSize - 1),
                 std::clamp(bonus->m_iColumn + reach, 0, kSize - 1));
}

void CAIGameLogic::DetonateLightning(CFieldBall* bonus, std::vector<CFieldBall*>& caught)
{
    const float half = m_fLightningWidth / 2.0f + 12.0f;
    // Balls from the bonus upwards; tiles down to half the width below it as well.
    auto inArea = [half](const plat::Vec3& p, const plat::Vec3& q)
    { return q.y <= p.y && std::fabs(q.x - p.x) <= half; };
    auto tileInArea = [half](const plat::Vec3& p, const CFieldCell& cell)
    { return cell.m_fY <= p.y + half && std::fabs(cell.m_fX - p.x) <= half; };
    DetonateArea(*this, bonus, caught, 1, inArea, tileInArea, 0, kSize - 1, 0, kSize - 1);
}

void CAIGameLogic::DetonateLightningHoriz(CFieldBall* bonus, std::vector<CFieldBall*>& caught)
{
    const float half = m_fLightningHorizHeight / 2.0f + 12.0f;
    auto inArea = [half](const plat::Vec3& p, const plat::Vec3& q) { return std::fabs(q.y - p.y) <= half; };
    auto tileInArea = [half](const plat::Vec3& p, const CFieldCell& cell)
    { return std::fabs(cell.m_fY - p.y) <= half; };
    DetonateArea(*this, bonus, caught, 2, inArea, tileInArea, 0, kSize - 1, 0, kSize - 1);
}
