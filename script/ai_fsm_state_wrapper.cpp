#include "script/ai_fsm_state_wrapper.h"

#include "script/lua_runner.h"

namespace
{

// Run in protected mode with (object, method name): looks the method up in the object's class,
// taking the bound default when the script class leaves the method out (the bound method itself
// would dispatch back to this wrapper), and calls it with the object as self; one result.
int CallMethodOfObject(lua_State* L)
{
    lua_pushvalue(L, 1);
    luabind::detail::do_call_member_selection(L, lua_tostring(L, 2));
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    return 1;
}

} // namespace

CAIFSMState_Wrapper::~CAIFSMState_Wrapper()
{
    Unreference();
}

lua_State* CAIFSMState_Wrapper::ObjectState() const
{
    return luabind::detail::wrap_access::ref(*this).state();
}

bool CAIFSMState_Wrapper::CallMethod(const char* name, bool condition)
{
    lua_State* L = ObjectState();
    if (!L)
        return false;
    const int top = lua_gettop(L);
    lua_pushcfunction(L, CallMethodOfObject);
    luabind::detail::wrap_access::ref(*this).get(L);
    lua_pushstring(L, name);
    if (lua_pcall(L, 2, 1, 0) != LUA_OK)
    {
        script::RethrowKeptException();
        CScriptable::OnLuaError(L);
    }
    bool answer = false;
    if (condition)
    {
        if (lua_type(L, -1) != LUA_TBOOLEAN)
            CScriptable::OnLuaCastFailed(L, "bool");
        answer = lua_toboolean(L, -1) != 0;
    }
    lua_settop(L, top);
    return answer;
}

bool CAIFSMState_Wrapper::EnterCondition()
{
    return CallMethod("EnterCondition", true);
}

void CAIFSMState_Wrapper::OnEnter()
{
    CallMethod("OnEnter", false);
}

void CAIFSMState_Wrapper::Tick()
{
    CallMethod("Tick", false);
}

bool CAIFSMState_Wrapper::ExitCondition()
{
    return CallMethod("ExitCondition", true);
}

void CAIFSMState_Wrapper::OnExit()
{
    CallMethod("OnExit", false);
}

void CAIFSMState_Wrapper::Reference()
{
    lua_State* L = ObjectState();
    if (m_iReference >= 0 || !L)
        return;
    luabind::detail::wrap_access::ref(*this).get(L);
    if (lua_isnil(L, -1))
    {
        lua_pop(L, 1);
        return;
    }
    m_pObjectState = L;
    m_iReference = luaL_ref(L, LUA_REGISTRYINDEX);
}

void CAIFSMState_Wrapper::Unreference()
{
    if (m_iReference < 0)
        return;
    luaL_unref(m_pObjectState, LUA_REGISTRYINDEX, m_iReference);
    m_iReference = -1;
}

void CAIFSMState_Wrapper::ReleaseLink()
{
    if (!IsPinned())
        Unreference();
}

void CAIFSMState_Wrapper::ReleasePin()
{
    if (!GetParent())
        Unreference();
}
