// The deferral buffer on the recording device: models batched by their render-state key into one
// draw, flushes when keys differ, additive geometry spread over the later batches, the discard
// of a full batch, models refused and drawn directly, geometry dropped with the device objects,
// the vertices' world positions, colours and shifted coordinates, and the states of a batch draw.
#include "platform/gfx/math.h"
#include "render/deferral_buffer.h"
#include "tests/render/model_fixture.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace
{

using RS = gfx::RenderState;
using TSS = gfx::TextureStageState;

// A text X file of one mesh: a triangle fan of `count` vertices, one white material, with the
// texture `texture` when it is not empty.
std::string FanFile(int count, const std::string& texture = "")
{
    std::string out = "xof 0302txt 0032\nMesh Fan {\n " + std::to_string(count) + ";\n";
    for (int i = 0; i < count; ++i)
    {
        const float angle = 6.2831853f * float(i) / float(count);
        out += " " + std::to_string(std::cos(angle)) + ";" + std::to_string(std::sin(angle)) + ";" +
               std::to_string(i * 0.001f) + (i + 1 < count ? ";," : ";;") + "\n";
    }
    out += " " + std::to_string(count - 2) + ";\n";
    for (int i = 1; i + 1 < count; ++i)
        out +=
            " 3;0," + std::to_string(i) + "," + std::to_string(i + 1) + (i + 2 < count ? ";," : ";;") + "\n";
    out += " MeshNormals { 1; 0;0;-1;; " + std::to_string(count - 2) + ";";
    for (int i = 1; i + 1 < count; ++i)
        out += std::string(" 3;0,0,0;") + (i + 2 < count ? "," : ";");
    out += " }\n MeshTextureCoords { " + std::to_string(count) + ";";
    for (int i = 0; i < count; ++i)
        out +=
            " " + std::to_string(i % 2) + ";" + std::to_string((i / 2) % 2) + (i + 1 < count ? ";," : ";;");
    out += " }\n MeshMaterialList { 1; " + std::to_string(count - 2) + ";";
    for (int i = 1; i + 1 < count; ++i)
        out += i + 2 < count ? " 0," : " 0;";
    out += "; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;;";
    if (!texture.empty())
        out += " TextureFilename { \"" + texture + "\"; }";
    out += " } }\n}\n";
    return out;
}

class DeferralTest : public ModelTest
{
  protected:
    DeferralTest()
    {
        CDeferralBuffer::DestroyInstance();
        exe.WriteFile("Models/a.tga", TgaImage(1, 1, {0xFFFF0000}, false));
        exe.WriteFile("Models/b.tga", TgaImage(1, 1, {0xFF00FF00}, false));
        exe.WriteFile("Models/c.tga", TgaImage(1, 1, {0xFF0000FF}, false));
        exe.WriteFile("Models/QuadA.x", FanFile(4, "a.tga"));
        exe.WriteFile("Models/QuadB.x", FanFile(4, "b.tga"));
        exe.WriteFile("Models/QuadC.x", FanFile(4, "c.tga"));
        exe.WriteFile("Models/Fan100.x", FanFile(100));
        exe.WriteFile("Models/Fan300.x", FanFile(300));
        exe.WriteFile("Models/Tris.x", kTwoTriangles);
    }
    ~DeferralTest() override
    {
        models.clear();
        CDeferralBuffer::DestroyInstance();
    }

    // A deferrable model of the X file with further keys, kept under `name`.
    CModel& Make(const std::string& name, const std::string& file, const std::string& keys = "")
    {
        const std::string path = Document("Models/" + name + ".xml", name,
                                          Key("FileName", file) + Key("bDeferrable", "true") + keys);
        auto model = std::make_unique<CModel>();
        EXPECT_TRUE(model->Create(path, false)) << name;
        CModel& out = *model;
        models[name] = std::move(model);
        return out;
    }

    static std::uint32_t FlatVertices(const CModel& model)
    {
        return static_cast<std::uint32_t>(model.m_pMesh->m_FlatVertices.size());
    }

    std::map<std::string, std::unique_ptr<CModel>> models;
};

const std::string kAdditive = Key("bUseAlpha", "true") + Key("sAlphaFunction", "Add");

TEST_F(DeferralTest, BatchingScenarios)
{
    // Steps: "+name" draws the model (deferred while it may be), "flush" flushes all batches,
    // "invalidate" drops the device objects. Each expected draw names the models it holds, in
    // order; a direct draw is "=name".
    struct Case
    {
        const char* what;
        std::vector<std::string> steps;
        std::vector<std::vector<std::string>> draws;
    };
    const Case cases[] = {
        {"same key, different factors: one draw", {"+a1", "+a2", "flush"}, {{"a1", "a2"}}},
        {"keys differing in cull mode: two draws",
         {"+a1", "+cullNone", "+a2", "flush"},
         {{"a1"}, {"cullNone"}, {"a2"}}},
        {"three additive textures in batches 0-2, flushed in order by an opaque model",
         {"+add1", "+add2", "+add3", "+add1", "+a1", "flush"},
         {{"add1", "add1"}, {"add2"}, {"add3"}, {"a1"}}},
        {"an opaque model drawn directly flushes first",
         {"+a1", "+direct", "+a2", "flush"},
         {{"a1"}, {"=direct"}, {"a2"}}},
        {"refused: custom mesh, two meshes, larger than a batch; deferred again after",
         {"+a1", "+custom", "+two", "+huge", "+a2", "flush"},
         {{"a1"}, {"=custom"}, {"=two"}, {"=two"}, {"=huge"}, {"a2"}}},
        {"exactly a full batch fits", {"+full", "flush"}, {{"full"}}},
        {"waiting geometry dropped with the device objects",
         {"+a1", "invalidate", "flush", "+a2", "flush"},
         {{"a2"}}},
    };
    exe.WriteFile("Models/Huge.x", FanFile(CDeferralBuffer::kMaxVertices + 1));
    exe.WriteFile("Models/Full.x", FanFile(CDeferralBuffer::kMaxVertices));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        models.clear();
        CDeferralBuffer::DestroyInstance();
        Make("a1", "QuadA.x").SetTextureFactor(0xFF112233);
        Make("a2", "QuadA.x").SetTextureFactor(0xFF445566);
        Make("cullNone", "QuadA.x", Key("sCullMode", "NONE"));
        Make("add1", "QuadA.x", kAdditive);
        Make("add2", "QuadB.x", kAdditive);
        Make("add3", "QuadC.x", kAdditive);
        Make("direct", "QuadB.x").bDeferrable = false;
        Make("two", "Tris.x");
        Make("huge", "Huge.x");
        Make("full", "Full.x");
        {
            const std::string path = Document("Models/custom.xml", "custom",
                                              Key("bUseCustomMesh", "true") + Key("bDeferrable", "true") +
                                                  Key("sCustomTexture", "a.tga"));
            auto custom = std::make_unique<CModel>();
            ASSERT_TRUE(custom->Create(path, false));
            custom->m_pCustomMesh->m_Vertices.resize(3);
            custom->m_pCustomMesh->m_Indices = {0, 1, 2};
            models["custom"] = std::move(custom);
        }
        device->ClearRecords();

        for (const std::string& step : c.steps)
            if (step == "flush")
                CDeferralBuffer::Instance()->FlushAll();
            else if (step == "invalidate")
                CDeferralBuffer::Instance()->InvalidateDeviceObjects();
            else
                models.at(step.substr(1))->Render(gfx::MatrixTranslation(1, 2, 3));

        const std::vector<gfx::RecordedDraw>& draws = device->Draws();
        ASSERT_EQ(draws.size(), c.draws.size());
        for (std::size_t d = 0; d < draws.size(); ++d)
        {
            SCOPED_TRACE(testing::Message() << "draw " << d);
            const gfx::RecordedDraw& draw = draws[d];
            if (c.draws[d][0][0] == '=')
            {
                // Drawn under the model's own world matrix, not from world-space vertices.
                EXPECT_EQ(draw.state.Transform(gfx::TransformType::World).m[3][1], 2.0f) << c.draws[d][0];
                EXPECT_FALSE(models.at(c.draws[d][0].substr(1))->bDeferrable);
                continue;
            }
            EXPECT_EQ(draw.fvf, CDeferralBuffer::kVertexFvf);
            EXPECT_EQ(draw.state.Transform(gfx::TransformType::World).m[3][1], 0.0f);
            // The models' vertices in order, each with its own texture factor as colour.
            std::uint32_t at = 0;
            for (const std::string& name : c.draws[d])
            {
                const CModel& model = *models.at(name);
                EXPECT_EQ(draw.state.textures[0], model.m_DeferralEntry.Key.pTexture) << name;
                EXPECT_EQ(draw.state.Render(RS::CullMode), model.m_dwCullMode) << name;
                // Additive white is premultiplied by a shift: 255 x 255 >> 8 = 254.
                const std::uint32_t colour = model.bUseAlpha ? 0xFFFEFEFEu : model.m_dwTextureFactor;
                for (std::uint32_t v = 0; v < FlatVertices(model); ++v, ++at)
                    ASSERT_EQ(draw.Dword(at, 24), colour) << name << " vertex " << v;
            }
            EXPECT_EQ(draw.VertexCount(), at);
        }
    }
}

TEST_F(DeferralTest, AFullBatchIsDrawnAndDiscardedThenStartsAgainAtVertexZero)
{
    CModel& small = Make("fan100", "Fan100.x");
    CModel& large = Make("fan300", "Fan300.x");
    for (int i = 0; i < 100; ++i)
        small.Render(gfx::Matrix::Identity());
    ASSERT_EQ(FlatVertices(small), 100u);
    const CDeferralBuffer::tBatch& batch = CDeferralBuffer::Instance()->m_Batches[0];
    EXPECT_EQ(batch.dwVertexCount, 10000u);
    EXPECT_TRUE(device->Draws().empty());

    large.Render(gfx::Matrix::Identity());
    ASSERT_EQ(FlatVertices(large), 300u);
    ASSERT_EQ(device->Draws().size(), 1u);
    EXPECT_EQ(device->Draws()[0].VertexCount(), 10000u);
    EXPECT_EQ(log.Count("Discarding deferral buffer with 10000 vertices and 29400 indices."), 1);
    EXPECT_EQ(batch.dwBaseVertex, 0u);
    EXPECT_EQ(batch.dwVertexCount, 300u);
    EXPECT_EQ(batch.pFirstModel, &large);

    // A flush without discard keeps drawing behind what was drawn.
    CDeferralBuffer::Instance()->FlushAll();
    EXPECT_EQ(batch.dwBaseVertex, 300u);
    EXPECT_EQ(batch.dwBaseIndex, 894u);
    ASSERT_EQ(device->Draws().size(), 2u);
    EXPECT_EQ(device->Draws()[1].VertexCount(), 300u);
    EXPECT_EQ(device->Draws()[1].indices.size(), 894u);
    EXPECT_EQ(
        log.Count("Rendering deferral buffer with 300 vertices and 894 indices. Texture \"Invalid texture "
                  "name!\"."),
        1);
}

TEST_F(DeferralTest, VerticesAreInWorldSpaceWithTheirColourAndShiftedCoordinates)
{
    CModel& opaque = Make("lit", "QuadA.x", Key("bEnableLighting", "true"));
    CModel& additive = Make("add", "QuadA.x", kAdditive);
    opaque.SetTextureFactor(0x80FF0000);
    additive.SetTextureFactor(0x80FF0000);
    opaque.SetUVShift(0.25f, 0.5f);
    const gfx::Matrix world =
        gfx::MatrixMultiply(gfx::MatrixScaling(2, 2, 2), gfx::MatrixTranslation(5, 6, 7));

    opaque.Render(world);
    CDeferralBuffer::Instance()->FlushAll();
    additive.Render(world);
    CDeferralBuffer::Instance()->FlushAll();
    ASSERT_EQ(device->Draws().size(), 2u);

    const std::vector<CD3DFile::tFlatVertex>& flat = opaque.m_pMesh->m_FlatVertices;
    const gfx::RecordedDraw& lit = device->Draws()[0];
    for (std::uint32_t v = 0; v < flat.size(); ++v)
    {
        SCOPED_TRACE(v);
        EXPECT_FLOAT_EQ(lit.Float(v, 0), flat[v].x * 2 + 5);
        EXPECT_FLOAT_EQ(lit.Float(v, 4), flat[v].y * 2 + 6);
        EXPECT_FLOAT_EQ(lit.Float(v, 8), flat[v].z * 2 + 7);
        // Lit: the normal goes through the matrix's 3 x 3 part, not renormalised.
        EXPECT_FLOAT_EQ(lit.Float(v, 20), flat[v].nz * 2);
        EXPECT_EQ(lit.Dword(v, 24), 0x80FF0000u);
        EXPECT_FLOAT_EQ(lit.Float(v, 28), flat[v].u + 0.25f);
        EXPECT_FLOAT_EQ(lit.Float(v, 32), flat[v].v + 0.5f);
    }
    const gfx::RecordedDraw& add = device->Draws()[1];
    for (std::uint32_t v = 0; v < flat.size(); ++v)
    {
        EXPECT_FLOAT_EQ(add.Float(v, 20), flat[v].nz); // unlit: the normal as it is
        EXPECT_EQ(add.Dword(v, 24), 0xFF7F0000u);      // 255 x 128 >> 8 = 127
        EXPECT_FLOAT_EQ(add.Float(v, 28), flat[v].u);
    }
}

TEST_F(DeferralTest, ABatchIsDrawnWithItsFirstModelsStatesAndTheOverrides)
{
    struct Case
    {
        const char* keys;
        std::uint32_t colorArg2, alphaArg2;
    };
    const std::uint32_t tf = gfx::ta::TFactor, dif = gfx::ta::Diffuse;
    const Case cases[] = {
        {"", dif, dif}, // opaque: the state block's own
        {"Normal", dif, dif},
        {"Add", dif, tf},
        {"Saturate", dif, tf},
        // The texture factor's alpha travels in the vertices: a fading model fades.
        {"TFactor", tf, dif},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keys);
        const std::string keys =
            *c.keys ? Key("bUseAlpha", "true") + Key("sAlphaFunction", c.keys) : std::string();
        CModel& model = Make("m" + std::to_string(n++), "QuadA.x", keys + Key("p3ShiftUVW", "0.5,0,0"));
        model.SetTFactorAlpha(0x40);
        device->ClearRecords();
        model.Render(gfx::Matrix::Identity());
        CDeferralBuffer::Instance()->FlushAll();
        ASSERT_EQ(device->Draws().size(), 1u);
        const gfx::StateVector& s = device->Draws()[0].state;
        EXPECT_EQ(s.Render(RS::TextureFactor), 0xFFFFFFFFu);
        EXPECT_EQ(s.Stage(0, TSS::TextureTransformFlags), gfx::ttff::Disable);
        EXPECT_EQ(s.Stage(0, TSS::ColorArg2), c.colorArg2);
        EXPECT_EQ(s.Stage(0, TSS::AlphaArg2), c.alphaArg2);
        EXPECT_EQ(s.fvf, CDeferralBuffer::kVertexFvf);
        EXPECT_EQ(s.Transform(gfx::TransformType::World).m[0][0], -1.0f);
        EXPECT_EQ(std::memcmp(&s.material, &model.m_DeferralEntry.Key.Material, sizeof s.material), 0);
        EXPECT_NE(model.m_dwStateBlock, 0u); // recorded for the batch
    }
}

TEST_F(DeferralTest, KeysCompareEveryByteAndIgnoreWhatIsNotPartOfThem)
{
    CModel& a = Make("a", "QuadA.x");
    CModel& b = Make("b", "QuadA.x", Key("dwTextureFactor", "80ff0000") + Key("bNormalizeNormals", "true"));
    CDeferralBuffer::tStateKey ka, kb;
    std::memset(static_cast<void*>(&ka), 0xAB, sizeof ka);
    std::memset(static_cast<void*>(&kb), 0xCD, sizeof kb);
    ASSERT_TRUE(ka.Build(a));
    ASSERT_TRUE(kb.Build(b));
    EXPECT_TRUE(ka == kb);
    EXPECT_EQ(std::memcmp(&ka, &kb, sizeof ka), 0);

    // The material's floats count as bits: -0 is not 0.
    kb.Material.Power = -0.0f;
    ka.Material.Power = 0.0f;
    EXPECT_FALSE(ka == kb);

    CModel& lit = Make("lit", "QuadA.x", Key("bEnableSpecular", "true"));
    CModel& flat = Make("flat", "QuadA.x", Key("bEnableSpecular", "true") + Key("b2D", "true"));
    ASSERT_TRUE(ka.Build(lit));
    EXPECT_EQ(ka.bTransformNormals, 1);
    ASSERT_TRUE(ka.Build(flat));
    EXPECT_EQ(ka.bTransformNormals, 0);
}

TEST_F(DeferralTest, AModelGoingAwayHasItsBatchDrawnFirst)
{
    CModel& keep = Make("keep", "QuadA.x");
    const CModel* gone = &Make("gone", "QuadB.x");
    keep.Render(gfx::Matrix::Identity());
    CDeferralBuffer::Instance()->FlushAll();
    models.at("gone")->Render(gfx::Matrix::Identity());
    EXPECT_EQ(device->Draws().size(), 1u);
    models.erase("gone");
    EXPECT_EQ(device->Draws().size(), 2u);
    for (const CDeferralBuffer::tBatch& batch : CDeferralBuffer::Instance()->m_Batches)
        EXPECT_NE(batch.pFirstModel, gone);
    CDeferralBuffer::Instance()->FlushAll(); // nothing left, nothing read
    EXPECT_EQ(device->Draws().size(), 2u);
}

} // namespace
