#include "script/lua_bindings.h"

#include "core/broker.h"
#include "entities/entity.h"
#include "frontend/frontend_manager.h"
#include "game/progress/game_game_manager.h"
#include "media/music_manager.h"
#include "media/sound_channel.h"
#include "media/sound_sample.h"
#include "script/ai_fsm_state_wrapper.h"
#include "script/entity_controller.h"

#include <string>
#include <type_traits>

namespace
{

CSoundChannel PlaySoundByName(CMusicManager&, const std::string& name)
{
    return CMusicManager::PlaySoundByName(name);
}

// The broker's typed gets take the key and the reader's current value and answer whether the
// key was found and the value (the current one when it was not): two results, which the binding
// library's out-value policy cannot give for these types here, so they are plain Lua C functions
// entered into the class afterwards.
template <class T> bool ReadArgument(lua_State* L, int index, T& value)
{
    if (lua_isnoneornil(L, index))
        return true; // the type's default
    if constexpr (std::is_same_v<T, bool>)
    {
        if (lua_type(L, index) != LUA_TBOOLEAN)
            return false;
        value = lua_toboolean(L, index) != 0;
    }
    else if constexpr (std::is_same_v<T, std::string>)
    {
        if (lua_type(L, index) != LUA_TSTRING)
            return false;
        std::size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        value.assign(text, length);
    }
    else
    {
        if (lua_type(L, index) != LUA_TNUMBER)
            return false;
        value = static_cast<T>(lua_tonumber(L, index));
    }
    return true;
}

void PushResult(lua_State* L, bool value)
{
    lua_pushboolean(L, value);
}
void PushResult(lua_State* L, int value)
{
    lua_pushinteger(L, value);
}
void PushResult(lua_State* L, float value)
{
    lua_pushnumber(L, value);
}
void PushResult(lua_State* L, const std::string& value)
{
    lua_pushlstring(L, value.data(), value.size());
}

template <class T, bool (CBroker::*Get)(const std::string&, T&) const> int BrokerGet(lua_State* L)
{
    {
        const CBroker* broker =
            luabind::object_cast_nothrow<CBroker*>(luabind::object(luabind::from_stack(L, 1))).get_value_or(nullptr);
        std::string key;
        T value{};
        if (broker && lua_type(L, 2) == LUA_TSTRING && ReadArgument(L, 2, key) && ReadArgument(L, 3, value))
        {
            const bool found = (broker->*Get)(key, value);
            lua_pushboolean(L, found);
            PushResult(L, value);
            return 2;
        }
    }
    // Raised outside the block above, so no destructor is skipped.
    return luaL_error(L, "No matching overload found for a CBroker get: (CBroker, key string, value).");
}

void AddMethod(lua_State* L, const char* className, const char* name, lua_CFunction function)
{
    lua_getglobal(L, className);
    lua_pushcfunction(L, function);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

CFrontendManager* GetFrontendManager()
{
    return CFrontendManager::Instance();
}

// The tree operations as scripts see them: a nil state is a null pointer.
void InsertChild(CAIFSMState& state, CAIFSMState* child, CAIFSMState* after)
{
    state.InsertChild(child, after);
}
void AddChild(CAIFSMState& state, CAIFSMState* child)
{
    state.AddChild(child);
}

} // namespace

void RegisterLuaBindings(lua_State* L)
{
    CEntityController::RegisterLua(L);
    RegisterMusicManagerLua(L);
    RegisterBrokerLua(L);
    RegisterFrontendManagerLua(L);
    RegisterGameManagerLua(L);
    RegisterStateLua(L);
}

void RegisterMusicManagerLua(lua_State* L)
{
    using namespace luabind;
    module(L)[(def("GetMusicManager", &GetMusicManager),
              class_<CMusicManager>("CMusicManager")
                  .def("PlaySoundByName", &PlaySoundByName)
                  .def("GetSoundByName", &CMusicManager::GetSoundByName),
              class_<CSoundChannel>("CSoundChannel")
                  .def(constructor<>())
                  .def("Play", &CSoundChannel::Play)
                  .def("Stop", &CSoundChannel::Stop)
                  .def("IsPlaying", &CSoundChannel::IsPlaying)
                  .def("SetVolume", &CSoundChannel::SetVolume)
                  .def("IsValid", &CSoundChannel::IsValid),
              class_<CSoundSample>("CSoundSample").def("Play", &CSoundSample::Play).def("Stop", &CSoundSample::Stop))];
}

void RegisterBrokerLua(lua_State* L)
{
    using namespace luabind;
    module(L)[(def("GetBroker", &GetBroker),
              class_<CBroker>("CBroker")
                  .def("SetStringSubParameter", &CBroker::SetStringSubParameter)
                  .def("SetFloatSubParameter", &CBroker::SetFloatSubParameter)
                  .def("SetIntSubParameter", &CBroker::SetIntSubParameter)
                  .def("SetBoolSubParameter", &CBroker::SetBoolSubParameter))];
    AddMethod(L, "CBroker", "GetStringSubParameter", &BrokerGet<std::string, &CBroker::GetStringSubParameter>);
    AddMethod(L, "CBroker", "GetFloatSubParameter", &BrokerGet<float, &CBroker::GetFloatSubParameter>);
    AddMethod(L, "CBroker", "GetIntSubParameter", &BrokerGet<int, &CBroker::GetIntSubParameter>);
    AddMethod(L, "CBroker", "GetBoolSubParameter", &BrokerGet<bool, &CBroker::GetBoolSubParameter>);
}

void RegisterFrontendManagerLua(lua_State* L)
{
    using namespace luabind;
    module(L)[(def("GetFrontendManager", &GetFrontendManager),
              class_<CFrontendManager>("CFrontendManager")
                  .def("SwitchDialog", &CFrontendManager::SwitchDialog)
                  .def("ActivateDialog", &CFrontendManager::ActivateDialog))];
}

void RegisterGameManagerLua(lua_State* L)
{
    using namespace luabind;
    module(L)[(def("GetGameManager", &GetGameManager),
              class_<gaGameManager>("gaGameManager")
                  .def("StopGame", &gaGameManager::StopGame)
                  .def("GetEpisodeNumber", &gaGameManager::GetEpisodeNumber)
                  .def("GetLevelNumber", &gaGameManager::GetLevelNumber)
                  .def("GetDifficultyLevel", &gaGameManager::GetDifficultyLevel)
                  .def("AddScore", &gaGameManager::AddScore))];
}

void RegisterStateLua(lua_State* L)
{
    using namespace luabind;
    module(L)[(class_<CAIFSMState, CAIFSMState_Wrapper>("CAIFSMState")
                  .def(constructor<>())
                  .def("EnterCondition", &CAIFSMState::EnterCondition, &CAIFSMState_Wrapper::DefaultEnterCondition)
                  .def("OnEnter", &CAIFSMState::OnEnter, &CAIFSMState_Wrapper::DefaultOnEnter)
                  .def("Tick", &CAIFSMState::Tick, &CAIFSMState_Wrapper::DefaultTick)
                  .def("ExitCondition", &CAIFSMState::ExitCondition, &CAIFSMState_Wrapper::DefaultExitCondition)
                  .def("OnExit", &CAIFSMState::OnExit, &CAIFSMState_Wrapper::DefaultOnExit)
                  .def("GetEntityController", &CAIFSMState::GetEntityController)
                  .def("Clear", &CAIFSMState::Clear)
                  .def("GetChild", &CAIFSMState::GetChild)
                  .def("GetLastChild", &CAIFSMState::GetLastChild)
                  .def("GetNext", &CAIFSMState::GetNext)
                  .def("GetParent", &CAIFSMState::GetParent)
                  .def("GetNumOfChildren", &CAIFSMState::GetNumOfChildren)
                  .def("GetNumOfNodes", &CAIFSMState::GetNumOfNodes)
                  .def("InsertChild", &InsertChild)
                  .def("AddChild", &AddChild)
                  .def("RemoveChild", &CAIFSMState::RemoveChild),
              class_<CEntity>("CEntity"))];
}
