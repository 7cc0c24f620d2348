#include "script/ai_fsm_state_wrapper.h"

#include "script/lua_call.h"

#include <type_traits>

CAIFSMState_Wrapper::~CAIFSMState_Wrapper()
{
    ReleaseLink();
}

lua_State* CAIFSMState_Wrapper::ObjectState() const
{
    return luabind::detail::wrap_access::ref(*this).state();
}

template <class R> R CAIFSMState_Wrapper::CallMethod(const char* name)
{
    if constexpr (std::is_void_v<R>)
        script::CallIntoLua(ObjectState(), [this, name]() { luabind::call_member<void>(this, name); });
    else
        return script::CallIntoLua(ObjectState(), [this, name]() { return luabind::call_member<R>(this, name); });
}

bool CAIFSMState_Wrapper::EnterCondition()
{
    return CallMethod<bool>("EnterCondition");
}

void CAIFSMState_Wrapper::OnEnter()
{
    CallMethod<void>("OnEnter");
}

void CAIFSMState_Wrapper::Tick()
{
    CallMethod<void>("Tick");
}

bool CAIFSMState_Wrapper::ExitCondition()
{
    return CallMethod<bool>("ExitCondition");
}

void CAIFSMState_Wrapper::OnExit()
{
    CallMethod<void>("OnExit");
}

void CAIFSMState_Wrapper::HoldLink()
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

void CAIFSMState_Wrapper::ReleaseLink()
{
    if (m_iReference < 0)
        return;
    luaL_unref(m_pObjectState, LUA_REGISTRYINDEX, m_iReference);
    m_iReference = -1;
}
