// One ball of the play field: the cell it belongs to, the "Ball" entity that draws it, its
// colour and its state (marked, matched, locked, scaling in, falling, counter, field bonus).
#pragma once

#include <cstdint>

class CEntity;

struct CFieldBall
{
    int m_iRow = -1;
    int m_iColumn = -1;
    CEntity* m_pEntity = nullptr;
    std::int32_t m_iEntityID = -1; // to tell whether the scene has deleted the entity already
    float m_fSpin = 0.0f;          // radians about the view axis
    float m_fFallSpeed = 0.0f;     // field units per tick
    float m_fFallCarry = 0.0f;
    int m_iColor = 0; // 0..6, 8 for a field-bonus ball
    bool m_bMarked = false;
    bool m_bMatched = false;
    bool m_bLocked = false;
    int m_iScaleTicks = 0;
    int m_iCounter = -1;    // -1 no counter
    int m_iFieldBonus = -1; // -1, or 0 bomb, 1 lightning, 2 horizontal lightning
};
