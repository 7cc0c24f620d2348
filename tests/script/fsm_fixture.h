// The harness of the state-machine and binding tests: the entity harness with a recording sound
// library, the sound registry, the game manager and the frontend manager, message boxes recorded
// and the program's exit thrown as FatalExit. Machines are made from their XML element with a
// script written under "Scripts/" as text (stored as ".lub").
#pragma once

#include "app/game_global_options.h"
#include "core/broker.h"
#include "frontend/frontend_manager.h"
#include "game/progress/game_game_manager.h"
#include "media/music_manager.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "script/ai_fsm.h"
#include "script/script_behaviours.h"
#include "tests/entities/entity_fixture.h"
#include "tests/media/recording_audio.h"
#include "tests/script/script_fixture.h"
#include "tests/support/xml_text.h"

#include <memory>
#include <string>
#include <vector>

class FsmTest : public EntityTest
{
  public:
    FsmTest()
    {
        gaGlobalOptions::Register();
        enGlobalOptions::Instance()->iDebugInfoLevel = 5;
        gaGameManager::Register();
        RegisterScriptBehaviours();
        auto fake = std::make_unique<RecordingAudio>();
        audio = fake.get();
        plat::SetAudio(std::move(fake));
        Document("Sound/AllSounds.xml", "<AllSounds><Sound Name=\"Step\" FileName=\"step.wav\"/></AllSounds>");
        exe.WriteFile("Sound/step.wav", "step");
        GetMusicManager()->Init(nullptr);
        plat::SetMessageBoxHook([this](const std::string& caption, const std::string& text, plat::MessageBoxIcon icon) {
            boxes.push_back({caption, text, icon});
        });
        plat::SetExitHook([](int code) { throw FatalExit{code}; });
    }
    ~FsmTest() override
    {
        machines.clear();
        plat::SetExitHook(nullptr);
        plat::SetMessageBoxHook(nullptr);
        delete g_pMusicManager;
        g_pMusicManager = nullptr;
        plat::SetAudio(nullptr);
        CFrontendManager::DestroyInstance();
        CBroker::DestroyInstance();
        if (enGlobalOptions::s_pInstance)
            enGlobalOptions::s_pInstance->DestroyInstance();
    }

    // "Scripts/<name>" holding the code (the machine asks for any ending; ".lub" is read).
    void Script(const std::string& name, const std::string& code)
    {
        exe.WriteFile("Scripts/" + name.substr(0, name.size() - 3) + "lub", code);
    }
    // A machine over the script (its XML element as the factory would hand it).
    CAIFSM* Machine(const std::string& source)
    {
        const std::string xml = "<CAIFSM>" + Key("sScriptSource", source) + "</CAIFSM>";
        documents.push_back(XmlFromText(xml));
        machines.push_back(std::make_unique<CAIFSM>(documents.back().get()));
        return machines.back().get();
    }
    // Runs Lua code in the machine's script state; its status.
    static int Run(CAIFSM* machine, const std::string& code)
    {
        return script::DoString(machine->GetScriptState().GetLuaState(), code);
    }
    static std::string Global(CAIFSM* machine, const std::string& name)
    {
        lua_State* L = machine->GetScriptState().GetLuaState();
        lua_getglobal(L, name.c_str());
        const char* text = lua_tostring(L, -1);
        std::string value = text ? text : lua_isboolean(L, -1) ? (lua_toboolean(L, -1) ? "true" : "false") : "nil";
        lua_pop(L, 1);
        return value;
    }
    // The debug-log messages that start with `prefix`, in order.
    std::vector<std::string> LogLines(const std::string& prefix) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : exe.LogMessages())
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
        return lines;
    }

    RecordingAudio* audio = nullptr;
    std::vector<RecordedBox> boxes;
    std::vector<std::unique_ptr<enXml>> documents;
    std::vector<std::unique_ptr<CAIFSM>> machines;
};
