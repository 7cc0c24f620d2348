#include "script/lua_runner.h"

#include "core/file_functions.h"
#include "core/group_file.h"
#include "core/media_files.h"
#include "platform/host_paths.h"

#include <lua5.2/lua.hpp>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

namespace script
{

namespace
{

std::exception_ptr& KeptException()
{
    static std::exception_ptr kept;
    return kept;
}

// Hands the error message on top of the stack to `_ALERT` and pops it.
void Alert(lua_State* L)
{
    lua_getglobal(L, "_ALERT");
    if (lua_isfunction(L, -1))
    {
        lua_insert(L, -2);
        if (lua_pcall(L, 1, 0, 0) != LUA_OK)
        {
            RethrowKeptException();
            const char* message = lua_tostring(L, -1);
            std::fprintf(stderr, "zephon: %s\n", message ? message : "(error in _ALERT)");
            lua_pop(L, 1);
        }
        return;
    }
    lua_pop(L, 1);
    const char* message = lua_tostring(L, -1);
    std::fprintf(stderr, "zephon: %s\n", message ? message : "(error object is not a string)");
    lua_pop(L, 1);
}

// Runs the chunk a load left on the stack (or reports the load's failure).
int RunLoaded(lua_State* L, int loadStatus, int top)
{
    int status = loadStatus;
    if (status == LUA_OK)
        status = lua_pcall(L, 0, LUA_MULTRET, 0);
    if (status != LUA_OK)
    {
        RethrowKeptException();
        Alert(L);
    }
    lua_settop(L, top);
    return StatusFromLua(status);
}

// What the game does without a script no copy of which loads.
const tMediaKind kScriptKind{"the script is not run", true, true};

// How Lua names a chunk of this name at the start of its messages: the file's name after '@',
// cut at its front with "..." when long; "[string ...]" for a name without '@'.
std::string ShortSource(lua_State* L, const std::string& chunkName)
{
    if (luaL_loadbufferx(L, "", 0, chunkName.c_str(), "t") != LUA_OK)
    {
        lua_pop(L, 1);
        return {};
    }
    lua_Debug info;
    lua_getinfo(L, ">S", &info); // pops the function
    return info.short_src;
}

// The error on top of the stack of a chunk that did not load or run, in the words that follow
// its file's name ("line 3: unexpected symbol near 'x'", "truncated precompiled chunk").
std::string WhyItFailed(lua_State* L, const std::string& chunkName)
{
    if (!lua_isstring(L, -1))
        return std::string("it raised an error that is a ") + luaL_typename(L, -1) + " value";
    std::string why = lua_tostring(L, -1);
    const auto cut = [&why](const std::string& name)
    {
        if (name.empty() || why.compare(0, name.size(), name) != 0 || why.compare(name.size(), 1, ":") != 0)
            return false;
        why.erase(0, name.size() + 1);
        return true;
    };
    if (cut(ShortSource(L, chunkName)))
    {
        std::size_t digits = 0;
        while (digits < why.size() && std::isdigit(static_cast<unsigned char>(why[digits])))
            ++digits;
        if (digits > 0 && why.compare(digits, 2, ": ") == 0)
            why = "line " + why.substr(0, digits) + ": " + why.substr(digits + 2);
    }
    else // the loader of precompiled chunks names the chunk whole, without its '@'
        cut(chunkName[0] == '@' ? chunkName.substr(1) : chunkName);
    while (!why.empty() && why.front() == ' ')
        why.erase(0, 1);
    return why.empty() ? "it fails as it runs" : why;
}

} // namespace

int StatusFromLua(int luaStatus)
{
    switch (luaStatus)
    {
    case LUA_OK:
        return kStatusOk;
    case LUA_ERRSYNTAX:
        return kStatusSyntax;
    case LUA_ERRMEM:
        return kStatusMemory;
    case LUA_ERRERR:
        return kStatusErrorHandler;
    case LUA_ERRFILE:
        return kStatusFile;
    default: // a run-time error, also one raised by a finaliser
        return kStatusRun;
    }
}

int DoBuffer(lua_State* L, const char* data, std::size_t size, const std::string& chunkName)
{
    const int top = lua_gettop(L);
    return RunLoaded(L, luaL_loadbufferx(L, data, size, chunkName.c_str(), nullptr), top);
}

int DoString(lua_State* L, const std::string& code)
{
    const int top = lua_gettop(L);
    return RunLoaded(L, luaL_loadbufferx(L, code.data(), code.size(), code.c_str(), nullptr), top);
}

int DoFile(lua_State* L, const std::string& path, const std::vector<std::string>& functions)
{
    const CGroupFile::tFile* entry = CGroupFile::Instance()->FindFile(path);
    if (!PathExists(path) && (!entry || entry->m_Size == 0))
        return kFileNotFound;
    const int top = lua_gettop(L);
    int status = kStatusFile; // of the last copy tried
    int firstError = LUA_NOREF;
    const auto run = [&](const tMediaPlace& place, std::string& why)
    {
        // A function a refused copy defined is not taken for the next copy's.
        for (const std::string& name : functions)
        {
            lua_pushnil(L);
            lua_setglobal(L, name.c_str());
        }
        // A loose file's messages name it where it is on this machine.
        const std::string chunkName =
            place.m_bPacked ? place.m_sPath : "@" + plat::HostPathForMessage(place.m_sPath);
        const char* data = reinterpret_cast<const char*>(place.m_Bytes.data());
        // Lua runs a precompiled chunk unchecked, and one with a byte changed can crash the
        // program: those are taken from the pack alone, whose entries are checked. A loose file
        // is read as Lua text only.
        const bool precompiled = !place.m_bPacked && place.m_Bytes.size() >= sizeof LUA_SIGNATURE - 1 &&
                                 std::memcmp(data, LUA_SIGNATURE, sizeof LUA_SIGNATURE - 1) == 0;
        int result = luaL_loadbufferx(L, data, place.m_Bytes.size(), chunkName.c_str(),
                                      place.m_bPacked ? nullptr : "t");
        if (result == LUA_OK)
            result = lua_pcall(L, 0, 0, 0);
        if (result != LUA_OK)
        {
            RethrowKeptException();
            status = StatusFromLua(result);
            if (precompiled)
            {
                lua_pop(L, 1);
                const std::string message =
                    ShortSource(L, chunkName) +
                    ": it is precompiled, and a script beside the program is read only as Lua text";
                lua_pushstring(L, message.c_str());
            }
            why = WhyItFailed(L, chunkName);
            if (firstError == LUA_NOREF)
                firstError = luaL_ref(L, LUA_REGISTRYINDEX);
            lua_settop(L, top);
            return false;
        }
        for (const std::string& name : functions)
        {
            lua_getglobal(L, name.c_str());
            const bool defined = lua_isfunction(L, -1);
            lua_pop(L, 1);
            if (!defined)
            {
                status = kStatusRun;
                why = "it does not define the function " + name;
                return false;
            }
        }
        status = kStatusOk;
        return true;
    };
    const bool loaded = CMediaFiles::Instance()->Load({path}, kScriptKind, run);
    if (firstError != LUA_NOREF)
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, firstError);
        luaL_unref(L, LUA_REGISTRYINDEX, firstError);
        if (loaded)
            lua_pop(L, 1);
        else
            Alert(L);
    }
    lua_settop(L, top);
    return loaded ? kStatusOk : status;
}

std::string ScriptFileName(const std::string& name)
{
    if (name.size() < 3)
        return name;
    return name.substr(0, name.size() - 3) + "lub";
}

int RunGuarded(lua_State* L, int (*body)(lua_State*))
{
    int results = 0;
    bool failed = false;
    try
    {
        results = body(L);
    }
    catch (...)
    {
        KeptException() = std::current_exception();
        failed = true;
    }
    if (failed)
    {
        lua_pushliteral(L, "a program fault ended this call");
        return lua_error(L);
    }
    return results;
}

void RethrowKeptException()
{
    if (std::exception_ptr kept = std::exchange(KeptException(), nullptr))
        std::rethrow_exception(kept);
}

} // namespace script
