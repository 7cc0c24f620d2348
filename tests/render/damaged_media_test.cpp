// Damaged textures and X models of the game's own data, loose beside the program over a pack
// with the game's copy, or in a pack made without checksums: a loose file that is cut, empty, flipped,
// garbage, no file at all or a model that holds no mesh gives way to the pack's copy, and an entry that
// does not decode is drawn without; each said once a run on standard error (and in the log) with the
// file and why.
#include "core/group_file.h"
#include "core/xml_cache.h"
#include "render/d3d_file.h"
#include "render/texture_cache.h"
#include "render/x_model_manager.h"
#include "tests/render/render_fixture.h"
#include "tests/support/damaged_media.h"
#include "tests/support/pack_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{

enum class Medium
{
    Texture,
    Model,
};

struct DamagedFileCase
{
    const char* name;
    Medium medium;
    const char* path; // as the pack names it
    Damage damage;
    const char* refused; // the words after the file's name
};

void PrintTo(const DamagedFileCase& c, std::ostream* out)
{
    *out << c.name;
}

class DamagedMediaTest : public testing::Test
{
  protected:
    DamagedMediaTest() : log(exe, 4), frame(MakeRecordingDevice(640, 480), 640, 480) { Reset(); }
    ~DamagedMediaTest() override { Reset(); }
    static void Reset()
    {
        CXModelManager::DestroyInstance();
        if (CTextureCache::s_pInstance)
            CTextureCache::s_pInstance->ReleaseAll();
        CTextureCache::DestroyInstance();
        CGroupFile::DestroyInstance();
        CXmlCache::DestroyInstance();
    }

    // A pack beside the program holding the game's copy of `path`, a bit flipped in it when asked
    // (a pack made without checksums).
    void Pack(const std::string& path, bool flipped = false, const std::string& bytes = {})
    {
        const std::string host = (exe.Path() / "ZephonPuzzle.grp").string();
        WritePack(host, {{path, bytes.empty() ? StagedGameFile(path) : bytes}});
        if (flipped)
        {
            std::string pack = exe.ReadFile("ZephonPuzzle.grp");
            ASSERT_TRUE(FlipBitInPackEntry(pack, path));
            exe.WriteFile("ZephonPuzzle.grp", pack);
        }
        ASSERT_TRUE(CGroupFile::Instance()->Open("ZephonPuzzle.grp"));
    }

    // Loads the medium afresh (a texture after the cache let go of it, a model outside the
    // cache); true when it loaded.
    static bool Load(Medium medium, const std::string& path)
    {
        if (medium == Medium::Texture)
        {
            CTextureCache::Instance()->ReleaseAll();
            return CTextureCache::Instance()->LoadTexture(
                       path, gfx::kDefault, gfx::kDefault, 0, 0, gfx::Format::Unknown, gfx::Pool::Managed,
                       CTextureCache::kFilterLinearDither, gfx::kDefault, 0, nullptr, nullptr) != nullptr;
        }
        CD3DFile* file = CXModelManager::Instance()->GetModelByFileName(path, false);
        if (!file)
            return false;
        file->Destroy();
        delete file;
        return true;
    }

    std::string PackHost() const { return (exe.Path() / "ZephonPuzzle.grp").string(); }

    TempExeFolder exe;
    LogCapture log;
    RenderFrame frame;
};

class DamagedLooseMedia : public DamagedMediaTest, public testing::WithParamInterface<DamagedFileCase>
{
};

TEST_P(DamagedLooseMedia, GiveWayToThePacksCopyAndAreSaidOnce)
{
    const DamagedFileCase& c = GetParam();
    Pack(c.path);
    PutDamaged(exe, c.path, StagedGameFile(c.path), c.damage);
    testing::internal::CaptureStderr();
    const bool first = Load(c.medium, c.path), again = Load(c.medium, c.path);
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(first);
    EXPECT_TRUE(again);
    EXPECT_EQ(
        log.Count(c.medium == Medium::Texture ? "-- loaded grouped" : "Created X-Model from grouped file"), 2)
        << log.Text();
    const std::string said = (exe.Path() / c.path).string() + " " + c.refused;
    EXPECT_TRUE(SaidOnce(text, said, "; the copy in the data file " + PackHost() + " is used instead."));
    // The log has it too, at the level of errors.
    EXPECT_EQ(log.Count(said), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedLooseMedia,
    testing::Values(
        DamagedFileCase{"BallsCut", Medium::Texture, "Textures/Balls.png", Damage::Cut, "is damaged (PNG: "},
        DamagedFileCase{"BallsEmpty", Medium::Texture, "Textures/Balls.png", Damage::Empty,
                        "is damaged (the file is empty)"},
        DamagedFileCase{"BallsFlipped", Medium::Texture, "Textures/Balls.png", Damage::Flipped,
                        "is damaged (PNG: "},
        DamagedFileCase{"BallsGarbage", Medium::Texture, "Textures/Balls.png", Damage::Garbage,
                        "is damaged ("},
        DamagedFileCase{"BallsAFolder", Medium::Texture, "Textures/Balls.png", Damage::Folder,
                        "cannot be read (it is not a regular file)"},
        DamagedFileCase{"FontSheetFlipped", Medium::Texture, "Fonts/Normal.png", Damage::Flipped,
                        "is damaged (PNG: "},
        DamagedFileCase{"CellCut", Medium::Model, "Models/Game/Cell.x", Damage::Cut, "is damaged ("},
        DamagedFileCase{"CellEmpty", Medium::Model, "Models/Game/Cell.x", Damage::Empty,
                        "is damaged (the file is empty)"},
        DamagedFileCase{"CellCountFlipped", Medium::Model, "Models/Game/Cell.x", Damage::FlippedCount,
                        "is damaged ("},
        DamagedFileCase{"CellGarbage", Medium::Model, "Models/Game/Cell.x", Damage::Garbage, "is damaged ("},
        DamagedFileCase{"CubeFlipped", Medium::Model, "Models/Test/Cube.x", Damage::Flipped, "is damaged ("},
        // Models that read as holding no mesh would draw nothing.
        DamagedFileCase{"DiamondCutToHalf", Medium::Model, "Models/Game/Diamond.x", Damage::Cut,
                        "is damaged (it holds no mesh)"},
        DamagedFileCase{"TallBarCutInItsComment", Medium::Model, "Models/Game/HUD/TallBar.x",
                        Damage::CutInComment, "is damaged (it holds no mesh)"},
        DamagedFileCase{"CellHeaderOnly", Medium::Model, "Models/Game/Cell.x", Damage::HeaderOnly,
                        "is damaged (it holds no mesh)"},
        DamagedFileCase{"MenuQuadBinaryHeaderOnly", Medium::Model, "Models/Menu/Quad.x",
                        Damage::BinaryHeaderOnly, "is damaged (it holds no mesh)"}),
    [](const testing::TestParamInfo<DamagedFileCase>& info) { return std::string(info.param.name); });

// A pack made without checksums, a bit flipped in an entry, or an entry of a model that holds no
// mesh: the entry does not decode, so what it is for is drawn without it, said once; a damaged
// loose file of which the pack has no copy likewise.
TEST_F(DamagedMediaTest, AnEntryOrLooseFileThatDoesNotDecodeWithoutACopyIsSaidOnce)
{
    const std::string pack = "the data file " + PackHost();
    struct
    {
        Medium medium;
        const char* flipped; // a pack entry; else `loose` is a loose file of garbage
        const char* loose;
        std::string said;
        std::string packed = {}; // the pack entry's bytes in place of the game's copy
    } cases[] = {
        {Medium::Texture, "Textures/Balls.png", "",
         "the copy of Textures\\Balls.png in " + pack + " is damaged (PNG: "},
        {Medium::Model, "Models/Test/Cube.x", "",
         "the copy of Models\\Test\\Cube.x in " + pack + " is damaged ("},
        {Medium::Texture, "", "Textures/Extra.png",
         (exe.Path() / "Textures/Extra.png").string() + " is damaged ("},
        {Medium::Model, "", "Models/Extra.x", (exe.Path() / "Models/Extra.x").string() + " is damaged ("},
        // An entry that holds no mesh, its checksums good.
        {Medium::Model, "Models/Game/Diamond.x", "",
         "the copy of Models\\Game\\Diamond.x in " + pack + " is damaged (it holds no mesh)",
         "xof 0302txt 0032\n// a diamond\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.said);
        Reset();
        const std::string path = *c.flipped ? c.flipped : c.loose;
        Pack(*c.flipped ? c.flipped : "Textures/Tiles.png", *c.flipped && c.packed.empty(), c.packed);
        if (*c.loose)
            PutDamaged(exe, c.loose, "", Damage::Garbage);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Load(c.medium, path));
        EXPECT_FALSE(Load(c.medium, path));
        EXPECT_TRUE(SaidOnce(testing::internal::GetCapturedStderr(), c.said,
                             c.medium == Medium::Texture ? "; what shows it is drawn without it."
                                                         : "; what it shapes is not drawn."));
    }
}

} // namespace
