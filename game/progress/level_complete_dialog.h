// The level-complete dialog's behaviour. The play field waits on its live instance (the time
// bonus counts down while it lives, the level goes on once it is gone); while no such dialog has
// been made the pointer stays null and a completed level goes on at once.
#pragma once

class CAILevelCompleteDialog
{
  public:
    static inline CAILevelCompleteDialog* s_pInstance = nullptr;
};
