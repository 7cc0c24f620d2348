// One position of the play field's 32 by 32 lattice: its indices, what lies on it (ball, tile,
// hole, ray), its centre, its neighbours and its links for the fall's single pass.
#pragma once

#include <cstdint>
#include <vector>

class CEntity;
struct CFieldBall;

struct CFieldCell
{
    // Back to a new cell's state: no indices, no ball, no links, a hole-coded tile kind.
    void Reset() { *this = CFieldCell(); }

    int m_iRow = -1;
    int m_iColumn = -1;
    int m_iColor = -1; // the ball's colour at the last refresh, -1 when empty
    int m_iGroup = -1; // the refill's flood-fill mark, -1 when not visited
    bool m_bLocked = false;
    bool m_bHole = false;
    bool m_bRayBlocked = false;
    bool m_bCovered = false;
    std::vector<CFieldCell*> m_Neighbours; // no holes: (r+1, c), (r, c+1), (r-1, c), (r, c-1)
    CFieldBall* m_pBall = nullptr;
    int m_iTileKind = 7; // -1 none, 0 silver, 1 gold, 2 card, 3..6 colour tiles, 7 hole
    CEntity* m_pTileEntity = nullptr;
    std::int32_t m_iTileEntityID = -1; // to tell whether the scene has deleted it already
    int m_iTileHitTick = -1;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    CFieldCell* m_pNextInSweep = nullptr;
    CFieldCell* m_pNextRow = nullptr;    // (r+1, c) when it is no hole
    CFieldCell* m_pNextColumn = nullptr; // (r, c+1) when it is no hole
};
