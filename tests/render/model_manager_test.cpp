// The model manager: templates registered loose before packed and found by their exact name,
// the X-file rule of the last character, the warnings of X files without a known template, the
// game's model defaults, and template copies sharing the template's shader.
#include "render/alpha_shader.h"
#include "tests/render/model_fixture.h"

#include <algorithm>

namespace
{

class ModelManagerTest : public ModelTest
{
  protected:
    // A loose template: the ".xml" file the folder listing finds, read through its ".lbm" twin.
    void LooseTemplate(const std::string& relative, const std::string& name, const std::string& body,
                       const std::string& root = "Model")
    {
        exe.WriteFile(relative, "text twin");
        Document(relative, name, body, root);
    }
    static std::string Packed(const std::string& name, const std::string& body)
    {
        return LbmFromText("<Model Name=\"" + name + "\">" + body + "</Model>");
    }
    void Pack(const std::vector<std::pair<std::string, std::string>>& files)
    {
        WritePack((exe.Path() / "ZephonPuzzle.grp").string(), files);
        ASSERT_TRUE(CGroupFile::Instance()->Open("ZephonPuzzle.grp"));
    }
    bool Logged(const std::string& line) const
    {
        const std::vector<std::string> lines = exe.LogMessages();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(ModelManagerTest, TemplatesLooseBeforePackedFirstOneWins)
{
    LooseTemplate("Models/Templates/Glass.xml", "Glass", Key("dwTextureFactor", "11111111"));
    LooseTemplate("Models/Templates/Sub/Deeper/Metal.xml", "Metal", Key("bEnableLighting", "true"));
    LooseTemplate("Models/Templates/Broken.xml", "Broken", "", "Entity");
    exe.WriteFile("Models/Templates/Notes.txt", "not a template");
    exe.WriteFile("Models/Other.xml", "outside the folder");
    Pack({{"Models/Templates/Glass2.lbm", Packed("Glass", Key("dwTextureFactor", "22222222"))},
          {"Models/Templates/Packed/Wood.lbm", Packed("Wood", Key("bUseAlpha", "true"))},
          {"Models/Wood3.lbm", Packed("Outside", "")}});

    enModelManager* manager = enModelManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetRegistry().size(), 5u);
    ASSERT_NE(manager->FindTemplate("Glass"), nullptr);
    EXPECT_EQ(manager->FindTemplate("Glass")->m_dwTextureFactor, 0x11111111u);
    ASSERT_NE(manager->FindTemplate("Metal"), nullptr);
    EXPECT_TRUE(manager->FindTemplate("Metal")->bEnableLighting);
    ASSERT_NE(manager->FindTemplate("Wood"), nullptr);
    EXPECT_TRUE(manager->FindTemplate("Wood")->bUseAlpha);
    EXPECT_EQ(manager->FindTemplate("glass"), nullptr); // exact names
    EXPECT_EQ(manager->FindTemplate("Outside"), nullptr);
    // The document that is no model stays registered without a name, and is never found.
    EXPECT_EQ(manager->FindTemplate("Broken"), nullptr);
    EXPECT_EQ(manager->FindTemplate(""), nullptr);
    EXPECT_EQ(manager->GetRegistry().count(HashString("")), 1u);
    // Templates never get a mesh.
    for (const auto& [hash, entry] : manager->GetRegistry())
        EXPECT_EQ(entry.second->m_pMesh, nullptr);

    // Loaded once: a later template is not seen.
    LooseTemplate("Models/Templates/Late.xml", "Late", "");
    EXPECT_EQ(enModelManager::Instance(), manager);
    EXPECT_EQ(manager->FindTemplate("Late"), nullptr);
}

struct FileCase
{
    const char* file;
    bool xFile;
};

TEST_F(ModelManagerTest, OnlyTheLastCharacterTellsAnXFile)
{
    const FileCase cases[] = {{"Z:\\Models\\Ball.x", true},      {"Z:\\Models\\Ball.X", true},
                              {"Z:\\Models\\Box.tex", true},     {"Z:\\Models\\Ball.xml", false},
                              {"Z:\\Models\\Ball.x.lbm", false}, {"", false}};
    enModelManager* manager = enModelManager::Instance();
    for (const FileCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        // None of them exists: X files are looked for in the X-model cache, others read as
        // model documents.
        EXPECT_EQ(manager->CreateModelByFilename(c.file, ""), nullptr);
        EXPECT_EQ(
            Logged("Warning: enModelManager::CreateModelByFilename: Trying to create model using x-file "
                   "directly and w/o template. Using default settings. (\"" +
                   std::string(c.file) + "\")"),
            c.xFile);
    }

    EXPECT_EQ(manager->CreateModelByFilename("Z:\\Models\\Ball.x", "Nope"), nullptr);
    EXPECT_TRUE(
        Logged("Warning: enModelManager::CreateModelByFilename: Trying to create model using unknown "
               "template. Using default settings. (File: \"Z:\\Models\\Ball.x\", Template: \"Nope\")"));
}

TEST_F(ModelManagerTest, ModelDocumentsAreReadDirectly)
{
    const std::string path =
        Document("Models/Strip.xml", "Strip", Key("bUseCustomMesh", "true") + Key("sMIPFilter", "LINEAR"));
    std::unique_ptr<CModel> model = enModelManager::Instance()->CreateModelByFilename(path, "Ignored");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->m_sName, "Strip");
    EXPECT_NE(model->m_pCustomMesh, nullptr);
    EXPECT_EQ(model->m_dwMipFilter, gfx::texf::Linear);
}

TEST_F(ModelManagerTest, GameModelsStartWithPointFilters)
{
    std::unique_ptr<CModel> model = enModelManager::Instance()->CreateModel();
    EXPECT_EQ(model->m_dwMipFilter, gfx::texf::Point);
    EXPECT_EQ(model->m_dwMinMagFilter, gfx::texf::Point);
    EXPECT_EQ(model->m_dwStateBlock, 0u);
}

TEST_F(ModelManagerTest, CopiesOfATemplateShareItsShader)
{
    LooseTemplate("Models/Templates/Glow.xml", "Glow",
                  Key("bUseAlpha", "true") + Key("sAlphaFunction", "Add") + Key("p3Position", "1,2,3") +
                      Key("p3ShiftUVW", "0.5,0,0") +
                      Key("sCustomShader", "enAlphaShader(bUseVertColor=false)") + Key("bCachable", "false"));
    const CModel* glow = enModelManager::Instance()->FindTemplate("Glow");
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(glow->m_pCustomShader, nullptr);

    CModel a, b;
    a.CopyTemplate(*glow);
    b.CopyTemplate(*glow);
    EXPECT_EQ(a.m_pCustomShader, glow->m_pCustomShader);
    EXPECT_EQ(b.m_pCustomShader, glow->m_pCustomShader);
    EXPECT_EQ(a.m_sName, "Glow");
    EXPECT_TRUE(a.bUseAlpha);
    EXPECT_FALSE(a.bZWriteEnable);
    EXPECT_FALSE(a.bCachable);
    EXPECT_EQ(a.m_iAlphaFunction, CModel::kAlphaAdd);
    EXPECT_TRUE(a.bLocalTransform);
    EXPECT_EQ(a.m_matLocal.m[3][1], 2.0f);
    EXPECT_TRUE(a.bTextureTransform[0]);
    EXPECT_EQ(a.m_matTexture[0].m[2][0], 0.5f);
    EXPECT_EQ(a.m_pMesh, nullptr);
    EXPECT_EQ(a.m_pCustomMesh, nullptr);
}

} // namespace
