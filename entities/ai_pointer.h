// The base of the cursor behaviours (the frontend's, which follows the system pointer, and the
// game's, which moves by the mouse's own movement). A cursor moves once per tick, and it moves
// before any other behaviour runs: the entity manager calls MoveAll first in its update, so
// every reader of the broker's "Mouse" node and of the mouse hits sees, in the tick in which
// the input was read, where the pointer is now. A press that arrives together with a jump of
// the pointer (a tap on a touch screen, a pointer warped by another program) so lands on what
// lies under the pointer, not on what lay under it a tick before.
#pragma once

#include "entities/ai.h"

#include <vector>

class CAIPointer : public C_AI
{
  public:
    CAIPointer();
    ~CAIPointer() override;

    // Moves every living cursor whose entity is updated in this tick (it is active, and neither
    // it nor a parent is killed or stands still for the pause). True when that changed what
    // the broker's "Mouse" node says (the visibility or the position).
    static bool MoveAll();

  protected:
    // The cursor's move for one tick: its entity placed and the position and visibility
    // published in the broker's "Mouse" node. Runs once per tick.
    virtual void Move() = 0;
    // For the cursor's own tick: Move, unless MoveAll has moved the cursor since its last tick.
    void MoveOnce();

  private:
    bool m_bMoved = false;
    static inline std::vector<CAIPointer*> s_Living;
};
