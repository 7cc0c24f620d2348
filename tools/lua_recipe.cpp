#include "tools/lua_recipe.h"

#include "platform/atomic_file.h"

#include <lua5.2/lauxlib.h>
#include <lua5.2/lua.h>
#include <lua5.2/lualib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace
{

// Registry keys (their addresses are unique).
char g_RecipeKey;
char g_IncludedKey;

// Instructions between two looks at the budget.
constexpr int kHookEvery = 10000;

CLuaRecipe* Owner(lua_State* L)
{
    lua_rawgetp(L, LUA_REGISTRYINDEX, &g_RecipeKey);
    auto* recipe = static_cast<CLuaRecipe*>(lua_touserdata(L, -1));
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

// Lua names a chunk by a shortened file name ("...ng/name.lua:12: message"); this gives the
// error the full file name instead. False when the message has no position.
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

std::string Positioned(const std::string& file, int line, const std::string& message)
{
    return file + ":" + std::to_string(line) + ": error: " + message;
}

// The message handler of every run: gives the error the full file name and the line of the Lua
// code it concerns, in the form compilers use.
int MessageHandler(lua_State* L)
{
    const char* raw = lua_tostring(L, 1);
    const std::string message =
        raw ? raw : std::string("(error object is a ") + luaL_typename(L, 1) + " value)";
    const CLuaRecipe* recipe = Owner(L);
    int line = 0;
    std::string rest;
    // Errors that already carry a full file name (syntax errors of included files).
    for (const std::string& file : recipe->FilesRead())
        if (SplitPosition(message, file, line, rest))
        {
            lua_pushstring(L, Positioned(file, line, rest).c_str());
            return 1;
        }
    // Errors positioned by Lua carry the short name of a chunk on the stack, and the line they
    // mean (error(message, 2) points at the caller, not the innermost line). Errors without a
    // position (error(message, 0), the budget) get the innermost Lua line.
    std::string innermost;
    int innermostLine = 0;
    lua_Debug ar;
    for (int level = 1; lua_getstack(L, level, &ar); ++level)
    {
        lua_getinfo(L, "Sl", &ar);
        if (ar.source[0] != '@')
            continue;
        if (SplitPosition(message, ar.short_src, line, rest))
        {
            lua_pushstring(L, Positioned(ar.source + 1, line, rest).c_str());
            return 1;
        }
        if (innermost.empty() && ar.currentline > 0)
        {
            innermost = ar.source + 1;
            innermostLine = ar.currentline;
        }
    }
    if (!innermost.empty())
        lua_pushstring(L, Positioned(innermost, innermostLine, message).c_str());
    else
        lua_pushstring(L, ("error: " + message).c_str());
    return 1;
}

// math.random and math.randomseed over a generator of our own: the C library's rand() differs
// between systems, and a recipe must make the same bytes everywhere.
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

// Make's rule syntax, as ninja reads it: spaces and '#' escaped, '$' doubled.
std::string DepPath(const std::string& path)
{
    std::string out;
    for (char c : path)
    {
        if (c == ' ' || c == '#')
            out += '\\';
        else if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

} // namespace

CLuaRecipe::CLuaRecipe() : m_pState(luaL_newstate())
{
    lua_State* L = m_pState;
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
    lua_pushcfunction(L, &CLuaRecipe::Include);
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

CLuaRecipe::~CLuaRecipe()
{
    lua_close(m_pState);
}

int CLuaRecipe::RaiseError(lua_State* L, const char* message)
{
    return luaL_error(L, "%s", message);
}

void CLuaRecipe::AddFileRead(const std::string& name)
{
    if (std::find(m_FilesRead.begin(), m_FilesRead.end(), name) == m_FilesRead.end())
        m_FilesRead.push_back(name);
}

bool CLuaRecipe::RunFile(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    const std::string name = ec ? path : full.lexically_normal().string();
    AddFileRead(name);
    return Run(luaL_loadfile(m_pState, name.c_str()));
}

bool CLuaRecipe::RunText(const std::string& text, const std::string& name)
{
    AddFileRead(name);
    return Run(luaL_loadbuffer(m_pState, text.data(), text.size(), ("@" + name).c_str()));
}

bool CLuaRecipe::Run(int loadStatus)
{
    lua_State* L = m_pState;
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
                      ? Positioned(file, line, rest)
                      : file + ": error: " + message;
        return false;
    }
    lua_pushcfunction(L, MessageHandler);
    lua_insert(L, -2);
    const int base = lua_gettop(L) - 1;
    m_BudgetLeft = kInstructionBudget;
    lua_sethook(L, &CLuaRecipe::CountHook, LUA_MASKCOUNT, kHookEvery);
    const int status = lua_pcall(L, 0, 1, base);
    lua_sethook(L, nullptr, 0, 0);
    lua_remove(L, base);
    if (status != LUA_OK)
    {
        m_Error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "error: unknown error";
        lua_pop(L, 1);
        return false;
    }
    return true;
}

// Raised without a position: the message handler names the line that was running.
void CLuaRecipe::CountHook(lua_State* L, lua_Debug*)
{
    CLuaRecipe* recipe = Owner(L);
    recipe->m_BudgetLeft -= kHookEvery;
    if (recipe->m_BudgetLeft >= 0)
        return;
    lua_pushfstring(L, "the recipe ran too long (over %d million Lua instructions)",
                    static_cast<int>(kInstructionBudget / 1000000));
    lua_error(L);
}

// Lua errors unwind with longjmp, past C++ destructors: the C++ objects here live in inner
// scopes that end before any call that can raise.
int CLuaRecipe::Include(lua_State* L)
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
        Owner(L)->AddFileRead(full);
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

bool CLuaRecipe::WriteDepfile(const std::string& depfile, const std::string& target,
                              const std::vector<std::string>& inputs)
{
    std::string rule = DepPath(target) + ":";
    for (const std::string& input : inputs)
        rule += " \\\n  " + DepPath(input);
    rule += "\n";
    return plat::WriteHostFileAtomically(depfile, rule.data(), rule.size());
}
