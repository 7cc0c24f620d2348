// The rendering services inside the game's steps: the texture cache made at start-up without
// mip levels kept and emptied with the device objects, the cameras restored and put on the
// device, the camera shake and the timed lights advanced by every step, the X-model cache made
// at the restore step, following the device, and deleted (its bounding-box cache saved) with the
// device objects, the model templates read at start-up, and the deferral buffer drawn at the end
// of every frame and emptied with the device objects.
#include "core/xml_cache.h"
#include "render/camera_manager.h"
#include "render/d3d_file.h"
#include "render/deferral_buffer.h"
#include "render/light_manager.h"
#include "render/model.h"
#include "render/model_manager.h"
#include "render/texture_cache.h"
#include "render/x_model_manager.h"
#include "tests/zephon/game_fixture.h"
#include "tests/render/render_fixture.h"
#include "tests/support/pack_fixture.h"

#include <cstring>

namespace
{

TEST_F(GameFixture, RenderServicesFollowTheApplicationSteps)
{
    EXPECT_FALSE(CTextureCache::Instance()->m_bKeepMipLevels);
    CCameraManager::DestroyInstance();
    CLightManager::DestroyInstance();

    Start();
    CCamera& camera = CCameraManager::Instance()->GetCamera();
    EXPECT_FLOAT_EQ(camera.m_fAspect, 800.0f / 600.0f);
    gfx::Matrix view;
    device->GetTransform(gfx::TransformType::View, &view);
    EXPECT_EQ(std::memcmp(&view, &camera.m_matView, sizeof view), 0);

    exe.WriteFile("Textures/Ball.tga", TgaImage(1, 1, {0xFFFF0000}, false));
    gfx::Texture* texture = CTextureCache::Instance()->LoadTexture(
        "Textures\\Ball.tga", gfx::kDefault, gfx::kDefault, 0, 0, gfx::Format::Unknown, gfx::Pool::Managed,
        CTextureCache::kFilterLinearDither, gfx::kDefault, 0, nullptr, nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetLevelCount(), 1u);

    // A light of two steps and a small shake: one step ages the light and shakes the camera once.
    CLightManager::Instance()->AddDynamicLight({0, 0, 0}, {1, 1, 1, 1}, 5, 0, 2, 0);
    CCameraManager::Instance()->m_vShake = {0.0025f, 0, 0};
    Advance(2);
    EXPECT_EQ(game->Render3DEnvironment(), 0);
    EXPECT_EQ(game->ticks, 1);
    EXPECT_EQ(CLightManager::Instance()->m_DynamicLights.size(), 1u);
    EXPECT_EQ(CCameraManager::Instance()->m_fShakePhase, 1.0f);
    Advance(2);
    EXPECT_EQ(game->Render3DEnvironment(), 0);
    EXPECT_TRUE(CLightManager::Instance()->m_DynamicLights.empty());

    // The X-model cache exists from the restore step on; its trees have their device meshes.
    ASSERT_NE(CXModelManager::s_pInstance, nullptr);
    exe.WriteFile("Models/Tri.x",
                  "xof 0302txt 0032 Frame F { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } }");
    CD3DFile* model = CXModelManager::Instance()->GetModelByFileName("Models\\Tri.x", true);
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->m_pChild->m_pMesh->GetDeviceMesh(), nullptr);

    // The close releases the textures and deletes the X-model cache with the device objects,
    // before the device goes; the cache's boxes are saved beside the models.
    EXPECT_TRUE(game->Cleanup3DEnvironment());
    EXPECT_TRUE(CTextureCache::Instance()->empty());
    EXPECT_EQ(CXModelManager::s_pInstance, nullptr);
    EXPECT_TRUE(exe.Exists("Models/XFilesMetrics.lbm"));
    EXPECT_TRUE(boxes.empty());
}

} // namespace

// The model templates are read while the device objects are first made, before the first scene.
TEST_F(GameFixture, ModelTemplatesLoadAtStartUp)
{
    if (enModelManager::s_pInstance)
        enModelManager::s_pInstance->DestroyInstance();
    CXmlCache::DestroyInstance();
    exe.WriteFile("Models/Templates/Glass.xml", "text twin");
    exe.WriteFile("Models/Templates/Glass.lbm",
                  LbmFromText(R"(<Model Name="Glass"><bUseAlpha Value="true"/></Model>)"));

    Start();
    ASSERT_NE(enModelManager::s_pInstance, nullptr);
    const CModel* glass = enModelManager::s_pInstance->FindTemplate("Glass");
    ASSERT_NE(glass, nullptr);
    EXPECT_TRUE(glass->bUseAlpha);

    EXPECT_TRUE(game->Cleanup3DEnvironment());
    enModelManager::s_pInstance->DestroyInstance();
    CXmlCache::DestroyInstance();
}

// What deferrable models leave in the deferral buffer is drawn before the frame ends; losing the
// device objects drops the buffers.
TEST_F(GameFixture, TheDeferralBufferIsDrawnEveryFrameAndFollowsTheDevice)
{
    CDeferralBuffer::DestroyInstance();
    Start();
    exe.WriteFile("Models/Tri.x",
                  "xof 0302txt 0032 Mesh T { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; "
                  "MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }");
    {
        CModel model;
        ASSERT_TRUE(model.LoadMesh("Models\\Tri.x"));
        model.bDeferrable = true;
        device->ClearRecords();
        model.Render(gfx::Matrix::Identity());
        const CDeferralBuffer::tBatch& batch = CDeferralBuffer::Instance()->m_Batches[0];
        EXPECT_EQ(batch.dwVertexCount, 3u);
        EXPECT_TRUE(device->Draws().empty());
        Advance(2);
        EXPECT_EQ(game->Render3DEnvironment(), 0);
        EXPECT_EQ(batch.dwVertexCount, 0u);
        ASSERT_EQ(device->Draws().size(), 1u);
        EXPECT_EQ(device->Draws()[0].VertexCount(), 3u);

        model.Render(gfx::Matrix::Identity());
        EXPECT_TRUE(game->Cleanup3DEnvironment());
        EXPECT_EQ(batch.pVertexBuffer, nullptr);
        EXPECT_EQ(batch.dwVertexCount, 0u); // dropped, not drawn
    }
    CDeferralBuffer::DestroyInstance();
}
