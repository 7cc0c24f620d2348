#include "script/ai_fsm.h"

#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/name_atom.h"
#include "core/xml.h"
#include "platform/message_box.h"
#include "script/lua_bindings.h"
#include "script/lua_runner.h"

#include <luabind/luabind.hpp>

CAIFSM::CAIFSM(const enXml* element)
{
    static const CNameAtom kScriptSource("sScriptSource");
    if (element)
        element->GetStringValue(kScriptSource, m_sScriptSource);
    CreateFSM();
}

CAIFSM::~CAIFSM() = default;

bool CAIFSM::CreateFSM()
{
    lua_State* L = m_Script.GetLuaState();
    if (m_sScriptSource.empty() || !L)
        return false;
    RegisterLuaBindings(L);
    const std::string path = MakeFullPath("Scripts\\" + m_sScriptSource);
    // A copy of the script that leaves "CreateFSM" undefined does not load: the pack's copy runs
    // in the place of such a loose one, and with none that loads the machine stays empty.
    if (m_Script.LoadScript(path, {"CreateFSM"}) != 0)
    {
        plat::ShowMessageBox("ERROR", "Error! Failed to create FSM instance (" + path + ").",
                             plat::MessageBoxIcon::Error);
        CDebugLog::Instance()->Print(1, "Error! Failed to create FSM instance (%s)", path.c_str());
        return false;
    }
    // CreateFSM(root), in protected mode.
    const int top = lua_gettop(L);
    lua_getglobal(L, "CreateFSM");
    luabind::object(L, static_cast<CAIFSMState*>(&m_Root)).push(L);
    if (lua_pcall(L, 1, 0, 0) != LUA_OK)
    {
        script::RethrowKeptException();
        CScriptable::OnLuaError(L);
    }
    lua_settop(L, top);
    return true;
}

void CAIFSM::Tick()
{
    if (!m_Root.GetEntity())
        m_Root.SetEntity(m_pOwner);
    CAIFSMState* next = m_Root.FindNextState();
    if (next != m_Root.GetCurrentState())
        m_Root.SwitchToState(next);
    m_Root.GetCurrentState()->Tick();
}
