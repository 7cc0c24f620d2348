// A small scene drawn by the entity pass on the GL device under the headless driver: a 3D model,
// a 2D sprite and a text label, each found on the back buffer where its transform puts it.
#include "platform/gfx/math.h"
#include "tests/entities/gl_entity_fixture.h"
#include "tests/render/font_fixture.h"

#include <memory>

namespace
{

using namespace gfx;

class EntityPixelTest : public GlEntityPixelTest
{
  protected:
    void SetUp() override
    {
        GlEntityPixelTest::SetUp();
        if (HasFatalFailure())
            return;

        // Both squares lie in the XZ plane, as a 2D sprite's quad does: the 3D one of side 8, the
        // sprite of 32 pixels (a 2D model turns its file's -z to the screen's y).
        exe.WriteFile("Models/red.tga", TgaImage(1, 1, {0xFFFF0000}, false));
        exe.WriteFile("Models/blue.tga", TgaImage(1, 1, {0xFF0000FF}, false));
        exe.WriteFile("Models/Square.x",
                      "xof 0302txt 0032 Mesh Square { 4; -4;0;-4;, 4;0;-4;, 4;0;4;, -4;0;4;; "
                      "2; 3;0,1,2;, 3;0,2,3;; MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; } "
                      "MeshMaterialList { 1; 2; 0,0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; "
                      "TextureFilename { \"red.tga\"; } } } }");
        exe.WriteFile("Models/Quad.x",
                      "xof 0302txt 0032 Mesh Quad { 4; -16;0;-16;, 16;0;-16;, 16;0;16;, -16;0;16;; "
                      "2; 3;0,1,2;, 3;0,2,3;; MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; } "
                      "MeshMaterialList { 1; 2; 0,0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; "
                      "TextureFilename { \"blue.tga\"; } } } }");
        Document("Models/Solid.xml", "<Model Name=\"Solid\">" + Key("FileName", "Square.x") +
                                         Key("sCullMode", "None") + "</Model>");
        Document("Models/Sprite.xml", "<Model Name=\"Sprite\">" + Key("FileName", "Quad.x") +
                                          Key("b2D", "true") + Key("bDeferrable", "true") +
                                          Key("sCullMode", "None") + "</Model>");
        exe.WriteFile("Fonts/AllFonts.lbm",
                      LbmFromText(R"(<AllFonts><Font Name="Solid" FileName="Solid.xml"/></AllFonts>)"));
        exe.WriteFile("Fonts/Solid.tga", SheetTga(kSolidGlyphs));
        exe.WriteFile("Fonts/Solid.lbm",
                      LbmFromText("<F><Image FileName=\"Solid.tga\"/>" + LettersXml("ab") + "</F>"));
    }
    CEntity* Make(const std::string& name, const std::string& body, const std::string& attributes = "")
    {
        return enEntityManager::Instance()->CreateEntityFromFile(Document(
            "Entities/" + name + ".xml", "<Entity Name=\"" + name + "\"" + attributes + ">" + body +
                                             "<AIList><AIPhysics Name=\"CAINoPhysics\"/></AIList></Entity>"));
    }

    // The back-buffer pixel of a world point seen through camera 0 (x mirrored as everywhere).
    std::uint32_t Pixel3D(float x, float y, float z)
    {
        const CCamera& camera = CCameraManager::Instance()->GetCamera(0);
        const Matrix m = MatrixMultiply(camera.m_matView, camera.m_matProjection);
        float clip[4];
        Vec3Transform({-x, y, z}, m, clip);
        return Pixel(static_cast<int>((clip[0] / clip[3] * 0.5f + 0.5f) * 640.0f),
                     static_cast<int>((0.5f - clip[1] / clip[3] * 0.5f) * 480.0f));
    }
};

TEST_F(EntityPixelTest, AModelASpriteAndALabelEachWhereTheirTransformPutsThem)
{
    ASSERT_NE(Make("Solid", "<Model FileName=\"Solid.xml\"/>" + Key("p3Position", "3,0,0"),
                   " sClassID=\"CEntity\""),
              nullptr);
    ASSERT_NE(Make("Sprite", "<Model FileName=\"Sprite.xml\"/>" + Key("p3Position", "200,300,0.5")), nullptr);
    ASSERT_NE(Make("Label", Key("bTextLabel", "true") + Key("sFontName", "Solid") +
                                "<sDefaultText Value=\"ab\"/>" + Key("sTextFlags", "D3DFONT_ALIGN_TOP") +
                                Key("p3Position", "500,400,0") + Key("p3Scale", "2,2,1")),
              nullptr);
    enEntityManager::Instance()->Update();
    ASSERT_EQ(device->Clear(0, nullptr, clear::Target | clear::ZBuffer, 0xFF000000, 1.0f, 0), result::Ok);
    ASSERT_EQ(device->BeginScene(), result::Ok);
    enEntityManager::Instance()->RenderAll();
    device->EndScene();

    // The 3D square spans world x -1 to 7: red there, black beyond either end.
    EXPECT_EQ(Pixel3D(5, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Pixel3D(0, 0, 3), 0xFFFF0000u);
    EXPECT_EQ(Pixel3D(-2.5f, 0, 0), 0xFF000000u);
    EXPECT_EQ(Pixel3D(8.5f, 0, 0), 0xFF000000u);
    // The sprite covers 184..216 by 284..316 on the 640 by 480 screen.
    EXPECT_EQ(Pixel(200, 300), 0xFF0000FFu);
    EXPECT_EQ(Pixel(186, 286), 0xFF0000FFu);
    EXPECT_EQ(Pixel(213, 313), 0xFF0000FFu);
    EXPECT_NE(Pixel(180, 300), 0xFF0000FFu);
    EXPECT_NE(Pixel(200, 320), 0xFF0000FFu);
    // The label "ab" at scale 2 from (500, 400): a 8 by 16, then b 12 by 16.
    EXPECT_EQ(Pixel(503, 408), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(514, 408), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(503, 396), 0xFF000000u);
    EXPECT_EQ(Pixel(530, 408), 0xFF000000u);
}

} // namespace
