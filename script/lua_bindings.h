// The script interface: which classes and functions of the engine and the game a state
// machine's Lua state sees. RegisterLuaBindings registers, in this order, the entity handle,
// the music manager, the broker, the frontend manager and the game manager, then the state
// class "CAIFSMState" (derivable by scripts) and the opaque "CEntity". The registrations of the
// classes of lower libraries live here, so those libraries stay free of the binding library:
// each reaches only the public operations of its class. Every state needs luabind opened on it
// (CScriptable does that).
#pragma once

struct lua_State;

void RegisterLuaBindings(lua_State* L);

// "GetMusicManager", "CMusicManager", "CSoundChannel" (a value), "CSoundSample".
void RegisterMusicManagerLua(lua_State* L);
// "GetBroker" and "CBroker" with the typed get and set operations (gets answer the value too).
void RegisterBrokerLua(lua_State* L);
// "GetFrontendManager" and "CFrontendManager" with "SwitchDialog" and "ActivateDialog".
void RegisterFrontendManagerLua(lua_State* L);
// "GetGameManager" and "gaGameManager".
void RegisterGameManagerLua(lua_State* L);
// "CAIFSMState" and "CEntity".
void RegisterStateLua(lua_State* L);
