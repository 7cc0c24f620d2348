// Frontend controls on the GL device: the entity pixel fixture with the frontend's behaviours,
// the input manager over the scripted backend, and game steps in the application's order.
#pragma once

#include "app/input/input_manager.h"
#include "core/broker.h"
#include "frontend/frontend_behaviours.h"
#include "frontend/frontend_manager.h"
#include "media/music_manager.h"
#include "tests/entities/gl_entity_fixture.h"
#include "tests/support/fake_input_backend.h"

class FrontendPixelTest : public GlEntityPixelTest
{
  protected:
    void SetUp() override
    {
        GlEntityPixelTest::SetUp();
        RegisterFrontendBehaviours();
        CInputManager::Instance()->Init(std::make_unique<FakeInputBackend>());
    }
    void ResetSingletons() override
    {
        GlEntityPixelTest::ResetSingletons();
        CFrontendManager::DestroyInstance();
        CInputManager::DestroyInstance();
        CBroker::DestroyInstance();
        delete g_pMusicManager; // made by a control's sound, with this test's sound registry
        g_pMusicManager = nullptr;
    }

    // Game steps in the application's order, the last one drawn.
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            CInputManager::Instance()->Update();
            CFrontendManager::Instance()->Update();
            enEntityManager::Instance()->Update();
            CInputManager::Instance()->EndTick();
        }
        ASSERT_EQ(device->Clear(0, nullptr, gfx::clear::Target | gfx::clear::ZBuffer, 0xFF000000, 1.0f, 0),
                  gfx::result::Ok);
        ASSERT_EQ(device->BeginScene(), gfx::result::Ok);
        enEntityManager::Instance()->RenderAll();
        device->EndScene();
    }
};
