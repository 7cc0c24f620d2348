// The geometry of the game logic: cell centres, the tile cell under a point, the ball under the
// mouse, the marks on the selected ball's swap partners and the pointers leading to them, where a
// ball stands and the exchange of two balls' cells.
#include "app/input/mouse_cursor.h"
#include "entities/entity.h"
#include "game/field/ai_game_logic.h"
#include "game/field/field_lattice.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kPi = 3.14159265358979f;
using field_lattice::kHalfSide;
constexpr float kPickRadius2 = 144.0f;

plat::Vec2 EntityPosition(const CEntity* entity)
{
    return {entity->m_mLocal.m[3][0], entity->m_mLocal.m[3][1]};
}

float Distance2(plat::Vec2 a, plat::Vec2 b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

void SetVisible(CEntity* entity, bool visible)
{
    entity->m_bVisible = visible;
    entity->UpdateVisibility();
}

} // namespace

plat::Vec2 CAIGameLogic::GetCellCentre(int row, int column) const
{
    plat::Vec2 centre;
    field_lattice::CellCentre(row, column, m_fOriginX, m_fOriginY, centre.x, centre.y);
    return centre;
}

bool CAIGameLogic::TileAtPoint(float x, float y, int out[2]) const
{
    const float dx = x - m_fOriginX;
    const float dy = y - m_fOriginY;
    const float cs = std::cos(-kPi / 4.0f);
    const float sn = std::sin(-kPi / 4.0f);
    const float u = dx * cs - dy * sn;
    const float v = dx * sn + dy * cs;
    // Truncated toward zero: up to one cell beyond the low edges still maps to 0. A point far
    // outside (or not a number) is refused before it is made an integer.
    const float columnF = (u + kHalfSide) * 0.0390625f;
    const float rowF = (v + kHalfSide) * 0.0390625f;
    if (!(rowF > -1.0f && rowF < kSize && columnF > -1.0f && columnF < kSize))
        return false;
    const int column = static_cast<int>(columnF);
    const int row = static_cast<int>(rowF);
    const CFieldCell& cell = Cell(row, column);
    if (cell.m_bHole || cell.m_iTileKind == -1)
        return false;
    out[0] = row;
    out[1] = column;
    return true;
}

CFieldBall* CAIGameLogic::PickBallAtMouse(bool tilesCover) const
{
    const plat::Vec2 mouse = GetMousePosition();
    int cell[2];
    if (tilesCover && TileAtPoint(mouse.x, mouse.y, cell))
        return nullptr;
    for (CFieldBall* ball : m_Balls)
        if (ball->m_pEntity && Distance2(EntityPosition(ball->m_pEntity), mouse) < kPickRadius2)
            return ball;
    return nullptr;
}

void CAIGameLogic::ShowSelectionMark(CFieldBall* ball, bool show)
{
    if (!ball || !ball->m_pEntity)
        return;
    if (CEntity* mark = ball->m_pEntity->FindChild("Selection"))
        SetVisible(mark, show);
}

void CAIGameLogic::MarkSwapPartners(CFieldBall* selected, bool refresh)
{
    if (refresh)
        for (CFieldBall* ball : m_Balls)
            if (ball->m_bMarked)
            {
                ball->m_bMarked = false;
                ShowSelectionMark(ball, false);
            }
    if (!selected || !selected->m_pEntity)
        return;
    const plat::Vec2 from = EntityPosition(selected->m_pEntity);
    for (CFieldBall* ball : m_Balls)
    {
        if (ball == selected || ball->m_bLocked || !ball->m_pEntity)
            continue;
        if (m_iTransparencyLeft == 0 && Cell(ball->m_iRow, ball->m_iColumn).m_iTileKind != -1)
            continue; // under a tile
        const bool near =
            Distance2(EntityPosition(ball->m_pEntity), from) < static_cast<float>(m_iBallsHighLightDistance2);
        if (!near && !refresh)
            continue;
        if (ball->m_bMarked != near)
        {
            ball->m_bMarked = near;
            ShowSelectionMark(ball, near);
        }
    }
}

void CAIGameLogic::PlaceBallPointers()
{
    // A pointer the scene has deleted is passed over: the next live one takes its place.
    auto alive = [this](std::size_t i) { return IsFieldEntityAlive(m_BallPointers[i], m_BallPointerIDs[i]); };
    for (std::size_t i = 0; i < m_BallPointers.size(); ++i)
        if (alive(i))
            SetVisible(m_BallPointers[i], false);
    if (!m_pSelectedBall || !m_pSelectedBall->m_pEntity)
        return;
    const plat::Vec2 from = EntityPosition(m_pSelectedBall->m_pEntity);
    std::size_t next = 0;
    for (CFieldBall* ball : m_Balls)
    {
        while (next < m_BallPointers.size() && !alive(next))
            ++next;
        if (next >= m_BallPointers.size())
            break;
        if (!ball->m_bMarked || !ball->m_pEntity)
            continue;
        const gfx::Matrix& target = ball->m_pEntity->m_mLocal;
        float dx = target.m[3][0] - from.x;
        float dy = target.m[3][1] - from.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length != 0.0f)
        {
            dx /= length;
            dy /= length;
        }
        // The angle of the direction, so that the pointer's +X axis points along it.
        const float turn = std::acos(std::clamp(-dx, -1.0f, 1.0f)); // rounding may pass 1
        const float angle = dy > 0.0f ? kPi - turn : kPi + turn;
        CEntity* pointer = m_BallPointers[next++];
        gfx::Matrix m = gfx::Matrix::Identity();
        m.m[0][0] = std::cos(angle);
        m.m[0][1] = std::sin(angle);
        m.m[1][0] = -std::sin(angle);
        m.m[1][1] = std::cos(angle);
        m.m[3][0] = target.m[3][0];
        m.m[3][1] = target.m[3][1];
        m.m[3][2] = target.m[3][2] - 0.02f;
        pointer->m_mLocal = m;
        pointer->UpdateMatrices(false);
        SetVisible(pointer, true);
    }
}

plat::Vec3 CAIGameLogic::GetBallPosition(const CFieldBall* ball) const
{
    if (ball->m_pEntity)
    {
        const gfx::Matrix& m = ball->m_pEntity->m_mLocal;
        return {m.m[3][0], m.m[3][1], m.m[3][2]};
    }
    // A ball without an entity does not move: it stands at its cell.
    const plat::Vec2 centre = GetCellCentre(ball->m_iRow, ball->m_iColumn);
    return {centre.x, centre.y, kBallDepth};
}

void CAIGameLogic::ExchangeBalls(CFieldBall* a, CFieldBall* b)
{
    std::swap(a->m_iRow, b->m_iRow);
    std::swap(a->m_iColumn, b->m_iColumn);
    Cell(a->m_iRow, a->m_iColumn).m_pBall = a;
    Cell(b->m_iRow, b->m_iColumn).m_pBall = b;
}
