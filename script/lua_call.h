// Calls from the program into Lua through the binding library, with the program's answer to a
// failure: a Lua error ends the program through CScriptable::OnLuaError, a result of the wrong
// type through CScriptable::OnLuaCastFailed. Included only by this folder's sources.
#pragma once

#include "script/lua_runner.h"
#include "script/scriptable.h"

#include <luabind/luabind.hpp>

#include <exception>
#include <string>

namespace script
{

// The readable name of a C++ type (the binding library reports mangled ones).
std::string TypeName(const luabind::type_id& type);

// Runs `call` (which calls into Lua) and turns the binding library's failures into the fatal
// paths; `L` names the state for failures that carry none.
template <class Call> auto CallIntoLua(lua_State* L, Call&& call) -> decltype(call())
{
    try
    {
        return call();
    }
    catch (const luabind::cast_failed& failure)
    {
        RethrowKeptException();
        CScriptable::OnLuaCastFailed(failure.state(), TypeName(failure.info()).c_str());
    }
    catch (const luabind::error& failure)
    {
        RethrowKeptException();
        CScriptable::OnLuaError(failure.state());
    }
    catch (const std::runtime_error& failure)
    {
        // The binding library's own faults, a method that does not exist say.
        RethrowKeptException();
        lua_pushstring(L, failure.what());
        CScriptable::OnLuaError(L);
    }
}

} // namespace script
