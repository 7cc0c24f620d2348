// The field's rules: the snapshot of the cells, the line test, the move search, the scan that
// detonates lines, the fall towards (31, 31), the refill of empty cells and the scale-in.
#include "core/debug_log.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "game/field/ai_game_logic.h"
#include "game/field/level_manager.h"
#include "game/progress/game_game_manager.h"
#include "platform/random.h"
#include "render/model.h"

#include <algorithm>
#include <cmath>

namespace
{

int Draw(int count)
{
    return plat::Random() * count / 32768;
}

} // namespace

void CAIGameLogic::SnapshotField()
{
    const bool transparent = m_iTransparencyLeft > 0;
    for (CFieldCell& cell : m_Cells)
    {
        const CFieldBall* ball = cell.m_pBall;
        cell.m_iColor = ball ? ball->m_iColor : -1;
        cell.m_bLocked = ball && ball->m_bLocked;
        cell.m_bCovered = ball && !transparent && Cell(ball->m_iRow, ball->m_iColumn).m_iTileKind != -1;
        cell.m_iGroup = -1;
    }
}

bool CAIGameLogic::IsBallUnderTile(const CFieldBall* ball) const
{
    return m_iTransparencyLeft <= 0 && Cell(ball->m_iRow, ball->m_iColumn).m_iTileKind != -1;
}

bool CAIGameLogic::CollectMatches(std::vector<CFieldBall*>& list, CFieldBall* ball)
{
    if (ball->m_iColor == 8)
        return false;
    const std::size_t size = list.size();
    list.push_back(ball);
    ball->m_bMatched = true;
    const bool transparent = m_iTransparencyLeft > 0;
    auto continues = [&](int r, int c)
    {
        if (r < 0 || r >= kSize || c < 0 || c >= kSize)
            return false;
        const CFieldCell& cell = Cell(r, c);
        return cell.m_pBall && cell.m_pBall->m_iColor == ball->m_iColor && (transparent || cell.m_iTileKind == -1);
    };
    const int r = ball->m_iRow, c = ball->m_iColumn;
    int c0 = c, c1 = c, r0 = r, r1 = r;
    while (continues(r, c0 - 1))
        --c0;
    while (continues(r, c1 + 1))
        ++c1;
    while (continues(r0 - 1, c))
        --r0;
    while (continues(r1 + 1, c))
        ++r1;
    if (c1 - c0 + 1 >= 3)
        for (int k = c0; k <= c1; ++k)
            list.push_back(Cell(r, k).m_pBall);
    if (r1 - r0 + 1 >= 3)
        for (int k = r0; k <= r1; ++k)
            list.push_back(Cell(k, c).m_pBall);
    if (list.size() > size + 2)
        return true;
    list.resize(size);
    return false;
}

void CAIGameLogic::CollectColourGroup(std::vector<CFieldCell*>& group, CFieldCell* cell)
{
    group.push_back(cell);
    cell->m_iGroup = 0;
    for (CFieldCell* n : cell->m_Neighbours)
        if (n->m_iGroup == -1 && n->m_iColor == cell->m_iColor && !n->m_bCovered)
            CollectColourGroup(group, n);
}

bool CAIGameLogic::FindMove(CFieldBall** outA, CFieldBall** outB)
{
    SnapshotField();
    MarkRayCells();
    for (CFieldBall* ball : m_Balls)
        ball->m_bMatched = false;
    struct Candidate
    {
        CFieldCell* a;
        CFieldCell* b;
    };
    std::vector<Candidate> candidates;
    auto blocked = [](const CFieldCell* cell)
    { return cell->m_bLocked || cell->m_bHole || cell->m_bRayBlocked || cell->m_bCovered; };
    for (CFieldCell& cell : m_Cells)
    {
        CFieldBall* ball = cell.m_pBall;
        if (!ball || ball->m_iColor == -1 || ball->m_iColor == 8)
            continue;
        ball->m_bMatched = true; // visited: each pair is listed once, from its first cell
        if (blocked(&cell))
            continue;
        for (CFieldCell* n : cell.m_Neighbours)
        {
            const CFieldBall* other = n->m_pBall;
            if (other && other->m_iColor != -1 && other->m_iColor != 8 && !other->m_bMatched && !blocked(n) &&
                n->m_iColor != cell.m_iColor)
                candidates.push_back({&cell, n});
        }
    }
    for (CFieldBall* ball : m_Balls)
        if (ball->m_iColor == 8 && !Cell(ball->m_iRow, ball->m_iColumn).m_bCovered)
        {
            CFieldCell* cell = &Cell(ball->m_iRow, ball->m_iColumn);
            candidates.push_back({cell, cell});
        }
    // The candidates still untried, as a Fenwick tree of ones: the k-th one left is found in
    // logarithmic time, in the order a list with removals would give.
    const int count = static_cast<int>(candidates.size());
    std::vector<int> tree(count + 1, 0);
    for (int i = 1; i <= count; ++i)
    {
        ++tree[i];
        if (const int parent = i + (i & -i); parent <= count)
            tree[parent] += tree[i];
    }
    int top = 1;
    while (top * 2 <= count)
        top *= 2;
    auto takeKth = [&](int k) // 0-based among those left; removes it
    {
        int position = 0;
        for (int step = top; step > 0; step /= 2)
            if (position + step <= count && tree[position + step] <= k)
            {
                position += step;
                k -= tree[position];
            }
        for (int i = position + 1; i <= count; i += i & -i)
            --tree[i];
        return position; // the candidate's index
    };
    for (CFieldBall* ball : m_Balls)
        ball->m_bMatched = false;
    std::vector<CFieldBall*> list;
    CFieldBall* lastMarked = nullptr; // the only mark a trial leaves behind
    for (int left = count; left > 0; --left)
    {
        const Candidate& candidate = candidates[takeKth(Draw(left))];
        CFieldBall* a = candidate.a->m_pBall;
        CFieldBall* b = candidate.b->m_pBall;
        if (candidate.a == candidate.b)
        {
            if (outA)
                *outA = a;
            if (outB)
                *outB = a;
            return true;
        }
        ExchangeBalls(a, b);
        list.clear();
        if (lastMarked)
            lastMarked->m_bMatched = false;
        CollectMatches(list, a);
        a->m_bMatched = false;
        CollectMatches(list, b);
        lastMarked = b;
        ExchangeBalls(a, b);
        if (!list.empty())
        {
            if (outA)
                *outA = a;
            if (outB)
                *outB = b;
            return true;
        }
    }
    return false;
}

bool CAIGameLogic::DetonateLines(bool test)
{
    if (!test && (m_bLevelComplete || m_bLevelFailed || m_bOnHold))
        return false;
    for (CFieldBall* ball : m_Balls)
        ball->m_bMatched = false;
    const bool transparent = m_iTransparencyLeft > 0;
    auto breaker = [&](const CFieldCell& cell)
    {
        return cell.m_bHole || cell.m_bRayBlocked || !cell.m_pBall || cell.m_pBall->m_iColor == 8 ||
               (!transparent && cell.m_iTileKind != -1);
    };
    for (int direction = 0; direction < 2; ++direction)
        for (int line = 0; line < kSize; ++line)
        {
            auto at = [&](int pos) -> CFieldCell& { return direction == 0 ? Cell(line, pos) : Cell(pos, line); };
            auto mark = [&](int from, int to)
            {
                if (to - from >= 3)
                    for (int k = from; k < to; ++k)
                        at(k).m_pBall->m_bMatched = true;
            };
            int start = 0;
            int colour = -1;
            bool open = false;
            for (int pos = 0; pos <= kSize; ++pos)
            {
                if (pos == kSize || breaker(at(pos)))
                {
                    if (open)
                        mark(start, pos);
                    open = false;
                    continue;
                }
                const int c = at(pos).m_pBall->m_iColor;
                if (open && c == colour)
                    continue;
                if (open)
                    mark(start, pos);
                open = true;
                start = pos;
                colour = c;
            }
        }
    std::vector<CFieldBall*> matched;
    for (CFieldBall* ball : m_Balls)
        if (ball->m_bMatched)
            matched.push_back(ball);
    if (matched.empty())
        return false;
    if (test)
        return true;
    const std::vector<plat::Vec3> positions = GetBallPositions(matched);
    RemoveBalls(matched, false, false, false);
    ComboStep(false, positions);
    m_iFieldState = 1;
    return true;
}

void CAIGameLogic::UpdateFalling()
{
    bool moved = false;
    const float fallDistance2 = 0.001f;
    for (CFieldCell* cell = &Cell(kSize - 1, kSize - 1); cell; cell = cell->m_pNextInSweep)
    {
        CFieldBall* ball = cell->m_pBall;
        if (cell->m_bHole || cell->m_bRayBlocked || cell->m_bLocked || !ball || !ball->m_pEntity)
            continue;
        gfx::Matrix& m = ball->m_pEntity->m_mLocal;
        float dx = cell->m_fX - m.m[3][0];
        float dy = cell->m_fY - m.m[3][1];
        float d2 = dx * dx + dy * dy;
        if (d2 > fallDistance2)
        {
            ball->m_fFallSpeed += m_fBallsFallAcceleration;
            const float distance = std::sqrt(d2);
            const float step = std::min(distance, ball->m_fFallSpeed + ball->m_fFallCarry);
            m.m[3][0] += dx / distance * step;
            m.m[3][1] += dy / distance * step;
            ball->m_fFallCarry = ball->m_fFallSpeed + ball->m_fFallCarry - step;
            if (dx > 0.0f)
                ball->m_fSpin += step / 12.0f;
            else if (dx < 0.0f)
                ball->m_fSpin -= step / 12.0f;
            PlaceBallEntity(ball, false);
            moved = true;
            dx = cell->m_fX - m.m[3][0];
            dy = cell->m_fY - m.m[3][1];
            d2 = dx * dx + dy * dy;
        }
        if (d2 <= fallDistance2)
        {
            auto free = [](const CFieldCell* next) { return next && !next->m_pBall && !next->m_bRayBlocked; };
            CFieldCell* target = free(cell->m_pNextRow)      ? cell->m_pNextRow
                                 : free(cell->m_pNextColumn) ? cell->m_pNextColumn
                                                             : nullptr;
            if (target)
            {
                ball->m_iRow = target->m_iRow;
                ball->m_iColumn = target->m_iColumn;
                target->m_pBall = ball;
                cell->m_pBall = nullptr;
                moved = true;
            }
            else
                ball->m_fFallSpeed = ball->m_fFallCarry = 0.0f;
        }
    }
    if (!moved)
    {
        m_iScaleLeft = 0;
        m_iFieldState = 0;
        ExpireCounters();
        if (m_iCombo >= 1)
        {
            m_iCombo = std::min(m_iCombo, 10);
            CDebugLog::Instance()->Print(2, "Combo: %i", m_iCombo);
            ++m_ComboStats[m_iCombo - 1];
        }
    }
    if (m_pSelectedBall)
        MarkSwapPartners(m_pSelectedBall, true);
}

void CAIGameLogic::RefillField()
{
    m_iCombo = 0;
    const gaGameManager* game = GetGameManager();
    const int level = game->m_iLevel == 0 ? 1 : game->m_iLevel;
    const CLevelStats* stats =
        CLevelManager::Instance()->GetLevelStatsOrDefaults(game->m_iEpisode - 1, level - 1);
    if (!stats)
        return; // no level: nothing to refill or scan
    SnapshotField();
    MarkRayCells();
    const int numColors = std::max(1, stats->iNumColors);
    std::vector<CFieldBall*> fresh;
    std::vector<CFieldCell*> group;
    for (CFieldCell& cell : m_Cells)
    {
        if (cell.m_bHole || cell.m_pBall || cell.m_bRayBlocked)
            continue;
        CFieldBall* ball = CreateBall(cell, Draw(numColors));
        ball->m_iScaleTicks = m_iScaleTime;
        cell.m_pBall = ball;
        cell.m_bCovered = IsBallUnderTile(ball);
        std::vector<int> candidates;
        for (int k = 0; k < numColors; ++k)
            candidates.push_back(k);
        bool kept = false;
        while (!candidates.empty())
        {
            const int k = Draw(static_cast<int>(candidates.size()));
            ball->m_iColor = cell.m_iColor = candidates[k];
            cell.m_iGroup = 0;
            group.clear();
            CollectColourGroup(group, &cell);
            for (CFieldCell* member : group)
                member->m_iGroup = -1;
            if (group.size() < 3)
            {
                kept = true;
                break;
            }
            candidates.erase(candidates.begin() + k);
        }
        if (!kept)
            ball->m_iColor = cell.m_iColor = Draw(numColors);
        SetBallColourTexture(ball->m_pEntity, ball->m_iColor);
        fresh.push_back(ball);
    }
    if (fresh.empty())
    {
        if (m_iScaleLeft <= 0)
            DetonateLines(false);
        return;
    }
    std::vector<CFieldBall*> open = fresh;
    if (m_iPendingBonuses > 0)
    {
        int onField = 0;
        for (const CFieldBall* ball : m_Balls)
            onField += ball->m_iFieldBonus != -1;
        while (m_iPendingBonuses > 0 && onField < stats->iMaxBonusesPerLevel && !open.empty())
        {
            const int k = Draw(static_cast<int>(open.size()));
            CFieldBall* ball = open[k];
            ball->m_iColor = 8;
            ball->m_iFieldBonus = m_BonusBag.Next();
            Cell(ball->m_iRow, ball->m_iColumn).m_iColor = 8;
            SetBallColourTexture(ball->m_pEntity, 8);
            if (ball->m_iFieldBonus >= 0 && ball->m_iFieldBonus < 3)
            {
                CEntity* icon = enEntityManager::Instance()->CreateEntityByName(
                    std::string(kFieldBonusNames[ball->m_iFieldBonus]) + " Icon");
                if (icon && ball->m_pEntity)
                    ball->m_pEntity->AppendChild(icon);
            }
            else
                CDebugLog::Instance()->Print(1, "Cannot find bonus name by ID: %i.", ball->m_iFieldBonus);
            open.erase(open.begin() + k);
            --m_iPendingBonuses;
        }
    }
    if (m_iPendingCounters > 0)
    {
        int perRow[kSize] = {};
        int total = 0;
        for (const CFieldBall* ball : m_Balls)
            if (ball->m_iCounter != -1)
            {
                ++perRow[ball->m_iRow];
                ++total;
            }
        std::vector<CFieldBall*> candidates;
        for (CFieldBall* ball : fresh)
            if (ball->m_iColor != 8 && perRow[ball->m_iRow] < stats->iMaxCountersPerRing)
                candidates.push_back(ball);
        while (m_iPendingCounters > 0 && total < stats->iMaxCountersPerLevel && !candidates.empty())
        {
            const int k = Draw(static_cast<int>(candidates.size()));
            CFieldBall* ball = candidates[k];
            candidates.erase(candidates.begin() + k);
            if (perRow[ball->m_iRow] >= stats->iMaxCountersPerRing)
                continue;
            ball->m_iCounter = 9;
            UpdateCounterLabel(ball);
            ++perRow[ball->m_iRow];
            --m_iPendingCounters;
        }
    }
    m_Balls.insert(m_Balls.end(), fresh.begin(), fresh.end());
    m_iScaleLeft = m_iScaleTime + 1;
    if (m_pSelectedBall)
        MarkSwapPartners(m_pSelectedBall, true);
}

void CAIGameLogic::UpdateScaleIn()
{
    if (m_iScaleLeft <= 0)
        return;
    --m_iScaleLeft;
    const int total = std::max(1, m_iScaleTime);
    for (CFieldBall* ball : m_Balls)
    {
        const int k = ball->m_iScaleTicks;
        if (k <= 0)
            continue;
        ball->m_iScaleTicks = k - 1;
        if (!ball->m_pEntity)
            continue;
        const float d = std::max(0.01f, static_cast<float>(total - k + 1) / static_cast<float>(total));
        gfx::Matrix& m = ball->m_pEntity->m_mLocal;
        for (int row = 0; row < 3; ++row)
        {
            const float length = std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] +
                                           m.m[row][2] * m.m[row][2]);
            if (length > 0.0f)
                for (int col = 0; col < 3; ++col)
                    m.m[row][col] *= d / length;
        }
    }
}
