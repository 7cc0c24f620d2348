#include "script/scriptable.h"

#include "core/debug_log.h"
#include "core/file_functions.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "script/lua_runner.h"

#include <lua5.2/lualib.h>
#include <luabind/luabind.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{

void ShowError(const std::string& text)
{
    plat::ShowMessageBox("ERROR", text, plat::MessageBoxIcon::Error);
}

// The value on top of the stack as text, whatever its type.
std::string TopAsText(lua_State* L)
{
    if (!L || lua_gettop(L) == 0)
        return "none";
    switch (lua_type(L, -1))
    {
    case LUA_TSTRING:
    case LUA_TNUMBER:
        return lua_tostring(L, -1);
    case LUA_TBOOLEAN:
        return lua_toboolean(L, -1) ? "true" : "false";
    default:
        return luaL_typename(L, -1);
    }
}

// The string argument of a host function; anything else ends the program as a failed cast.
std::string StringArgument(lua_State* L)
{
    if (lua_type(L, 1) != LUA_TSTRING)
    {
        lua_pushvalue(L, 1);
        CScriptable::OnLuaCastFailed(L, "std::string");
    }
    std::size_t length = 0;
    const char* text = lua_tolstring(L, 1, &length);
    return std::string(text, length);
}

int RunStringBody(lua_State* L)
{
    const std::string code = StringArgument(L);
    lua_pushinteger(L, script::DoString(L, code));
    return 1;
}

int RunScriptBody(lua_State* L)
{
    const std::string name = StringArgument(L);
    if (name.size() < 3)
    {
        lua_pushinteger(L, 0);
        return 1;
    }
    const std::string path = MakeFullPath(script::ScriptFileName("Scripts\\" + name));
    const int status = script::DoFile(L, path);
    if (status != 0)
    {
        const std::string code = status == script::kFileNotFound ? "File not found" : std::to_string(status);
        ShowError("Error! Failed to run script file (" + path + ").\nError code: " + code);
        CDebugLog::Instance()->Print(1, "Error! Failed to run script file (%s). Error code: %s", path.c_str(),
                                     code.c_str());
    }
    lua_pushinteger(L, status);
    return 1;
}

int RunString(lua_State* L)
{
    return script::RunGuarded(L, RunStringBody);
}

int RunScript(lua_State* L)
{
    return script::RunGuarded(L, RunScriptBody);
}

int AlertBody(lua_State* L)
{
    std::string text = "Lua script syntax error: ";
    const int count = lua_gettop(L);
    for (int i = 1; i <= count; ++i)
    {
        if (i > 1)
            text += '\t';
        lua_getglobal(L, "tostring");
        if (lua_isfunction(L, -1))
        {
            lua_pushvalue(L, i);
            if (lua_pcall(L, 1, 1, 0) != LUA_OK)
            {
                script::RethrowKeptException();
                lua_pop(L, 1); // a failing __tostring: the argument is left out
                continue;
            }
        }
        else
        {
            lua_pop(L, 1);
            lua_pushvalue(L, i);
        }
        if (const char* piece = lua_tostring(L, -1))
            text += piece;
        lua_pop(L, 1);
    }
    CDebugLog::Instance()->Print(1, "%s", text.c_str());
    ShowError(text);
    return 0;
}

// Lua 5.2 places a userdata's block 40 bytes into its allocation, 8 bytes off the 16 that the
// binding library's object records declare. The state's allocator shifts every block so that
// userdata land on 16: the shift is measured once on a probe state.
std::size_t g_AllocShift = 0;

void* ShiftedAlloc(void*, void* block, std::size_t, std::size_t size)
{
    char* base = block ? static_cast<char*>(block) - g_AllocShift : nullptr;
    if (size == 0)
    {
        std::free(base);
        return nullptr;
    }
    char* grown = static_cast<char*>(std::realloc(base, size + g_AllocShift));
    return grown ? grown + g_AllocShift : nullptr;
}

std::size_t MeasureShift()
{
    lua_State* probe = lua_newstate(ShiftedAlloc, nullptr);
    if (!probe)
        return 0;
    const auto address = reinterpret_cast<std::uintptr_t>(lua_newuserdata(probe, 1));
    lua_close(probe);
    return (16 - address % 16) % 16;
}

int Panic(lua_State* L)
{
    const char* message = lua_tostring(L, -1);
    CDebugLog::Instance()->Print(1, "Lua panic: %s", message ? message : "(no message)");
    return 0; // Lua aborts the program
}

lua_State* NewLuaState()
{
    static const bool measured = [] {
        g_AllocShift = MeasureShift();
        return true;
    }();
    (void)measured;
    lua_State* L = lua_newstate(ShiftedAlloc, nullptr);
    if (L)
        lua_atpanic(L, Panic);
    return L;
}

// The end of the program after a fault in a call into Lua.
[[noreturn]] void Terminate(const std::string& boxText)
{
    CDebugLog::Instance()->Print(1, "Terminating program abnormally.");
    ShowError(boxText);
    plat::ExitProgram(1);
}

} // namespace

CScriptable::CScriptable()
{
    m_pLuaState = NewLuaState();
    if (!m_pLuaState)
    {
        CDebugLog::Instance()->Print(1, "Error! Failed to open a Lua state.");
        return;
    }
    lua_State* L = m_pLuaState;
    luaL_requiref(L, "_G", luaopen_base, 1);
    luaL_requiref(L, LUA_COLIBNAME, luaopen_coroutine, 1);
    luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
    luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 1);
    luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
    lua_settop(L, 0);
    luabind::open(L);
    // The binding library reports its failures by exceptions, not through hooks: the program's
    // calls into Lua are protected calls of its own that take the fatal paths themselves.
    RegisterScriptLua(L);
    RegisterLogLua(L);
}

CScriptable::~CScriptable()
{
    if (m_pLuaState)
        lua_close(m_pLuaState);
}

int CScriptable::LoadScript(const std::string& name, const std::vector<std::string>& functions)
{
    if (name.size() < 3 || !m_pLuaState)
        return 0;
    const std::string path = MakeFullPath(script::ScriptFileName(name));
    lua_register(m_pLuaState, "_ALERT", AlertHandler);
    const int status = script::DoFile(m_pLuaState, path, functions);
    if (status == script::kFileNotFound)
    {
        CDebugLog::Instance()->Print(1, "Error: Failed to find LUA script file %s.", path.c_str());
        return -1;
    }
    if (status == 0)
        OnScriptLoaded();
    return status;
}

void CScriptable::OnLuaError(lua_State* L)
{
    const std::string message = TopAsText(L);
    char box[2048];
    std::snprintf(box, sizeof box, "Lua script has caused an error:\n%s\nTerminating program abnormally.",
                  message.c_str());
    CDebugLog::Instance()->Print(1, "Lua script has caused an error: %s", message.c_str());
    Terminate(box);
}

void CScriptable::OnLuaCastFailed(lua_State* L, const char* typeName)
{
    const std::string value = TopAsText(L);
    const char* type = typeName ? typeName : "";
    char box[2048];
    std::snprintf(box, sizeof box,
                  "Lua script has caused an error: the lua function's return value could not be "
                  "converted.\nValue: %s\nType Name: %s\nTerminating program abnormally.",
                  value.c_str(), type);
    CDebugLog::Instance()->Print(1,
                                 "Lua script has caused an error: the lua function's return value could "
                                 "not be converted. Value: %s. Type Name: %s.",
                                 value.c_str(), type);
    Terminate(box);
}

int CScriptable::AlertHandler(lua_State* L)
{
    return script::RunGuarded(L, AlertBody);
}

namespace
{

void WriteLogMessage(const std::string& text)
{
    CDebugLog::Instance()->PrintAlways("%s", text.c_str());
}

void WriteLogMessageAtLevel(int level, const std::string& text)
{
    CDebugLog::Instance()->Print(level, "%s", text.c_str());
}

} // namespace

void RegisterLogLua(lua_State* L)
{
    luabind::module(L)[(luabind::def("WriteLogMessage", &WriteLogMessage),
                       luabind::def("WriteLogMessage", &WriteLogMessageAtLevel))];
}

void RegisterScriptLua(lua_State* L)
{
    lua_register(L, "RunString", RunString);
    lua_register(L, "RunScript", RunScript);
}
