// A button drawn on the GL device under the headless driver: its Normal picture while the
// scripted system pointer is elsewhere, its HighLighted picture while the pointer is over it
// (the frontend cursor maps the pointer, the hit manager finds the picture under it).
#include "frontend/mouse_abs.h"
#include "platform/window.h"
#include "tests/frontend/frontend_pixel_fixture.h"

#include <memory>

namespace
{

using namespace gfx;

class ButtonPixelTest : public FrontendPixelTest
{
  protected:
    void SetUp() override
    {
        FrontendPixelTest::SetUp();
        if (HasFatalFailure())
            return;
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
        FrontendPixelTest::TearDown();
        CAIMouseAbs::s_pWindow = nullptr;
    }

    std::unique_ptr<plat::Window> pointer;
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
