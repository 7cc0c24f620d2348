// The entity: its document read in order (messages, placement, sub-entities, labels, physics,
// render key), its update with the pause rule, matrices along the tree, world boxes, visibility,
// alpha and spawning.
#include "app/game_global_options.h"
#include "entities/ai_default_physics.h"
#include "entities/ai_matrix.h"
#include "entities/mq_entity.h"
#include "render/d3d_font.h"
#include "render/draw_queue.h"
#include "render/model.h"
#include "tests/entities/entity_fixture.h"
#include "tests/entities/test_behaviours.h"
#include "tests/render/font_fixture.h"

#include <cmath>

namespace
{

class EntityDocTest : public EntityTest
{
  protected:
    EntityDocTest() { RegisterTestBehaviours(); }

    // An entity made by the manager from "Entities/<file>".
    CEntity* Make(const std::string& file, const std::string& body, const std::string& attributes = "",
                  const std::string& name = "E")
    {
        return Manager()->CreateEntityFromFile(EntityFile(file, name, body, attributes));
    }
    // A model document under "Models\" with a custom mesh and the given keys.
    void Model(const std::string& file, const std::string& keys)
    {
        Document("Models/" + file,
                 "<Model Name=\"" + file + "\">" + Key("bUseCustomMesh", "true") + keys + "</Model>");
    }
};

TEST_F(EntityDocTest, AMinimalDocumentGetsDefaultPhysicsAndSaysSoInOrder)
{
    CEntity* e = Make("min.xml", "<AIList/>");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_pModel, nullptr);
    EXPECT_NE(dynamic_cast<CAIDefaultPhysics*>(e->m_pPhysicsAI), nullptr);
    EXPECT_EQ(e->m_pPhysicsAI->m_pOwner, e);
    EXPECT_TRUE(e->m_PrefixAIs.empty() && e->m_SuffixAIs.empty());
    std::vector<std::string> entityLines;
    for (const std::string& line : exe.LogMessages())
        if (line.find("z:\\entities\\min.lbm\"") != std::string::npos)
            entityLines.push_back(line);
    ASSERT_EQ(entityLines.size(), 3u) << log.Text();
    EXPECT_NE(entityLines[0].find("does not contain Model tag"), std::string::npos);
    EXPECT_NE(entityLines[1].find("does not contain AIPhysics tag. Creating default Physics AI."),
              std::string::npos);
    EXPECT_NE(entityLines[2].find("[Optimization]"), std::string::npos);

    // Naming no physics leaves none, and neither warning nor hint.
    const int before = log.Count("AIPhysics") + log.Count("[Optimization]");
    CEntity* none = Make("none.xml", AIList("", "CAINoPhysics"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->m_pPhysicsAI, nullptr);
    EXPECT_EQ(log.Count("AIPhysics") + log.Count("[Optimization]"), before);
}

TEST_F(EntityDocTest, DocumentFailuresAndSkippedElements)
{
    struct Case
    {
        std::string body;
        const char* attributes;
        bool made;
        const char* line;
    };
    const Case cases[] = {
        {"<Model/><AIList/>", "", false, "Model tag does not contain FileName attribute."},
        {Key("bVisible", "true"), "", false, "does not contain AIList tag."},
        {"<Model FileName=\"Missing.xml\"/><AIList/>", "", false, nullptr},
        {"<AIList><PrefixAIList><Behaviour Name=\"CAITestRecord\"/></PrefixAIList></AIList>", "", true,
         "Warning: wrong tag named \"Behaviour\" found in the prefix AI list of entity "
         "\"z:\\entities\\c3.lbm\". Skipping."},
        {"<AIList><SuffixAIList><X/></SuffixAIList></AIList>", "", true,
         "Warning: wrong tag named \"X\" found in the suffix AI list of entity \"z:\\entities\\c4.lbm\". "
         "Skipping."},
        {"<AIList><AIPhysics Name=\"CAIUnknown\"/><AILifeTime Name=\"CAIUnknown\"/></AIList>", "", true,
         "Warning: can't create LifeTime AI for entity \"z:\\entities\\c5.lbm\"."},
        {"<AIList/>", " sClassID=\"cmqentity\"", false, "unregistered ClassID."},
    };
    int i = 0;
    for (const Case& c : cases)
    {
        const std::string file = "c" + std::to_string(i++) + ".xml";
        const std::size_t entities = Manager()->GetNewCount();
        CEntity* e = Make(file, c.body, c.attributes);
        EXPECT_EQ(e != nullptr, c.made) << file;
        if (!c.made)
        {
            EXPECT_EQ(Manager()->GetNewCount(), entities) << file; // the half-built entity is gone
        }
        if (c.line)
        {
            EXPECT_GE(log.Count(c.line), 1) << file << "\n" << log.Text();
        }
    }
    // A failed physics element falls back to the default physics.
    EXPECT_GE(log.Count("Warning: can't create physics AI for entity \"z:\\entities\\c5.lbm\". Creating "
                        "default Physics AI."),
              1);
}

TEST_F(EntityDocTest, PlacementKeysBuildTheLocalMatrix)
{
    CEntity* plain = Make("plain.xml", "<AIList/>");
    CEntity* scaled = Make("scaled.xml", Key("p3Scale", "2,2,2") + "<AIList/>");
    CEntity* turned =
        Make("turned.xml", Key("p3Rotation", "0,0,90") + Key("p3Position", "1,2,3") + "<AIList/>");
    CEntity* flipped = Make("flipped.xml", Key("p3Scale", "-1,1,3") + "<AIList/>");
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            EXPECT_EQ(plain->m_mLocal.m[i][j], i == j ? 1.0f : 0.0f);
            EXPECT_EQ(scaled->m_mLocal.m[i][j], i == j ? (i < 3 ? 2.0f : 1.0f) : 0.0f);
        }
    EXPECT_NEAR(turned->m_mLocal.m[0][0], 0, 1e-6);
    EXPECT_NEAR(turned->m_mLocal.m[0][1], 1, 1e-6);
    EXPECT_NEAR(turned->m_mLocal.m[1][0], -1, 1e-6);
    EXPECT_NEAR(turned->m_mLocal.m[1][1], 0, 1e-6);
    EXPECT_EQ(turned->m_mLocal.m[3][0], 1);
    EXPECT_EQ(turned->m_mLocal.m[3][2], 3);
    EXPECT_EQ(flipped->m_mLocal.m[0][0], -1);
    EXPECT_EQ(flipped->m_mLocal.m[2][2], 3);
}

TEST_F(EntityDocTest, SubEntitiesGetAMatrixCarrierOnlyBeyondTheThreshold)
{
    EntityFile("sub.xml", "Sub", Key("p3Position", "5,0,0") + "<AIList/>");
    CEntity* near =
        Make("near.xml", "<SubEntityList><SubEntity FileName=\"sub.xml\">" + Key("p3Position", "0,0,0.0001") +
                             "</SubEntity><SubEntity/></SubEntityList><AIList/>");
    CEntity* far =
        Make("far.xml", "<SubEntityList><SubEntity FileName=\"sub.xml\">" + Key("p3Position", "0,0,0.001") +
                            "</SubEntity></SubEntityList><AIList/>");
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    CEntity* a = near->GetFirstChild();
    CEntity* b = far->GetFirstChild();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetNextSibling(), nullptr); // the element without a file is skipped
    EXPECT_TRUE(a->m_SuffixAIs.empty());
    EXPECT_EQ(a->m_mLocal.m[3][2], 0.0f);
    ASSERT_EQ(b->m_SuffixAIs.size(), 1u);
    EXPECT_NE(dynamic_cast<CAIMatrix*>(b->m_SuffixAIs.front()), nullptr);
    EXPECT_EQ(b->m_mLocal.m[3][0], 5.0f);
    EXPECT_FLOAT_EQ(b->m_mLocal.m[3][2], 0.001f);
    EXPECT_FLOAT_EQ(b->m_mWorld.m[3][2], 0.001f); // the sub-tree's matrices are brought up to date
}

TEST_F(EntityDocTest, LabelsJoinTheirTextsAndMissingFontsDrawNothing)
{
    CEntity* label =
        Make("label.xml",
             Key("bTextLabel", "true") + Key("sFontName", "Nowhere") + Key("dwTextColor", "80ff0000") +
                 "<sDefaultText Value=\"One\"/><sDefaultText Value=\"\"/><sDefaultText Value=\"Two\"/>" +
                 Key("sTextFlags", "D3DFONT_CENTERED_X") + Key("p3Position", "100,50,0") + "<AIList/>");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->m_sText, "One\n\nTwo");
    EXPECT_EQ(label->m_dwTextColor, 0x80FF0000u);
    EXPECT_EQ(label->m_dwTextFlags, D3DFONT_CENTERED_X);
    EXPECT_FALSE(label->m_bNeedsWorldBB);
    EXPECT_TRUE(label->m_b2D && label->m_bAlpha);
    EXPECT_EQ(label->m_iRenderPriority, CEntity::kPriorityAlpha2D);

    // Measured although its font is unusable: a point box at its position, no crash; nothing drawn.
    CEntity* measured =
        Make("measured.xml", Key("bTextLabel", "true") + Key("bNeedsWorldBB", "true") + "<AIList/>");
    ASSERT_NE(measured, nullptr);
    EXPECT_TRUE(measured->m_bNeedsWorldBB);
    measured->m_pFont = nullptr;
    Tick();
    EXPECT_EQ(measured->m_WorldBox.vMin.x, 0.0f);
    EXPECT_EQ(measured->m_WorldBox.vMax.x, 0.0f);
    EXPECT_EQ(device->DrawCount(), 0u);

    label->SetAlpha(0x40, false);
    EXPECT_EQ(label->m_dwTextColor, 0x40FF0000u);
    EXPECT_EQ(label->GetAlpha(), 0x40);
}

TEST_F(EntityDocTest, RenderFlagsComeFromTheModelOrTheFirstDrawnChild)
{
    Model("Flat.xml", Key("b2D", "true"));
    Model("Glass.xml", Key("bUseAlpha", "true") + Key("bReceiveShadow", "false"));
    Model("Solid.xml", "");
    EntityFile("flat.xml", "Flat", "<Model FileName=\"Flat.xml\"/><AIList/>");
    struct Case
    {
        std::string body, attributes;
        int priority;
    };
    const Case cases[] = {
        {"<Model FileName=\"Solid.xml\"/><AIList/>", "", CEntity::kPriorityOpaqueReceiver},
        {"<Model FileName=\"Glass.xml\"/><AIList/>", "", CEntity::kPriorityAlpha3D},
        {"<Model FileName=\"Solid.xml\"/>" + Key("iRenderPriority", "5") + "<AIList/>", "", 5},
        {"<AIList/>", " sClassID=\"CEntity\"", CEntity::kPriorityOpaqueReceiver},
        {"<AIList/>", "", CEntity::kPriorityOpaque2D},
        {"<SubEntityList><SubEntity FileName=\"flat.xml\"/></SubEntityList><AIList/>",
         " sClassID=\"CEntity\"", CEntity::kPriorityOpaque2D},
    };
    int i = 0;
    for (const Case& c : cases)
    {
        CEntity* e = Make("r" + std::to_string(i++) + ".xml", c.body, c.attributes);
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(e->m_iRenderPriority, c.priority) << i;
    }
}

TEST_F(EntityDocTest, UpdateOrderAndAChildFollowingItsParent)
{
    EntityFile("child.xml", "Child", Key("p3Position", "0,10,0") + AIList(AI("CAITestRecord")));
    CEntity* parent = Make("parent.xml",
                           "<SubEntityList><SubEntity FileName=\"child.xml\"/></SubEntityList>" +
                               AIList(AI("CAITestRecord") + AI("CAITestMoveX", Key("fStep", "2"))),
                           "", "Parent");
    ASSERT_NE(parent, nullptr);
    CEntity* child = parent->GetFirstChild();
    g_TestEvents.clear();
    Tick(); // both become active and update: the parent first, then its child
    EXPECT_EQ(g_TestEvents, (std::vector<std::string>{"Parent tick", "Child tick"}));
    EXPECT_EQ(parent->m_mWorld.m[3][0], 2.0f);
    // The child's default physics replaces its authored position after the first tick.
    EXPECT_EQ(child->m_mWorld.m[3][0], 2.0f);
    EXPECT_EQ(child->m_mWorld.m[3][1], 0.0f);
    Tick();
    EXPECT_EQ(parent->m_mWorld.m[3][0], 4.0f);
    EXPECT_EQ(child->m_mWorld.m[3][0], 4.0f);

    child->m_bParentRelativeTransform = false;
    Tick();
    EXPECT_EQ(child->m_mWorld.m[3][0], 0.0f);

    // Local from world under a parent flattened on one axis uses the parent itself.
    parent->m_mWorld = gfx::MatrixScaling(2, 0, 1);
    child->m_bParentRelativeTransform = true;
    child->m_mWorld = gfx::MatrixTranslation(4, 0, 0);
    child->UpdateLocalFromWorld();
    EXPECT_EQ(child->m_mLocal.m[3][0], 8.0f);
}

TEST_F(EntityDocTest, PausingFreezesPausableSubtreesOnly)
{
    EntityFile("leaf.xml", "Leaf", AIList(AI("CAITestRecord")));
    EntityFile("pausable.xml", "PausableChild",
               Key("bPausable", "true") +
                   "<SubEntityList><SubEntity FileName=\"leaf.xml\"/></SubEntityList>" +
                   AIList(AI("CAITestRecord")));
    Make("root.xml",
         "<SubEntityList><SubEntity FileName=\"pausable.xml\"/><SubEntity "
         "FileName=\"leaf.xml\"/></SubEntityList>" +
             AIList(AI("CAITestRecord")),
         "", "Root");
    Make("frozen.xml", Key("bPausable", "true") + AIList(AI("CAITestRecord")), "", "Frozen");

    // An engine-side game manager is all the entity layer reads the flag through.
    struct PausingGameManager : tmSingletonGD<PausingGameManager, enGameManager>
    {
        void StopGame() override {}
        void HandleMessages() override {}
    };
    PausingGameManager::Register();
    enGameManager* game = enGameManager::Instance();
    game->m_bPaused = true;
    g_TestEvents.clear();
    Tick();
    EXPECT_EQ(g_TestEvents, (std::vector<std::string>{"Root tick", "Leaf tick"}));
    game->m_bPaused = false;
    g_TestEvents.clear();
    Tick();
    EXPECT_EQ(g_TestEvents.size(), 5u);
}

TEST_F(EntityDocTest, WorldBoxesOfModelsAndPointsAndBoxlessSubtrees)
{
    CEntity* e = Make("box.xml", "<AIList/>", " sClassID=\"CEntity\"");
    e->m_ModelBox = {{-1, -2, -3}, {1, 2, 3}};
    e->m_ModelSphere = {{0, 0, 0}, 2, 4};
    e->m_mWorld = gfx::MatrixMultiply(gfx::MatrixScaling(2, 1, 1), gfx::MatrixTranslation(10, 0, 0));
    e->UpdateWorldBoundingBox();
    EXPECT_EQ(e->m_WorldBox.vMin.x, 8.0f);
    EXPECT_EQ(e->m_WorldBox.vMax.x, 12.0f);
    EXPECT_EQ(e->m_WorldBox.vMin.z, -3.0f);
    EXPECT_EQ(e->m_WorldSphere.fRadius, 4.0f);
    EXPECT_EQ(e->m_WorldSphere.vCenter.x, 10.0f);

    // Without a world box: a 3D entity becomes a point, a 2D one keeps its box; children untouched.
    CEntity* child = new CEntity;
    e->AppendChild(child);
    child->m_WorldBox = {{7, 7, 7}, {8, 8, 8}};
    e->m_bNeedsWorldBB = false;
    e->UpdateWorldBoundingBox();
    EXPECT_EQ(e->m_WorldBox.vMin.x, 10.0f);
    EXPECT_EQ(e->m_WorldBox.vMax.x, 10.0f);
    EXPECT_EQ(child->m_WorldBox.vMin.x, 7.0f);
    e->m_b2D = true;
    e->m_mWorld = g_mIdentity;
    e->UpdateWorldBoundingBox();
    EXPECT_EQ(e->m_WorldBox.vMin.x, 10.0f);
}

TEST_F(EntityDocTest, VisibilityInheritsDownTheTree)
{
    CEntity* root = Make("vis.xml", "<AIList/>");
    auto* inheriting = new CEntity;
    auto* own = new CEntity;
    auto* grandchild = new CEntity;
    root->AppendChild(inheriting);
    root->AppendChild(own);
    own->AppendChild(grandchild);
    own->m_bInheritVisibility = false;
    root->m_bVisible = false;
    root->UpdateVisibility();
    EXPECT_FALSE(inheriting->m_bEffectivelyVisible);
    EXPECT_TRUE(own->m_bEffectivelyVisible);
    EXPECT_TRUE(grandchild->m_bEffectivelyVisible);
    own->m_bVisible = false;
    own->UpdateVisibility();
    EXPECT_FALSE(grandchild->m_bEffectivelyVisible); // a hidden non-inheriting entity hides its own
    EXPECT_EQ(root->FindChild("ball"), nullptr);
    own->m_sName = "Ball";
    EXPECT_EQ(root->FindChild("ball"), nullptr);
    EXPECT_EQ(root->FindChild("Ball"), own);
}

TEST_F(EntityDocTest, SpawnedEntitiesCarryTheirPlacement)
{
    EntityFile("spark.xml", "Spark", Key("p3Position", "1,0,0") + "<AIList/>");
    Registry({{"Spark", "spark.xml"}});
    CEntity* source = Make("source.xml", "<AIList/>", " sClassID=\"CEntity\"");
    source->m_mWorld = gfx::MatrixMultiply(gfx::MatrixScaling(3, 3, 3), gfx::MatrixTranslation(0, 0, 7));

    CEntity* spark = source->SpawnEntity("Spark", gfx::MatrixTranslation(0, 5, 0), false);
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->m_pParent, nullptr);
    ASSERT_FALSE(spark->m_SuffixAIs.empty());
    EXPECT_NE(dynamic_cast<CAIMatrix*>(spark->m_SuffixAIs.front()), nullptr);
    EXPECT_EQ(spark->m_mWorld.m[3][0], 1.0f); // its own position, then the placement
    EXPECT_EQ(spark->m_mWorld.m[3][1], 5.0f);
    EXPECT_EQ(spark->m_mWorld.m[3][2], 7.0f);
    EXPECT_EQ(spark->m_mWorld.m[0][0], 1.0f); // the source's scale is not passed on

    // Flattened along z: rows 1 and 2 collapse, nothing normalised.
    source->m_mWorld = gfx::MatrixRotationX(-1.5707964f);
    CEntity* flat = source->SpawnEntity("Spark", g_mIdentity, true);
    ASSERT_NE(flat, nullptr);
    EXPECT_NEAR(flat->m_mLocal.m[0][0], 0, 1e-6);
    EXPECT_NEAR(flat->m_mLocal.m[1][1], 0, 1e-6);

    CEntity* child = source->SpawnChildEntity("Spark", gfx::MatrixTranslation(0, 0, 1));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->m_pParent, source);
    EXPECT_EQ(child->m_mLocal.m[3][0], 0.0f); // replaced, not multiplied
    EXPECT_EQ(source->SpawnEntity("Nobody", g_mIdentity, false), nullptr);
}

TEST_F(EntityDocTest, TheDefaultClassHasAHitMaskAndSkipsTheFrameStep)
{
    Model("Mask.xml", Key("b2D", "true"));
    CEntity* masked = Make("masked.xml", "<s2DHitMaskModel FileName=\"Mask.xml\"/><AIList/>");
    auto* mq = dynamic_cast<CMQEntity*>(masked);
    ASSERT_NE(mq, nullptr);
    EXPECT_NE(mq->m_p2DHitMaskModel, nullptr);
    auto* missing =
        dynamic_cast<CMQEntity*>(Make("nomask.xml", "<s2DHitMaskModel FileName=\"None.xml\"/><AIList/>"));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->m_p2DHitMaskModel, nullptr);
    auto* label = dynamic_cast<CMQEntity*>(
        Make("lab.xml", Key("bTextLabel", "true") + "<s2DHitMaskModel FileName=\"Mask.xml\"/><AIList/>"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->m_p2DHitMaskModel, nullptr);

    // Asked directly with another class ID it refuses.
    CMQEntity direct;
    const enXml* root =
        CXmlCache::Instance()->Load(EntityFile("other.xml", "O", "<AIList/>", " sClassID=\"CEntity\""));
    EXPECT_FALSE(direct.CreateFromXml(root));
    EXPECT_EQ(log.Count("Trying to create CMQEntity using Xml with wrong ClassID (CEntity)!"), 1)
        << log.Text();
}

TEST_F(EntityDocTest, BehavioursAddedWhileTheListsRunWaitForTheEndOfThePass)
{
    CEntity* e = Make("adder.xml", AIList(AI("CAITestAdd")), "", "Adder");
    g_TestEvents.clear();
    Tick();
    EXPECT_TRUE(g_TestEvents.empty()); // nothing added ran in the pass that added it
    EXPECT_EQ(e->m_PrefixAIs.size(), 2u);
    EXPECT_EQ(e->m_SuffixAIs.size(), 1u);
    EXPECT_NE(dynamic_cast<CAITestRecord*>(e->m_PrefixAIs.front()), nullptr);
    g_TestEvents.clear();
    Tick();
    EXPECT_EQ(g_TestEvents.size(), 2u);
    EXPECT_EQ(e->m_PrefixAIs.size(), 3u);
}

TEST_F(EntityDocTest, LabelsAreMeasuredByTheirFontAndDrawnWhenVisible)
{
    CFontCache::DestroyInstance();
    exe.WriteFile("Fonts/AllFonts.lbm",
                  LbmFromText(R"(<AllFonts><Font Name="Solid" FileName="Solid.xml"/></AllFonts>)"));
    exe.WriteFile("Fonts/Solid.tga", SheetTga(kSolidGlyphs));
    exe.WriteFile("Fonts/Solid.lbm",
                  LbmFromText("<F><Image FileName=\"Solid.tga\"/>" + LettersXml("ab") + "</F>"));

    // "abab" is 20 by 8 at scale 1: the box starts at the position, or is moved by the flags.
    struct Case
    {
        const char* flags;
        float minX, maxX, minY;
    };
    const Case cases[] = {
        {"D3DFONT_ALIGN_TOP", 100, 120, 50},
        {"D3DFONT_CENTERED_X", 90, 110, 50},
        {"D3DFONT_ALIGN_RIGHT", 80, 100, 50},
        {"D3DFONT_CENTERED_X,D3DFONT_ALIGN_RIGHT,D3DFONT_CENTERED_Y", 90, 110, 46},
    };
    std::vector<CEntity*> labels;
    int i = 0;
    for (const Case& c : cases)
        labels.push_back(Make("l" + std::to_string(i++) + ".xml",
                              Key("bTextLabel", "true") + Key("sFontName", "Solid") +
                                  Key("bNeedsWorldBB", "true") + "<sDefaultText Value=\"abab\"/>" +
                                  Key("sTextFlags", c.flags) + Key("p3Position", "100,50,3") +
                                  AIList("", "CAINoPhysics")));
    // A label under a hidden parent is not drawn.
    EntityFile("inner.xml", "Inner",
               Key("bTextLabel", "true") + Key("sFontName", "Solid") + "<sDefaultText Value=\"ab\"/>" +
                   AIList("", "CAINoPhysics"));
    CEntity* hidden =
        Make("hidden.xml", Key("bVisible", "false") +
                               "<SubEntityList><SubEntity FileName=\"inner.xml\"/></SubEntityList><AIList/>");
    ASSERT_NE(hidden, nullptr);
    ASSERT_TRUE(labels[0]->m_pFont && labels[0]->m_pFont->IsUsable());
    EXPECT_TRUE(labels[0]->SetFont("Solid"));
    EXPECT_FALSE(hidden->GetFirstChild()->m_bEffectivelyVisible);

    Tick();
    for (std::size_t k = 0; k < labels.size(); ++k)
    {
        const plat::Box3& box = labels[k]->m_WorldBox;
        EXPECT_FLOAT_EQ(box.vMin.x, cases[k].minX) << cases[k].flags;
        EXPECT_FLOAT_EQ(box.vMax.x, cases[k].maxX) << cases[k].flags;
        EXPECT_FLOAT_EQ(box.vMin.y, cases[k].minY) << cases[k].flags;
        EXPECT_FLOAT_EQ(box.vMax.y - box.vMin.y, 8.0f) << cases[k].flags;
        EXPECT_EQ(box.vMin.z, box.vMax.z); // flat in z
    }
    // One draw per visible label (each a few glyphs); nothing for the hidden one.
    EXPECT_EQ(device->DrawCount(), labels.size());
}

TEST_F(EntityDocTest, DebugBoxesAreQueuedOnlyForBoxesThatAreNotEmpty)
{
    gaGlobalOptions::Register();
    enGlobalOptions* options = enGlobalOptions::Instance();
    options->iDebugInfoLevel = 5;
    options->bRenderBoundingBoxes = true;
    CDrawQueue::DestroyInstance();

    CEntity* flat = Make("flat.xml", "<AIList/>");                               // 2D: a rectangle
    CEntity* solid = Make("solid.xml", "<AIList/>", " sClassID=\"CEntity\"");    // 3D: a box
    CEntity* label = Make("label.xml", Key("bTextLabel", "true") + "<AIList/>"); // no font: nothing
    CEntity* empty = Make("empty.xml", Key("bNeedsWorldBB", "false") + "<AIList/>");
    Tick();
    flat->m_WorldBox = {{10, 20, 0}, {5, 40, 0}}; // drawn from the smaller to the larger x
    flat->m_WorldBox.vMax.x = 30;
    solid->m_WorldBox = {{0, 0, 0}, {1, 1, 1}};
    label->m_WorldBox = {{0, 0, 0}, {1, 1, 1}};
    ASSERT_TRUE(IsEmptyBox(empty->m_WorldBox));
    CDrawQueue::Instance()->Clear();
    flat->Render();
    solid->Render();
    label->Render();
    empty->Render();
    const CDrawQueue* queue = CDrawQueue::Instance();
    ASSERT_EQ(queue->m_Group2D.m_Lines.size(), 8u);
    EXPECT_EQ(queue->m_Group2D.m_Lines[0].x, 10.0f);
    EXPECT_EQ(queue->m_Group2D.m_Lines[0].y, 20.0f);
    EXPECT_EQ(queue->m_Depth3D.m_Lines.size() + queue->m_NoDepth3D.m_Lines.size(), 24u);

    options->DestroyInstance();
    CDrawQueue::DestroyInstance();
}

TEST_F(EntityDocTest, WithoutPhysicsTheTrajectoryAccumulatesAndTheLocalMatrixStays)
{
    EntityFile("leaf.xml", "Leaf", Key("bTextLabel", "true") + Key("dwTextColor", "ff123456") + "<AIList/>");
    CEntity* e = Make("drift.xml",
                      Key("p3Position", "5,0,0") +
                          "<SubEntityList><SubEntity FileName=\"leaf.xml\"/></SubEntityList>" +
                          AIList(AI("CAITestMoveX", Key("fStep", "0")), "CAINoPhysics"),
                      " sClassID=\"CEntity\"");
    ASSERT_NE(e, nullptr);
    auto* carrier = new CAIMatrix(nullptr);
    carrier->SetMatrix(gfx::MatrixTranslation(0, 1, 0));
    e->AddSuffixAI(carrier);
    EXPECT_EQ(carrier->m_pOwner, e);
    Tick();
    Tick();
    Tick();
    EXPECT_EQ(e->m_mTrajectory.m[3][1], 3.0f);
    EXPECT_EQ(e->m_mLocal.m[3][0], 5.0f);
    EXPECT_EQ(e->m_mWorld.m[3][0], 5.0f);

    // Alpha through a model-less group reaches its label and keeps the label's colour.
    e->SetAlpha(0x80, false);
    EXPECT_EQ(e->GetFirstChild()->m_dwTextColor, 0xFF123456u);
    e->SetAlpha(0x80, true);
    EXPECT_EQ(e->GetFirstChild()->m_dwTextColor, 0x80123456u);
    EXPECT_EQ(e->GetAlpha(), 0);
    e->SetColor(0x11223344, true);
    EXPECT_EQ(e->GetFirstChild()->m_dwTextColor, 0x11223344u);
}

TEST_F(EntityDocTest, ADocumentThatContainsItselfIsBuiltOnce)
{
    // Twice itself at each level: without the guard this would never end.
    const std::string loop =
        "<SubEntityList><SubEntity FileName=\"loop.xml\"/><SubEntity FileName=\"other.xml\"/>"
        "<SubEntity FileName=\"loop.xml\"/></SubEntityList><AIList/>";
    EntityFile("other.xml", "Other",
               "<SubEntityList><SubEntity FileName=\"loop.xml\"/></SubEntityList><AIList/>");
    CEntity* e = Make("loop.xml", loop, "", "Loop");
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->GetFirstChild(), nullptr);
    EXPECT_EQ(e->GetFirstChild()->m_sName, "Other");
    EXPECT_EQ(e->GetFirstChild()->GetNextSibling(), nullptr);
    EXPECT_EQ(e->GetFirstChild()->GetFirstChild(), nullptr);
    EXPECT_EQ(Manager()->GetNewCount(), 2u);
    EXPECT_EQ(log.Count("contains itself as a sub-entity"), 3);
}

TEST_F(EntityDocTest, ViewOrientedEntitiesTurnTheirWorldYAxisToTheCamera)
{
    const plat::Vec3 view = gfx::Vec3Normalize({1, 2, 3});
    CCameraManager::Instance()->GetCamera(0).SetView({0, 0, 0}, view, {0, 1, 0});
    const std::string card =
        EntityFile("card.xml", "Card", Key("bViewOriented", "true") + "<AIList/>", " sClassID=\"CEntity\"");
    CEntity* root =
        Make("root.xml",
             "<SubEntityList><SubEntity FileName=\"card.xml\"/></SubEntityList>" + AIList("", "CAINoPhysics"),
             " sClassID=\"CEntity\"");
    CEntity* lone = Manager()->CreateEntityFromFile(card);
    CEntity* flat = Make("flatcard.xml", Key("bViewOriented", "true") + "<AIList/>");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(lone, nullptr);
    ASSERT_NE(flat, nullptr);
    root->m_mLocal = gfx::MatrixRotationZ(1.5707964f); // the child must undo its parent's turn
    EXPECT_NE(flat->m_pBillBoardAI, nullptr);
    Tick();
    for (const CEntity* e : {root->GetFirstChild(), lone})
    {
        EXPECT_NEAR(e->m_mWorld.m[1][0], view.x, 1e-5);
        EXPECT_NEAR(e->m_mWorld.m[1][1], view.y, 1e-5);
        EXPECT_NEAR(e->m_mWorld.m[1][2], view.z, 1e-5);
    }
    // The default class has the behaviour but never runs it.
    EXPECT_EQ(flat->m_mWorld.m[1][1], 1.0f);
}

} // namespace
