// The model document: each key and the defaults that depend on earlier keys, the local
// transform and the turn of 2D X-file models, the texture-coordinate shift, custom meshes with
// their texture, the shader request, and the documents that are refused.
#include "platform/gfx/math.h"
#include "render/alpha_shader.h"
#include "tests/render/model_fixture.h"

#include <algorithm>
#include <cmath>

namespace
{

// What a document leaves in the model; the defaults are the constructor's.
struct Settings
{
    bool useAlpha = false, alphaTest = false, zWrite = true, zBuffer = true, receiveShadow = true;
    std::int32_t function = CModel::kAlphaNormal;
    std::uint32_t cull = gfx::cull::Cw, mip = gfx::texf::Point, minMag = gfx::texf::Point;
    gfx::Color factor = 0xFFFFFFFF;
    bool lighting = false, dynamicLighting = false, castShadow = false, normalize = false, twoD = false,
         cachable = true, deferrable = false;
};

struct KeyCase
{
    const char* what;
    std::string body;
    Settings expected;
    const char* logged; // a line the document logs, or null for none at level 1
};
// Printed as its name, so the test list shows the case and not its bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.what; }

const KeyCase kKeyCases[] = {
    {"Defaults", "", {}, nullptr},
    {"BlendingTurnsOffDepthWritesAndShadows",
     Key("bUseAlpha", "true"),
     {.useAlpha = true, .zWrite = false, .receiveShadow = false},
     nullptr},
    {"ExplicitKeysOverrideTheBlendingDefaults",
     Key("bUseAlpha", "true") + Key("bZWriteEnable", "true") + Key("bReceiveShadow", "TRUE"),
     {.useAlpha = true, .zWrite = true, .receiveShadow = true},
     nullptr},
    {"TestTurnsBlendingOffAndTheAlphaTestOn",
     Key("bUseAlpha", "true") + Key("sAlphaFunction", "test"),
     {.alphaTest = true, .function = CModel::kAlphaTest},
     nullptr},
    {"AlphaFunctionsIgnoreCase",
     Key("bUseAlpha", "true") + Key("sAlphaFunction", "sATURATE"),
     {.useAlpha = true, .zWrite = false, .receiveShadow = false, .function = CModel::kAlphaSaturate},
     nullptr},
    {"Add", Key("sAlphaFunction", "ADD"), {.function = CModel::kAlphaAdd}, nullptr},
    {"TFactor", Key("sAlphaFunction", "tfactor"), {.function = CModel::kAlphaTFactor}, nullptr},
    {"EmptyAlphaFunctionIsIgnored", Key("sAlphaFunction", ""), {}, nullptr},
    {"UnknownAlphaFunctionWarnsAndIsNormal",
     Key("sAlphaFunction", "Glow"),
     {},
     "Warning! Unknown alpha function specified: Glow. Applying \"Normal\". (Z:\\Models\\Doc.xml)."},
    {"CullModes", Key("sCullMode", "ccw"), {.cull = gfx::cull::Ccw}, nullptr},
    {"CullNone", Key("sCullMode", "None"), {.cull = gfx::cull::None}, nullptr},
    {"UnknownCullModeIsSilent", Key("sCullMode", "Sideways"), {}, nullptr},
    {"Filters",
     Key("sMIPFilter", "linear") + Key("sMINMAGFilter", "ANISOTROPIC"),
     {.mip = gfx::texf::Linear, .minMag = gfx::texf::Anisotropic},
     nullptr},
    {"NoFilter", Key("sMIPFilter", "none"), {.mip = gfx::texf::None}, nullptr},
    {"EmptyFilterWarnsAndIsPoint",
     Key("sMIPFilter", "") + Key("sMINMAGFilter", "linear"),
     {.minMag = gfx::texf::Linear},
     "Unknown texture filter type met: . Setting POINT."},
    {"TextureFactorIsHexadecimal", Key("dwTextureFactor", "80ff0010"), {.factor = 0x80FF0010}, nullptr},
    {"TheOtherFlags",
     Key("bZBufferEnable", "false") + Key("bEnableLighting", "1") + Key("bEnableDynamicLighting", "yes") +
         Key("bCastShadow", "true") + Key("bNormalizeNormals", "true") + Key("b2D", "true") +
         Key("bCachable", "FALSE") + Key("bDeferrable", "true") + Key("bReceiveShadow", "false"),
     {.zBuffer = false,
      .receiveShadow = false,
      .lighting = true,
      .dynamicLighting = true,
      .castShadow = true,
      .normalize = true,
      .twoD = true,
      .cachable = false,
      .deferrable = true},
     nullptr},
};

class ModelKeyTest : public ModelTest, public testing::WithParamInterface<KeyCase>
{
};

TEST_P(ModelKeyTest, DocumentKeysAndTheirDefaults)
{
    const KeyCase& c = GetParam();
    const std::string path = Document("Models/Doc.xml", "Doc", Key("bUseCustomMesh", "true") + c.body);
    CModel model;
    ASSERT_TRUE(model.Create(path, false));
    const Settings& e = c.expected;
    EXPECT_EQ(model.m_sName, "Doc");
    EXPECT_EQ(model.bUseAlpha, e.useAlpha);
    EXPECT_EQ(model.bAlphaTest, e.alphaTest);
    EXPECT_EQ(model.bZWriteEnable, e.zWrite);
    EXPECT_EQ(model.bZBufferEnable, e.zBuffer);
    EXPECT_EQ(model.bReceiveShadow, e.receiveShadow);
    EXPECT_EQ(model.m_iAlphaFunction, e.function);
    EXPECT_EQ(model.m_dwCullMode, e.cull);
    EXPECT_EQ(model.m_dwMipFilter, e.mip);
    EXPECT_EQ(model.m_dwMinMagFilter, e.minMag);
    EXPECT_EQ(model.m_dwTextureFactor, e.factor);
    EXPECT_EQ(model.bEnableLighting, e.lighting);
    EXPECT_EQ(model.bEnableDynamicLighting, e.dynamicLighting);
    EXPECT_EQ(model.bCastShadow, e.castShadow);
    EXPECT_EQ(model.bNormalizeNormals, e.normalize);
    EXPECT_EQ(model.b2D, e.twoD);
    EXPECT_EQ(model.bCachable, e.cachable);
    EXPECT_EQ(model.bDeferrable, e.deferrable);

    const std::vector<std::string> lines = exe.LogMessages();
    if (c.logged)
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.logged), lines.end()) << log.Text();
    else
        EXPECT_EQ(log.Count("Warning") + log.Count("Unknown"), 0) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Keys, ModelKeyTest, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) { return info.param.what; });

plat::Vec3 Transformed(const CModel& model, plat::Vec3 point)
{
    return gfx::Vec3TransformCoord(point, model.m_matLocal);
}

void ExpectNear(const plat::Vec3& actual, const plat::Vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(ModelTest, LocalTransformScalesThenTurnsAboutXYZThenMoves)
{
    CModel model;
    ASSERT_TRUE(model.Create(
        Document("Models/A.xml", "A", Key("p3Scale", "2,2,2") + Key("p3Rotation", "0,90,0")), true));
    EXPECT_TRUE(model.bLocalTransform);
    ExpectNear(Transformed(model, {1, 0, 0}), {0, 0, -2});

    // About X first, then Z: the y axis turns onto z and stays there.
    CModel order;
    ASSERT_TRUE(order.Create(
        Document("Models/B.xml", "B", Key("p3Rotation", "90,0,90") + Key("p3Position", "1,2,3")), true));
    ExpectNear(Transformed(order, {0, 1, 0}), {1, 2, 4});

    // A negative scale mirrors its axis.
    CModel mirrored;
    ASSERT_TRUE(mirrored.Create(Document("Models/C.xml", "C", Key("p3Scale", "-1,1,0.5")), true));
    ExpectNear(Transformed(mirrored, {1, 1, 1}), {-1, 1, 0.5f});
}

TEST_F(ModelTest, LocalTransformOnlyForAChange)
{
    CModel zero;
    ASSERT_TRUE(zero.Create(
        Document("Models/A.xml", "A", Key("p3Position", "0,0,0") + Key("p3Scale", "1,1,1")), true));
    EXPECT_FALSE(zero.bLocalTransform);
    CModel moved;
    ASSERT_TRUE(moved.Create(Document("Models/B.xml", "B", Key("p3Position", "0,0,0.001")), true));
    EXPECT_TRUE(moved.bLocalTransform);
    EXPECT_FLOAT_EQ(moved.m_matLocal.m[3][2], 0.001f);
}

TEST_F(ModelTest, TwoDimensionalXFileModelsTurnAboutX)
{
    // No transform key: the turn alone, (x, y, z) to (x, -z, y).
    CModel plain;
    ASSERT_TRUE(plain.Create(Document("Models/A.xml", "A", Key("b2D", "true")), true));
    EXPECT_TRUE(plain.bLocalTransform);
    ExpectNear(Transformed(plain, {1, 2, 3}), {1, -3, 2});

    // After the document's own transform, translation included.
    CModel moved;
    ASSERT_TRUE(moved.Create(
        Document("Models/B.xml", "B", Key("b2D", "true") + Key("p3Position", "10,20,30")), true));
    ExpectNear(Transformed(moved, {0, 0, 0}), {10, -30, 20});

    // A custom mesh is drawn as it is.
    CModel custom;
    ASSERT_TRUE(custom.Create(
        Document("Models/C.xml", "C", Key("b2D", "true") + Key("bUseCustomMesh", "true")), false));
    EXPECT_FALSE(custom.bLocalTransform);
    ExpectNear(Transformed(custom, {1, 2, 3}), {1, 2, 3});
}

TEST_F(ModelTest, TextureCoordinateShift)
{
    CModel model;
    ASSERT_TRUE(model.Create(Document("Models/A.xml", "A", Key("p3ShiftUVW", "0.25,0.5,7")), true));
    EXPECT_TRUE(model.bTextureTransform[0]);
    EXPECT_FALSE(model.bTextureTransform[1]);
    EXPECT_EQ(model.m_matTexture[0].m[2][0], 0.25f);
    EXPECT_EQ(model.m_matTexture[0].m[3][0], 0.25f);
    EXPECT_EQ(model.m_matTexture[0].m[2][1], 0.5f);
    EXPECT_EQ(model.m_matTexture[0].m[3][1], 0.5f);
    EXPECT_EQ(model.m_matTexture[0].m[0][0], 1.0f);

    CModel none;
    ASSERT_TRUE(none.Create(Document("Models/B.xml", "B", Key("p3ShiftUVW", "0,0,0")), true));
    EXPECT_FALSE(none.bTextureTransform[0]);
}

TEST_F(ModelTest, CustomMeshIgnoresTheFileAndTakesTheCustomTexture)
{
    exe.WriteFile("Models/Skin/Red.tga", TgaImage(1, 1, {0xFFFF0000}, false));
    const std::string path = Document("Models/Field.xml", "Field",
                                      Key("bUseCustomMesh", "true") + Key("FileName", "missing.x") +
                                          Key("sCustomTexture", "Skin\\Red.tga"));
    CModel model;
    ASSERT_TRUE(model.Create(path, false));
    ASSERT_NE(model.m_pCustomMesh, nullptr);
    EXPECT_EQ(model.m_pCustomMesh->m_pOwner, &model);
    EXPECT_TRUE(model.m_pCustomMesh->m_Vertices.empty());
    EXPECT_EQ(model.m_pMesh, nullptr);
    ASSERT_NE(model.m_pCustomMesh->m_pTexture, nullptr);
    EXPECT_EQ(CTextureCache::Instance()->GetTextureName(model.m_pCustomMesh->m_pTexture),
              "z:\\models\\skin\\red.tga");
    EXPECT_EQ(log.Count("X-Model"), 0);

    // The bounds of the empty box.
    EXPECT_GT(model.m_BoundingBox.vMin.x, model.m_BoundingBox.vMax.x);
    EXPECT_EQ(model.m_BoundingSphere.fRadius, 0.0f);
    EXPECT_NEAR(model.m_fRadius, std::sqrt(3.0f) * CModel::kEpsilon, 1e-9f);
}

TEST_F(ModelTest, TemplatesIgnoreTheCustomTexture)
{
    CModel model;
    ASSERT_TRUE(model.Create(Document("Models/T.xml", "T", Key("sCustomTexture", "Red.tga")), true));
    EXPECT_EQ(
        log.Count(
            "CModel::Create(): Can't apply custom texture -- mesh is not specified (z:\\models\\t.lbm)."),
        1);
    EXPECT_TRUE(CTextureCache::Instance()->empty());
}

TEST_F(ModelTest, CustomShaderFromTheRequest)
{
    CModel model;
    ASSERT_TRUE(model.Create(
        Document("Models/A.xml", "A", Key("sCustomShader", "enAlphaShader(bUseTFactor=false)")), true));
    auto* shader = dynamic_cast<enAlphaShader*>(model.m_pCustomShader.get());
    ASSERT_NE(shader, nullptr);
    EXPECT_FALSE(shader->bUseTFactor);
    EXPECT_TRUE(shader->bUseVertColor);

    CModel failed;
    ASSERT_TRUE(failed.Create(Document("Models/B.xml", "B", Key("sCustomShader", "enGlowShader")), true));
    EXPECT_EQ(failed.m_pCustomShader, nullptr);
}

TEST_F(ModelTest, RefusedDocuments)
{
    CModel model;
    model.m_sName = "kept";
    EXPECT_FALSE(model.Create(Document("Models/Entity.xml", "E", Key("bUseAlpha", "true"), "Entity"), false));
    EXPECT_EQ(
        log.Count("Failed to create Model by XML: Z:\\Models\\Entity.xml -- tag name must be \"Model\"."), 1);
    EXPECT_EQ(model.m_sName, "kept");
    EXPECT_FALSE(model.bUseAlpha);

    // Neither a file nor a custom mesh: refused, but a template needs neither.
    const std::string bare = Document("Models/Bare.xml", "Bare", Key("bUseAlpha", "true"));
    CModel noMesh;
    EXPECT_FALSE(noMesh.Create(bare, false));
    EXPECT_EQ(
        log.Count("Failed to create Model by Xml \"Z:\\Models\\Bare.xml\". Model file was not specified and "
                  "custom mesh use flag was not set."),
        1);
    CModel asTemplate;
    EXPECT_TRUE(asTemplate.Create(bare, true));
    EXPECT_TRUE(asTemplate.bUseAlpha);

    CModel missing;
    EXPECT_FALSE(missing.Create("Z:\\Models\\Nowhere.xml", false));
}

} // namespace
