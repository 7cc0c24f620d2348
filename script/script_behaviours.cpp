#include "script/script_behaviours.h"

#include "entities/ai_boot.h"
#include "script/ai_fsm.h"

void RegisterScriptBehaviours()
{
    // The factory keeps the first creator of a name, so a second call changes nothing.
    g_AIBoot.Register("CAIFSM", &CreateAIOf<CAIFSM>);
}
