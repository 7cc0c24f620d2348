// The entity pass on the recording device: entities drawn in render order through their models,
// deferred geometry drawn before a text label, the draw queue's debug volumes after the scene,
// the frame step, alpha and colour through the model, and the device steps forwarded to it.
#include "app/game_global_options.h"
#include "render/deferral_buffer.h"
#include "render/draw_queue.h"
#include "render/model.h"
#include "tests/entities/entity_fixture.h"
#include "tests/entities/test_behaviours.h"
#include "tests/render/font_fixture.h"

namespace
{

// A square of side 8 in the model's XZ plane, one material with the texture.
std::string SquareFile(const std::string& texture)
{
    return "xof 0302txt 0032 Mesh Square { 4; -4;0;-4;, 4;0;-4;, 4;0;4;, -4;0;4;; "
           "2; 3;0,1,2;, 3;0,2,3;; MeshNormals { 1; 0;1;0;; 2; 3;0,0,0;, 3;0,0,0;; } "
           "MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; } "
           "MeshMaterialList { 1; 2; 0,0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"" +
           texture + "\"; } } } }";
}

class EntityRenderTest : public EntityTest
{
  protected:
    EntityRenderTest()
    {
        RegisterTestBehaviours();
        CDeferralBuffer::DestroyInstance();
        CDrawQueue::DestroyInstance();
        exe.WriteFile("Models/red.tga", TgaImage(1, 1, {0xFF800000}, false));
        exe.WriteFile("Models/blue.tga", TgaImage(1, 1, {0xFF0000FF}, false));
        exe.WriteFile("Models/RedSquare.x", SquareFile("red.tga"));
        exe.WriteFile("Models/BlueSquare.x", SquareFile("blue.tga"));
        Document("Models/Solid.xml", "<Model Name=\"Solid\">" + Key("FileName", "RedSquare.x") + "</Model>");
        Document("Models/Sprite.xml", "<Model Name=\"Sprite\">" + Key("FileName", "BlueSquare.x") +
                                          Key("b2D", "true") + Key("bDeferrable", "true") + "</Model>");
        exe.WriteFile("Fonts/AllFonts.lbm",
                      LbmFromText(R"(<AllFonts><Font Name="Solid" FileName="Solid.xml"/></AllFonts>)"));
        exe.WriteFile("Fonts/Solid.tga", SheetTga(kSolidGlyphs));
        exe.WriteFile("Fonts/Solid.lbm",
                      LbmFromText("<F><Image FileName=\"Solid.tga\"/>" + LettersXml("ab") + "</F>"));
    }
    ~EntityRenderTest() override
    {
        CDeferralBuffer::DestroyInstance();
        CDrawQueue::DestroyInstance();
        if (enGlobalOptions::s_pInstance)
            enGlobalOptions::s_pInstance->DestroyInstance();
    }

    CEntity* Make(const std::string& name, const std::string& body, const std::string& attributes = "")
    {
        return Manager()->CreateEntityFromFile(EntityFile(name + ".xml", name, body, attributes));
    }
    std::string TextureOf(const gfx::RecordedDraw& draw) const
    {
        const gfx::Texture* texture = draw.state.textures[0];
        return texture ? CTextureCache::Instance()->GetTextureName(texture) : "";
    }
};

TEST_F(EntityRenderTest, ThePassDrawsInOrderAndFlushesDeferredGeometryUnderTheLabel)
{
    gaGlobalOptions::Register();
    enGlobalOptions::Instance()->bRenderBoundingBoxes = true;
    // Created in the opposite of their drawing order.
    CEntity* label =
        Make("Label", Key("bTextLabel", "true") + Key("sFontName", "Solid") + "<sDefaultText Value=\"ab\"/>" +
                          Key("p3Position", "100,50,0") + AIList("", "CAINoPhysics"));
    CEntity* sprite = Make("Sprite", "<Model FileName=\"Sprite.xml\"/>" + Key("p3Position", "320,240,0") +
                                         AIList("", "CAINoPhysics"));
    CEntity* solid = Make("Solid", "<Model FileName=\"Solid.xml\"/>" + AIList("", "CAINoPhysics"),
                          " sClassID=\"CEntity\"");
    ASSERT_TRUE(label && sprite && solid);
    ASSERT_TRUE(sprite->m_pModel->bDeferrable);
    Manager()->Update();
    device->ClearRecords();
    device->BeginScene();
    Manager()->RenderAll();
    const std::size_t sceneDraws = device->Draws().size();
    CDrawQueue::Instance()->Flush();
    device->EndScene();

    const std::list<CEntity*>& order = Manager()->GetActiveEntities();
    ASSERT_EQ(std::vector<CEntity*>(order.begin(), order.end()),
              (std::vector<CEntity*>{solid, sprite, label}));
    const std::vector<gfx::RecordedDraw>& draws = device->Draws();
    ASSERT_EQ(sceneDraws, 3u);
    EXPECT_NE(TextureOf(draws[0]).find("red.tga"), std::string::npos) << TextureOf(draws[0]);
    // The sprite waited in the deferral buffer until the label drew: its batch comes first.
    EXPECT_NE(TextureOf(draws[1]).find("blue.tga"), std::string::npos) << TextureOf(draws[1]);
    EXPECT_EQ(draws[1].VertexCount(), 4u);
    EXPECT_FLOAT_EQ(draws[1].Float(0, 0), 320.0f - 4.0f); // deferred in world space
    EXPECT_EQ(draws[2].state.textures[0], label->m_pFont->m_pTexture);
    // The debug volumes are the draw queue's, drawn after the scene.
    ASSERT_GT(draws.size(), sceneDraws);
    for (std::size_t i = sceneDraws; i < draws.size(); ++i)
        EXPECT_EQ(draws[i].type, gfx::PrimitiveType::LineList) << i;
}

TEST_F(EntityRenderTest, DebugSpheresOnlyForThreeDimensionalModels)
{
    gaGlobalOptions::Register();
    enGlobalOptions::Instance()->bRenderBoundingSpheres = true;
    CEntity* solid = Make("Solid", "<Model FileName=\"Solid.xml\"/>" + AIList("", "CAINoPhysics"),
                          " sClassID=\"CEntity\"");
    CEntity* sprite = Make("Sprite", "<Model FileName=\"Sprite.xml\"/>" + AIList("", "CAINoPhysics"));
    CEntity* bare = Make("Bare", AIList("", "CAINoPhysics"), " sClassID=\"CEntity\"");
    Tick();
    CDrawQueue* queue = CDrawQueue::Instance();
    queue->Clear();
    queue->SetColour(0xFF00FF00);
    sprite->Render();
    bare->m_WorldSphere.fRadius = 3; // a sphere without a model: nothing
    bare->Render();
    EXPECT_TRUE(queue->m_Depth3D.m_Lines.empty() && queue->m_NoDepth3D.m_Lines.empty());
    ASSERT_GT(solid->m_WorldSphere.fRadius, 0.0f);
    solid->Render();
    const auto& lines =
        queue->m_Depth3D.m_Lines.empty() ? queue->m_NoDepth3D.m_Lines : queue->m_Depth3D.m_Lines;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().colour, 0x5FFFFFFFu);
    EXPECT_EQ(queue->m_dwColour, 0xFF00FF00u); // the colour is popped back
}

TEST_F(EntityRenderTest, FrameAlphaColourAndDeviceStepsGoThroughTheModel)
{
    CEntity* solid = Make("Solid", "<Model FileName=\"Solid.xml\"/>" + AIList("", "CAINoPhysics"),
                          " sClassID=\"CEntity\"");
    Tick();
    CModel* model = solid->m_pModel.get();
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->m_dwStateBlock, 0u); // recorded by the draw
    solid->SetAlpha(0x40, false);
    EXPECT_EQ(model->m_dwTextureFactor, 0x40FFFFFFu);
    EXPECT_EQ(model->m_dwStateBlock, 0u);
    EXPECT_EQ(solid->GetAlpha(), 0x40);
    Tick();
    solid->SetColor(0x80102030, false);
    EXPECT_EQ(model->GetTextureFactor(), 0x80102030u);
    EXPECT_EQ(model->m_dwStateBlock, 0u);

    Tick();
    EXPECT_NE(model->m_dwStateBlock, 0u);
    EXPECT_EQ(solid->InvalidateDeviceObjects(), 0);
    EXPECT_EQ(model->m_dwStateBlock, 0u);
    EXPECT_EQ(solid->RestoreDeviceObjects(), 0);
    EXPECT_EQ(solid->DeleteDeviceObjects(), 0);
    EXPECT_EQ(solid->InitDeviceObjects(device), 0);
}

} // namespace
