// Puts the scripting's behaviours ("CAIFSM", the Lua state machine) into the behaviour factory.
#pragma once

void RegisterScriptBehaviours();
