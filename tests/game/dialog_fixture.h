// The harness of the game's dialogs, on the play field's harness: the frontend's behaviours and
// a fresh frontend manager, a step in the application's order (input, game manager, frontend
// manager, entities and scene loader, level manager), panel entities made from inline keys (a
// text label, so that it has an alpha, with a "Fade Screen" child unless asked otherwise, and no
// physics, so that the slide's local position holds), key presses and button presses, and the
// sounds played.
#pragma once

#include "frontend/frontend_behaviours.h"
#include "frontend/frontend_manager.h"
#include "game/dialogs/dialog_panel.h"
#include "tests/game/field_fixture.h"

#include <string>

// The keys the panels take, as their key code.
constexpr int kEsc = CDialogPanel::kKeyEscape, kSpace = CDialogPanel::kKeySpace;

class DialogTest : public FieldTest
{
  public:
    DialogTest()
    {
        RegisterFrontendBehaviours();
        CFrontendManager::DestroyInstance();
        CFrontendManager::Instance()->m_iFadeSteps = 10;
        CFrontendManager::s_LinkOpener = [](const std::string&) {};
        EntityFile("fade.xml", "Fade Screen", Key("bTextLabel", "true") + AIList("", "CAINoPhysics"));
    }
    ~DialogTest() override
    {
        ResetServices(); // the dialogs go with their entities, while the manager still exists
        CFrontendManager::s_LinkOpener = nullptr;
        CFrontendManager::DestroyInstance();
    }

    static CFrontendManager* Frontend() { return CFrontendManager::Instance(); }

    // The file of an entity `name` carrying `behaviour` with `keys`; with `fade`, a "Fade
    // Screen" child.
    std::string PanelFile(const std::string& file, const std::string& name, const std::string& behaviour,
                          const std::string& keys, bool fade = true)
    {
        return EntityFile(
            file, name,
            Key("bTextLabel", "true") + AIList(AI(behaviour, keys), "CAINoPhysics") +
                (fade ? "<SubEntityList><SubEntity FileName=\"fade.xml\"/></SubEntityList>" : ""));
    }
    CEntity* Panel(const std::string& name, const std::string& behaviour, const std::string& keys,
                   bool fade = true)
    {
        return Manager()->CreateEntityFromFile(PanelFile(name + ".xml", name, behaviour, keys, fade));
    }
    static int FadeAlpha(const CEntity* owner)
    {
        const CEntity* fade = CDialogPanel::FadeScreen(owner);
        return fade ? fade->GetAlpha() : -1;
    }
    static float Y(const CEntity* entity) { return CDialogPanel::GetY(entity); }

    // One game step in the application's order.
    void Step()
    {
        CInputManager::Instance()->Update();
        Game()->HandleMessages();
        Frontend()->Update();
        Tick();
        CLevelManager::Instance()->HandleMessages();
        CInputManager::Instance()->EndTick();
    }
    void Run(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            Step();
    }
    // One step with the key newly down, then it is let go.
    void PressKey(int code)
    {
        input->Press(code);
        Step();
        input->Release(code);
    }
    // A ButtonPressed with `id`, current in the next step, and that step.
    void Button(const std::string& id)
    {
        CMessagesBroker::Instance()->Post("ButtonPressed(" + id + ")");
        Step();
    }
    // How often the sound `name` of Sounds was started.
    int Plays(const std::string& name) const
    {
        int plays = 0;
        for (const auto& [handle, channel] : audio->channels)
        {
            const std::string& source = audio->samples.at(channel.sample).source;
            if (!channel.stream && source.ends_with("\\" + name + ".wav"))
                plays += channel.plays;
        }
        return plays;
    }
    // The entities of either list named `name`.
    static int CountEntities(const std::string& name)
    {
        int count = 0;
        for (const auto* list : {&Manager()->GetActiveEntities(), &Manager()->GetNewEntities()})
            for (const CEntity* entity : *list)
                count += entity->m_sName == name && !entity->m_bKilled;
        return count;
    }
};
