// Models with X-file meshes: the mesh from the X-model cache, shared or the model's own, its
// bounds under the local transform, the material colours and the custom texture put on the
// (shared) mesh, a missing file; and the model manager's X files with their templates.
#include "render/alpha_shader.h"
#include "render/d3d_file.h"
#include "tests/render/model_fixture.h"

#include <cmath>

namespace
{

class ModelMeshTest : public ModelTest
{
  protected:
    ModelMeshTest() { exe.WriteFile("Models/Tris.x", kTwoTriangles); }

    // Every material of every mesh of the model's file.
    static std::vector<gfx::Material> Materials(const CModel& model)
    {
        std::vector<gfx::Material> out;
        model.m_pMesh->EnumMeshes(
            [](CD3DMesh* mesh, void* context)
            {
                auto& list = *static_cast<std::vector<gfx::Material>*>(context);
                list.insert(list.end(), mesh->m_Materials.begin(), mesh->m_Materials.end());
                return true;
            },
            &out);
        return out;
    }
};

void ExpectColour(const gfx::ColorValue& c, float r, float g, float b, float a)
{
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}

TEST_F(ModelMeshTest, CachedMeshesAreSharedUncachedOnesAreTheModels)
{
    const std::string shared = Document("Models/Shared.xml", "Shared", Key("FileName", "Tris.x"));
    CModel a, b;
    ASSERT_TRUE(a.Create(shared, false));
    ASSERT_TRUE(b.Create(shared, false));
    ASSERT_NE(a.m_pMesh, nullptr);
    EXPECT_EQ(a.m_pMesh, b.m_pMesh);
    EXPECT_EQ(a.m_pOwnMesh, nullptr);
    EXPECT_EQ(CXModelManager::Instance()->size(), 1u);

    // Relative to the document's folder, and a tree of its own when not cachable.
    const std::string own =
        Document("Models/Sub/Own.xml", "Own", Key("FileName", "..\\Tris.x") + Key("bCachable", "false"));
    CModel c;
    ASSERT_TRUE(c.Create(own, false));
    ASSERT_NE(c.m_pMesh, nullptr);
    EXPECT_EQ(c.m_pOwnMesh.get(), c.m_pMesh);
    EXPECT_NE(c.m_pMesh, a.m_pMesh);
    EXPECT_EQ(CXModelManager::Instance()->size(), 1u);
}

TEST_F(ModelMeshTest, BoundsUnderTheLocalTransform)
{
    // The file's box is (-1, 0, 0)-(11, 2, 3); moved by (0, 5, 0).
    CModel model;
    ASSERT_TRUE(model.Create(
        Document("Models/M.xml", "M", Key("FileName", "Tris.x") + Key("p3Position", "0,5,0")), false));
    const plat::Box3& box = model.m_BoundingBox;
    EXPECT_FLOAT_EQ(box.vMin.x, -1);
    EXPECT_FLOAT_EQ(box.vMin.y, 5);
    EXPECT_FLOAT_EQ(box.vMin.z, 0);
    EXPECT_FLOAT_EQ(box.vMax.x, 11);
    EXPECT_FLOAT_EQ(box.vMax.y, 7);
    EXPECT_FLOAT_EQ(box.vMax.z, 3);
    // Per axis the farther of the two faces: (11, 7, 3).
    EXPECT_FLOAT_EQ(model.m_fRadius, std::sqrt(121.0f + 49.0f + 9.0f));
    EXPECT_GT(model.m_BoundingSphere.fRadius, 0.0f);
    EXPECT_GT(model.m_BoundingSphere.vCenter.y, 4.0f);

    // A 2D model's box lies in the turned space: y becomes -z, z becomes y.
    CModel flat;
    ASSERT_TRUE(
        flat.Create(Document("Models/F.xml", "F", Key("FileName", "Tris.x") + Key("b2D", "true")), false));
    EXPECT_FLOAT_EQ(flat.m_BoundingBox.vMin.y, -3);
    EXPECT_FLOAT_EQ(flat.m_BoundingBox.vMax.z, 2);
}

TEST_F(ModelMeshTest, MaterialColoursChangeTheSharedMesh)
{
    CModel plain;
    ASSERT_TRUE(plain.Create(Document("Models/Plain.xml", "Plain", Key("FileName", "Tris.x")), false));
    const std::vector<gfx::Material> before = Materials(plain);
    ASSERT_EQ(before.size(), 2u);

    // Specular keys are read only with bEnableSpecular; a negative red leaves the colour alone.
    CModel grey;
    ASSERT_TRUE(grey.Create(Document("Models/Grey.xml", "Grey",
                                     Key("FileName", "Tris.x") + Key("p3DiffuseColor", "0.5,0.5,0.5") +
                                         Key("p3AmbientColor", "-1,0.2,0.2") +
                                         Key("p3SpecularColor", "1,1,1") + Key("fSpecularPower", "9")),
                            false));
    for (const gfx::Material& m : Materials(plain)) // the other model sees them too
    {
        ExpectColour(m.Diffuse, 0.5f, 0.5f, 0.5f, 1.0f);
        ExpectColour(m.Ambient, before[0].Ambient.r, before[0].Ambient.g, before[0].Ambient.b,
                     before[0].Ambient.a);
    }
    EXPECT_FLOAT_EQ(Materials(plain)[0].Power, before[0].Power);
    EXPECT_FLOAT_EQ(Materials(plain)[1].Power, before[1].Power);

    CModel shiny;
    ASSERT_TRUE(shiny.Create(Document("Models/Shiny.xml", "Shiny",
                                      Key("FileName", "Tris.x") + Key("bEnableSpecular", "true") +
                                          Key("p3AmbientColor", "0.1,0.2,0.3") +
                                          Key("p3SpecularColor", "1,0.5,0") + Key("fSpecularPower", "9")),
                             false));
    for (const gfx::Material& m : Materials(shiny))
    {
        ExpectColour(m.Ambient, 0.1f, 0.2f, 0.3f, 1.0f);
        ExpectColour(m.Emissive, 0.1f, 0.2f, 0.3f, 1.0f);
        ExpectColour(m.Specular, 1.0f, 0.5f, 0.0f, 1.0f);
        EXPECT_FLOAT_EQ(m.Power, 9.0f);
    }
}

TEST_F(ModelMeshTest, CustomTextureOnEveryMaterial)
{
    exe.WriteFile("Models/Skin.tga", TgaImage(1, 1, {0xFF00FF00}, false));
    CModel own;
    ASSERT_TRUE(own.Create(
        Document("Models/Own.xml", "Own",
                 Key("FileName", "Tris.x") + Key("bCachable", "false") + Key("sCustomTexture", "Skin.tga")),
        false));
    gfx::Texture* skin = CTextureCache::Instance()->LoadTexture(
        "Models\\Skin.tga", gfx::kDefault, gfx::kDefault, 0, 0, gfx::Format::Unknown, gfx::Pool::Managed,
        CTextureCache::kFilterLinearDither, gfx::kDefault, 0, nullptr, nullptr);
    ASSERT_NE(skin, nullptr);
    int slots = 0;
    own.m_pMesh->EnumMeshes(
        [](CD3DMesh* mesh, void* context)
        {
            for (gfx::Texture* t : mesh->m_Textures)
                *static_cast<int*>(context) += t != nullptr;
            return true;
        },
        &slots);
    EXPECT_EQ(slots, 2);
    EXPECT_EQ(log.Count("Applying custom texture to cacheable mesh"), 0);

    CModel cached;
    ASSERT_TRUE(cached.Create(Document("Models/Cached.xml", "Cached",
                                       Key("FileName", "Tris.x") + Key("sCustomTexture", "Skin.tga")),
                              false));
    EXPECT_EQ(
        log.Count(
            "CModel::Create(): Warning! Applying custom texture to cacheable mesh (z:\\models\\cached.lbm)."),
        1);
    EXPECT_EQ(cached.m_pMesh->m_pChild->m_pMesh->m_Textures[0], skin);
}

TEST_F(ModelMeshTest, MissingXFileFailsAndResetsTheModel)
{
    CModel model;
    EXPECT_FALSE(model.Create(
        Document("Models/Lost.xml", "Lost",
                 Key("FileName", "Lost.x") + Key("bUseAlpha", "true") + Key("bZBufferEnable", "false")),
        false));
    EXPECT_EQ(log.Count("Failed to create X-Model: z:\\models\\lost.x"), 1);
    EXPECT_EQ(model.m_sName, "");
    EXPECT_FALSE(model.bUseAlpha);
    EXPECT_TRUE(model.bZBufferEnable);
    EXPECT_TRUE(model.bZWriteEnable);
    EXPECT_EQ(model.m_pMesh, nullptr);
}

TEST_F(ModelMeshTest, XFilesTakeTheirTemplatesSettings)
{
    exe.WriteFile("Models/Templates/Glow.xml", "text twin");
    Document("Models/Templates/Glow.xml", "Glow",
             Key("p3Position", "0,0,10") + Key("sCustomShader", "enAlphaShader") + Key("bCachable", "false") +
                 Key("p3DiffuseColor", "0,0,0"));
    enModelManager* manager = enModelManager::Instance();

    std::unique_ptr<CModel> a = manager->CreateModelByFilename("Z:\\Models\\Tris.x", "Glow");
    std::unique_ptr<CModel> b = manager->CreateModelByFilename("Z:\\Models\\Tris.x", "Glow");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->m_sName, "Glow");
    EXPECT_NE(a->m_pCustomShader, nullptr);
    EXPECT_EQ(a->m_pCustomShader, b->m_pCustomShader);
    EXPECT_EQ(a->m_pCustomShader, manager->FindTemplate("Glow")->m_pCustomShader);
    // Not cachable: each copy has a tree of its own.
    EXPECT_NE(a->m_pMesh, b->m_pMesh);
    EXPECT_EQ(a->m_pOwnMesh.get(), a->m_pMesh);
    // Its own bounds under the template's transform; the template's colour did not reach it.
    EXPECT_FLOAT_EQ(a->m_BoundingBox.vMin.z, 10);
    EXPECT_FLOAT_EQ(a->m_BoundingBox.vMax.z, 13);
    for (const gfx::Material& m : Materials(*a))
        EXPECT_FLOAT_EQ(m.Diffuse.g, 1.0f); // both of the file's materials are green at least

    // Without a template, or with an unknown one: the defaults, still with the mesh.
    std::unique_ptr<CModel> plain = manager->CreateModelByFilename("Z:\\Models\\Tris.x", "");
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain->m_pMesh, nullptr);
    EXPECT_EQ(plain->m_pOwnMesh, nullptr);
    EXPECT_FLOAT_EQ(plain->m_BoundingBox.vMin.z, 0);
    std::unique_ptr<CModel> unknown = manager->CreateModelByFilename("Z:\\Models\\Tris.x", "glow");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->m_pMesh, plain->m_pMesh);

    // A file that cannot be loaded gives no model, template or not.
    EXPECT_EQ(manager->CreateModelByFilename("Z:\\Models\\Lost.X", "Glow"), nullptr);
}

} // namespace
