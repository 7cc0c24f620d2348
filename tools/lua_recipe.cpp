#include "tools/lua_recipe.h"

#include <lua5.2/lauxlib.h>
#include <lua5.2/lua.h>
#include <lua5.2/lualib.h>

#include <cstring>

namespace
{

const char kBudgetKey[] = "recipe.budget";
constexpr int kHookEvery = 10000;

void CountHook(lua_State* L, lua_Debug*)
{
    lua_getfield(L, LUA_REGISTRYINDEX, kBudgetKey);
    const lua_Number left = lua_tonumber(L, -1) - kHookEvery;
    lua_pop(L, 1);
    lua_pushnumber(L, left);
    lua_setfield(L, LUA_REGISTRYINDEX, kBudgetKey);
    if (left < 0)
        luaL_error(L, "the recipe ran too long (over %d million Lua instructions)",
                   static_cast<int>(CLuaRecipe::kInstructionBudget / 1000000));
}

// Turns any error into text that starts with the recipe's file and line: errors raised by Lua
// code and by the tool's functions already carry them; others get the innermost Lua line.
int MessageHandler(lua_State* L)
{
    const char* message = lua_tostring(L, 1);
    if (!message)
        message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    lua_Debug ar;
    for (int level = 0; lua_getstack(L, level, &ar); ++level)
    {
        lua_getinfo(L, "Sl", &ar);
        if (ar.currentline <= 0)
            continue;
        const std::size_t n = std::strlen(ar.short_src);
        if (std::strncmp(message, ar.short_src, n) == 0 && message[n] == ':')
            lua_pushstring(L, message);
        else
            lua_pushfstring(L, "%s:%d: %s", ar.short_src, ar.currentline, message);
        return 1;
    }
    lua_pushstring(L, message);
    return 1;
}

void Remove(lua_State* L, const char* table, const char* name)
{
    if (table)
        lua_getglobal(L, table);
    else
        lua_pushglobaltable(L);
    lua_pushnil(L);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

// Lua shortens a long file name in its messages to its end ("...ata/Sound/x.wav.lua:3: ..."):
// the build's messages name the whole file.
void RestoreFileName(const std::string& path, std::string& error)
{
    const std::size_t colon = error.find(':');
    if (error.compare(0, 3, "...") != 0 || colon == std::string::npos)
        return;
    const std::string tail = error.substr(3, colon - 3);
    if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0)
        error = path + error.substr(colon);
}

} // namespace

CLuaRecipe::CLuaRecipe() : m_pState(luaL_newstate())
{
    lua_State* L = m_pState;
    const luaL_Reg libraries[] = {{"_G", luaopen_base},
                                  {LUA_TABLIBNAME, luaopen_table},
                                  {LUA_STRLIBNAME, luaopen_string},
                                  {LUA_MATHLIBNAME, luaopen_math}};
    for (const luaL_Reg& lib : libraries)
    {
        luaL_requiref(L, lib.name, lib.func, 1);
        lua_pop(L, 1);
    }
    // Nothing a recipe reads may come from outside its own file, nor change from run to run.
    Remove(L, nullptr, "dofile");
    Remove(L, nullptr, "loadfile");
    Remove(L, "math", "random");
    Remove(L, "math", "randomseed");
}

CLuaRecipe::~CLuaRecipe()
{
    lua_close(m_pState);
}

bool CLuaRecipe::Run(const std::string& path, int results, std::string& error)
{
    lua_State* L = m_pState;
    const int top = lua_gettop(L);
    lua_pushcfunction(L, MessageHandler);
    if (luaL_loadfile(L, path.c_str()) != LUA_OK)
    {
        // Syntax errors already read "file:line: message"; a missing file does not.
        error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "cannot load the recipe";
        RestoreFileName(path, error);
        if (error.compare(0, path.size(), path) != 0)
            error = path + ": " + error;
        lua_settop(L, top);
        return false;
    }
    lua_pushnumber(L, static_cast<lua_Number>(kInstructionBudget));
    lua_setfield(L, LUA_REGISTRYINDEX, kBudgetKey);
    lua_sethook(L, CountHook, LUA_MASKCOUNT, kHookEvery);
    const int status = lua_pcall(L, 0, results, top + 1);
    lua_sethook(L, nullptr, 0, 0);
    if (status != LUA_OK)
    {
        error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "unknown error";
        RestoreFileName(path, error);
        lua_settop(L, top);
        return false;
    }
    lua_remove(L, top + 1);
    return true;
}
