// A button drawn on the GL device under the headless driver: its Normal picture while the
// scripted system pointer is elsewhere, its HighLighted picture while the pointer is over it
// (the frontend cursor maps the pointer, the hit manager finds the picture under it).
#include "app/input_manager.h"
#include "core/broker.h"
#include "frontend/frontend_behaviours.h"
#include "frontend/frontend_manager.h"
#include "frontend/mouse_abs.h"
#include "platform/window.h"
#include "render/deferral_buffer.h"
#include "render/draw_queue.h"
#include "render/light_manager.h"
#include "tests/entities/entity_fixture.h"
#include "tests/support/fake_input_backend.h"

#include <memory>

namespace
{

using namespace gfx;

class ButtonPixelTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(gl.Create("Button pixels", 640, 480, true, error)) << error;
        device = gl.device;
        frame = std::make_unique<RenderFrame>(gl.Share(), 640, 480);
        ResetSingletons();
        gaModelManager::Register();
        gaDummyenShaderManager::Register();
        gaEntityManager::Register();
        gaHitManager::Register();
        RegisterFrontendBehaviours();
        CCameraManager::Instance()->RestoreDeviceObjects();
        device->SetRenderState(RenderState::ZEnable, 1);
        device->SetRenderState(RenderState::Lighting, 0);
        CInputManager::Instance()->Init(std::make_unique<FakeInputBackend>());
        // The pointer is read from a window of the picture's size at the desktop's origin.
        pointer = plat::Window::CreateDetached(640, 480);
        CAIMouseAbs::s_pWindow = pointer.get();

        exe.WriteFile("Models/blue.tga", TgaImage(1, 1, {0xFF0000FF}, false));
        exe.WriteFile("Models/red.tga", TgaImage(1, 1, {0xFFFF0000}, false));
        for (const char* colour : {"blue", "red"})
        {
            exe.WriteFile(std::string("Models/") + colour + ".x",
                          "xof 0302txt 0032 Mesh Quad { 4; -40;0;-20;, 40;0;-20;, 40;0;20;, -40;0;20;; "
                          "2; 3;0,1,2;, 3;0,2,3;; MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; } "
                          "MeshMaterialList { 1; 2; 0,0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; "
                          "TextureFilename { \"" +
                              std::string(colour) + ".tga\"; } } } }");
            Document(std::string("Models/") + colour + ".xml",
                     "<Model Name=\"" + std::string(colour) + "\">" +
                         Key("FileName", std::string(colour) + ".x") + Key("b2D", "true") +
                         Key("bDeferrable", "true") + Key("sCullMode", "None") + "</Model>");
        }
        const std::string still = "<AIList><AIPhysics Name=\"CAINoPhysics\"/></AIList>";
        Document("Entities/Normal.xml", "<Entity Name=\"Normal\"><Model FileName=\"blue.xml\"/>" +
                                            Key("sHitGroup", "Mouse") + still + "</Entity>");
        Document("Entities/High.xml", "<Entity Name=\"HighLighted\"><Model FileName=\"red.xml\"/>" +
                                          Key("sHitGroup", "Mouse") + still + "</Entity>");
        enEntityManager* manager = enEntityManager::Instance();
        ASSERT_NE(manager->CreateEntityFromFile(Document(
                      "Entities/Cursor.xml", "<Entity Name=\"Mouse Cursor\"><AIList><PrefixAIList><AI "
                                             "Name=\"CAIMouseAbs\"/></PrefixAIList><AIPhysics "
                                             "Name=\"CAINoPhysics\"/></AIList></Entity>")),
                  nullptr);
        ASSERT_NE(
            manager->CreateEntityFromFile(Document(
                "Entities/Button.xml",
                "<Entity Name=\"Button\">" + Key("p3Position", "200,300,0") +
                    "<SubEntityList><SubEntity FileName=\"Normal.xml\"/><SubEntity "
                    "FileName=\"High.xml\"/></SubEntityList><AIList><PrefixAIList><AI Name=\"CAIButton\">" +
                    Key("sID", "OK") +
                    "</AI></PrefixAIList><AIPhysics Name=\"CAINoPhysics\"/></AIList></Entity>")),
            nullptr);
    }
    void TearDown() override
    {
        ResetSingletons();
        CAIMouseAbs::s_pWindow = nullptr;
        frame.reset();
    }
    static void ResetSingletons()
    {
        CDeferralBuffer::DestroyInstance();
        CDrawQueue::DestroyInstance();
        EntityTest::ResetServices();
        CCameraManager::DestroyInstance();
        CLightManager::DestroyInstance();
        CFrontendManager::DestroyInstance();
        CInputManager::DestroyInstance();
        CBroker::DestroyInstance();
    }
    std::string Document(const std::string& relative, const std::string& xml)
    {
        exe.WriteFile(relative.substr(0, relative.size() - 3) + "lbm", LbmFromText(xml));
        std::string path = "Z:\\" + relative;
        for (char& c : path)
            if (c == '/')
                c = '\\';
        return path;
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
        ASSERT_EQ(device->Clear(0, nullptr, clear::Target | clear::ZBuffer, 0xFF000000, 1.0f, 0), result::Ok);
        ASSERT_EQ(device->BeginScene(), result::Ok);
        enEntityManager::Instance()->RenderAll();
        device->EndScene();
    }
    std::uint32_t Pixel(int x, int y)
    {
        std::uint32_t p = 0;
        EXPECT_EQ(device->ReadBackBuffer(x, y, 1, 1, &p), result::Ok) << x << ", " << y;
        return p | 0xFF000000u;
    }

    std::unique_ptr<plat::Window> pointer;
    GlTestDevice gl; // outlives the frame, which holds a reference of its own
    Device* device = nullptr;
    TempExeFolder exe;
    LogCapture log{exe, 2};
    std::unique_ptr<RenderFrame> frame;
};

TEST_F(ButtonPixelTest, TheButtonShowsItsHighLightedPictureWhileThePointerIsOverIt)
{
    pointer->SetDetachedCursorPosition(50, 50);
    Steps(3);
    EXPECT_EQ(Pixel(200, 300), 0xFF0000FFu); // Normal
    EXPECT_EQ(Pixel(50, 50), 0xFF000000u);

    pointer->SetDetachedCursorPosition(230, 310);
    Steps(3);                                // the hit, the activation, then the picture
    EXPECT_EQ(Pixel(200, 300), 0xFFFF0000u); // HighLighted
    EXPECT_EQ(Pixel(236, 316), 0xFFFF0000u);
    EXPECT_EQ(Pixel(245, 300), 0xFF000000u); // beyond the picture

    pointer->SetDetachedCursorPosition(400, 100);
    Steps(3);
    EXPECT_EQ(Pixel(200, 300), 0xFF0000FFu);
}

} // namespace
