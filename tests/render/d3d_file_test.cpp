// X-file trees: frames in reverse file order, matrices from the file or the default mirror,
// hidden frames loaded but never drawn, bounded or flattened, the loads that fail, the power-0
// rule, textures named relative to the file, drawing on the recording device, boxes and spheres
// (the root's mirror not applied), and the flat geometry with the files that cannot have one.
#include "core/file_functions.h"
#include "core/group_file.h"
#include "platform/gfx/math.h"
#include "render/d3d_file.h"
#include "render/texture_cache.h"
#include "tests/render/render_fixture.h"
#include "tests/support/pack_fixture.h"
#include "tests/support/x_file_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{

// Frames A (translated, with a textured quad) then B (no matrix: the mirror; a triangle) and a
// hidden frame inside B.
const std::string kTree = R"(xof 0302txt 0032
Material Red { 1;0;0;1;; 5; 0;0;0;; 0;0;0;; TextureFilename { "tex/red.tga"; } }
Frame A {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,20,30,1;; }
 Mesh QuadA {
  4; -1;-1;0;, 1;-1;0;, 1;1;0;, -1;1;0;;
  1; 4;0,1,2,3;;
  MeshNormals { 1; 0;0;-1;; 1; 4;0,0,0,0;; }
  MeshTextureCoords { 4; 0;1;, 1;1;, 1;0;, 0;0;; }
  MeshMaterialList { 1; 1; 0;; { Red } }
 }
}
Frame B {
 Mesh TriB {
  3; 1;0;0;, 2;0;0;, 1;1;0;;
  1; 3;0,1,2;;
  MeshMaterialList { 1; 1; 0;; Material { 0;1;0;1;; 7; 0.5;0;0;; 0;0;0;; } }
 }
 Frame $Shadow {
  Mesh ShadowMesh { 3; 0;0;0;, 100;0;0;, 0;100;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 0;; { Red } } }
 }
}
)";

class D3DFileTest : public testing::Test
{
  protected:
    D3DFileTest() : log(exe, 4), device(MakeRecordingDevice(640, 480)), frame(device, 640, 480)
    {
        CTextureCache::DestroyInstance();
        exe.WriteFile("Models/Sub/tex/red.tga", TgaImage(1, 1, {0xFFFF0000}, false));
    }
    ~D3DFileTest() override
    {
        for (CD3DFile* f : files)
        {
            f->Destroy();
            delete f;
        }
        CTextureCache::Instance()->ReleaseAll();
        CTextureCache::DestroyInstance();
    }

    // A file loaded from memory with the path of a file under Models\Sub.
    CD3DFile* Load(const std::string& bytes, gfx::Result* result = nullptr)
    {
        auto* file = new CD3DFile;
        files.push_back(file);
        const gfx::Result r =
            file->CreateFromMemory(device, bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                   GetExeFolder() + "Models\\Sub\\tree.x");
        if (result)
            *result = r;
        else
            EXPECT_EQ(r, gfx::result::Ok) << file->GetLoadError();
        return file;
    }

    TempExeFolder exe;
    LogCapture log;
    gfx::RecordingDevice* device;
    RenderFrame frame;
    std::vector<CD3DFile*> files;
};

bool Near(const plat::Vec3& v, float x, float y, float z)
{
    return std::abs(v.x - x) < 1e-4f && std::abs(v.y - y) < 1e-4f && std::abs(v.z - z) < 1e-4f;
}

TEST_F(D3DFileTest, TreeInEveryEncoding)
{
    const std::pair<const char*, std::string> encodings[] = {
        {"text", kTree},
        {"binary", XBinaryFromText(kTree)},
        {"binary64", XBinaryFromText(kTree, 64)},
        {"compressed", XCompressed(kTree, 100)},
    };
    for (const auto& [name, bytes] : encodings)
    {
        SCOPED_TRACE(name);
        CD3DFile* file = Load(bytes);
        EXPECT_STREQ(file->m_strName, "CD3DFile_Root");
        EXPECT_EQ(file->m_mat.m[0][0], -1.0f);
        EXPECT_EQ(file->GetFrameCount(), 0);
        // Siblings in reverse file order.
        CD3DFrame* b = file->m_pChild;
        ASSERT_NE(b, nullptr);
        EXPECT_STREQ(b->m_strName, "B");
        CD3DFrame* a = b->m_pNext;
        ASSERT_NE(a, nullptr);
        EXPECT_STREQ(a->m_strName, "A");
        EXPECT_EQ(a->m_pNext, nullptr);
        // A's matrix is the file's; B keeps the mirror.
        EXPECT_EQ(a->m_mat.m[0][0], 1.0f);
        EXPECT_EQ(a->m_mat.m[3][1], 20.0f);
        EXPECT_EQ(b->m_mat.m[0][0], -1.0f);
        EXPECT_EQ(b->m_mat.m[1][1], 1.0f);
        ASSERT_NE(a->m_pMesh, nullptr);
        EXPECT_STREQ(a->m_pMesh->m_strName, "QuadA");
        ASSERT_NE(b->m_pChild, nullptr);
        EXPECT_TRUE(b->m_pChild->IsHidden());
        ASSERT_NE(b->m_pChild->m_pMesh, nullptr); // hidden frames are loaded with their meshes
        EXPECT_NE(b->m_pChild->m_pMesh->m_Textures[0], nullptr);

        // EnumMeshes reaches every mesh, hidden ones included, B's subtree first.
        std::vector<std::string> names;
        file->EnumMeshes(
            [](CD3DMesh* mesh, void* context)
            {
                static_cast<std::vector<std::string>*>(context)->push_back(mesh->m_strName);
                return true;
            },
            &names);
        EXPECT_EQ(names, (std::vector<std::string>{"TriB", "ShadowMesh", "QuadA"}));
    }
}

TEST_F(D3DFileTest, MaterialsPowerRuleAndTexturesBesideTheFile)
{
    CD3DFile* file = Load(kTree);
    CD3DMesh* quad = file->m_pChild->m_pNext->m_pMesh;
    CD3DMesh* tri = file->m_pChild->m_pMesh;
    ASSERT_EQ(quad->m_dwNumMaterials, 1u);
    EXPECT_EQ(quad->m_Materials[0].Power, 0.0f); // black specular
    EXPECT_EQ(tri->m_Materials[0].Power, 7.0f);
    ASSERT_NE(quad->m_Textures[0], nullptr);
    EXPECT_EQ(CTextureCache::Instance()->GetTextureName(quad->m_Textures[0]),
              std::string("z:\\models\\sub\\tex\\red.tga"));
    EXPECT_EQ(tri->m_Textures[0], nullptr);
}

TEST_F(D3DFileTest, LoadFailures)
{
    struct Case
    {
        const char* what;
        std::string text;
        bool keepsFirstFrame;
    };
    const Case cases[] = {
        {"TwoMeshesInAFrame",
         "xof 0302txt 0032 Frame F { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } Mesh { 3; 0;0;0;, "
         "1;0;0;, "
         "0;1;0;; 1; 3;0,1,2;; } }",
         true},
        {"ReferenceInAFrame",
         "xof 0302txt 0032 Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } Frame F { { M } }", true},
        {"LoadedFramesStay",
         "xof 0302txt 0032 Frame Good { } Frame Bad { FrameTransformMatrix { 1, 2, 3; } }", true},
        {"Damaged", "xof 0302txt 0032 Frame F { Mesh { 3; ", false},
        {"NotXAtAll", "hello", false},
        // Nothing to draw: a header alone (or a text file cut inside its opening comment), frames
        // without a mesh.
        {"HeaderAlone", "xof 0302txt 0032\n// cut in the comm", false},
        {"FramesWithoutAMesh", "xof 0302txt 0032 Frame F { Frame G { } }", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        gfx::Result r;
        CD3DFile* file = Load(c.text, &r);
        EXPECT_EQ(r, gfx::result::Fail);
        EXPECT_FALSE(file->GetLoadError().empty());
        EXPECT_EQ(file->m_pChild != nullptr, c.keepsFirstFrame);
    }
    // A mesh that cannot be built keeps its place without geometry; the file loads.
    gfx::Result r;
    CD3DFile* file = Load("xof 0302txt 0032 Frame F { Mesh Broken { 3; 0;0;0;; 1; 3;0,1,2;; } }", &r);
    EXPECT_EQ(r, gfx::result::Ok);
    ASSERT_NE(file->m_pChild->m_pMesh, nullptr);
    EXPECT_EQ(file->m_pChild->m_pMesh->m_pSysMemMesh, nullptr);
    EXPECT_EQ(file->m_pChild->m_pMesh->Render(device), gfx::result::Fail);
    EXPECT_TRUE(IsEmptyBox(file->ComputeBoundingBox(gfx::Matrix::Identity(), -1)));
    EXPECT_GE(log.Count("mesh \"Broken\" not loaded"), 1);
}

TEST_F(D3DFileTest, RenderDrawsVisibleFramesUnderTheirWorldMatrices)
{
    CD3DFile* file = Load(kTree);
    const gfx::Matrix g = gfx::MatrixTranslation(0, 0, 5);
    ASSERT_EQ(file->RenderLod(device, g, 0), gfx::result::Ok);
    const auto& draws = device->Draws();
    ASSERT_EQ(draws.size(), 2u); // B's triangle, then A's quad; the hidden frame is not drawn
    // World = B's mirror x (G x root mirror): the mirrors cancel on x.
    const gfx::Matrix& wb = draws[0].state.Transform(gfx::TransformType::World);
    EXPECT_EQ(wb.m[0][0], 1.0f);
    EXPECT_EQ(wb.m[3][2], 5.0f);
    EXPECT_EQ(draws[0].primitiveCount, 1u);
    EXPECT_EQ(draws[0].state.material.Diffuse.g, 1.0f);
    EXPECT_EQ(draws[0].state.textures[0], nullptr);
    // A: its own matrix first, then the root's mirror: translation x becomes -10.
    const gfx::Matrix& wa = draws[1].state.Transform(gfx::TransformType::World);
    EXPECT_EQ(wa.m[0][0], -1.0f);
    EXPECT_EQ(wa.m[3][0], -10.0f);
    EXPECT_EQ(wa.m[3][1], 20.0f);
    EXPECT_EQ(wa.m[3][2], 35.0f);
    EXPECT_EQ(draws[1].primitiveCount, 2u);
    EXPECT_EQ(draws[1].fvf, gfx::fvf::Xyz | gfx::fvf::Normal | gfx::fvf::Tex1);
    EXPECT_NE(draws[1].state.textures[0], nullptr);

    // One texture on every mesh, the hidden one too.
    gfx::Texture* t = CTextureCache::Instance()->LoadTexture(GetExeFolder() + "Models\\Sub\\tex\\red.tga", 0,
                                                             0, 1, 0, gfx::Format::Unknown,
                                                             gfx::Pool::Managed, 0, 0, 0, nullptr, nullptr);
    file->m_pChild->m_pChild->m_pMesh->m_Textures[0] = nullptr;
    file->SetTexture(t);
    EXPECT_EQ(file->m_pChild->m_pChild->m_pMesh->m_Textures[0], t);
    EXPECT_EQ(file->m_pChild->m_pMesh->m_Textures[0], t);

    // Invalidated, the device meshes go; restored (or drawn), they come back.
    file->InvalidateDeviceObjects();
    EXPECT_EQ(file->m_pChild->m_pMesh->m_pMesh, nullptr);
    file->RestoreDeviceObjects(device);
    EXPECT_NE(file->m_pChild->m_pMesh->m_pMesh, nullptr);
}

TEST_F(D3DFileTest, BoxesAndSpheres)
{
    CD3DFile* file = Load(kTree);
    const plat::Box3 box = file->ComputeBoundingBox(gfx::Matrix::Identity(), -1);
    // A's quad at (10, 20, 30) +- 1; B's triangle mirrored by B's own matrix to x in -2..-1;
    // the hidden frame's large triangle left out; the root's mirror not applied.
    EXPECT_TRUE(Near(box.vMin, -2, 0, 0)) << box.vMin.x << " " << box.vMin.y << " " << box.vMin.z;
    EXPECT_TRUE(Near(box.vMax, 11, 21, 30)) << box.vMax.x << " " << box.vMax.y << " " << box.vMax.z;

    // Under a scale, the box scales.
    const plat::Box3 scaled = file->ComputeBoundingBox(gfx::MatrixScaling(2, 2, 2), -1);
    EXPECT_TRUE(Near(scaled.vMax, 22, 42, 60));

    // A's quad sphere: centre (10, 20, 30), radius sqrt 2, merged with B's triangle.
    CD3DMesh* quad = file->m_pChild->m_pNext->m_pMesh;
    const tBoundingSphere qs = quad->GetBoundingSphere(file->m_pChild->m_pNext->m_mat);
    EXPECT_TRUE(Near(qs.vCenter, 10, 20, 30));
    EXPECT_NEAR(qs.fRadius, std::sqrt(2.0f), 1e-5f);
    const tBoundingSphere s = file->ComputeBoundingSphere(gfx::Matrix::Identity());
    // The two far points: B's triangle (centre (-4/3, 1/3, 0), radius sqrt 5 / 3) and A's quad.
    const float d = std::sqrt((10 + 4 / 3.0f) * (10 + 4 / 3.0f) + (20 - 1 / 3.0f) * (20 - 1 / 3.0f) + 900.0f);
    EXPECT_NEAR(s.fRadius, (std::sqrt(5.0f) / 3 + std::sqrt(2.0f) + d) / 2, 1e-3f);
    EXPECT_NEAR(s.fRadiusSq, s.fRadius * s.fRadius, 1e-3f);

    // A tree without meshes (refused as a file, its frames kept): the empty box and sphere.
    gfx::Result loaded;
    CD3DFile* empty = Load("xof 0302txt 0032 Frame Nothing { }", &loaded);
    EXPECT_EQ(loaded, gfx::result::Fail);
    const plat::Box3 none = empty->ComputeBoundingBox(gfx::Matrix::Identity(), -1);
    EXPECT_TRUE(IsEmptyBox(none));
    EXPECT_EQ(none.vMax.x, -1.1920929e-07f);
    EXPECT_EQ(empty->ComputeBoundingSphere(gfx::Matrix::Identity()).fRadius, 0.0f);
}

TEST(XBounds, SphereMerging)
{
    tBoundingSphere a{{0, 0, 0}, 1, 1}, b{{0, 0, 0}, 2, 4};
    MergeSphere(a, b);
    EXPECT_EQ(a.fRadius, 2.0f); // concentric: the larger
    tBoundingSphere c{{0, 0, 0}, 1, 1}, d{{4, 0, 0}, 1, 1};
    MergeSphere(c, d);
    EXPECT_FLOAT_EQ(c.fRadius, 3.0f);
    EXPECT_FLOAT_EQ(c.vCenter.x, 2.0f);
    tBoundingSphere empty, e{{1, 2, 3}, 1, 1};
    MergeSphere(empty, e);
    EXPECT_EQ(empty.vCenter.y, 2.0f);
    MergeSphere(e, tBoundingSphere{});
    EXPECT_EQ(e.fRadius, 1.0f);
}

TEST_F(D3DFileTest, FlatGeometryOfASingleMesh)
{
    // One mesh, one material, in a translated frame; a hidden frame beside it is left out.
    CD3DFile* file = Load(R"(xof 0302txt 0032
Frame T {
 FrameTransformMatrix { 2,0,0,0, 0,1,0,0, 0,0,1,0, 5,6,7,1;; }
 Mesh Q { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;
  MeshNormals { 1; 0;0;-1;; 1; 3;0,0,0;; }
  MeshTextureCoords { 3; 0;0;, 1;0;, 0;1;; }
  MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "tex/red.tga"; } } } }
 Frame $Hidden { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } }
}
)");
    gfx::Material material;
    gfx::Texture* texture = nullptr;
    ASSERT_TRUE(file->BuildFlatGeometry(&material, &texture));
    EXPECT_NE(texture, nullptr);
    EXPECT_EQ(material.Diffuse.r, 1.0f);
    const std::vector<CD3DFile::tFlatVertex>* v;
    const std::vector<std::uint16_t>* i;
    ASSERT_TRUE(file->GetFlatGeometry(v, i));
    ASSERT_EQ(v->size(), 3u);
    EXPECT_EQ(*i, (std::vector<std::uint16_t>{0, 1, 2}));
    // Positions through the frame's matrix, normals through its 3 x 3 part only.
    EXPECT_FLOAT_EQ((*v)[1].x, 7.0f);
    EXPECT_FLOAT_EQ((*v)[1].y, 6.0f);
    EXPECT_FLOAT_EQ((*v)[1].z, 7.0f);
    EXPECT_FLOAT_EQ((*v)[1].nz, -1.0f);
    EXPECT_FLOAT_EQ((*v)[1].nx, 0.0f);
    EXPECT_FLOAT_EQ((*v)[2].v, 1.0f);
    EXPECT_TRUE(file->BuildFlatGeometry(nullptr, nullptr)); // built once, kept

    // Without normals and coordinates those read as zero (each vertex by its own layout).
    CD3DFile* bare = Load("xof 0302txt 0032 Mesh { 3; 1;2;3;, 4;5;6;, 7;8;9;; 1; 3;0,1,2;; "
                          "MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }");
    ASSERT_TRUE(bare->BuildFlatGeometry(&material, &texture));
    bare->GetFlatGeometry(v, i);
    ASSERT_EQ(v->size(), 3u);
    EXPECT_FLOAT_EQ((*v)[2].x, 7.0f);
    EXPECT_FLOAT_EQ((*v)[2].z, 9.0f);
    EXPECT_EQ((*v)[2].nx, 0.0f);
    EXPECT_EQ((*v)[2].nz, 0.0f);
    EXPECT_EQ((*v)[2].u, 0.0f);
    EXPECT_EQ((*v)[2].v, 0.0f);
}

TEST_F(D3DFileTest, FilesThatCannotBeFlattened)
{
    std::string big = "xof 0302txt 0032 Mesh {\n70000;\n";
    for (int n = 0; n < 70000; ++n)
        big += "0;0;0;,";
    big.back() = ';';
    big += "\n1; 3;0,1,69999;; MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }";
    const std::pair<const char*, std::string> cases[] = {
        {"TwoMeshes", kTree},
        {"TwoMaterials",
         "xof 0302txt 0032 Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 2; 1; 0;; "
         "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }"},
        {"NoMaterial", "xof 0302txt 0032 Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }"},
        {"ThirtyTwoBitIndices", big},
    };
    for (const auto& [what, text] : cases)
    {
        SCOPED_TRACE(what);
        CD3DFile* file = Load(text);
        EXPECT_FALSE(file->BuildFlatGeometry(nullptr, nullptr));
        EXPECT_FALSE(file->m_bFlattenable);
        EXPECT_TRUE(file->m_FlatVertices.empty());
        EXPECT_FALSE(file->BuildFlatGeometry(nullptr, nullptr)); // and stays so
    }
}

} // namespace
