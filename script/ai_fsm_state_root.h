// The root of every script-driven state machine: always willing to be entered, never to be
// left. It keeps the current state (never null; itself at first), finds the next state along
// the active path each tick and switches to it. A search or a switch calls into the scripts,
// which may change the tree meanwhile: the states it works with are pinned until it is over, a
// search whose result has left the tree keeps the current state, and a switch whose target left
// the tree during the old state's OnExit ends where the active path now ends.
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
    // Switches to a state of this machine's tree (others are refused).
    void SwitchToState(CAIFSMState* next);
    CAIFSMState* GetCurrentState() const { return m_pCurrentState; }
    CEntity* GetEntity() { return GetEntityController().GetEntity(); }

    // A subtree is being unlinked from `parent`: when it holds the current state, the machine
    // switches to `parent` first (not while the current state's OnExit runs in a switch: that
    // switch leaves it anyway).
    void OnSubtreeLeaving(CAIFSMState* subtree, CAIFSMState* parent);
    // A state is being destroyed while linked: when its subtree holds the current state, the
    // root becomes current without any calls (nothing may call into Lua from a destructor).
    void OnSubtreeDestroyed(CAIFSMState* subtree);

  private:
    // Clears the active links from the root down and sets them along `state`'s ancestors.
    void LinkActivePath(CAIFSMState* state);

    CAIFSMState* m_pCurrentState = this;
    bool m_bLeaving = false; // the old state's OnExit runs in a switch
};
