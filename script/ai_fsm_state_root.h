// The root of every script-driven state machine: always willing to be entered, never to be
// left. It keeps the current state (never null; itself at first), finds the next state along
// the active path each tick and switches to it.
#pragma once

#include "script/ai_fsm_state.h"

class CAIFSMState_Root : public CAIFSMState
{
  public:
    CAIFSMState_Root() = default;
    ~CAIFSMState_Root() override;

    bool EnterCondition() override { return true; }
    bool ExitCondition() override { return false; }
    CAIFSMState_Root* AsRoot() override { return this; }

    CAIFSMState* FindNextState();
    void SwitchToState(CAIFSMState* next);
    CAIFSMState* GetCurrentState() const { return m_pCurrentState; }
    CEntity* GetEntity() { return GetEntityController().GetEntity(); }

    // A subtree is being unlinked from `parent`: when it holds the current state, the machine
    // switches to `parent` first.
    void OnSubtreeLeaving(CAIFSMState* subtree, CAIFSMState* parent);
    // A state is being destroyed while linked: when its subtree holds the current state, the
    // root becomes current without any calls (nothing may call into Lua from a destructor).
    void OnSubtreeDestroyed(CAIFSMState* subtree);

  private:
    CAIFSMState* m_pCurrentState = this;
};
