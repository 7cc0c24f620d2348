// The harness of the frontend tests: the entity harness with the frontend's behaviours and a
// few test behaviours registered, a fresh frontend manager with the application's 10 fade
// steps, the input manager over a scripted backend, and a recorder in place of the browser.
// One Tick polls the input, runs the frontend manager, then the entity harness's tick, and
// ends the input tick, in the application's order.
#pragma once

#include "app/input/input_manager.h"
#include "core/broker.h"
#include "frontend/dialog.h"
#include "frontend/frontend_behaviours.h"
#include "frontend/frontend_control.h"
#include "frontend/frontend_manager.h"
#include "media/music_manager.h"
#include "tests/entities/entity_fixture.h"
#include "tests/entities/test_behaviours.h"
#include "tests/support/fake_input_backend.h"

#include <memory>
#include <string>
#include <vector>

// What the test dialogs and controls were asked, in order: "<id> activate 1", "<id> press".
inline std::vector<std::string> g_FrontendEvents;

// A dialog that records its activations and can refuse to be shown (bRefuse).
class CAITestDialog : public CAIDialog
{
  public:
    explicit CAITestDialog(const enXml* element) : CAIDialog(element)
    {
        if (element)
            element->GetBoolValue(CNameAtom("bRefuse"), m_bRefuse);
    }
    bool Activate(bool on) override
    {
        g_FrontendEvents.push_back(m_sID + " activate " + (on ? "1" : "0"));
        return CAIDialog::Activate(on);
    }
    bool BeforeShow() override { return !m_bRefuse; }
    bool m_bRefuse = false;
};

// A control that may be activated (unless bPlain) and pressed, and handles the navigation keys
// while active; it records what it is asked.
class CAITestControl : public CAIFrontendControl
{
  public:
    explicit CAITestControl(const enXml* element) : CAIFrontendControl(element)
    {
        if (element)
            element->GetBoolValue(CNameAtom("bPlain"), m_bPlain);
        Register();
    }
    ~CAITestControl() override { Unregister(); }
    void Tick() override
    {
        if (CFrontendManager::Instance()->m_sActiveControlID == m_sID)
            HandleNavigationKeys();
    }
    bool Activate(bool on) override
    {
        g_FrontendEvents.push_back(m_sID + " activate " + (on ? "1" : "0"));
        return !m_bPlain;
    }
    bool CanActivate() override { return !m_bPlain; }
    bool Press() override
    {
        g_FrontendEvents.push_back(m_sID + " press");
        return true;
    }
    bool Unpress() override
    {
        g_FrontendEvents.push_back(m_sID + " unpress");
        return true;
    }
    bool m_bPlain = false;
};

class FrontendTest : public EntityTest
{
  public:
    FrontendTest()
    {
        RegisterTestBehaviours();
        RegisterFrontendBehaviours();
        g_AIBoot.Register("CAITestDialog", &CreateAIOf<CAITestDialog>);
        g_AIBoot.Register("CAITestControl", &CreateAIOf<CAITestControl>);
        g_FrontendEvents.clear();
        g_TestEvents.clear();
        CBroker::DestroyInstance();
        CFrontendManager::DestroyInstance();
        CFrontendManager::Instance()->m_iFadeSteps = 10;
        CFrontendManager::s_LinkOpener = [this](const std::string& target) { links.push_back(target); };
        CInputManager::DestroyInstance();
        auto backend = std::make_unique<FakeInputBackend>();
        keys = backend.get();
        CInputManager::Instance()->Init(std::move(backend));
        ForgetSounds();
    }
    ~FrontendTest() override
    {
        ResetServices(); // the entities, and with them every dialog and control, go first
        CFrontendManager::s_LinkOpener = nullptr;
        CFrontendManager::DestroyInstance();
        CInputManager::DestroyInstance();
        CBroker::DestroyInstance();
        ForgetSounds();
    }
    // The sound registry a control's sound read, with its samples in the sound library of then.
    static void ForgetSounds()
    {
        delete g_pMusicManager;
        g_pMusicManager = nullptr;
    }

    static CFrontendManager* Frontend() { return CFrontendManager::Instance(); }

    // A root entity (a text label, so it has an alpha) carrying one behaviour.
    CEntity* Create(const std::string& name, const std::string& behaviour, const std::string& keys = "",
                    const std::string& extra = "")
    {
        const std::string file =
            EntityFile(name + ".xml", name, Key("bTextLabel", "true") + AIList(AI(behaviour, keys)) + extra);
        return Manager()->CreateEntityFromFile(file);
    }
    CEntity* Dialog(const std::string& id, const std::string& keys = "")
    {
        return Create("Dialog" + id, "CAITestDialog", Key("sID", id) + keys);
    }
    CEntity* Control(const std::string& id, const std::string& keys = "")
    {
        return Create("Control" + id, "CAITestControl", Key("sID", id) + keys);
    }

    // One game step in the application's order.
    void Step()
    {
        CInputManager::Instance()->Update();
        Frontend()->Update();
        Tick();
        CInputManager::Instance()->EndTick();
    }

    FakeInputBackend* keys = nullptr;
    std::vector<std::string> links;
};
