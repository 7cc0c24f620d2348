#include "tools/lua_recipe.h"

#include <lua5.2/lauxlib.h>
#include <lua5.2/lua.h>
#include <lua5.2/lualib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace
{

// Registry keys (their addresses are unique).
char g_RecipeKey;
char g_IncludedKey;

LuaRecipe* Owner(lua_State* L)
{
    lua_rawgetp(L, LUA_REGISTRYINDEX, &g_RecipeKey);
    auto* recipe = static_cast<LuaRecipe*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return recipe;
}

bool StartsWith(const std::string& s, const std::string& prefix)
{
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// Splits "where:123: rest" when it starts with `where`; false otherwise.
bool SplitPosition(const std::string& message, const std::string& where, int& line, std::string& rest)
{
    if (where.empty() || !StartsWith(message, where + ":"))
        return false;
    std::size_t i = where.size() + 1;
    std::size_t digits = i;
    while (digits < message.size() && message[digits] >= '0' && message[digits] <= '9')
        ++digits;
    if (digits == i || message.compare(digits, 2, ": ") != 0)
        return false;
    line = std::atoi(message.substr(i, digits - i).c_str());
    rest = message.substr(digits + 2);
    return true;
}

// Lua names a chunk by a shortened file name ("short:12: message"); this gives the error the full
// file name instead. False when the message has no position.
bool WithFullName(const std::string& message, const std::string& file, std::string& out)
{
    const std::size_t colon = message.find(':');
    int line = 0;
    std::string rest;
    if (colon == std::string::npos || !SplitPosition(message, message.substr(0, colon), line, rest))
        return false;
    out = file + ":" + std::to_string(line) + ": " + rest;
    return true;
}

// The message handler of every run: gives the error the full file name and line of the Lua code
// that raised it, in the form compilers use, so build logs and editors can point at it.
int MessageHandler(lua_State* L)
{
    const char* raw = lua_tostring(L, 1);
    std::string message = raw ? raw : std::string("(error object is a ") + luaL_typename(L, 1) + " value)";
    LuaRecipe* recipe = Owner(L);
    // Errors that already carry a full position (syntax errors of included files).
    for (const std::string& file : recipe->FilesRead())
    {
        int line = 0;
        std::string rest;
        if (SplitPosition(message, file, line, rest))
        {
            lua_pushstring(L, (file + ":" + std::to_string(line) + ": error: " + rest).c_str());
            return 1;
        }
    }
    lua_Debug ar;
    for (int level = 1; lua_getstack(L, level, &ar); ++level)
    {
        lua_getinfo(L, "Sl", &ar);
        if (ar.currentline <= 0 || ar.source[0] != '@')
            continue;
        int line = 0;
        std::string rest = message;
        SplitPosition(message, ar.short_src, line, rest);
        std::string text =
            std::string(ar.source + 1) + ":" + std::to_string(ar.currentline) + ": error: " + rest;
        lua_pushstring(L, text.c_str());
        return 1;
    }
    lua_pushstring(L, ("error: " + message).c_str());
    return 1;
}

// math.random and math.randomseed over a generator of our own: the C library's rand() differs
// between systems, and a recipe must draw the same picture everywhere.
std::uint32_t* RandomState(lua_State* L)
{
    return static_cast<std::uint32_t*>(lua_touserdata(L, lua_upvalueindex(1)));
}

double NextRandom(std::uint32_t& state)
{
    auto step = [&state]
    {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFFu;
    };
    const std::uint32_t high = step();
    const std::uint32_t low = step();
    return static_cast<double>((high << 15) | low) / static_cast<double>(1u << 30);
}

int MathRandom(lua_State* L)
{
    const double r = NextRandom(*RandomState(L));
    switch (lua_gettop(L))
    {
    case 0:
        lua_pushnumber(L, r);
        return 1;
    case 1:
    case 2:
    {
        const lua_Number low = lua_gettop(L) == 2 ? luaL_checknumber(L, 1) : 1;
        const lua_Number high = luaL_checknumber(L, lua_gettop(L));
        luaL_argcheck(L, low <= high, lua_gettop(L), "interval is empty");
        lua_pushnumber(L, std::floor(r * (high - low + 1)) + low);
        return 1;
    }
    default:
        return luaL_error(L, "wrong number of arguments");
    }
}

int MathRandomSeed(lua_State* L)
{
    *RandomState(L) = static_cast<std::uint32_t>(static_cast<std::int64_t>(luaL_checknumber(L, 1)));
    return 0;
}

} // namespace

LuaRecipe::LuaRecipe() : m_L(luaL_newstate())
{
    lua_State* L = m_L;
    lua_pushlightuserdata(L, this);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &g_RecipeKey);
    lua_newtable(L);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &g_IncludedKey);

    // The safe libraries only: no files, no clock, no processes, no modules by search path.
    const luaL_Reg libraries[] = {{"_G", luaopen_base},
                                  {LUA_TABLIBNAME, luaopen_table},
                                  {LUA_STRLIBNAME, luaopen_string},
                                  {LUA_MATHLIBNAME, luaopen_math},
                                  {LUA_BITLIBNAME, luaopen_bit32}};
    for (const luaL_Reg& lib : libraries)
    {
        luaL_requiref(L, lib.name, lib.func, 1);
        lua_pop(L, 1);
    }
    for (const char* name : {"dofile", "loadfile"})
    {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_pushcfunction(L, &LuaRecipe::Include);
    lua_setglobal(L, "include");

    lua_getglobal(L, LUA_MATHLIBNAME);
    auto* state = static_cast<std::uint32_t*>(lua_newuserdata(L, sizeof(std::uint32_t)));
    *state = 1;
    lua_pushvalue(L, -1);
    lua_pushcclosure(L, MathRandom, 1);
    lua_setfield(L, -3, "random");
    lua_pushcclosure(L, MathRandomSeed, 1);
    lua_setfield(L, -2, "randomseed");
    lua_pop(L, 1);
}

LuaRecipe::~LuaRecipe()
{
    lua_close(m_L);
}

int LuaRecipe::RaiseError(lua_State* L, const char* message)
{
    return luaL_error(L, "%s", message);
}

bool LuaRecipe::RunFile(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    const std::string name = ec ? path : full.lexically_normal().string();
    if (std::find(m_FilesRead.begin(), m_FilesRead.end(), name) == m_FilesRead.end())
        m_FilesRead.push_back(name);
    return Run(luaL_loadfile(m_L, name.c_str()), 1);
}

bool LuaRecipe::RunText(const std::string& text, const std::string& name)
{
    if (std::find(m_FilesRead.begin(), m_FilesRead.end(), name) == m_FilesRead.end())
        m_FilesRead.push_back(name);
    return Run(luaL_loadbuffer(m_L, text.data(), text.size(), ("@" + name).c_str()), 1);
}

bool LuaRecipe::Run(int loadStatus, int results)
{
    lua_State* L = m_L;
    m_Error.clear();
    if (loadStatus != LUA_OK)
    {
        // Syntax errors and unreadable files: Lua gives "short-name:line: message" or
        // "cannot open ..."; the last file read is the one that failed.
        const std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "cannot load";
        lua_pop(L, 1);
        const std::string& file = m_FilesRead.back();
        std::string positioned;
        int line = 0;
        std::string rest;
        m_Error = WithFullName(message, file, positioned) && SplitPosition(positioned, file, line, rest)
                      ? file + ":" + std::to_string(line) + ": error: " + rest
                      : file + ": error: " + message;
        return false;
    }
    lua_pushcfunction(L, MessageHandler);
    lua_insert(L, -2);
    const int base = lua_gettop(L) - 1;
    const int status = lua_pcall(L, 0, results, base);
    lua_remove(L, base);
    if (status != LUA_OK)
    {
        m_Error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "error: unknown error";
        lua_pop(L, 1);
        return false;
    }
    return true;
}

// Lua errors unwind with longjmp, past C++ destructors: the C++ objects here live in inner
// scopes that end before any call that can raise.
int LuaRecipe::Include(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    {
        // Relative to the folder of the file that includes.
        std::filesystem::path base;
        lua_Debug ar;
        if (lua_getstack(L, 1, &ar) && lua_getinfo(L, "S", &ar) && ar.source[0] == '@')
            base = std::filesystem::path(ar.source + 1).parent_path();
        lua_pushstring(L, (base / name).lexically_normal().string().c_str()); // 2: full name
    }
    lua_rawgetp(L, LUA_REGISTRYINDEX, &g_IncludedKey); // 3: results by full name
    lua_pushvalue(L, 2);
    lua_rawget(L, 3);
    if (!lua_isnil(L, -1))
        return 1; // each file runs once; later includes share its result
    lua_pop(L, 1);

    bool loaded = false;
    {
        const std::string full = lua_tostring(L, 2);
        LuaRecipe* recipe = Owner(L);
        if (std::find(recipe->m_FilesRead.begin(), recipe->m_FilesRead.end(), full) ==
            recipe->m_FilesRead.end())
            recipe->m_FilesRead.push_back(full);
        loaded = luaL_loadfile(L, full.c_str()) == LUA_OK;
        if (!loaded)
        {
            const std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
            std::string positioned;
            if (!WithFullName(message, full, positioned))
                positioned = "cannot include '" + std::string(name) + "': " + message;
            lua_pop(L, 1);
            lua_pushstring(L, positioned.c_str());
        }
    }
    if (!loaded)
        return lua_error(L);
    lua_call(L, 0, 1);
    if (lua_isnil(L, -1))
    {
        lua_pop(L, 1);
        lua_pushboolean(L, 1);
    }
    lua_pushvalue(L, 2);
    lua_pushvalue(L, -2);
    lua_rawset(L, 3);
    return 1;
}
