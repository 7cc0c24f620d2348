// The headless harness of the entity tests (and of later subsystems' behaviours): a temporary
// executable folder with entity, scene, model and registry documents written by the test as
// inline text XML, the debug log in it, a frame over the recording device, fresh caches and the
// game's entity, hit and model managers registered. One Tick is the entity manager's update,
// the scene loader's update and the render pass on the recording device.
#pragma once

#include "app/global_options.h"
#include "core/debug_log.h"
#include "core/group_file.h"
#include "core/messages_broker.h"
#include "core/xml_cache.h"
#include "entities/ai.h"
#include "entities/ai_boot.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "entities/game_entity_manager.h"
#include "entities/game_hit_manager.h"
#include "entities/game_manager.h"
#include "entities/scene_manager.h"
#include "render/camera_manager.h"
#include "render/font_cache.h"
#include "render/game_model_manager.h"
#include "render/game_shader_manager.h"
#include "render/texture_cache.h"
#include "render/x_model_manager.h"
#include "tests/render/render_fixture.h"
#include "tests/support/pack_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A value key of an entity or behaviour element.
// The first prefix behaviour of class T on the entity (null without the entity or one).
template <class T> T* Behaviour(const CEntity* entity)
{
    if (!entity)
        return nullptr;
    for (C_AI* ai : entity->m_PrefixAIs)
        if (auto* found = dynamic_cast<T*>(ai))
            return found;
    return nullptr;
}

inline std::string Key(const std::string& key, const std::string& value)
{
    return "<" + key + " Value=\"" + value + "\"/>";
}

class EntityTest : public testing::Test
{
  public:
    explicit EntityTest(int logLevel = 5)
        : log(exe, logLevel), frame(device = MakeRecordingDevice(640, 480), 640, 480)
    {
        ResetServices();
        gaModelManager::Register();
        gaDummyenShaderManager::Register();
        gaEntityManager::Register();
        gaHitManager::Register();
        CCameraManager::DestroyInstance();
        ForgetOptions();
    }
    ~EntityTest() override
    {
        ResetServices();
        if (enGameManager::s_pInstance)
            enGameManager::s_pInstance->DestroyInstance();
        ForgetOptions();
    }

    // No options and no class registered to make them: a test that wants them makes its own.
    // Options made while the log runs set its level from then on.
    static void ForgetOptions()
    {
        if (enGlobalOptions::s_pInstance)
            enGlobalOptions::s_pInstance->DestroyInstance();
        enGlobalOptions::s_Creator = nullptr;
    }

    static void ResetServices()
    {
        if (enEntityManager::s_pInstance)
            enEntityManager::s_pInstance->DestroyInstance();
        if (enHitManager::s_pInstance)
            enHitManager::s_pInstance->DestroyInstance();
        if (enModelManager::s_pInstance)
            enModelManager::s_pInstance->DestroyInstance();
        CSceneManager::DestroyInstance();
        CMessagesBroker::DestroyInstance();
        CXModelManager::DestroyInstance();
        CFontCache::DestroyInstance();
        if (CTextureCache::s_pInstance)
            CTextureCache::s_pInstance->ReleaseAll(); // the cache holds the only references
        CTextureCache::DestroyInstance();
        CXmlCache::DestroyInstance();
        CGroupFile::DestroyInstance();
    }

    // Writes the compact binary twin of `relative` (a ".xml" path with '/') and returns the
    // engine's path of the document.
    std::string Document(const std::string& relative, const std::string& xml)
    {
        exe.WriteFile(relative.substr(0, relative.size() - 3) + "lbm", LbmFromText(xml));
        std::string path = "Z:\\" + relative;
        for (char& c : path)
            if (c == '/')
                c = '\\';
        return path;
    }
    // "Entities/<file>" holding <Entity Name="name" attributes>body</Entity>.
    std::string EntityFile(const std::string& file, const std::string& name, const std::string& body,
                           const std::string& attributes = "")
    {
        return Document("Entities/" + file,
                        "<Entity Name=\"" + name + "\"" + attributes + ">" + body + "</Entity>");
    }
    // The AllEntities.xml registry of {name, file} pairs (read when the manager is made).
    void Registry(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        std::string xml = "<AllEntities>";
        for (const auto& [name, file] : entries)
            xml += "<Entity Name=\"" + name + "\" FileName=\"" + file + "\"/>";
        Document("AllEntities.xml", xml + "</AllEntities>");
    }
    // "Scenes/<file>" listing entity elements.
    void Scene(const std::string& file, const std::string& entities)
    {
        Document("Scenes/" + file, "<Scene><AllEntities>" + entities + "</AllEntities></Scene>");
    }

    static enEntityManager* Manager() { return enEntityManager::Instance(); }

    // One game tick and one frame.
    void Tick()
    {
        Manager()->Update();
        CSceneManager::Instance()->Update();
        device->BeginScene();
        Manager()->RenderAll();
        device->EndScene();
    }

    TempExeFolder exe;
    LogCapture log;
    gfx::RecordingDevice* device;
    RenderFrame frame;
};
