// The object behind every state a script makes from a class derived from "CAIFSMState": its
// five questions and steps call the script object's methods of the same names in protected
// mode (the bound defaults answer for those the script class leaves out). While linked into a
// tree or pinned by the machine it holds a strong reference to its script object, so Lua keeps
// both alive; neither linked nor pinned, Lua frees them.
// Included only by this folder's sources (it carries the binding library).
#pragma once

#include "script/ai_fsm_state.h"

#include <luabind/luabind.hpp>

class CAIFSMState_Wrapper : public CAIFSMState, public luabind::wrap_base
{
  public:
    CAIFSMState_Wrapper() = default;
    ~CAIFSMState_Wrapper() override;

    bool EnterCondition() override;
    void OnEnter() override;
    void Tick() override;
    bool ExitCondition() override;
    void OnExit() override;

    // The bound defaults, called when a script class does not define the method.
    static bool DefaultEnterCondition(CAIFSMState* state) { return state->CAIFSMState::EnterCondition(); }
    static void DefaultOnEnter(CAIFSMState* state) { state->CAIFSMState::OnEnter(); }
    static void DefaultTick(CAIFSMState* state) { state->CAIFSMState::Tick(); }
    static bool DefaultExitCondition(CAIFSMState* state) { return state->CAIFSMState::ExitCondition(); }
    static void DefaultOnExit(CAIFSMState* state) { state->CAIFSMState::OnExit(); }

    bool HoldsReference() const { return m_iReference >= 0; }

  protected:
    void HoldLink() override { Reference(); }
    void ReleaseLink() override;
    void HoldPin() override { Reference(); }
    void ReleasePin() override;
    bool IsHostOwned() const override { return false; }

  private:
    lua_State* ObjectState() const;
    // Takes the strong reference (once); drops it.
    void Reference();
    void Unreference();
    // Calls the script object's method; a condition's answer must be a Lua boolean. A Lua error
    // or another answer ends the program (CScriptable's fatal paths).
    bool CallMethod(const char* name, bool condition);

    lua_State* m_pObjectState = nullptr; // the state the script object lives in
    int m_iReference = -1;               // registry reference to the script object
};
