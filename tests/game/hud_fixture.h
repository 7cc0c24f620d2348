// The HUD tests' harness, on the game harness: the frontend's and the game's behaviours, a fresh
// frontend manager, level manager and localisation table, the input manager over the scripted
// backend, the shared counters of the HUD behaviours back at their start, plain entities the HUD
// creates by name ("Clouds Generator 1" to "3", "Rain Bonus", "Wave White", "New Bonus
// Animation"), and a step in the application's order (game manager, frontend, entities).
#pragma once

#include "app/input/input_manager.h"
#include "core/localisation.h"
#include "frontend/frontend_behaviours.h"
#include "frontend/frontend_control.h"
#include "frontend/frontend_manager.h"
#include "game/field/level_manager.h"
#include "game/game_behaviours.h"
#include "game/hud/cards_panel.h"
#include "game/hud/combometer3.h"
#include "game/hud/hud_dialog.h"
#include "game/hud/prize_panel.h"
#include "render/draw_queue.h"
#include "tests/game/game_test_fixture.h"
#include "tests/support/fake_input_backend.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class HudTest : public GameTest
{
  public:
    HudTest()
    {
        RegisterFrontendBehaviours();
        RegisterGameBehaviours();
        CFrontendManager::DestroyInstance();
        CLevelManager::DestroyInstance();
        CLocalisation::DestroyInstance();
        CDrawQueue::DestroyInstance();
        CInputManager::DestroyInstance();
        CInputManager::Instance()->Init(std::make_unique<FakeInputBackend>());
        CAIHUDDialog::s_iCloudCheckCounter = 0;
        CAICombometer3::s_iRefreshCounter = 0;
        CAIPrizePanel::s_bPauseWhilePrizeShown = true;
        Document("Models/Plain.xml", "<Model Name=\"Plain\">" + Key("bUseCustomMesh", "true") + "</Model>");
        std::vector<std::pair<std::string, std::string>> registry;
        for (const char* name : {"Clouds Generator 1", "Clouds Generator 2", "Clouds Generator 3",
                                 "Rain Bonus", "Wave White", "New Bonus Animation"})
        {
            const std::string file = std::string(name) + ".xml";
            EntityFile(file, name, Model());
            registry.push_back({name, file});
        }
        Registry(registry);
        // The registry is read when the entity manager is made: a fresh one reads this one.
        if (enEntityManager::s_pInstance)
            enEntityManager::s_pInstance->DestroyInstance();
    }
    ~HudTest() override
    {
        ResetServices(); // the dialogs and controls go with their entities before the manager does
        CFrontendManager::DestroyInstance();
        CLevelManager::DestroyInstance();
        CLocalisation::DestroyInstance();
        CDrawQueue::DestroyInstance();
        CInputManager::DestroyInstance();
    }

    static std::string Model() { return "<Model FileName=\"Plain.xml\"/>" + AIList("", "CAINoPhysics"); }

    // An entity with the plain model carrying `behaviour` with `keys`; `body` adds children.
    CEntity* Make(const std::string& name, const std::string& behaviour, const std::string& keys = "",
                  const std::string& body = "", const std::string& physics = "CAINoPhysics")
    {
        return Manager()->CreateEntityFromFile(
            EntityFile(name + ".xml", name,
                       "<Model FileName=\"Plain.xml\"/>" + AIList(AI(behaviour, keys), physics) + body));
    }
    // A static text control with that ID (a text label).
    CEntity* Caption(const std::string& id)
    {
        return Manager()->CreateEntityFromFile(
            EntityFile("caption" + std::to_string(++files) + ".xml", "Caption",
                       Key("bTextLabel", "true") + AIList(AI("CAIStatic", Key("sID", id)))));
    }
    // A child list of plain entities named by `names`, in order.
    std::string Children(const std::vector<std::string>& names)
    {
        std::string list = "<SubEntityList>";
        for (const std::string& name : names)
        {
            const std::string file = "child" + std::to_string(++files) + ".xml";
            EntityFile(file, name, Model());
            list += "<SubEntity FileName=\"" + file + "\"/>";
        }
        return list + "</SubEntityList>";
    }

    // One step in the application's order.
    void Step()
    {
        CInputManager::Instance()->Update();
        Game()->HandleMessages();
        CFrontendManager::Instance()->Update();
        Tick();
        CInputManager::Instance()->EndTick();
    }
    void Run(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            Step();
    }

    static CBroker* Broker() { return CBroker::Instance(); }
    static int Int(const std::string& key, int fallback = -99)
    {
        Broker()->GetIntSubParameter(key, fallback);
        return fallback;
    }
    static float Float(const std::string& key, float fallback = -99.0f)
    {
        Broker()->GetFloatSubParameter(key, fallback);
        return fallback;
    }
    static bool Bool(const std::string& key)
    {
        bool value = false;
        Broker()->GetBoolSubParameter(key, value);
        return value;
    }
    // The live entities of that name.
    static int Count(const std::string& name)
    {
        int n = 0;
        for (const auto* list : {&Manager()->GetActiveEntities(), &Manager()->GetNewEntities()})
            for (const CEntity* e : *list)
                if (e->m_sName == name && !e->m_bKilled)
                    ++n;
        return n;
    }

    int files = 0;
};
