// Drawing a model: the states recorded into its block for every alpha function, lighting, alpha
// test and shader; the texture factor; user clip planes carried into world space; the custom
// mesh's draw; the frame index; the device-object steps.
#include "platform/gfx/math.h"
#include "render/alpha_shader.h"
#include "render/d3d_file.h"
#include "render/deferral_buffer.h"
#include "tests/render/model_fixture.h"

#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace
{

using gfx::RenderState;
using RS = gfx::RenderState;
using TSS = gfx::TextureStageState;

// A recording device that also lists every render and texture-stage state set, in order.
class LoggingDevice : public gfx::RecordingDevice
{
  public:
    struct Call
    {
        int stage; // -1 for a render state
        std::uint32_t state, value;
        bool operator==(const Call&) const = default;
    };
    using gfx::RecordingDevice::RecordingDevice;

    gfx::Result SetRenderState(RenderState state, std::uint32_t value) override
    {
        calls.push_back({-1, static_cast<std::uint32_t>(state), value});
        return RecordingDevice::SetRenderState(state, value);
    }
    gfx::Result SetTextureStageState(std::uint32_t stage, TSS type, std::uint32_t value) override
    {
        calls.push_back({static_cast<int>(stage), static_cast<std::uint32_t>(type), value});
        return RecordingDevice::SetTextureStageState(stage, type, value);
    }
    std::vector<Call> calls;

  protected:
    ~LoggingDevice() override = default;
};

LoggingDevice::Call R(RS state, std::uint32_t value)
{
    return {-1, static_cast<std::uint32_t>(state), value};
}
LoggingDevice::Call S(int stage, TSS state, std::uint32_t value)
{
    return {stage, static_cast<std::uint32_t>(state), value};
}

class ModelRenderTest : public ModelTest
{
  protected:
    ModelRenderTest()
    {
        gfx::DeviceCaps caps;
        caps.MaxUserClipPlanes = 6;
        caps.MaxActiveLights = 8;
        gfx::PresentParameters pp;
        pp.BackBufferWidth = 640;
        pp.BackBufferHeight = 480;
        logging = new LoggingDevice(caps, pp);
        CDeferralBuffer::DestroyInstance();
    }
    ~ModelRenderTest() override
    {
        CDeferralBuffer::DestroyInstance();
        logging->Release();
    }

    // The calls of one recording of `model`'s block.
    std::vector<LoggingDevice::Call> Record(CModel& model)
    {
        logging->calls.clear();
        model.RecordStateBlock(logging);
        EXPECT_NE(model.m_dwStateBlock, 0u);
        logging->DeleteStateBlock(model.m_dwStateBlock);
        model.m_dwStateBlock = 0;
        return logging->calls;
    }

    LoggingDevice* logging;
};

TEST_F(ModelRenderTest, AnOpaqueModelRecordsItsSettingsInOrder)
{
    CModel model;
    model.m_dwCullMode = gfx::cull::None;
    model.m_dwMinMagFilter = gfx::texf::Anisotropic;
    model.m_dwMipFilter = gfx::texf::Linear;
    model.m_dwTextureFactor = 0x80402010;
    model.bNormalizeNormals = true;
    const std::vector<LoggingDevice::Call> expected = {
        R(RS::ZEnable, 1),
        R(RS::ZWriteEnable, 1),
        R(RS::ZFunc, gfx::cmp::LessEqual),
        R(RS::SpecularMaterialSource, gfx::mcs::Material),
        R(RS::SpecularEnable, 0),
        R(RS::CullMode, gfx::cull::None),
        R(RS::NormalizeNormals, 1),
        S(0, TSS::MaxAnisotropy, 2),
        S(0, TSS::MagFilter, 3),
        S(0, TSS::MinFilter, 3),
        S(0, TSS::MipFilter, 2),
        S(1, TSS::MagFilter, 3),
        S(1, TSS::MinFilter, 3),
        S(1, TSS::MipFilter, 2),
        S(0, TSS::AddressU, gfx::taddress::Wrap),
        S(0, TSS::AddressV, gfx::taddress::Wrap),
        R(RS::AlphaBlendEnable, 0),
        R(RS::TextureFactor, 0x80402010),
        S(1, TSS::ColorOp, gfx::top::Disable),
        S(2, TSS::ColorOp, gfx::top::Disable),
        S(0, TSS::TexCoordIndex, 0),
        S(0, TSS::TextureTransformFlags, gfx::ttff::Disable),
        S(1, TSS::TexCoordIndex, 0),
        S(1, TSS::TextureTransformFlags, gfx::ttff::Disable),
        R(RS::AlphaTestEnable, 0),
        S(0, TSS::ColorArg1, gfx::ta::Texture),
        S(0, TSS::ColorArg2, gfx::ta::Diffuse),
        S(0, TSS::ColorOp, gfx::top::Modulate),
        S(0, TSS::AlphaArg1, gfx::ta::Texture),
        S(0, TSS::AlphaArg2, gfx::ta::Diffuse),
        S(0, TSS::AlphaOp, gfx::top::Modulate),
        R(RS::ColorWriteEnable, 0xF),
    };
    EXPECT_EQ(Record(model), expected);
    // Nothing reached the device: the states went into the block.
    EXPECT_NE(logging->State().Render(RS::CullMode), gfx::cull::None);
}

// The states that tell the cases apart, as the block leaves them (the last value set wins).
TEST_F(ModelRenderTest, RecordedStatesByAlphaFunctionLightingAlphaTestAndShader)
{
    enum Fn
    {
        Opaque = -1,
        Normal = CModel::kAlphaNormal,
        Add = CModel::kAlphaAdd,
        Saturate = CModel::kAlphaSaturate,
        TFactor = CModel::kAlphaTFactor,
        Test = CModel::kAlphaTest
    };
    enum Lit
    {
        Unlit,
        Fixed,
        DynamicOnly
    };
    constexpr std::uint32_t kFactor = 0x80FF8000; // alpha 128, red 255, green 128, blue 0
    constexpr std::uint32_t kPremul = 0xFF804000; // floor(c x 128 / 255)
    constexpr std::uint32_t X = 0xDEAD;           // not set by the block
    const std::uint32_t mod = gfx::top::Modulate, tex = gfx::ta::Texture, dif = gfx::ta::Diffuse,
                        tf = gfx::ta::TFactor, cur = gfx::ta::Current, dis = gfx::top::Disable;
    struct Case
    {
        Fn fn;
        Lit lit;
        bool shader;
        // blend, src, dest, alpha test, factor
        std::uint32_t blend, src, dest, alphaTest, factor;
        // stage 0 colour op, arg1, arg2, alpha op, alpha arg2; stage 1 colour op, arg2
        std::uint32_t c0op, c0a1, c0a2, a0op, a0a2, c1op, c1a2;
    };
    const std::uint32_t sa = gfx::blend::SrcAlpha, isa = gfx::blend::InvSrcAlpha, one = gfx::blend::One,
                        dc = gfx::blend::DestColor, sel2 = gfx::top::SelectArg2, mad = gfx::top::MultiplyAdd,
                        add = gfx::top::Add;
    const Case cases[] = {
        {Opaque, Unlit, false, 0, X, X, 0, kFactor, mod, tex, dif, mod, dif, dis, X},
        {Opaque, Fixed, false, 0, X, X, 0, kFactor, mod, tex, dif, mod, dif, dis, X},
        {Opaque, DynamicOnly, false, 0, X, X, 0, kFactor, add, tex, dif, mod, dif, dis, X},
        {Test, Unlit, false, 0, X, X, 1, kFactor, mod, tex, dif, mod, dif, dis, X},
        {Test, DynamicOnly, false, 0, X, X, 1, kFactor, add, tex, dif, mod, dif, dis, X},
        {Normal, Unlit, false, 1, sa, isa, 1, kFactor, mod, tex, tf, mod, tf, dis, X},
        {Normal, Fixed, false, 1, sa, isa, 1, kFactor, mod, tex, tf, mod, tf, mod, dif},
        {Add, Unlit, false, 1, one, one, 1, kPremul, mod, tex, tf, mod, tf, dis, X},
        {Add, Fixed, false, 1, one, one, 1, kFactor, mod, tex, tf | gfx::ta::AlphaReplicate, mod, tf, mad,
         dif},
        {Saturate, Unlit, false, 1, dc, one, 1, kPremul, mod, tex, tf, mod, tf, dis, X},
        {Saturate, DynamicOnly, false, 1, dc, one, 1, kPremul, mod, tex, tf, mod, tf, dis, X},
        {TFactor, Unlit, false, 1, sa, isa, 1, kFactor, mod, tex, tf, sel2, tf, mod, dif},
        {TFactor, Fixed, false, 1, sa, isa, 1, kFactor, mod, tex, tf, sel2, tf, mod, dif},
        // The shader's states come after the model's: TFactor with the alpha shader's defaults
        // leaves every stage disabled.
        {TFactor, Unlit, true, 1, sa, isa, 1, kFactor, dis, tex, tf, dis, tf, dis, dif},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "function " << c.fn << " lit " << c.lit << " shader " << c.shader);
        CModel model;
        model.m_dwTextureFactor = kFactor;
        if (c.fn == Test)
        {
            model.m_iAlphaFunction = CModel::kAlphaTest;
            model.bAlphaTest = true;
        }
        else if (c.fn != Opaque)
        {
            model.bUseAlpha = true;
            model.m_iAlphaFunction = c.fn;
        }
        model.bEnableLighting = c.lit == Fixed;
        model.bEnableDynamicLighting = c.lit != Unlit;
        if (c.shader)
            model.m_pCustomShader = std::make_shared<enAlphaShader>("", "Z:\\models\\m.xml");

        std::map<std::pair<int, std::uint32_t>, std::uint32_t> last;
        for (const LoggingDevice::Call& call : Record(model))
            last[{call.stage, call.state}] = call.value;
        auto get = [&last](int stage, std::uint32_t state)
        {
            auto it = last.find({stage, state});
            return it == last.end() ? X : it->second;
        };
        auto r = [&get](RS s) { return get(-1, static_cast<std::uint32_t>(s)); };
        auto t = [&get](int stage, TSS s) { return get(stage, static_cast<std::uint32_t>(s)); };
        EXPECT_EQ(r(RS::AlphaBlendEnable), c.blend);
        EXPECT_EQ(r(RS::SrcBlend), c.src);
        EXPECT_EQ(r(RS::DestBlend), c.dest);
        EXPECT_EQ(r(RS::AlphaTestEnable), c.alphaTest);
        if (c.alphaTest)
        {
            EXPECT_EQ(r(RS::AlphaFunc), gfx::cmp::Greater);
            EXPECT_EQ(r(RS::AlphaRef), 0u);
        }
        EXPECT_EQ(r(RS::TextureFactor), c.factor);
        EXPECT_EQ(t(0, TSS::ColorOp), c.c0op);
        EXPECT_EQ(t(0, TSS::ColorArg1), c.c0a1);
        EXPECT_EQ(t(0, TSS::ColorArg2), c.c0a2);
        EXPECT_EQ(t(0, TSS::AlphaOp), c.a0op);
        EXPECT_EQ(t(0, TSS::AlphaArg2), c.a0a2);
        EXPECT_EQ(t(1, TSS::ColorOp), c.c1op);
        EXPECT_EQ(t(1, TSS::ColorArg2), c.c1a2);
        if (c.c1op == mod || c.c1op == mad)
        {
            EXPECT_EQ(t(1, TSS::ColorArg0), cur);
            EXPECT_EQ(t(1, TSS::ColorArg1), cur);
        }
    }
}

TEST_F(ModelRenderTest, DepthWrittenWithoutATestUsesZFunctionAlways)
{
    const std::tuple<bool, bool, std::uint32_t, std::uint32_t> cases[] = {
        // test, write -> ZENABLE, ZFUNC
        {false, true, 1, gfx::cmp::Always},
        {false, false, 0, gfx::cmp::LessEqual},
        {true, false, 1, gfx::cmp::LessEqual},
        {true, true, 1, gfx::cmp::LessEqual},
    };
    for (const auto& [test, write, zenable, zfunc] : cases)
    {
        CModel model;
        model.bZBufferEnable = test;
        model.bZWriteEnable = write;
        std::map<std::uint32_t, std::uint32_t> last;
        for (const LoggingDevice::Call& call : Record(model))
            if (call.stage < 0)
                last[call.state] = call.value;
        EXPECT_EQ(last[static_cast<std::uint32_t>(RS::ZEnable)], zenable);
        EXPECT_EQ(last[static_cast<std::uint32_t>(RS::ZWriteEnable)], write ? 1u : 0u);
        EXPECT_EQ(last[static_cast<std::uint32_t>(RS::ZFunc)], zfunc);
    }
}

// A custom mesh of one triangle with a texture, drawn through the application's device.
class CustomMeshTest : public ModelRenderTest
{
  protected:
    CustomMeshTest()
    {
        exe.WriteFile("Textures/White.tga", TgaImage(1, 1, {0xFFFFFFFF}, false));
        texture = CTextureCache::Instance()->LoadTexture(
            "Textures\\White.tga", gfx::kDefault, gfx::kDefault, 0, 0, gfx::Format::Unknown,
            gfx::Pool::Managed, CTextureCache::kFilterLinearDither, gfx::kDefault, 0, nullptr, nullptr);
        model.bUseCustomMesh = true;
        model.m_pCustomMesh = std::make_unique<CModel::tCustomMesh>(&model);
        model.m_pCustomMesh->m_Vertices = {{0, 0, 0, 0, 0, 1, 0xFFFFFFFF, 0, 0},
                                           {1, 0, 0, 0, 0, 1, 0xFFFFFFFF, 1, 0},
                                           {0, 1, 0, 0, 0, 1, 0xFFFFFFFF, 0, 1}};
        model.m_pCustomMesh->m_Indices = {0, 1, 2};
        model.m_pCustomMesh->m_pTexture = texture;
    }
    gfx::Texture* texture = nullptr;
    CModel model;
};

TEST_F(CustomMeshTest, DrawsWithXMirroredAndNothingWithoutATexture)
{
    const gfx::Matrix world = gfx::MatrixTranslation(3, 4, 5);
    model.Render(world);
    ASSERT_EQ(device->Draws().size(), 1u);
    const gfx::RecordedDraw& draw = device->Draws()[0];
    EXPECT_EQ(draw.fvf, CModel::kCustomVertexFvf);
    EXPECT_EQ(draw.primitiveCount, 1u);
    EXPECT_EQ(draw.state.textures[0], texture);
    const gfx::Matrix& w = draw.state.Transform(gfx::TransformType::World);
    EXPECT_EQ(w.m[0][0], -1.0f);
    EXPECT_EQ(w.m[3][0], -3.0f);
    EXPECT_EQ(w.m[3][1], 4.0f);
    EXPECT_EQ(w.m[3][2], 5.0f);

    model.m_pCustomMesh->m_pTexture = nullptr;
    model.Render(world);
    EXPECT_EQ(device->Draws().size(), 1u);
    // A custom mesh is never deferred.
    model.m_pCustomMesh->m_pTexture = texture;
    model.bDeferrable = true;
    model.Render(world);
    EXPECT_EQ(device->Draws().size(), 2u);
    EXPECT_FALSE(model.bDeferrable);
}

TEST_F(ModelRenderTest, ACopyOfACustomMeshTemplateDrawsItsXFileOrNothing)
{
    exe.WriteFile("Models/Tris.x", kTwoTriangles);
    CModel model;
    model.bUseCustomMesh = true; // copied from a custom-mesh template: no custom mesh of its own
    model.Render(gfx::Matrix::Identity());
    EXPECT_TRUE(device->Draws().empty());
    ASSERT_TRUE(model.LoadMesh("Models\\Tris.x"));
    model.Render(gfx::Matrix::Identity());
    EXPECT_EQ(device->Draws().size(), 2u); // its two triangles
}

// The plane set on the device for model-space plane p under M: inverse(M) x p as a column.
std::array<float, 4> Carried(const gfx::Matrix& m, const std::array<float, 4>& p)
{
    gfx::Matrix inverse;
    if (!gfx::MatrixInverse(m, &inverse))
        inverse = m;
    std::array<float, 4> out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r] += inverse.m[r][c] * p[c];
    return out;
}

TEST_F(CustomMeshTest, ClipPlanesAreCarriedIntoWorldSpaceForTheDrawOnly)
{
    const std::array<float, 4> a{1, 0, 0, -0.5f}, b{0, 1, 0, 0.25f};
    EXPECT_EQ(model.AddClipPlane(a), 0u);
    EXPECT_EQ(model.AddClipPlane({9, 9, 9, 9}), 1u);
    model.SetClipPlane(1, b);
    model.SetClipPlane(7, {5, 5, 5, 5}); // never returned: ignored
    ASSERT_EQ(model.m_ClipPlanes.size(), 2u);

    struct Case
    {
        const char* what;
        gfx::Matrix world;
    };
    gfx::Matrix flat = gfx::MatrixScaling(2, 0, 1); // determinant 0
    flat.m[3][0] = 1;
    const Case cases[] = {
        {"moved and turned",
         gfx::MatrixMultiply(gfx::MatrixRotationZ(0.5f), gfx::MatrixTranslation(3, 4, 5))},
        {"singular", flat},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        device->ClearRecords();
        model.Render(c.world);
        ASSERT_EQ(device->Draws().size(), 1u);
        const gfx::StateVector& state = device->Draws()[0].state;
        EXPECT_EQ(state.Render(RS::ClipPlaneEnable), 3u);
        // The custom mesh is drawn with x mirrored; its planes follow that matrix.
        gfx::Matrix drawn = c.world;
        for (auto& row : drawn.m)
            row[0] = -row[0], row[3] = 0;
        drawn.m[3][3] = 1;
        for (int i = 0; i < 2; ++i)
        {
            const std::array<float, 4> expected = Carried(drawn, i == 0 ? a : b);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(state.clipPlanes[i][k], expected[k], 1e-5f)
                    << "plane " << i << " component " << k;
        }
        EXPECT_EQ(device->State().Render(RS::ClipPlaneEnable), 0u);
    }
    // The singular matrix itself (x mirrored) stands in: d = -1 x 1 + 1 x -0.5.
    EXPECT_NEAR(device->Draws()[0].state.clipPlanes[0][3], -1.5f, 1e-6f);
}

TEST_F(ModelRenderTest, NoMoreClipPlanesThanTheDeviceHas)
{
    exe.WriteFile("Models/Tris.x", kTwoTriangles);
    struct Case
    {
        std::uint32_t devicePlanes, modelPlanes, enabled;
    };
    for (const Case& c : {Case{1, 3, 1}, Case{6, 8, 0x3F}, Case{0, 2, 0}})
    {
        gfx::DeviceCaps caps;
        caps.MaxUserClipPlanes = c.devicePlanes;
        gfx::PresentParameters pp;
        pp.BackBufferWidth = 640;
        pp.BackBufferHeight = 480;
        auto* small = new gfx::RecordingDevice(caps, pp);
        RenderFrame smallFrame(small, 640, 480);
        CModel model;
        ASSERT_TRUE(model.LoadMesh("Models\\Tris.x"));
        for (std::uint32_t i = 0; i < c.modelPlanes; ++i)
            model.AddClipPlane({0, 1, 0, float(i)});
        model.Render(gfx::Matrix::Identity());
        ASSERT_FALSE(small->Draws().empty());
        EXPECT_EQ(small->Draws()[0].state.Render(RS::ClipPlaneEnable), c.enabled);
        model.ResetStateBlocks();
        CTextureCache::Instance()->ReleaseAll();
        CXModelManager::DestroyInstance();
    }
}

TEST_F(ModelRenderTest, ADeferrableModelWithAClipPlaneIsDrawnDirectlyForGood)
{
    exe.WriteFile("Models/Quad.x",
                  "xof 0302txt 0032 Mesh Q { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; "
                  "MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 5; 0;0;0;; 0;0;0;; } } }");
    CModel model;
    ASSERT_TRUE(model.LoadMesh("Models\\Quad.x"));
    model.bDeferrable = true;
    model.AddClipPlane({0, 1, 0, 0});
    model.Render(gfx::Matrix::Identity());
    EXPECT_EQ(device->Draws().size(), 1u);
    EXPECT_FALSE(model.bDeferrable);
    model.ClearClipPlanes();
    model.Render(gfx::Matrix::Identity());
    EXPECT_EQ(device->Draws().size(), 2u); // still direct
    EXPECT_FALSE(model.bDeferrable);
}

TEST_F(ModelRenderTest, TextureFactorChangesRecordTheBlockAgain)
{
    exe.WriteFile("Models/Tris.x", kTwoTriangles);
    CModel model;
    ASSERT_TRUE(model.LoadMesh("Models\\Tris.x"));
    model.SetTextureFactor(0xFF102030);
    EXPECT_EQ(model.GetTextureFactor(), 0xFF102030u);
    model.Render(gfx::Matrix::Identity());
    const std::uint32_t first = model.m_dwStateBlock;
    ASSERT_NE(first, 0u);
    EXPECT_EQ(device->State().Render(RS::TextureFactor), 0xFF102030u);
    model.Render(gfx::Matrix::Identity());
    EXPECT_EQ(model.m_dwStateBlock, first); // kept while nothing changes

    EXPECT_EQ(model.SetTFactorAlpha(128), 0);
    EXPECT_EQ(model.m_dwStateBlock, 0u);
    EXPECT_EQ(model.GetTextureFactor(), 0x80102030u);
    EXPECT_EQ(model.GetTFactorAlpha(), 128);
    model.Render(gfx::Matrix::Identity());
    EXPECT_NE(model.m_dwStateBlock, 0u);
    EXPECT_EQ(device->State().Render(RS::TextureFactor), 0x80102030u);
    EXPECT_EQ(device->StateBlockCount(), 1u); // the old block was deleted

    // The shift is set at every draw and needs no new block.
    const std::uint32_t block = model.m_dwStateBlock;
    model.SetUVShift(0.25f, 0.5f);
    model.Render(gfx::Matrix::Identity());
    EXPECT_EQ(model.m_dwStateBlock, block);
    EXPECT_EQ(device->State().Stage(0, TSS::TextureTransformFlags), gfx::ttff::Count2);
    EXPECT_EQ(device->State().Transform(gfx::TransformType::Texture0).m[2][0], 0.25f);
}

TEST_F(ModelRenderTest, AdvanceFrameCyclesThroughTheMeshFrames)
{
    exe.WriteFile("Models/Tris.x", kTwoTriangles);
    CModel model;
    model.AdvanceFrame(); // no mesh: nothing
    EXPECT_EQ(model.m_iFrameIndex, -1);
    model.bCachable = false;
    ASSERT_TRUE(model.LoadMesh("Models\\Tris.x"));
    model.AdvanceFrame(); // no frames, as every file loads
    EXPECT_EQ(model.m_iFrameIndex, -1);
    model.Render(gfx::Matrix::Identity());
    EXPECT_EQ(device->Draws().size(), 2u); // drawn as level 0

    model.m_pMesh->m_Thresholds = {4};
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i)
    {
        model.AdvanceFrame();
        seen.push_back(model.m_iFrameIndex);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 0}));
}

TEST_F(ModelRenderTest, DeviceStepsDropTheBlockAndFollowAnUncachedMesh)
{
    exe.WriteFile("Models/Tris.x", kTwoTriangles);
    CModel own;
    own.bCachable = false;
    ASSERT_TRUE(own.LoadMesh("Models\\Tris.x"));
    auto deviceMesh = [&own] { return own.m_pMesh->m_pChild->m_pMesh->m_pMesh; };
    own.Render(gfx::Matrix::Identity());
    ASSERT_NE(own.m_dwStateBlock, 0u);
    ASSERT_NE(deviceMesh(), nullptr);

    EXPECT_EQ(own.InvalidateDeviceObjects(), 0);
    EXPECT_EQ(own.m_dwStateBlock, 0u);
    EXPECT_EQ(deviceMesh(), nullptr);
    EXPECT_EQ(own.RestoreDeviceObjects(), 0);
    EXPECT_NE(deviceMesh(), nullptr);
    own.Render(gfx::Matrix::Identity());
    EXPECT_EQ(own.InitDeviceObjects(device), 0);
    EXPECT_EQ(own.m_dwStateBlock, 0u);
    EXPECT_EQ(own.DeleteDeviceObjects(), 0);
    EXPECT_EQ(own.m_pMesh->m_pChild, nullptr);
    EXPECT_EQ(device->StateBlockCount(), 0u);

    // A cached mesh is left to the X-model cache.
    CModel shared;
    ASSERT_TRUE(shared.LoadMesh("Models\\Tris.x"));
    shared.Render(gfx::Matrix::Identity());
    EXPECT_EQ(shared.InvalidateDeviceObjects(), 0);
    EXPECT_NE(shared.m_pMesh->m_pChild->m_pMesh->m_pMesh, nullptr);
}

} // namespace
