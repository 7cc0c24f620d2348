// Models drawn on the GL device under the headless driver, for what only pixels show: a lit model
// under one point light, an additive model over another (directly and deferred), a clip plane
// cutting a model, and a fading TFactor model that looks the same deferred as drawn directly.
#include "core/group_file.h"
#include "core/xml_cache.h"
#include "platform/gfx/math.h"
#include "render/camera_manager.h"
#include "render/deferral_buffer.h"
#include "render/light_manager.h"
#include "render/model.h"
#include "render/texture_cache.h"
#include "render/x_model_manager.h"
#include "tests/render/render_fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using namespace gfx;

// A square of side 8 in the model's XZ plane (normal +y), centred on the origin, one white
// material with the texture `texture` when given.
std::string SquareFile(const std::string& texture = "")
{
    std::string out = "xof 0302txt 0032 Mesh Square { 4; -4;0;-4;, 4;0;-4;, 4;0;4;, -4;0;4;; "
                      "2; 3;0,1,2;, 3;0,2,3;; MeshNormals { 1; 0;1;0;; 2; 3;0,0,0;, 3;0,0,0;; } "
                      "MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; } "
                      "MeshMaterialList { 1; 2; 0,0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;;";
    if (!texture.empty())
        out += " TextureFilename { \"" + texture + "\"; }";
    return out + " } } }";
}

class ModelPixelTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(gl.Create("Model pixels", 640, 480, false, error)) << error;
        device = gl.device;
        frame = std::make_unique<RenderFrame>(gl.Share(), 640, 480);
        ResetSingletons();
        CCameraManager::Instance()->RestoreDeviceObjects();
        exe.WriteFile("Models/Square.x", SquareFile());
        exe.WriteFile("Models/red.tga", TgaImage(1, 1, {0xFF800000}, false));
        exe.WriteFile("Models/blue.tga", TgaImage(1, 1, {0xFF0000FF}, false));
        exe.WriteFile("Models/RedSquare.x", SquareFile("red.tga"));
        exe.WriteFile("Models/BlueSquare.x", SquareFile("blue.tga"));
    }
    void TearDown() override
    {
        models.clear();
        ResetSingletons();
        frame.reset();
    }
    static void ResetSingletons()
    {
        CDeferralBuffer::DestroyInstance();
        CXModelManager::DestroyInstance();
        if (CTextureCache::s_pInstance)
            CTextureCache::Instance()->ReleaseAll();
        CTextureCache::DestroyInstance();
        CXmlCache::DestroyInstance();
        CGroupFile::DestroyInstance();
        CCameraManager::DestroyInstance();
        CLightManager::DestroyInstance();
    }

    CModel& Make(const std::string& file)
    {
        models.push_back(std::make_unique<CModel>());
        EXPECT_TRUE(models.back()->LoadMesh("Models\\" + file));
        return *models.back();
    }

    // Clears to black, draws, flushes the deferral buffer.
    template <typename Draw> void Frame(Draw draw)
    {
        ASSERT_EQ(device->Clear(0, nullptr, clear::Target, 0xFF000000, 1.0f, 0), result::Ok);
        ASSERT_EQ(device->BeginScene(), result::Ok);
        draw();
        CDeferralBuffer::Instance()->FlushAll();
        device->EndScene();
    }

    // The back-buffer pixel showing the device-space point (x already mirrored) through camera 0.
    std::uint32_t PixelAt(float x, float y, float z)
    {
        const CCamera& camera = CCameraManager::Instance()->GetCamera(0);
        const Matrix m = MatrixMultiply(camera.m_matView, camera.m_matProjection);
        float clip[4];
        Vec3Transform({x, y, z}, m, clip);
        const int px = static_cast<int>((clip[0] / clip[3] * 0.5f + 0.5f) * 640.0f);
        const int py = static_cast<int>((0.5f - clip[1] / clip[3] * 0.5f) * 480.0f);
        std::uint32_t p = 0;
        EXPECT_EQ(device->ReadBackBuffer(px, py, 1, 1, &p), result::Ok) << px << ", " << py;
        return p | 0xFF000000u;
    }

    static int Red(std::uint32_t c) { return (c >> 16) & 0xFF; }
    static int Green(std::uint32_t c) { return (c >> 8) & 0xFF; }
    static int Blue(std::uint32_t c) { return c & 0xFF; }

    GlTestDevice gl; // outlives the frame, which holds a reference of its own
    Device* device = nullptr;
    TempExeFolder exe;
    std::unique_ptr<RenderFrame> frame;
    std::vector<std::unique_ptr<CModel>> models;
};

TEST_F(ModelPixelTest, ALitModelIsBrightNearItsPointLightAndDarkBeyondItsRange)
{
    CModel& square = Make("Square.x");
    square.bEnableLighting = square.bEnableDynamicLighting = true;
    square.m_dwCullMode = cull::None;
    // Lighting is per vertex: the light stands 1 above the corner (4, 0, 4) and reaches none of
    // the other three. Lights, like models, are mirrored in x: that corner is drawn at (-4, 0, 4).
    CLightManager::Instance()->AddDynamicLight({4, 1, 4}, {1, 1, 1, 1}, 3.0f, 0, 100, 0);
    Frame([&] { square.Render(Matrix::Identity()); });
    const std::uint32_t near = PixelAt(-3.9f, 0, 3.9f), far = PixelAt(3.9f, 0, -3.9f);
    EXPECT_GT(Red(near), 180) << std::hex << near;
    EXPECT_EQ(Red(near), Blue(near));
    EXPECT_LT(Red(far), 20) << std::hex << far;
    // Unlit, the same square is white all over.
    square.bEnableLighting = square.bEnableDynamicLighting = false;
    square.ResetStateBlocks();
    Frame([&] { square.Render(Matrix::Identity()); });
    EXPECT_EQ(PixelAt(3.9f, 0, -3.9f), 0xFFFFFFFFu);
}

TEST_F(ModelPixelTest, AnAdditiveModelAddsItsPremultipliedColourDirectlyAndDeferred)
{
    for (bool deferred : {false, true})
    {
        SCOPED_TRACE(deferred ? "deferred" : "direct");
        models.clear();
        CModel& base = Make("RedSquare.x");
        base.m_dwCullMode = cull::None;
        CModel& glow = Make("BlueSquare.x");
        glow.m_dwCullMode = cull::None;
        glow.bUseAlpha = true;
        glow.bZWriteEnable = false;
        glow.m_iAlphaFunction = CModel::kAlphaAdd;
        glow.bDeferrable = deferred;
        glow.SetTextureFactor(0x80FFFFFF);
        const Matrix half = MatrixMultiply(MatrixScaling(0.5f, 1, 0.5f), MatrixTranslation(2, 0, 0));
        Frame(
            [&]
            {
                base.Render(Matrix::Identity());
                glow.Render(half);
            });
        EXPECT_EQ(glow.bDeferrable, deferred);
        // Inside both: red 128 plus blue 255 x 128/255 (directly) or 255 x 128 >> 8 (deferred).
        const std::uint32_t both = PixelAt(-2, 0, 0);
        EXPECT_NEAR(Red(both), 128, 2) << std::hex << both;
        EXPECT_NEAR(Blue(both), deferred ? 127 : 128, 2) << std::hex << both;
        EXPECT_EQ(Green(both), 0);
        // Only the base.
        const std::uint32_t base_only = PixelAt(3, 0, -3);
        EXPECT_NEAR(Red(base_only), 128, 2);
        EXPECT_EQ(Blue(base_only), 0);
    }
}

TEST_F(ModelPixelTest, AClipPlaneCutsTheModelInItsOwnSpace)
{
    CModel& square = Make("Square.x");
    square.m_dwCullMode = cull::None;
    square.AddClipPlane({1, 0, 0, 0}); // keeps model-space x >= 0
    // Moved by 1 along x: the cut lies at world x = 1, device x = -1.
    Frame([&] { square.Render(MatrixTranslation(1, 0, 0)); });
    EXPECT_EQ(PixelAt(-1.5f, 0, 0), 0xFFFFFFFFu); // model x 0.5
    EXPECT_EQ(PixelAt(-0.5f, 0, 0), 0xFF000000u); // model x -0.5
    EXPECT_EQ(PixelAt(-4.0f, 0, 2), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(2.0f, 0, 2), 0xFF000000u);
    // The planes are off again after the draw.
    std::uint32_t enabled = 1;
    device->GetRenderState(RenderState::ClipPlaneEnable, &enabled);
    EXPECT_EQ(enabled, 0u);
}

TEST_F(ModelPixelTest, AFadingTFactorModelFadesDeferredAsItDoesDirectly)
{
    CModel& direct = Make("Square.x");
    CModel& deferred = Make("Square.x");
    for (CModel* m : {&direct, &deferred})
    {
        m->m_dwCullMode = cull::None;
        m->bUseAlpha = true;
        m->bZWriteEnable = false;
        m->m_iAlphaFunction = CModel::kAlphaTFactor;
        m->SetTFactorAlpha(0x80);
    }
    deferred.bDeferrable = true;
    const Matrix small = MatrixScaling(0.25f, 1, 0.25f);
    Frame(
        [&]
        {
            deferred.Render(MatrixMultiply(small, MatrixTranslation(2, 0, 0)));
            direct.Render(MatrixMultiply(small, MatrixTranslation(-2, 0, 0)));
        });
    EXPECT_TRUE(deferred.bDeferrable);
    const std::uint32_t a = PixelAt(2, 0, 0), b = PixelAt(-2, 0, 0);
    EXPECT_NEAR(Red(a), 128, 2) << std::hex << a;
    EXPECT_NEAR(Red(b), 128, 2) << std::hex << b;
}

} // namespace
