// The play field's invariants, for any test that runs a field (the field harness, the real
// program's random play): balls and cells point at each other, no ball stands on a hole or a
// ray's cell, colours are in range, and the tile and lock counts match the lattice.
#pragma once

#include "game/field/ai_game_logic.h"

#include <string>

// An empty string when the invariants hold, else one line for each fault.
inline std::string FieldInvariantFaults(const CAIGameLogic& logic, int numColors)
{
    std::string faults;
    int balls = 0, tiles = 0, locks = 0;
    for (const CFieldCell& cell : logic.m_Cells)
    {
        // Made only for a fault: the check runs after every tick of long runs.
        const auto at = [&cell]
        { return " at " + std::to_string(cell.m_iRow) + "," + std::to_string(cell.m_iColumn) + "\n"; };
        if (cell.m_pBall)
        {
            ++balls;
            const CFieldBall* ball = cell.m_pBall;
            if (ball->m_iRow != cell.m_iRow || ball->m_iColumn != cell.m_iColumn)
                faults += "ball's cell does not point back" + at();
            if (cell.m_bHole || cell.m_bRayBlocked)
                faults += "ball on a hole or ray cell" + at();
            if (!(ball->m_iColor >= 0 && ball->m_iColor < numColors) && ball->m_iColor != 8)
                faults += "colour " + std::to_string(ball->m_iColor) + at();
            locks += ball->m_bLocked;
        }
        if (!cell.m_bHole && cell.m_iTileKind != -1 && cell.m_iTileKind != 7)
            ++tiles;
    }
    // Both ways: every ball of the list stands on the cell it names, and no cell holds a ball
    // the list lacks (the counts then match).
    for (const CFieldBall* ball : logic.m_Balls)
    {
        if (ball->m_iRow < 0 || ball->m_iRow >= 32 || ball->m_iColumn < 0 || ball->m_iColumn >= 32)
            faults += "ball off the lattice\n";
        else if (logic.Cell(ball->m_iRow, ball->m_iColumn).m_pBall != ball)
            faults += "ball of the list on no cell at " + std::to_string(ball->m_iRow) + "," +
                      std::to_string(ball->m_iColumn) + "\n";
    }
    if (balls != static_cast<int>(logic.m_Balls.size()))
        faults += std::to_string(balls) + " balls on cells but " + std::to_string(logic.m_Balls.size()) +
                  " in the list\n";
    const int tilesLeft = logic.m_iTilesLeft < 0 ? 0 : logic.m_iTilesLeft;
    const int locksLeft = logic.m_iLocksLeft < 0 ? 0 : logic.m_iLocksLeft;
    if (tiles != tilesLeft)
        faults += "tiles " + std::to_string(tiles) + " but " + std::to_string(tilesLeft) + " counted\n";
    if (locks != locksLeft)
        faults += "locks " + std::to_string(locks) + " but " + std::to_string(locksLeft) + " counted\n";
    return faults;
}
