// Fixture of the model tests: an executable folder with a log, a frame over the recording
// device, fresh XML, texture, X-model and pack caches, the game's model and shader managers registered
// (the model manager made anew by each test), and model documents written as inline text XML.
#pragma once

#include "core/group_file.h"
#include "core/xml_cache.h"
#include "render/game_model_manager.h"
#include "render/game_shader_manager.h"
#include "render/model.h"
#include "render/texture_cache.h"
#include "render/x_model_manager.h"
#include "tests/render/render_fixture.h"
#include "tests/support/pack_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A key element of a model document.
inline std::string Key(const std::string& key, const std::string& value)
{
    return "<" + key + " Value=\"" + value + "\"/>";
}

// A text X file of two frames, each with a triangle of one material: A moved by (10, 0, 0) with
// the points (0, 0, 0), (1, 0, 0), (0, 2, 0); B with (0, 0, 0), (0, 0, 3), (-1, 0, 0).
inline const char* const kTwoTriangles = R"(xof 0302txt 0032
Frame A {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,0,0,1;; }
 Mesh TriA { 3; 0;0;0;, 1;0;0;, 0;2;0;; 1; 3;0,1,2;;
  MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 5; 0;0;0;; 0;0;0;; } } }
}
Frame B {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
 Mesh TriB { 3; 0;0;0;, 0;0;3;, -1;0;0;; 1; 3;0,1,2;;
  MeshMaterialList { 1; 1; 0;; Material { 0;1;0;1;; 7; 0.5;0;0;; 0;0;0;; } } }
}
)";

class ModelTest : public testing::Test
{
  protected:
    ModelTest() : log(exe, 4), frame(device = MakeRecordingDevice(640, 480), 640, 480)
    {
        Reset();
        gaModelManager::Register();
        gaDummyenShaderManager::Register();
    }
    ~ModelTest() override
    {
        if (enModelManager::s_pInstance)
            enModelManager::s_pInstance->DestroyInstance();
        CXModelManager::DestroyInstance();
        CTextureCache::Instance()->ReleaseAll();
        Reset();
    }

    static void Reset()
    {
        CXModelManager::DestroyInstance();
        CXmlCache::DestroyInstance();
        CGroupFile::DestroyInstance();
        CTextureCache::DestroyInstance();
    }

    // Writes "<Model Name=...>body</Model>" as the compact binary twin of `relative` (a ".xml"
    // path under the executable's folder) and returns its engine path.
    std::string Document(const std::string& relative, const std::string& name, const std::string& body,
                         const std::string& root = "Model")
    {
        std::string lbm = relative.substr(0, relative.size() - 3) + "lbm";
        exe.WriteFile(lbm, LbmFromText("<" + root + " Name=\"" + name + "\">" + body + "</" + root + ">"));
        std::string path = "Z:\\" + relative;
        for (char& c : path)
            if (c == '/')
                c = '\\';
        return path;
    }
    TempExeFolder exe;
    LogCapture log;
    gfx::RecordingDevice* device;
    RenderFrame frame;
};
