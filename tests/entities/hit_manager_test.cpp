// Hit testing: the 2D pair test over the hit-group roots' trees, the mouse hits under the
// broker's cursor, the point query through a CMQEntity's 2D hit mask, the mask's texel test in
// every texture format it reads, and the barycentric weights.
#include "core/broker.h"
#include "entities/mq_entity.h"
#include "platform/gfx/resources.h"
#include "render/d3d_file.h"
#include "render/model.h"
#include "tests/entities/entity_fixture.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace
{

class HitTest : public EntityTest
{
  protected:
    HitTest() { CBroker::DestroyInstance(); }
    ~HitTest() override { CBroker::DestroyInstance(); }

    static gaHitManager* Hits() { return static_cast<gaHitManager*>(enHitManager::Instance()); }

    // A root (CEntity unless `mq`) with the groups, made active by one manager update.
    CEntity* Make(const std::string& name, const std::string& groups, const std::string& hitsWith,
                  bool mq = false, const std::string& file = "")
    {
        std::string body;
        if (!groups.empty())
            body += Key("sHitGroup", groups);
        if (!hitsWith.empty())
            body += Key("sHitsWith", hitsWith);
        return Manager()->CreateEntityFromFile(EntityFile((file.empty() ? name : file) + ".xml", name,
                                                          body + "<AIList/>",
                                                          mq ? "" : " sClassID=\"CEntity\""));
    }
    static void Box(CEntity* e, plat::Vec3 lo, plat::Vec3 hi) { e->m_WorldBox = {lo, hi}; }
    static void Mouse(float x, float y, bool visible = true)
    {
        CBroker* broker = CBroker::Instance();
        broker->SetBoolSubParameter("Mouse\\bVisible", visible);
        broker->SetFloatSubParameter("Mouse\\fXPosition", x);
        broker->SetFloatSubParameter("Mouse\\fYPosition", y);
    }
};

TEST_F(HitTest, PairsHitByGroupsAndOverlapWithTheEarlierEntityFirst)
{
    struct Case
    {
        const char *groupsA, *hitsA, *groupsB, *hitsB;
        plat::Box3 boxB;
        bool hit;
        float cx, cy;
    };
    // A's box is (0, 0)-(10, 10) in every case.
    const Case cases[] = {
        {"Ball", "", "Collidable", "Ball", {{5, 5, 0}, {20, 20, 0}}, true, 7.5f, 7.5f},       // B hits A
        {"Ball", "Collidable", "Collidable", "", {{5, 5, 0}, {20, 20, 0}}, true, 7.5f, 7.5f}, // A hits B
        {"Ball", "Ball", "Collidable", "Collidable", {{5, 5, 0}, {20, 20, 0}}, false, 0, 0},  // masks miss
        {"Ball", "", "Collidable", "All", {{-5, 2, 9}, {3, 4, -9}}, true, 1.5f, 3.0f}, // All; z ignored
        {"Ball", "Ball", "Ball", "", {{10, 0, 0}, {20, 10, 0}}, true, 10.0f, 5.0f},    // a shared edge
        {"Ball", "Ball", "Ball", "", {{10.5f, 0, 0}, {20, 10, 0}}, false, 0, 0},       // apart on x
        {"Ball", "Ball", "Ball", "", {{20, 8, 0}, {2, 30, 0}}, true, 6.0f, 9.0f},      // B reversed on x
    };
    int i = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(i++);
        Manager()->DeleteAllEntities();
        CEntity* a = Make("A", c.groupsA, c.hitsA, false, "a" + std::to_string(i));
        CEntity* b = Make("B", c.groupsB, c.hitsB, false, "b" + std::to_string(i));
        Manager()->Update();
        Box(a, {0, 0, 0}, {10, 10, 0});
        b->m_WorldBox = c.boxB;
        Hits()->TestAllPairs();
        ASSERT_EQ(Hits()->GetHits().size(), c.hit ? 1u : 0u);
        if (!c.hit)
            continue;
        const enHitManager::tHit& hit = Hits()->GetHits()[0];
        EXPECT_EQ(hit.first, a);
        EXPECT_EQ(hit.second, b);
        EXPECT_FLOAT_EQ(hit.x, c.cx);
        EXPECT_FLOAT_EQ(hit.y, c.cy);
        EXPECT_EQ(hit.z, 0.0f);
    }
    EXPECT_GE(log.Count("Found Hit between \"A\" and \"B\"."), 5) << log.Text();
    EXPECT_GE(log.Count("\"A\": OHG = 0x2 and CHG = 0x0."), 1) << log.Text();

    // A hidden entity takes no part.
    CEntity* a = Manager()->FindEntityByName("A");
    a->m_bEffectivelyVisible = false;
    Hits()->TestAllPairs();
    EXPECT_TRUE(Hits()->GetHits().empty());
}

TEST_F(HitTest, WholeTreesAreTestedButOnlyUnderRootsWithGroups)
{
    EntityFile("child.xml", "Child", Key("sHitGroup", "Ball") + Key("sHitsWith", "Ball") + "<AIList/>",
               " sClassID=\"CEntity\"");
    const std::string withChild =
        "<SubEntityList><SubEntity FileName=\"child.xml\"/></SubEntityList><AIList/>";
    CEntity* a = Manager()->CreateEntityFromFile(
        EntityFile("a.xml", "A", Key("sHitGroup", "Ball") + Key("sHitsWith", "Ball") + withChild,
                   " sClassID=\"CEntity\""));
    CEntity* b = Manager()->CreateEntityFromFile(
        EntityFile("b.xml", "B", Key("sHitGroup", "Ball") + Key("sHitsWith", "Ball") + withChild,
                   " sClassID=\"CEntity\""));
    // A root without groups: its child, whose groups would match, is never tested.
    CEntity* none =
        Manager()->CreateEntityFromFile(EntityFile("n.xml", "N", withChild, " sClassID=\"CEntity\""));
    ASSERT_TRUE(a && b && none);
    Manager()->Update();
    for (CEntity* e : Manager()->GetActiveEntities())
        Box(e, {0, 0, 0}, {1, 1, 0}); // everything overlaps
    Hits()->TestAllPairs();
    CEntity* ac = a->GetFirstChild();
    CEntity* bc = b->GetFirstChild();
    const std::vector<std::pair<CEntity*, CEntity*>> expected = {{a, b}, {a, bc}, {ac, b}, {ac, bc}};
    ASSERT_EQ(Hits()->GetHits().size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
    {
        EXPECT_EQ(Hits()->GetHits()[k].first, expected[k].first) << k;
        EXPECT_EQ(Hits()->GetHits()[k].second, expected[k].second) << k;
    }
}

TEST_F(HitTest, TheEnginesBoxTestAlsoLooksAtDepthAndKeepsTheVolume)
{
    CEntity* a = Make("A", "Ball", "Ball");
    CEntity* b = Make("B", "Ball", "");
    Manager()->Update();
    Box(a, {0, 0, 0}, {4, 4, 4});
    Box(b, {2, 3, 1}, {8, 8, 2});
    Hits()->m_Hits.clear();
    Hits()->enHitManager::TestPair(a, b);
    ASSERT_EQ(Hits()->GetHits().size(), 1u);
    const enHitManager::tHit& hit = Hits()->GetHits()[0];
    EXPECT_FLOAT_EQ(hit.x, 3.0f);
    EXPECT_FLOAT_EQ(hit.y, 3.5f);
    EXPECT_FLOAT_EQ(hit.z, 1.5f);
    EXPECT_FLOAT_EQ(hit.volume, 2.0f * 1.0f * 1.0f);
    // Apart in depth only: the engine's test misses where the game's 2D test hits.
    Box(b, {2, 3, 5}, {8, 8, 6});
    Hits()->m_Hits.clear();
    Hits()->enHitManager::TestPair(a, b);
    EXPECT_TRUE(Hits()->GetHits().empty());
    Hits()->TestPair(a, b);
    EXPECT_EQ(Hits()->GetHits().size(), 1u);
}

TEST_F(HitTest, MouseHitsPutTheNearestFirstAndNeedTwoActiveEntities)
{
    CEntity* far = Make("Far", "Mouse", "", true);
    Manager()->Update();
    Box(far, {0, 0, 5}, {100, 100, 5});
    Mouse(50, 50);
    Hits()->UpdateMouseHits();
    EXPECT_EQ(Hits()->GetMouseHitEntity(), nullptr); // one active entity: no search

    CEntity* nearer = Make("Near", "Mouse", "", true);
    CEntity* same = Make("Same", "Mouse", "", true);
    CEntity* deaf = Make("Deaf", "Ball", "", true);          // not in the mouse group
    CEntity* reversed = Make("Reversed", "Mouse", "", true); // box min above max
    Manager()->Update();
    Box(far, {0, 0, 5}, {100, 100, 5});
    Box(nearer, {40, 40, 1}, {60, 60, 1});
    Box(same, {0, 0, 5}, {50, 50, 5}); // the cursor on its corner
    Box(deaf, {0, 0, 0}, {100, 100, 0});
    Box(reversed, {100, 0, 0}, {0, 100, 0});
    Hits()->UpdateMouseHits();
    ASSERT_EQ(Hits()->m_MouseHits.size(), 3u);
    EXPECT_EQ(Hits()->GetMouseHitEntity(), nearer);
    EXPECT_EQ(Hits()->m_MouseHits[0].z, 1.0f);
    EXPECT_EQ(Hits()->m_MouseHits[0].x, 50.0f);
    EXPECT_EQ(Hits()->m_MouseHits[1].first, far); // equal z: the active list's order
    EXPECT_EQ(Hits()->m_MouseHits[2].first, same);
    EXPECT_EQ(log.Count("3 mouse hit(s) found."), 1);

    // A hidden cursor, a hidden entity, missing keys.
    nearer->m_bEffectivelyVisible = false;
    Hits()->UpdateMouseHits();
    EXPECT_EQ(Hits()->GetMouseHitEntity(), far);
    Mouse(50, 50, false);
    Hits()->UpdateMouseHits();
    EXPECT_EQ(Hits()->GetMouseHitEntity(), nullptr);
    CBroker::DestroyInstance();
    CBroker::Instance()->SetBoolSubParameter("Mouse\\bVisible", true);
    CBroker::Instance()->SetFloatSubParameter("Mouse\\fXPosition", 50);
    Hits()->UpdateMouseHits();
    EXPECT_EQ(Hits()->GetMouseHitEntity(), nullptr);
}

// A square of side 8 in the XZ plane with texture coordinates (0, 0) at (-4, -4) to (1, 1) at
// (4, 4): the local 2D point (x, y) reads the texel at u = (x + 4) / 8, v = (4 - y) / 8.
std::string MaskFile(float uvScale = 1.0f, float uvOffset = 0.0f)
{
    auto uv = [&](float u, float v)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%g;%g;", double(u * uvScale + uvOffset),
                      double(v * uvScale + uvOffset));
        return std::string(text);
    };
    return "xof 0302txt 0032 Mesh Square { 4; -4;0;-4;, 4;0;-4;, 4;0;4;, -4;0;4;; "
           "2; 3;0,1,2;, 3;0,2,3;; MeshTextureCoords { 4; " +
           uv(0, 0) + ", " + uv(1, 0) + ", " + uv(1, 1) + ", " + uv(0, 1) +
           "; } MeshMaterialList { 1; 2; 0,0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; "
           "TextureFilename { \"mask.tga\"; } } } }";
}

class HitMaskTest : public HitTest
{
  protected:
    HitMaskTest()
    {
        // 2 by 2, rows from the top: the top-left texel is empty.
        exe.WriteFile("Models/mask.tga",
                      TgaImage(2, 2, {0x00000000, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00}, true));
        exe.WriteFile("Models/Mask.x", MaskFile());
    }
    std::unique_ptr<CModel> LoadMask(const std::string& file)
    {
        auto model = std::make_unique<CModel>();
        model->m_sName = file;
        EXPECT_TRUE(model->LoadMesh("Models\\" + file));
        return model;
    }
};

TEST_F(HitMaskTest, PointQueriesLookThroughTheMaskUnderTheEntitysTransform)
{
    CEntity* masked = Make("Masked", "Hitable", "", true);
    CEntity* behind = Make("Behind", "Hitable", "", true);
    CEntity* other = Make("Other", "Ball", "", true); // not asked for
    Manager()->Update();
    static_cast<CMQEntity*>(masked)->m_p2DHitMaskModel = LoadMask("Mask.x");
    masked->m_mWorld = gfx::Matrix::Identity();
    masked->m_mWorld.m[0][0] = masked->m_mWorld.m[1][1] = 2.0f; // scaled twice, at (100, 50)
    masked->m_mWorld.m[3][0] = 100;
    masked->m_mWorld.m[3][1] = 50;
    Box(masked, {92, 42, 0}, {108, 58, 0});
    Box(behind, {0, 0, 0}, {104, 200, 0});
    Box(other, {0, 0, 0}, {640, 480, 0});

    enHitManager::tHit hit;
    // (104, 54) is local (2, 2): a solid texel.
    ASSERT_TRUE(Hits()->FindEntityAtPoint(104, 54, 0x10000000, hit));
    EXPECT_EQ(hit.first, masked);
    EXPECT_EQ(hit.second, nullptr);
    EXPECT_EQ(hit.x, 104.0f);
    // (96, 54) is local (-2, 2): the empty texel; the next entity of the list is found.
    ASSERT_TRUE(Hits()->FindEntityAtPoint(96, 54, 0x10000000, hit));
    EXPECT_EQ(hit.first, behind);
    behind->m_bEffectivelyVisible = false;
    EXPECT_FALSE(Hits()->FindEntityAtPoint(96, 54, 0x10000000, hit));
    EXPECT_EQ(hit.first, nullptr);
    // The mask is read only inside the box.
    EXPECT_FALSE(Hits()->FindEntityAtPoint(120, 54, 0x10000000, hit));
}

TEST_F(HitMaskTest, UnusableMasksFallBackToTheBox)
{
    // No mesh at all.
    CModel empty;
    EXPECT_TRUE(Hits()->TestHitMask(0, 0, &empty));

    // No texture.
    exe.WriteFile("Models/Bare.x",
                  "xof 0302txt 0032 Mesh Square { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,1,2;; "
                  "MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }");
    auto bare = LoadMask("Bare.x");
    EXPECT_TRUE(Hits()->TestHitMask(0.2f, -0.2f, bare.get()));
    EXPECT_EQ(log.Count("Warning! 2D Hit mask model \"Bare.x\" was specified for the entity but it does not "
                        "have valid texture specified. Using default hit test."),
              1)
        << log.Text();

    // Two materials do not flatten.
    exe.WriteFile("Models/Two.x", "xof 0302txt 0032 Mesh Square { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,1,2;; "
                                  "MeshMaterialList { 2; 1; 1;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } "
                                  "Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; } } }");
    auto two = LoadMask("Two.x");
    EXPECT_TRUE(Hits()->TestHitMask(0.2f, -0.2f, two.get()));

    // An index past the vertices spoils the mesh; a count that is not whole triangles is cut.
    auto mask = LoadMask("Mask.x");
    EXPECT_FALSE(Hits()->TestHitMask(-2, 2, mask.get())); // sound: the empty texel
    std::vector<std::uint16_t>& indices = mask->m_pMesh->m_FlatIndices;
    indices.push_back(0);
    EXPECT_FALSE(Hits()->TestHitMask(-2, 2, mask.get())); // the stray index is cut
    indices.back() = 0;
    indices.insert(indices.end(), {1, 99});
    EXPECT_TRUE(Hits()->TestHitMask(-2, 2, mask.get()));
    EXPECT_EQ(
        log.Count("Warning! 2D Hit mask model \"Mask.x\" was specified for the entity but its mesh names "
                  "a vertex it does not have. Using default hit test."),
        1)
        << log.Text();
    indices.resize(2);
    EXPECT_TRUE(Hits()->TestHitMask(-2, 2, mask.get()));
    EXPECT_EQ(log.Count("it does not have any triangle in the mesh"), 1) << log.Text();
    EXPECT_GE(log.Count("failed to obtain deferral info"), 1) << log.Text();
}

TEST_F(HitMaskTest, TexelsOfEveryMaskFormatAndTheLastTexelOfARoundedFraction)
{
    auto mask = LoadMask("Mask.x");
    CD3DFile* file = mask->m_pMesh;
    ASSERT_TRUE(file->BuildFlatGeometry(nullptr, nullptr));
    gfx::Texture* original = file->m_pFlatTexture;

    // Each texture is 2 by 2 with only the top-left texel given; (-2, 2) reads it.
    struct Case
    {
        gfx::Format format;
        std::vector<std::uint8_t> topLeft;
        bool solid;
    };
    const Case cases[] = {
        {gfx::Format::A8R8G8B8, {0, 0, 0, 0}, false},
        {gfx::Format::A8R8G8B8, {0, 0, 1, 0}, true}, // alpha 0 but some colour: solid
        {gfx::Format::X8R8G8B8, {0, 0, 0, 7}, true}, // the X byte counts
        {gfx::Format::A1R5G5B5, {0, 0}, false},
        {gfx::Format::R5G6B5, {0, 1}, true},
        {gfx::Format::L8, {0}, false},
        {gfx::Format::L8, {9}, true},
        {gfx::Format::A4R4G4B4, {0, 0}, true}, // a format masks do not have: solid
    };
    for (const Case& c : cases)
    {
        auto* texture = new gfx::Texture(2, 2, 1, 0, c.format, gfx::Pool::Managed);
        gfx::LockedRect locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), gfx::result::Ok);
        std::memset(locked.pBits, 0xFF, std::size_t(locked.Pitch) * 2);
        std::memcpy(locked.pBits, c.topLeft.data(), c.topLeft.size());
        texture->UnlockRect(0);
        file->m_pFlatTexture = texture;
        EXPECT_EQ(Hits()->TestHitMask(-2, 2, mask.get()), c.solid) << int(c.format);
        EXPECT_TRUE(Hits()->TestHitMask(2, -2, mask.get())) << int(c.format);
        texture->Release();
    }
    file->m_pFlatTexture = original;
    // Outside every triangle: not solid.
    EXPECT_FALSE(Hits()->TestHitMask(5, 0, mask.get()));

    // Coordinates a hair below 0 everywhere: their fraction rounds up to exactly 1, which must
    // read the last texel (empty here), not one past the row or the texture.
    exe.WriteFile("Models/mask2.tga", TgaImage(2, 2, {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0x00000000}, true));
    std::string tiny = MaskFile(0.0f, -1e-9f);
    tiny.replace(tiny.find("mask.tga"), 8, "mask2.tga");
    exe.WriteFile("Models/Tiny.x", tiny);
    auto rounded = LoadMask("Tiny.x");
    EXPECT_FALSE(Hits()->TestHitMask(1, 1, rounded.get()));
}

TEST(PointInTriangle, WeightsOnTheVerticesEdgesAndOutside)
{
    const plat::Vec3 a{0, 0, 0}, b{4, 0, 0}, c{0, 0, 4};
    struct Case
    {
        plat::Vec3 p;
        float w0, w1, w2;
    };
    const Case cases[] = {
        {{0, 0, 0}, 1, 0, 0},           {{4, 0, 0}, 0, 1, 0},
        {{2, 0, 2}, 0, 0.5f, 0.5f},     {{1, 0, 1}, 0.5f, 0.25f, 0.25f},
        {{-1, 0, 0}, 1.25f, -0.25f, 0},
    };
    for (const Case& k : cases)
    {
        float w[3];
        ASSERT_TRUE(gaHitManager::PointInTriangle(a, b, c, k.p, w));
        EXPECT_NEAR(w[0], k.w0, 1e-6f);
        EXPECT_NEAR(w[1], k.w1, 1e-6f);
        EXPECT_NEAR(w[2], k.w2, 1e-6f);
    }
    float w[3];
    // A triangle in the YZ plane (x dropped) and one in the XY plane (z dropped).
    ASSERT_TRUE(gaHitManager::PointInTriangle({5, 0, 0}, {5, 2, 0}, {5, 0, 2}, {5, 1, 1}, w));
    EXPECT_NEAR(w[0], 0.0f, 1e-6f);
    ASSERT_TRUE(gaHitManager::PointInTriangle({0, 0, 3}, {2, 0, 3}, {0, 2, 3}, {0.5f, 0.5f, 3}, w));
    EXPECT_NEAR(w[0], 0.5f, 1e-6f);
    // No area: a line and a point.
    EXPECT_FALSE(gaHitManager::PointInTriangle(a, b, {8, 0, 0}, {1, 0, 0}, w));
    EXPECT_FALSE(gaHitManager::PointInTriangle(a, a, a, a, w));
}

} // namespace
