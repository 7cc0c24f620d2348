// The X-model cache: loose files before the pack, one tree per key whatever the letter case and
// separators, `cache=false` trees, failures not cached, a pack load into a fresh tree after a
// failed loose one; the bounding-box caches in a temporary executable folder: written at
// deletion, current boxes not reloaded, a touched file measured again with its element replaced,
// packed files measured at every start unless their cache names them.
#include "core/file_functions.h"
#include "core/group_file.h"
#include "core/xml_cache.h"
#include "render/d3d_file.h"
#include "render/texture_cache.h"
#include "render/x_model_manager.h"
#include "tests/render/render_fixture.h"
#include "tests/support/pack_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace
{

std::string FrameFile(const std::string& frameName, float x = 0)
{
    const std::string v = std::to_string(x);
    return "xof 0302txt 0032 Frame " + frameName +
           " { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; } " + "Mesh { 3; " + v +
           ";0;0;, 1;0;0;, 0;2;3;; 1; 3;0,1,2;; } }";
}

class XModelManagerTest : public testing::Test
{
  protected:
    XModelManagerTest() : log(exe, 4), frame(MakeRecordingDevice(640, 480), 640, 480) { Reset(); }
    ~XModelManagerTest() override
    {
        CXModelManager::DestroyInstance();
        CTextureCache::Instance()->ReleaseAll();
        Reset();
    }
    static void Reset()
    {
        CXModelManager::DestroyInstance();
        CTextureCache::DestroyInstance();
        CGroupFile::DestroyInstance();
        CXmlCache::DestroyInstance();
    }
    void Pack(const std::vector<std::pair<std::string, std::string>>& files)
    {
        WritePack((exe.Path() / "ZephonPuzzle.grp").string(), files);
        ASSERT_TRUE(CGroupFile::Instance()->Open("ZephonPuzzle.grp"));
    }
    static std::string FirstFrame(CD3DFile* file)
    {
        return file && file->m_pChild ? file->m_pChild->m_strName : "";
    }

    TempExeFolder exe;
    LogCapture log;
    RenderFrame frame;
};

TEST_F(XModelManagerTest, LooseBeforePackSharedByKey)
{
    exe.WriteFile("Models/Ball.x", FrameFile("Loose"));
    Pack({{"models/ball.x", FrameFile("Packed")}});
    CD3DFile* file = CXModelManager::Instance()->GetModelByFileName("Models\\Ball.x", true);
    EXPECT_EQ(FirstFrame(file), "Loose");
    EXPECT_EQ(log.Count("Created X-Model from generic file: z:\\models\\ball.x"), 1);
    EXPECT_EQ(log.Count("GetModelByFileName( \"Models\\Ball.x\" ) -- first time."), 1);

    EXPECT_EQ(CXModelManager::Instance()->GetModelByFileName("models/BALL.X", true), file);
    EXPECT_EQ(log.Count("GetModuleByFileName( \"models/BALL.X\" ) -- cached."), 1);
    EXPECT_EQ(CXModelManager::Instance()->size(), 1u);

    // Only in the pack: loaded from it.
    Pack({{"models/ball.x", FrameFile("Packed")}, {"models/other.x", FrameFile("Other")}});
    EXPECT_EQ(FirstFrame(CXModelManager::Instance()->GetModelByFileName("Models\\Other.x", true)), "Other");
    EXPECT_EQ(log.Count("Created X-Model from grouped file: z:\\models\\other.x"), 1);
}

TEST_F(XModelManagerTest, UncachedTreesBelongToTheCaller)
{
    exe.WriteFile("Models/Ball.x", FrameFile("Loose"));
    CD3DFile* a = CXModelManager::Instance()->GetModelByFileName("Models\\Ball.x", false);
    CD3DFile* b = CXModelManager::Instance()->GetModelByFileName("Models\\Ball.x", false);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(CXModelManager::Instance()->empty());
    EXPECT_EQ(log.Count("-- first time."), 0);
    for (CD3DFile* f : {a, b})
    {
        f->Destroy();
        delete f;
    }
}

TEST_F(XModelManagerTest, FailuresAreLoggedEveryTimeAndNotCached)
{
    EXPECT_EQ(CXModelManager::Instance()->GetModelByFileName("Models\\None.x", true), nullptr);
    EXPECT_EQ(CXModelManager::Instance()->GetModelByFileName("Models\\None.x", true), nullptr);
    EXPECT_EQ(log.Count("Failed to create X-Model: z:\\models\\none.x"), 2);
    EXPECT_TRUE(CXModelManager::Instance()->empty());
}

TEST_F(XModelManagerTest, PackLoadAfterAFailedLooseLoadStartsAfresh)
{
    // The loose file loads one frame, then fails; the packed one must not gain that frame.
    exe.WriteFile("Models/Half.x",
                  "xof 0302txt 0032 Frame Half { } Frame Bad { FrameTransformMatrix { 1; } }");
    Pack({{"models/half.x", FrameFile("Packed")}});
    CD3DFile* file = CXModelManager::Instance()->GetModelByFileName("Models\\Half.x", true);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(FirstFrame(file), "Packed");
    EXPECT_EQ(file->m_pChild->m_pNext, nullptr);
    EXPECT_EQ(log.Count("Created X-Model from grouped file: z:\\models\\half.x"), 1);
}

TEST_F(XModelManagerTest, DeviceObjectsFollowTheDevice)
{
    exe.WriteFile("Models/Ball.x", FrameFile("Loose"));
    CD3DFile* file = CXModelManager::Instance()->GetModelByFileName("Models\\Ball.x", true);
    CD3DMesh* mesh = file->m_pChild->m_pMesh;
    CXModelManager::Instance()->RestoreDeviceObjects();
    EXPECT_NE(mesh->m_pMesh, nullptr);
    CXModelManager::Instance()->InvalidateDeviceObjects();
    EXPECT_EQ(mesh->m_pMesh, nullptr);
}

// The saved loose files' cache, read back.
std::unique_ptr<enXml> SavedMetrics()
{
    CXmlCache::DestroyInstance();
    auto doc = std::make_unique<enXml>();
    if (!doc->LoadFromFile(GetExeFolder() + "Models\\XFilesMetrics.xml"))
        return nullptr;
    return doc;
}

int CountMetrics(const enXml& doc, const std::string& name)
{
    int n = 0;
    for (enXml* e = doc.m_pFirstChild; e; e = e->m_pNextSibling)
    {
        std::string stored;
        n += e->GetStringAttribute("FileName", stored) && stored == name;
    }
    return n;
}

TEST_F(XModelManagerTest, LooseFilesBoundingBoxCache)
{
    exe.WriteFile("Models/Sub/Ball.x", FrameFile("Ball", -4));
    exe.WriteFile("Models/Broken.x", "xof nothing at all");
    CXModelManager::Instance();
    EXPECT_EQ(log.Count("Missing X-Files Mertics Cache with generic file \"z:\\models\\sub\\ball.x\"."), 1);
    EXPECT_EQ(log.Count("Missing X-Files Mertics Cache with generic file \"z:\\models\\broken.x\"."), 1);
    CXModelManager::DestroyInstance();

    auto doc = SavedMetrics();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(CountMetrics(*doc, "models\\sub\\ball.x"), 1);
    EXPECT_EQ(CountMetrics(*doc, "models\\broken.x"), 0); // a file that does not load gets none
    enXml* element = doc->m_pFirstChild;
    std::string box, time;
    ASSERT_TRUE(element->GetStringValue("b3BBox", box));
    EXPECT_EQ(box, "-4,0,0,1,2,3"); // the frame's matrix is the identity: no mirror
    ASSERT_TRUE(element->GetStringValue("Time", time));
    EXPECT_EQ(time.size(), 24u); // "Thu Dec 11 04:17:03 2026"
    EXPECT_NE(time.back(), '\n');

    // A current box is not measured again.
    CXModelManager::Instance();
    CXModelManager::DestroyInstance();
    EXPECT_EQ(log.Count("Missing X-Files Mertics Cache with generic file \"z:\\models\\sub\\ball.x\"."), 1);

    // A touched file is measured again, and its element is replaced rather than appended.
    const auto path = exe.Path() / "Models/Sub/Ball.x";
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(10));
    exe.WriteFile("Models/Sub/Ball.x", FrameFile("Ball", -8));
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(10));
    CXModelManager::Instance();
    CXModelManager::DestroyInstance();
    EXPECT_EQ(log.Count("Missing X-Files Mertics Cache with generic file \"z:\\models\\sub\\ball.x\"."), 2);
    doc = SavedMetrics();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(CountMetrics(*doc, "models\\sub\\ball.x"), 1);
    ASSERT_TRUE(doc->m_pFirstChild->GetStringValue("b3BBox", box));
    EXPECT_EQ(box, "-8,0,0,1,2,3");
}

// A model that holds no mesh is refused: the cache keeps no tree of it, and the bounding-box
// caches no box, neither a new one nor the empty box an earlier run stored of it.
TEST_F(XModelManagerTest, AModelOfNoMeshIsNotCachedAndKeepsNoBox)
{
    exe.WriteFile("Models/Empty.x", "xof 0302txt 0032\n// a model cut inside its comment");
    exe.WriteFile("Models/Frames.x", "xof 0302txt 0032 Frame F { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, "
                                     "0,0,1,0, 0,0,0,1;; } }");
    exe.WriteFile("Models/Ball.x", FrameFile("Ball"));
    CXModelManager::Instance();
    CXModelManager::DestroyInstance();
    auto doc = SavedMetrics();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(CountMetrics(*doc, "models\\empty.x"), 0);
    EXPECT_EQ(CountMetrics(*doc, "models\\frames.x"), 0);
    EXPECT_EQ(CountMetrics(*doc, "models\\ball.x"), 1);

    // An empty box stored of it, as current as the file: measured again and dropped.
    enXml* stored = doc->AddChild("Metrics");
    stored->SetStringAttribute("FileName", "models\\empty.x");
    std::string time;
    ASSERT_TRUE(doc->m_pFirstChild->GetStringValue("Time", time));
    const auto path = exe.Path() / "Models/Empty.x";
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(exe.Path() / "Models/Ball.x"));
    stored->AddChild("Time")->SetStringAttribute("Value", time);
    stored->AddChild("b3BBox")->SetStringAttribute("Value", "0,0,0,-1,-1,-1");
    ASSERT_TRUE(doc->SaveToFile(GetExeFolder() + "Models\\XFilesMetrics.xml"));
    CXmlCache::DestroyInstance();
    CXModelManager::Instance();
    EXPECT_EQ(log.Count("Missing X-Files Mertics Cache with generic file \"z:\\models\\empty.x\"."), 2);
    EXPECT_EQ(CXModelManager::Instance()->GetModelByFileName("Models\\Empty.x", true), nullptr);
    EXPECT_EQ(CXModelManager::Instance()->GetModelByFileName("Models\\Frames.x", true), nullptr);
    EXPECT_EQ(log.Count("is damaged (it holds no mesh)"), 2) << log.Text();
    EXPECT_EQ(CXModelManager::Instance()->size(), 0u);
    CXModelManager::DestroyInstance();
    doc = SavedMetrics();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(CountMetrics(*doc, "models\\empty.x"), 0);
    EXPECT_EQ(CountMetrics(*doc, "models\\ball.x"), 1);
}

TEST_F(XModelManagerTest, PackedFilesBoundingBoxCache)
{
    // Without an entry in the packed cache, a packed file is measured at every start.
    Pack({{"models/packed.x", FrameFile("P")}});
    CXModelManager::Instance();
    CXModelManager::DestroyInstance();
    CXModelManager::Instance();
    CXModelManager::DestroyInstance();
    EXPECT_EQ(log.Count("Missing X-Files Mertics Cache with grouped file \"z:\\models\\packed.x\"."), 2);
    EXPECT_FALSE(std::filesystem::exists(exe.Path() / "Models/GrpXFilesMetrics.lbm")); // never written

    // Named in the packed cache: not measured.
    CGroupFile::DestroyInstance();
    CXmlCache::DestroyInstance();
    Pack({{"models/packed.x", FrameFile("P")},
          {"models/grpxfilesmetrics.lbm", LbmFromText(R"(<XFilesMetrics><Metrics FileName="models\packed.x">
                <b3BBox Value="0,0,0,1,1,1"/></Metrics></XFilesMetrics>)")}});
    CXModelManager::Instance();
    EXPECT_EQ(log.Count("Missing X-Files Mertics Cache with grouped file"), 2);
    std::string name;
    ASSERT_NE(CXModelManager::Instance()->m_GroupedMetrics.m_pFirstChild, nullptr);
    CXModelManager::Instance()->m_GroupedMetrics.m_pFirstChild->GetStringAttribute("FileName", name);
    EXPECT_EQ(name, "z:\\models\\packed.x"); // full paths while the cache lives
}

} // namespace
