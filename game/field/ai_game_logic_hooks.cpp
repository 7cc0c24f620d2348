// What other behaviours may do to the field (the rain and the roulette, through s_pInstance): a
// moving circle's hit test against balls and tiles, unlocking the locked balls around a point,
// hitting the tiles around a point, removing every ball of a colour, and holding the game.
#include "core/line2d.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "game/field/ai_game_logic.h"
#include "game/progress/baloon_help.h"
#include "game/progress/game_game_manager.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kBallReach = 12.0f; // a ball's reach beyond the circle

struct tBox
{
    float minX, minY, maxX, maxY;
    bool Contains(float x, float y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }
};

tBox GrownBox(const plat::Vec3& a, const plat::Vec3& b, float grow)
{
    return {std::min(a.x, b.x) - grow, std::min(a.y, b.y) - grow, std::max(a.x, b.x) + grow,
            std::max(a.y, b.y) + grow};
}

// The nearest candidate (by its centre's squared distance from the start) with its contact.
struct tContact
{
    bool bHeld = false;
    float fDistance2 = 0.0f;
    plat::Vec3 point;
};

} // namespace

bool CAIGameLogic::SweepHitTest(const plat::Vec3& from, plat::Vec3& to, float radius, int flags)
{
    const float ballReach = radius + kBallReach;
    const float tileReach = radius + static_cast<float>(m_iTilesBlowDistance);
    const tBox ballBox = GrownBox(from, to, ballReach);
    const tBox tileBox = GrownBox(from, to, tileReach);
    CLine2D path;
    path.Set({from.x, from.y}, {to.x, to.y});

    // Where a circle moving along the path first touches the reach R around c, if it does.
    auto contact = [&](float cx, float cy, float reach, plat::Vec3& out)
    {
        const float proj = (cx - from.x) * path.ux + (cy - from.y) * path.uy;
        const float dist = path.Distance({cx, cy});
        if (dist > reach)
            return false;
        const float chord = std::sqrt(reach * reach - dist * dist);
        const float t = proj - chord;
        if (t > path.length)
            return false;
        if (proj > 0.0f && proj > chord)
        {
            out = {from.x + t * path.ux, from.y + t * path.uy, from.z};
            return true;
        }
        const float dx = cx - from.x;
        const float dy = cy - from.y;
        if (dx * dx + dy * dy <= reach * reach)
        {
            out = from; // the start lies inside the reach already
            return true;
        }
        return false;
    };
    // A later candidate at an equal distance replaces the held one.
    auto consider = [&](tContact& held, float cx, float cy, float reach)
    {
        const float d = (cx - from.x) * (cx - from.x) + (cy - from.y) * (cy - from.y);
        if (held.bHeld && held.fDistance2 < d)
            return;
        plat::Vec3 point;
        if (contact(cx, cy, reach, point))
            held = {true, d, point};
    };

    tContact tile;
    if (flags & 4)
        for (const CFieldCell& cell : m_Cells)
            if (cell.m_iTileKind != -1 && cell.m_iTileKind != 7 && tileBox.Contains(cell.m_fX, cell.m_fY))
                consider(tile, cell.m_fX, cell.m_fY, tileReach);
    tContact ball;
    if (flags & 3)
        for (const CFieldBall* candidate : m_Balls)
        {
            // A ball without an entity has no position: it cannot be touched.
            if (!candidate->m_pEntity || !(candidate->m_bLocked || (flags & 1)))
                continue;
            const gfx::Matrix& m = candidate->m_pEntity->m_mLocal;
            if (ballBox.Contains(m.m[3][0], m.m[3][1]))
                consider(ball, m.m[3][0], m.m[3][1], ballReach);
        }

    if (ball.bHeld && (!tile.bHeld || ball.fDistance2 < tile.fDistance2))
    {
        to = ball.point;
        return true;
    }
    if (tile.bHeld)
    {
        to = tile.point;
        return true;
    }
    return false;
}

int CAIGameLogic::UnlockBallsInRadius(plat::Vec2 at, float radius)
{
    std::vector<CFieldBall*> balls;
    if (!KeyTargets(at, radius, balls))
        return 0;
    for (CFieldBall* ball : balls)
    {
        ball->m_bLocked = false;
        SetBallLock(ball->m_pEntity, false);
        --m_iLocksLeft;
        OnBallUnlocked(ball);
        // The burn shows in the field-bonus colour; the ball keeps its own.
        CFieldBall look = *ball;
        look.m_iColor = 8;
        BurnBall(&look);
    }
    const int unlocked = static_cast<int>(balls.size());
    const int score = unlocked * m_iScorePerLock_ByRoulette;
    GetGameManager()->AddScore(score);
    m_iLevelScore += score;
    return unlocked;
}

void CAIGameLogic::HitTilesInRadius(plat::Vec2 at, float radius, bool destroy)
{
    std::vector<tCellIndex> cells;
    if (!HammerTargets(at, radius, cells))
        return;
    for (const tCellIndex& index : cells)
    {
        CFieldCell& cell = Cell(index.iRow, index.iColumn);
        if (cell.m_iTileKind == -1 || cell.m_iTileKind == 7)
            continue;
        const bool changed = destroy ? DestroyTile(cell, index.iRow, index.iColumn)
                                     : HitTile(cell, 4, index.iRow, index.iColumn);
        if (!changed)
            continue;
        // A passing field-bonus ball on the cell, burnt at once: only its burn effect stays.
        CFieldBall* flash = CreateBall(cell, 8);
        BurnBall(flash);
        DeleteFieldEntity(flash->m_pEntity, flash->m_iEntityID);
        delete flash;
    }
}

void CAIGameLogic::BlowBallsOfColor(int colour)
{
    if (m_bLevelComplete || m_bLevelFailed)
        return;
    std::vector<CFieldBall*> balls;
    for (CFieldBall* ball : m_Balls)
        if (ball->m_iColor == colour && ball->m_iFieldBonus == -1 &&
            (m_iTransparencyLeft > 0 || Cell(ball->m_iRow, ball->m_iColumn).m_iTileKind == -1))
            balls.push_back(ball);
    if (balls.empty())
        return;
    const int count = static_cast<int>(balls.size());
    RemoveBalls(balls, false, true, false);
    const int score = count * m_iScorePerBall_ByRoulette;
    GetGameManager()->AddScore(score);
    m_iLevelScore += score;
    m_bHintTile = false;
    StartRefill();
}

void CAIGameLogic::HoldGame(bool hold, int ticks)
{
    if (hold)
    {
        ++m_iHoldCount;
        m_iHoldTicksLeft = ticks; // the last hold's time-out replaces an earlier one
        m_bOnHold = true;
        return;
    }
    if (--m_iHoldCount <= 0)
    {
        m_iHoldCount = 0;
        m_bOnHold = false;
    }
}
