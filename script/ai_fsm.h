// The behaviour that attaches a hierarchical state machine written in Lua to an entity. Its XML
// names a script under "Scripts\"; the script defines state classes derived from "CAIFSMState"
// and a global function "CreateFSM" that builds the tree of states under the root it is given.
// Each tick the machine hands its entity to the states (first tick), finds the next state,
// switches to it when it changed, and ticks the current state.
#pragma once

#include "entities/ai.h"
#include "script/ai_fsm_state_root.h"
#include "script/scriptable.h"

#include <string>

class enXml;

class CAIFSM : public C_AI
{
  public:
    explicit CAIFSM(const enXml* element);
    // Destroys the root (unlinking every state), then closes the script state.
    ~CAIFSM() override;

    // Loads the script and lets its "CreateFSM" build the machine; false when there is no script
    // or no copy of it loads and defines "CreateFSM" (the machine keeps its lone root).
    bool CreateFSM();
    void Tick() override;

    CScriptable& GetScriptState() { return m_Script; }
    CAIFSMState_Root& GetRoot() { return m_Root; }

    std::string m_sScriptSource;

  private:
    // Declared in the reverse order of their destruction.
    CScriptable m_Script;
    CAIFSMState_Root m_Root;
};
