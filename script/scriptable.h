// The owner of one Lua state with the program's conventions for scripts: which libraries a
// script sees (base with coroutines, math, string, table; no io, os, debug or package), how a
// script file is found ("Scripts" files are stored as ".lub", loose beside the program or in
// the pack, a loose one that does not load giving way to the pack's copy), how a failed script
// is reported (the `_ALERT` box and log line, and the program goes on) and how a fault in a call
// from the program into Lua ends the program (box, log lines, exit code 1). The binding library
// is open in every state, with the host functions RunString, RunScript and WriteLogMessage.
#pragma once

#include <string>
#include <vector>

struct lua_State;

class CScriptable
{
  public:
    CScriptable();
    virtual ~CScriptable();
    CScriptable(const CScriptable&) = delete;
    CScriptable& operator=(const CScriptable&) = delete;

    lua_State* GetLuaState() const { return m_pLuaState; }

    // Runs one script file: `name` with its last three letters made "lub", absolute against the
    // executable's folder, the loose copy if it loads, else the pack's (script::DoFile), a copy
    // loading only when it leaves each of `functions` defined. 0 on success (then
    // OnScriptLoaded), -1 when no file was found (logged), else the status of the failed load or
    // run (a Lua error already shown through `_ALERT`). A name shorter than three characters
    // loads nothing and answers 0.
    int LoadScript(const std::string& name, const std::vector<std::string>& functions = {});
    virtual void OnScriptLoaded() {}

    // A Lua error while the program called into Lua, its message on top of the stack: box,
    // log lines, then the program ends with exit code 1.
    [[noreturn]] static void OnLuaError(lua_State* L);
    // A Lua value (on top of the stack) that cannot become the type the program asked for.
    [[noreturn]] static void OnLuaCastFailed(lua_State* L, const char* typeName);
    // The `_ALERT` of every state: shows and logs "Lua script syntax error: " and its arguments.
    static int AlertHandler(lua_State* L);

  protected:
    lua_State* m_pLuaState = nullptr;
};

// Binds "RunString" and "RunScript" into the state.
void RegisterScriptLua(lua_State* L);
// Binds "WriteLogMessage"(text), written whatever the log level, and "WriteLogMessage"(level,
// text); the text is written as it stands.
void RegisterLogLua(lua_State* L);
