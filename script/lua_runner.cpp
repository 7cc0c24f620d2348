#include "script/lua_runner.h"

#include "core/file_functions.h"
#include "core/group_file.h"
#include "platform/host_paths.h"

#include <lua5.2/lua.hpp>

#include <cstdio>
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

bool ReadHostFile(const std::string& path, std::vector<char>& data)
{
    std::FILE* file = plat::OpenFile(path, "rb");
    if (!file)
        return false;
    char block[16384];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        data.insert(data.end(), block, block + got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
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

int DoFile(lua_State* L, const std::string& path)
{
    if (PathExists(path))
    {
        std::vector<char> data;
        if (!ReadHostFile(path, data))
        {
            const int top = lua_gettop(L);
            lua_pushfstring(L, "cannot read %s", path.c_str());
            return RunLoaded(L, LUA_ERRFILE, top);
        }
        return DoBuffer(L, data.data(), data.size(), "@" + path);
    }
    std::vector<std::uint8_t> packed;
    if (!CGroupFile::Instance()->ReadFile(path, packed) || packed.empty())
        return kFileNotFound;
    return DoBuffer(L, reinterpret_cast<const char*>(packed.data()), packed.size(), path);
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
