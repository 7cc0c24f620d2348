// The recording device: Direct3D's default state, state blocks (recording, apply, capture,
// delete, references they hold), lights and transforms, and the draws it records with their
// vertices, rebased indices and effective state; the checks every device makes on a draw.
#include "platform/gfx/math.h"
#include "platform/gfx/recording_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{

using namespace gfx;

struct Vertex
{
    float x, y, z;
    Color color;
};
constexpr std::uint32_t kFvf = fvf::Xyz | fvf::Diffuse;

class GfxRecording : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        PresentParameters pp;
        pp.BackBufferWidth = 640;
        pp.BackBufferHeight = 480;
        pp.BackBufferFormat = Format::X8R8G8B8;
        pp.EnableAutoDepthStencil = true;
        pp.AutoDepthStencilFormat = Format::D16;
        DeviceCaps caps;
        caps.MaxTextureWidth = caps.MaxTextureHeight = 4096;
        d = new RecordingDevice(caps, pp);
    }
    void TearDown() override { d->Release(); }
    std::uint32_t Rs(RenderState state)
    {
        std::uint32_t value = 0;
        EXPECT_EQ(d->GetRenderState(state, &value), result::Ok);
        return value;
    }
    std::uint32_t Tss(std::uint32_t stage, TextureStageState type)
    {
        std::uint32_t value = 0;
        EXPECT_EQ(d->GetTextureStageState(stage, type, &value), result::Ok);
        return value;
    }
    Texture* NewTexture()
    {
        Texture* t = nullptr;
        EXPECT_EQ(d->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, &t), result::Ok);
        return t;
    }
    static std::uint32_t References(RefCounted* object)
    {
        object->AddRef();
        return object->Release();
    }

    RecordingDevice* d = nullptr;
};

TEST_F(GfxRecording, StartsWithDirect3DDefaults)
{
    EXPECT_EQ(Rs(RenderState::ZEnable), 1u); // an automatic depth buffer
    EXPECT_EQ(Rs(RenderState::ZWriteEnable), 1u);
    EXPECT_EQ(Rs(RenderState::ZFunc), cmp::LessEqual);
    EXPECT_EQ(Rs(RenderState::CullMode), cull::Ccw);
    EXPECT_EQ(Rs(RenderState::Lighting), 1u);
    EXPECT_EQ(Rs(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(Rs(RenderState::SrcBlend), blend::One);
    EXPECT_EQ(Rs(RenderState::DestBlend), blend::Zero);
    EXPECT_EQ(Rs(RenderState::AlphaFunc), cmp::Always);
    EXPECT_EQ(Rs(RenderState::TextureFactor), 0xFFFFFFFFu);
    EXPECT_EQ(Rs(RenderState::ColorWriteEnable), 0xFu);
    EXPECT_EQ(Rs(RenderState::DiffuseMaterialSource), mcs::Color1);
    EXPECT_EQ(Rs(RenderState::SpecularMaterialSource), mcs::Color2);
    EXPECT_EQ(Rs(RenderState::ClipPlaneEnable), 0u);
    EXPECT_EQ(BitsFloat(Rs(RenderState::PointSize)), 1.0f);
    EXPECT_EQ(Tss(0, TextureStageState::ColorOp), top::Modulate);
    EXPECT_EQ(Tss(0, TextureStageState::AlphaOp), top::SelectArg1);
    EXPECT_EQ(Tss(1, TextureStageState::ColorOp), top::Disable);
    EXPECT_EQ(Tss(2, TextureStageState::AlphaOp), top::Disable);
    EXPECT_EQ(Tss(1, TextureStageState::ColorArg1), ta::Texture);
    EXPECT_EQ(Tss(1, TextureStageState::ColorArg2), ta::Current);
    EXPECT_EQ(Tss(2, TextureStageState::TexCoordIndex), 2u);
    EXPECT_EQ(Tss(0, TextureStageState::MinFilter), texf::Point);
    EXPECT_EQ(Tss(0, TextureStageState::MipFilter), texf::None);
    EXPECT_EQ(Tss(0, TextureStageState::AddressU), taddress::Wrap);
    Viewport vp;
    d->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 640u);
    EXPECT_EQ(vp.Height, 480u);
    Matrix world;
    d->GetTransform(TransformType::World, &world);
    const Matrix identity = Matrix::Identity();
    EXPECT_EQ(std::memcmp(&world, &identity, sizeof world), 0);
    Light light;
    EXPECT_EQ(d->GetLight(0, &light), result::NotFound);
    EXPECT_EQ(d->SetRenderState(static_cast<RenderState>(kRenderStateCount), 1), result::InvalidCall);
    EXPECT_EQ(d->SetTextureStageState(kMaxTextureStages, TextureStageState::ColorOp, 1), result::InvalidCall);
}

TEST_F(GfxRecording, StateBlockRecordsWithoutSettingAndAppliesOnlyWhatItHolds)
{
    ASSERT_EQ(d->BeginStateBlock(), result::Ok);
    EXPECT_EQ(d->BeginStateBlock(), result::InvalidCall);
    d->SetRenderState(RenderState::CullMode, cull::None);
    d->SetRenderState(RenderState::TextureFactor, 0x80112233);
    d->SetTextureStageState(1, TextureStageState::ColorOp, top::MultiplyAdd);
    Matrix shift = MatrixTranslation(1, 2, 3);
    d->SetTransform(TransformType::Texture0, &shift);
    Material material;
    material.Power = 7;
    d->SetMaterial(&material);
    d->LightEnable(3, true);
    // Recorded, not set.
    EXPECT_EQ(Rs(RenderState::CullMode), cull::Ccw);
    EXPECT_EQ(Tss(1, TextureStageState::ColorOp), top::Disable);
    std::uint32_t block = 0;
    ASSERT_EQ(d->EndStateBlock(&block), result::Ok);
    EXPECT_NE(block, 0u);

    d->SetRenderState(RenderState::ZFunc, cmp::Always); // not in the block: stays
    ASSERT_EQ(d->ApplyStateBlock(block), result::Ok);
    EXPECT_EQ(Rs(RenderState::CullMode), cull::None);
    EXPECT_EQ(Rs(RenderState::TextureFactor), 0x80112233u);
    EXPECT_EQ(Tss(1, TextureStageState::ColorOp), top::MultiplyAdd);
    EXPECT_EQ(Rs(RenderState::ZFunc), cmp::Always);
    Matrix m;
    d->GetTransform(TransformType::Texture0, &m);
    EXPECT_EQ(m.m[3][1], 2.0f);
    Material got;
    d->GetMaterial(&got);
    EXPECT_EQ(got.Power, 7.0f);
    // Enabling a light never set gives the default light: white, directional, along +z.
    bool enabled = false;
    d->GetLightEnable(3, &enabled);
    EXPECT_TRUE(enabled);
    Light light;
    ASSERT_EQ(d->GetLight(3, &light), result::Ok);
    EXPECT_EQ(light.Type, LightType::Directional);
    EXPECT_EQ(light.Direction.z, 1.0f);
    EXPECT_EQ(light.Diffuse.r, 1.0f);

    ASSERT_EQ(d->DeleteStateBlock(block), result::Ok);
    EXPECT_EQ(d->ApplyStateBlock(block), result::InvalidCall);
    EXPECT_EQ(d->DeleteStateBlock(block), result::InvalidCall);
}

TEST_F(GfxRecording, ADeletedBlocksTokenStaysUnknownWhenANewBlockTakesItsPlace)
{
    auto record = [this](RenderState state, std::uint32_t value)
    {
        d->BeginStateBlock();
        d->SetRenderState(state, value);
        std::uint32_t token = 0;
        d->EndStateBlock(&token);
        return token;
    };
    const std::uint32_t first = record(RenderState::CullMode, cull::None);
    const std::uint32_t kept = record(RenderState::ZFunc, cmp::Always);
    ASSERT_EQ(d->DeleteStateBlock(first), result::Ok);
    const std::uint32_t second = record(RenderState::CullMode, cull::Cw);
    EXPECT_NE(second, first);
    EXPECT_NE(second, 0u);
    EXPECT_EQ(d->StateBlockCount(), 2u);

    for (std::uint32_t unknown : {first, 0u, 0xFFFFFFFFu, kept + 7})
    {
        EXPECT_EQ(d->ApplyStateBlock(unknown), result::InvalidCall) << unknown;
        EXPECT_EQ(d->CaptureStateBlock(unknown), result::InvalidCall) << unknown;
        EXPECT_EQ(d->DeleteStateBlock(unknown), result::InvalidCall) << unknown;
    }
    EXPECT_EQ(Rs(RenderState::CullMode), cull::Ccw);
    ASSERT_EQ(d->ApplyStateBlock(second), result::Ok);
    ASSERT_EQ(d->ApplyStateBlock(kept), result::Ok);
    EXPECT_EQ(Rs(RenderState::CullMode), cull::Cw);
    EXPECT_EQ(Rs(RenderState::ZFunc), cmp::Always);
    EXPECT_EQ(d->StateBlockCount(), 2u);
}

TEST_F(GfxRecording, BlocksRecordedAlikeStayApartWhenOneIsCapturedOrDeleted)
{
    // Models with the same settings record the same states with the same values.
    auto record = [this](std::uint32_t factor)
    {
        d->BeginStateBlock();
        d->SetRenderState(RenderState::AlphaBlendEnable, 1);
        d->SetRenderState(RenderState::TextureFactor, factor);
        d->SetTextureStageState(1, TextureStageState::ColorOp, top::Modulate);
        std::uint32_t token = 0;
        d->EndStateBlock(&token);
        return token;
    };
    const std::uint32_t a = record(0xFF102030), b = record(0xFF102030), c = record(0xFF102030);
    const std::uint32_t other = record(0x80808080);
    EXPECT_EQ(d->SharedStateListCount(), 2u);

    // Capturing one takes the device's values into it alone.
    d->SetRenderState(RenderState::TextureFactor, 0x11111111);
    d->SetTextureStageState(1, TextureStageState::ColorOp, top::Add);
    ASSERT_EQ(d->CaptureStateBlock(a), result::Ok);
    d->SetRenderState(RenderState::TextureFactor, 0);
    ASSERT_EQ(d->ApplyStateBlock(b), result::Ok);
    EXPECT_EQ(Rs(RenderState::TextureFactor), 0xFF102030u);
    EXPECT_EQ(Tss(1, TextureStageState::ColorOp), top::Modulate);
    ASSERT_EQ(d->ApplyStateBlock(a), result::Ok);
    EXPECT_EQ(Rs(RenderState::TextureFactor), 0x11111111u);
    EXPECT_EQ(Tss(1, TextureStageState::ColorOp), top::Add);

    // Deleting blocks keeps what the others apply; the last of its kind takes its list along.
    ASSERT_EQ(d->DeleteStateBlock(b), result::Ok);
    ASSERT_EQ(d->ApplyStateBlock(c), result::Ok);
    EXPECT_EQ(Rs(RenderState::TextureFactor), 0xFF102030u);
    ASSERT_EQ(d->DeleteStateBlock(c), result::Ok);
    ASSERT_EQ(d->DeleteStateBlock(a), result::Ok);
    EXPECT_EQ(d->SharedStateListCount(), 1u);
    ASSERT_EQ(d->ApplyStateBlock(other), result::Ok);
    EXPECT_EQ(Rs(RenderState::TextureFactor), 0x80808080u);
    // The only one of its kind is captured with its own list.
    d->SetRenderState(RenderState::TextureFactor, 0x22222222);
    ASSERT_EQ(d->CaptureStateBlock(other), result::Ok);
    EXPECT_EQ(d->SharedStateListCount(), 0u);
    d->SetRenderState(RenderState::TextureFactor, 0);
    d->ApplyStateBlock(other);
    EXPECT_EQ(Rs(RenderState::TextureFactor), 0x22222222u);
    EXPECT_EQ(d->StateBlockCount(), 1u);
}

TEST_F(GfxRecording, CaptureSavesTheCurrentValuesOfTheBlocksStates)
{
    // The save-draw-restore pattern: a saved block and a drawing block of the same states.
    std::uint32_t saved = 0, drawing = 0;
    for (std::uint32_t* block : {&saved, &drawing})
    {
        d->BeginStateBlock();
        d->SetRenderState(RenderState::ZEnable, 0);
        d->SetRenderState(RenderState::AlphaBlendEnable, 1);
        d->SetTextureStageState(0, TextureStageState::MinFilter, texf::Linear);
        d->EndStateBlock(block);
    }
    d->SetRenderState(RenderState::AlphaBlendEnable, 0);
    d->SetRenderState(RenderState::ZEnable, 1);
    d->SetTextureStageState(0, TextureStageState::MinFilter, texf::Anisotropic);
    d->SetRenderState(RenderState::FogEnable, 1);
    ASSERT_EQ(d->CaptureStateBlock(saved), result::Ok);
    d->ApplyStateBlock(drawing);
    EXPECT_EQ(Rs(RenderState::ZEnable), 0u);
    EXPECT_EQ(Rs(RenderState::AlphaBlendEnable), 1u);
    d->SetRenderState(RenderState::FogEnable, 0);
    d->ApplyStateBlock(saved);
    EXPECT_EQ(Rs(RenderState::ZEnable), 1u);
    EXPECT_EQ(Rs(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(Tss(0, TextureStageState::MinFilter), texf::Anisotropic);
    EXPECT_EQ(Rs(RenderState::FogEnable), 0u); // not captured: what was set last stays

    // A block of everything, captured at creation.
    std::uint32_t all = 0;
    ASSERT_EQ(d->CreateStateBlock(StateBlockType::All, &all), result::Ok);
    d->SetRenderState(RenderState::ZEnable, 0);
    d->SetTextureStageState(2, TextureStageState::AlphaArg2, ta::TFactor);
    d->ApplyStateBlock(all);
    EXPECT_EQ(Rs(RenderState::ZEnable), 1u);
    EXPECT_EQ(Tss(2, TextureStageState::AlphaArg2), ta::Current);
    EXPECT_EQ(d->StateBlockCount(), 3u);
}

TEST_F(GfxRecording, TexturesAreHeldByTheDeviceAndByBlocks)
{
    Texture* texture = NewTexture();
    d->SetTexture(0, texture);
    EXPECT_EQ(References(texture), 2u);
    d->BeginStateBlock();
    d->SetTexture(1, texture);
    std::uint32_t block = 0;
    d->EndStateBlock(&block);
    EXPECT_EQ(References(texture), 3u);
    d->SetTexture(0, nullptr);
    EXPECT_EQ(References(texture), 2u);
    d->ApplyStateBlock(block);
    EXPECT_EQ(References(texture), 3u);
    Texture* bound = nullptr;
    d->GetTexture(1, &bound);
    EXPECT_EQ(bound, texture);
    bound->Release();
    d->DeleteStateBlock(block);
    d->SetTexture(1, nullptr);
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(GfxRecording, RecordsIndexedDrawsWithTheirVerticesAndState)
{
    VertexBuffer* vb = nullptr;
    IndexBuffer* ib = nullptr;
    ASSERT_EQ(d->CreateVertexBuffer(10 * sizeof(Vertex), usage::Dynamic, kFvf, Pool::Default, &vb),
              result::Ok);
    ASSERT_EQ(d->CreateIndexBuffer(12, usage::Dynamic, Format::INDEX16, Pool::Default, &ib), result::Ok);
    std::uint8_t* bytes = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &bytes, lock::Discard), result::Ok);
    auto* v = reinterpret_cast<Vertex*>(bytes);
    for (int i = 0; i < 10; ++i)
        v[i] = {float(i), 0, 0, 0xFF000000u | std::uint32_t(i)};
    // A draw while the buffer is locked is refused.
    d->SetVertexShader(kFvf);
    d->SetStreamSource(0, vb, sizeof(Vertex));
    EXPECT_EQ(d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), result::InvalidCall);
    vb->Unlock();
    ASSERT_EQ(ib->Lock(0, 0, &bytes, 0), result::Ok);
    const std::uint16_t indices[6] = {9, 9, 9, 1, 2, 3};
    std::memcpy(bytes, indices, sizeof indices);
    ib->Unlock();
    // Base vertex 4: indices 1..3 are vertices 5..7; minimum index 1, three vertices.
    d->SetIndices(ib, 4);
    d->SetRenderState(RenderState::CullMode, cull::None);
    ASSERT_EQ(d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 1, 3, 3, 1), result::Ok);
    ASSERT_EQ(d->Draws().size(), 1u);
    const RecordedDraw& draw = d->Draws()[0];
    EXPECT_EQ(draw.type, PrimitiveType::TriangleList);
    EXPECT_EQ(draw.primitiveCount, 1u);
    EXPECT_EQ(draw.fvf, kFvf);
    ASSERT_EQ(draw.VertexCount(), 3u);
    EXPECT_EQ(draw.Float(0, 0), 5.0f);
    EXPECT_EQ(draw.Dword(2, 12), 0xFF000007u);
    EXPECT_EQ(draw.indices, (std::vector<std::uint16_t>{0, 1, 2}));
    EXPECT_EQ(draw.state.Render(RenderState::CullMode), cull::None);
    EXPECT_EQ(draw.state.stream, vb);

    // Index 9 lies outside [1, 4): refused, nothing recorded. So is a range past the buffer.
    EXPECT_EQ(d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 1, 3, 0, 1), result::InvalidCall);
    EXPECT_EQ(d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 1, 6, 3, 1), result::InvalidCall);
    EXPECT_EQ(d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 1, 3, 4, 1), result::InvalidCall);
    EXPECT_EQ(d->Draws().size(), 1u);

    // Line list from the buffer, from vertex 8.
    ASSERT_EQ(d->DrawPrimitive(PrimitiveType::LineList, 8, 1), result::Ok);
    EXPECT_EQ(d->Draws().back().Float(1, 0), 9.0f);
    EXPECT_EQ(d->DrawPrimitive(PrimitiveType::LineList, 9, 1), result::InvalidCall);
    d->SetStreamSource(0, nullptr, 0);
    d->SetIndices(nullptr, 0);
    vb->Release();
    ib->Release();
}

TEST_F(GfxRecording, DrawsFromMemoryLeaveTheStreamUnset)
{
    VertexBuffer* vb = nullptr;
    d->CreateVertexBuffer(64, 0, kFvf, Pool::Managed, &vb);
    d->SetStreamSource(0, vb, sizeof(Vertex));
    Vertex v[3] = {{0, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 3}};
    d->SetVertexShader(kFvf);
    ASSERT_EQ(d->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof(Vertex)), result::Ok);
    EXPECT_EQ(d->State().stream, nullptr);
    EXPECT_EQ(References(vb), 1u);
    const std::uint16_t indices[2] = {2, 0};
    ASSERT_EQ(d->DrawIndexedPrimitiveUP(PrimitiveType::LineList, 0, 3, 1, indices, Format::INDEX16, v,
                                        sizeof(Vertex)),
              result::Ok);
    EXPECT_EQ(d->Draws().back().indices, (std::vector<std::uint16_t>{2, 0}));
    EXPECT_EQ(d->Draws().back().Dword(2, 12), 3u);
    // A vertex format without position, or a stride shorter than the format, is refused.
    d->SetVertexShader(fvf::Diffuse);
    EXPECT_EQ(d->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof(Vertex)), result::InvalidCall);
    d->SetVertexShader(kFvf | fvf::Tex1);
    EXPECT_EQ(d->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof(Vertex)), result::InvalidCall);
    EXPECT_EQ(d->Draws().size(), 2u);
    vb->Release();
}

TEST_F(GfxRecording, ResetReturnsToTheDefaults)
{
    d->SetRenderState(RenderState::CullMode, cull::None);
    Matrix m = MatrixScaling(2, 2, 2);
    d->MultiplyTransform(TransformType::World, &m);
    d->MultiplyTransform(TransformType::World, &m);
    Matrix world;
    d->GetTransform(TransformType::World, &world);
    EXPECT_EQ(world.m[0][0], 4.0f);
    PresentParameters pp = d->Params();
    pp.BackBufferWidth = 800;
    pp.BackBufferHeight = 600;
    ASSERT_EQ(d->Reset(&pp), result::Ok);
    EXPECT_EQ(Rs(RenderState::CullMode), cull::Ccw);
    Viewport vp;
    d->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 800u);
    d->GetTransform(TransformType::World, &world);
    EXPECT_EQ(world.m[0][0], 1.0f);
}

TEST(GfxMath, CameraMatricesFollowDirect3DConventions)
{
    // Left-handed: the camera at -5 on z looking at the origin sees +x to the right.
    Matrix view = MatrixLookAtLH({0, 0, -5}, {0, 0, 0}, {0, 1, 0});
    plat::Vec3 p = Vec3TransformCoord({1, 2, 0}, view);
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 2);
    EXPECT_FLOAT_EQ(p.z, 5);
    // Depth 0 at the near plane and 1 at the far one.
    Matrix projection = MatrixPerspectiveFovLH(3.14159265f / 2, 2.0f, 1, 100);
    EXPECT_NEAR(Vec3TransformCoord({0, 0, 1}, projection).z, 0, 1e-6);
    EXPECT_NEAR(Vec3TransformCoord({0, 0, 100}, projection).z, 1, 1e-6);
    EXPECT_NEAR(Vec3TransformCoord({10, 10, 10}, projection).y, 1, 1e-5); // 90 degrees: y = z at the edge
    EXPECT_NEAR(Vec3TransformCoord({20, 0, 10}, projection).x, 1, 1e-5);  // aspect 2
    // Rotations: a quarter turn about y takes +x to -z; about z takes +x to +y.
    plat::Vec3 r = Vec3TransformNormal({1, 0, 0}, MatrixRotationY(3.14159265f / 2));
    EXPECT_NEAR(r.z, -1, 1e-6);
    r = Vec3TransformNormal({1, 0, 0}, MatrixRotationZ(3.14159265f / 2));
    EXPECT_NEAR(r.y, 1, 1e-6);
    r = Vec3TransformNormal({1, 0, 0}, MatrixRotationAxis({0, 0, 2}, 3.14159265f / 2));
    EXPECT_NEAR(r.y, 1, 1e-6);
    // Products apply the left matrix first.
    Matrix both = MatrixMultiply(MatrixScaling(2, 2, 2), MatrixTranslation(1, 0, 0));
    EXPECT_FLOAT_EQ(Vec3TransformCoord({1, 0, 0}, both).x, 3);
}

TEST(GfxMath, InverseAndBounds)
{
    Matrix m = MatrixMultiply(MatrixRotationX(0.3f), MatrixTranslation(1, 2, 3));
    Matrix inverse;
    float det = 0;
    ASSERT_TRUE(MatrixInverse(m, &inverse, &det));
    EXPECT_NEAR(det, 1, 1e-5);
    Matrix product = MatrixMultiply(m, inverse);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(product.m[i][j], i == j ? 1 : 0, 1e-5);
    Matrix singular = MatrixScaling(1, 0, 1);
    Matrix untouched = Matrix::Identity();
    EXPECT_FALSE(MatrixInverse(singular, &untouched, &det));
    EXPECT_EQ(det, 0.0f);
    EXPECT_EQ(untouched.m[0][0], 1.0f);

    // A plane carried by the inverse transpose: x = 1 under a shift of 2 becomes x = 3.
    float plane[4] = {1, 0, 0, -1}, moved[4];
    Matrix shift;
    MatrixInverse(MatrixTranslation(2, 0, 0), &shift);
    PlaneTransform(plane, MatrixTranspose(shift), moved);
    EXPECT_FLOAT_EQ(moved[0], 1);
    EXPECT_FLOAT_EQ(moved[3], -3);

    struct
    {
        float x, y, z, pad;
    } points[4] = {{-1, 0, 0, 9}, {1, 0, 0, 9}, {0, 3, 0, 9}, {0, -3, 4, 9}};
    plat::Vec3 centre;
    float radius = 0;
    ASSERT_TRUE(ComputeBoundingSphere(points, 4, 16, &centre, &radius));
    EXPECT_FLOAT_EQ(centre.z, 1);
    EXPECT_FLOAT_EQ(radius, std::sqrt(9.0f + 9.0f));
    plat::Box3 box;
    ASSERT_TRUE(ComputeBoundingBox(points, 4, 16, &box));
    EXPECT_EQ(box.vMin.y, -3);
    EXPECT_EQ(box.vMax.z, 4);
    EXPECT_FALSE(ComputeBoundingBox(points, 0, 16, &box));
}

} // namespace
