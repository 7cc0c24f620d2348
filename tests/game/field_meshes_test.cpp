// The field meshes in their entities: built at a level start and deleted with the level, the
// cache rules (the pack's entry, a loose file not older than its level file, the level-test and
// rebuild modes, damaged files refused), the rebuild run's folder and its failed writes,
// entities without a model or a custom mesh; and the
// spawn-in: the meshes' slide, the reveal diagonal by diagonal, the timer started by its end,
// and the fade-out.
#include "app/command_line.h"
#include "core/group_file.h"
#include "core/user_notice.h"
#include "core/xml_cache.h"
#include "entities/entity.h"
#include "game/field/field_mesh_cache.h"
#include "render/model.h"
#include "tests/game/field_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/piped_stderr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

namespace
{

class FieldMeshesTest : public FieldTest
{
  public:
    FieldMeshesTest()
    {
        RegisterPlainEntities({"Field Background", "Field Border", "Field Network"});
        Stats(9, Key("iNumColors", "4") + Key("iTime", "100"));
    }
    ~FieldMeshesTest() override
    {
        g_bAutoRebuildCache = false;
        CGroupFile::DestroyInstance();
    }

    static CModel::tCustomMesh* Mesh(int kind)
    {
        CEntity* entity = Logic()->GetFieldMesh(kind);
        return entity && entity->m_pModel ? entity->m_pModel->m_pCustomMesh.get() : nullptr;
    }
    static std::size_t Vertices(int kind)
    {
        const CModel::tCustomMesh* mesh = Mesh(kind);
        return mesh ? mesh->m_Vertices.size() : 0;
    }
    // The cache bytes of a background of `cells` cells in one row, named as made from the board
    // of `key` (the field's own, so that its vertices tell where the mesh came from).
    static std::string CacheOf(int cells, std::uint64_t key)
    {
        tFieldLattice lattice;
        for (int i = 0; i < tFieldLattice::kSize * tFieldLattice::kSize; ++i)
            lattice.m_bHole[i] = i >= cells;
        tFieldMesh mesh;
        CFieldMeshBuilder::BuildBackground(lattice, mesh);
        const std::vector<std::uint8_t> bytes = CFieldMeshCache::Write(mesh, key);
        return {bytes.begin(), bytes.end()};
    }
    std::string ReadFile(const std::string& relative) const
    {
        std::ifstream in(exe.Path() / relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Play ticks of the spawn-in alone, in the tick's order: the timer, the reveal, the slide.
    static void SpawnTicks(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
        {
            Logic()->UpdateTimer();
            Logic()->UpdateReveal();
            Logic()->UpdateSlideIn();
        }
    }
    // The field on a 4 by 4 block of plain cells on lattice rows and columns 0 to 3.
    CAIGameLogic* SmallField(const std::string& keys = "")
    {
        // File cell k of row i lands on the lattice position (31 - k, i).
        LevelFile(1, 1, std::vector<std::string>(4, std::string(28, '#') + "...."));
        Game()->m_iEpisode = 1;
        Game()->m_iLevel = 1;
        CAIGameLogic* logic = Field(keys);
        Step();
        return logic;
    }
    // Moves the file's time by `seconds` from that of `reference`.
    void TimeRelative(const std::string& relative, const std::string& reference, int seconds) const
    {
        namespace fs = std::filesystem;
        fs::last_write_time(exe.Path() / relative,
                            fs::last_write_time(exe.Path() / reference) + std::chrono::seconds(seconds));
    }
};

// ----- the meshes and their caches -----

TEST_F(FieldMeshesTest, ALevelStartBuildsTheThreeMeshesAndClearingTheLevelDeletesThem)
{
    CAIGameLogic* logic = StartedField();
    EXPECT_EQ(Vertices(CAIGameLogic::kMeshBackground), 1089u);
    EXPECT_EQ(Vertices(CAIGameLogic::kMeshBorder), 16u);
    EXPECT_EQ(Vertices(CAIGameLogic::kMeshNetwork), 7936u);
    EXPECT_EQ(Mesh(CAIGameLogic::kMeshNetwork)->m_Indices.size(), 11904u);
    const std::int32_t id = logic->m_FieldMeshIDs[CAIGameLogic::kMeshBorder];
    logic->ClearLevel(false);
    for (int kind = 0; kind < 3; ++kind)
        EXPECT_EQ(logic->GetFieldMesh(kind), nullptr);
    EXPECT_FALSE(Manager()->ContainsEntityID(id));
    EXPECT_EQ(log.Count("cached"), 0) << "no cache files, none written";
}

TEST_F(FieldMeshesTest, TheCacheRulesDecideBetweenPackLooseFileAndBuilding)
{
    CAIGameLogic* logic = StartedField();
    const std::uint64_t key = logic->FieldMeshKey(CAIGameLogic::kMeshBackground);
    const std::string packed = CacheOf(2, key), loose = CacheOf(1, key);
    const std::string keyless = loose.substr(0, loose.size() - 16), anotherBoard = CacheOf(1, key + 1);
    const std::size_t built = 1089, fromPack = 6, fromLoose = 4;
    const struct
    {
        const char* name;
        bool levelFile;     // a loose level file to compare with (the ".lbm" the level is read from)
        int looseAge;       // seconds the loose cache is older than the level file (<0 newer)
        bool pack;          // a pack entry of the cache
        bool testMode, rebuildMode;
        std::string looseBytes;
        std::size_t vertices;
        const char* logged;
    } cases[] = {
        {"loose, newer than its level file", true, -5, false, false, false, loose, fromLoose,
         "Background cached from generic file"},
        {"loose, as old as its level file", true, 0, false, false, false, loose, fromLoose,
         "Background cached from generic file"},
        {"loose, older than its level file", true, 5, false, false, false, loose, built,
         "\\LevelBackground_1.dat ignored. Out-of-date."},
        {"loose, no level file to compare with", false, 0, false, false, false, loose, fromLoose,
         "Background cached from generic file"},
        {"the pack's entry wins over a newer loose file", true, -5, true, false, false, loose, fromPack,
         "Background cached from GRP-file"},
        {"level-test mode reads no cache", true, -5, true, true, false, loose, built, nullptr},
        {"loose, shorter than its counts", true, -5, false, false, false, loose.substr(0, 20), built,
         "/LevelBackground_1.dat is damaged (it holds less than its counts ask for); the background is built "
         "from the level."},
        {"loose, made for another board", true, -5, false, false, false, anotherBoard, built,
         "\\LevelBackground_1.dat was made for another board and is ignored."},
        {"loose, of the format without a key or checksum", true, -5, false, false, false, keyless, built,
         "/LevelBackground_1.dat is damaged (it ends before its checksum); the background is built from the "
         "level."},
        {"rebuild mode reads none and writes the built mesh", true, -5, true, false, true, loose, built,
         "Background cached to the generic file "},
        {"level-test mode writes none in the rebuild mode", true, -5, false, true, true, loose, built,
         nullptr},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        ForgetSaidToUser(); // each case as a run of its own
        namespace fs = std::filesystem;
        fs::remove(exe.Path() / "Levels/e1l1.lbm");
        CGroupFile::DestroyInstance();
        if (test.pack)
        {
            WritePack((exe.Path() / "ZephonPuzzle.grp").string(), {{"Levels/LevelBackground_1.dat", packed}});
            ASSERT_TRUE(CGroupFile::Instance()->Open("ZephonPuzzle.grp"));
        }
        exe.WriteFile("Levels/LevelBackground_1.dat", test.looseBytes);
        if (test.levelFile)
        {
            exe.WriteFile("Levels/e1l1.lbm", "level");
            TimeRelative("Levels/LevelBackground_1.dat", "Levels/e1l1.lbm", -test.looseAge);
        }
        Game()->m_bTestLevel = test.testMode;
        g_bAutoRebuildCache = test.rebuildMode;
        const int before = test.logged ? log.Count(test.logged) : 0;
        logic->BuildFieldBackground(0, 0);
        EXPECT_EQ(Vertices(CAIGameLogic::kMeshBackground), test.vertices);
        if (test.logged)
        {
            EXPECT_EQ(log.Count(test.logged), before + 1);
        }
        const std::string written = ReadFile("Levels/LevelBackground_1.dat");
        if (test.rebuildMode && !test.testMode)
        {
            const CModel::tCustomMesh* mesh = Mesh(CAIGameLogic::kMeshBackground);
            const std::vector<std::uint8_t> bytes =
                CFieldMeshCache::Write(tFieldMesh{mesh->m_Vertices, mesh->m_Indices}, key);
            EXPECT_EQ(written, std::string(bytes.begin(), bytes.end()));
        }
        else
            EXPECT_EQ(written, test.looseBytes);
        Game()->m_bTestLevel = false;
        g_bAutoRebuildCache = false;
    }
}

TEST_F(FieldMeshesTest, ACacheServesOnlyTheBoardItWasMadeFrom)
{
    // The pack's caches of level 1, made from its board: every cell at the origin 400,300.
    CAIGameLogic* logic = StartedField();
    std::vector<std::pair<std::string, std::string>> entries;
    for (int kind = 0; kind < 3; ++kind)
        entries.emplace_back(std::string("Levels/") +
                                 (kind == CAIGameLogic::kMeshBackground ? "LevelBackground_1.dat"
                                  : kind == CAIGameLogic::kMeshBorder   ? "LevelBorder_1.dat"
                                                                        : "LevelNetwork_1.dat"),
                             CacheOf(1, logic->FieldMeshKey(kind)));
    WritePack((exe.Path() / "ZephonPuzzle.grp").string(), entries);
    ASSERT_TRUE(CGroupFile::Instance()->Open("ZephonPuzzle.grp"));
    std::vector<std::string> holed(32, std::string(32, '.'));
    holed[20][20] = '#';
    const struct
    {
        const char* name;
        std::vector<std::string> rows;
        const char* origin;
        bool fromPack;
    } cases[] = {
        {"the pack's board", std::vector<std::string>(32, std::string(32, '.')), "400,300,0", true},
        {"another origin", std::vector<std::string>(32, std::string(32, '.')), "420,300,0", false},
        {"a cell fewer", holed, "400,300,0", false},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        LevelFile(1, 1, test.rows, std::string("p3Origin=\"") + test.origin + "\"");
        CXmlCache::DestroyInstance(); // the document changed under the same name
        delete fieldEntity;
        const int ignored = log.Count("was made for another board and is ignored.");
        logic = Field();
        Step();
        ASSERT_FALSE(logic->m_bFirstTick);
        for (int kind = 0; kind < 3; ++kind)
        {
            EXPECT_EQ(Vertices(kind) == 4u, test.fromPack) << kind;
            EXPECT_GT(Vertices(kind), 4u * !test.fromPack) << kind;
        }
        EXPECT_EQ(log.Count("was made for another board and is ignored."), ignored + (test.fromPack ? 0 : 3));
    }
}

TEST_F(FieldMeshesTest, TheRebuildModeMakesTheMissingLevelsFolderForItsCaches)
{
    CAIGameLogic* logic = StartedField();
    std::filesystem::remove_all(exe.Path() / "Levels"); // as shipped: the levels are in the pack
    g_bAutoRebuildCache = true;
    logic->BuildFieldBorder(0, 0);
    EXPECT_EQ(log.Count("Border cached to the generic file"), 1);
    EXPECT_EQ(ReadFile("Levels/LevelBorder_1.dat").size(), 8u + 16 * 36 + 24 * 2 + 8 + 8);
}

TEST_F(FieldMeshesTest, ARebuildThatCannotWriteItsCachesSaysSoOnTheTerminalAndEndsWithOne)
{
    FullLevel(1, 1);
    // A folder where the border's cache file goes: that one file cannot be written.
    std::filesystem::create_directories(exe.Path() / "Levels/LevelBorder_1.dat");
    g_bAutoRebuildCache = true;
    testing::internal::CaptureStderr();
    Field();
    Step();
    g_bAutoRebuildCache = false;
    const std::string line = "Cache rebuild: 1 cache files could not be written; the first, \"" +
                             (exe.Path() / "Levels/LevelBorder_1.dat").string() + "\": Is a directory.";
    EXPECT_EQ(s_iExitCode, 1);
    EXPECT_EQ(log.Count(line), 1);
    // The command's user reads the terminal, whatever the log holds.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "zephon: " + line + "\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(exe.Path() / "Levels/LevelNetwork_1.dat"));
}

TEST_F(FieldMeshesTest, ARebuildFailureTheLogCannotHoldGoesToStandardError)
{
    FullLevel(1, 1);
    // As in a read-only program folder, neither the caches nor the log can be written (a folder
    // where a cache goes, a file where the log's folder goes: a test may run as a user whom
    // permissions do not stop).
    std::filesystem::create_directories(exe.Path() / "Levels/LevelBorder_1.dat");
    std::filesystem::remove_all(exe.Path() / "DebugLogs");
    exe.WriteFile("DebugLogs", "not a folder");

    g_bAutoRebuildCache = true;
    testing::internal::CaptureStderr();
    Field();
    Step();
    const std::string printed = testing::internal::GetCapturedStderr();
    g_bAutoRebuildCache = false;
    std::filesystem::remove(exe.Path() / "DebugLogs");
    EXPECT_EQ(s_iExitCode, 1);
    EXPECT_EQ(printed, "zephon: Cache rebuild: 1 cache files could not be written; the first, \"" +
                           (exe.Path() / "Levels/LevelBorder_1.dat").string() + "\": Is a directory.\n");
}

TEST_F(FieldMeshesTest, ACacheFolderThatCannotBeWrittenEndsTheRebuildBeforeTheWork)
{
    FullLevel(1, 1);
    struct Case
    {
        const char* what;
        std::function<void()> block;
        const char* why;
    };
    const Case cases[] = {
        // A file where the folder goes (a read-only folder would not stop the superuser).
        {"a file in the folder's place",
         [this]
         {
             std::filesystem::rename(exe.Path() / "Levels", exe.Path() / "LevelsAside");
             exe.WriteFile("Levels", "not a folder");
         },
         "Not a directory"},
        // A full disk (no file of this process may grow), where the log can hold nothing either.
        {"the disk full", [] {}, "File too large"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.block();
        const int loads = log.Count("Load level");
        g_bAutoRebuildCache = true;
        if (fieldEntity)
            delete fieldEntity; // the case before
        Field();
        PipedStderr terminal;
        {
            std::optional<FileSizeLimit> full;
            if (std::string(c.why) == "File too large")
                full.emplace(0);
            Step();
        }
        const std::string printed = terminal.Text();
        g_bAutoRebuildCache = false;
        EXPECT_EQ(s_iExitCode, 1);
        const std::string line = "Cache rebuild: the cache files cannot be written into \"" +
                                 (exe.Path() / "Levels").string() + "\": " + c.why + ".";
        EXPECT_EQ(printed, "zephon: " + line + "\n");
        EXPECT_EQ(log.Count(line), std::string(c.why) == "File too large" ? 0 : 1);
        // Not one level was loaded or built.
        EXPECT_EQ(log.Count("Load level"), loads);
        for (int kind :
             {CAIGameLogic::kMeshBackground, CAIGameLogic::kMeshBorder, CAIGameLogic::kMeshNetwork})
            EXPECT_EQ(Logic()->GetFieldMesh(kind), nullptr);
        if (exe.Exists("LevelsAside"))
        {
            std::filesystem::remove(exe.Path() / "Levels");
            std::filesystem::rename(exe.Path() / "LevelsAside", exe.Path() / "Levels");
        }
        s_iExitCode = -1;
    }
}

TEST_F(FieldMeshesTest, CachesAreNumberedByLevelAloneAndDamagedPackEntriesAreRebuilt)
{
    CAIGameLogic* logic = StartedField();
    exe.WriteFile("Levels/LevelBorder_5.dat", CacheOf(1, logic->FieldMeshKey(CAIGameLogic::kMeshBorder)));
    logic->BuildFieldBorder(2, 4); // episode 3, level 5
    EXPECT_EQ(Vertices(CAIGameLogic::kMeshBorder), 4u);
    EXPECT_EQ(log.Count("\\LevelBorder_5.dat."), 1);

    std::string badIndex = CacheOf(1, logic->FieldMeshKey(CAIGameLogic::kMeshNetwork));
    badIndex[8 + 36 * 4] = 9; // an index past the four vertices
    WritePack((exe.Path() / "ZephonPuzzle.grp").string(), {{"Levels/LevelNetwork_1.dat", badIndex}});
    ASSERT_TRUE(CGroupFile::Instance()->Open("ZephonPuzzle.grp"));
    logic->BuildFieldNetwork(0, 0);
    EXPECT_EQ(Vertices(CAIGameLogic::kMeshNetwork), 7936u);
    EXPECT_EQ(log.Count("Error: the copy of Levels\\LevelNetwork_1.dat in the data file " +
                        (exe.Path() / "ZephonPuzzle.grp").string() +
                        " is damaged (its checksum does not match); the network is built from the level."),
              1);
}

// A cache file beside the program that is cut, empty or has a bit flipped: the mesh is built from
// the level, or the pack's copy is used when it has one; said in the log once a run, and not on
// standard error (the game makes the mesh again by itself).
TEST_F(FieldMeshesTest, DamagedLooseCachesAreSaidInTheLogOnceAndNotUsed)
{
    CAIGameLogic* logic = StartedField();
    const std::uint64_t key = logic->FieldMeshKey(CAIGameLogic::kMeshBorder);
    const std::string good = CacheOf(1, key), packed = CacheOf(2, key);
    std::string flipped = good;
    flipped[8 + 36 + 2] = static_cast<char>(flipped[8 + 36 + 2] ^ 0x10);
    const struct
    {
        const char* name;
        std::string bytes;
        const char* why;
    } damages[] = {
        {"cut", good.substr(0, good.size() / 2), "it holds less than its counts ask for"},
        {"empty", "", "the file is empty"},
        {"a bit flipped", flipped, "its checksum does not match"},
    };
    const std::string file = (exe.Path() / "Levels/LevelBorder_1.dat").string();
    const std::string pack = (exe.Path() / "ZephonPuzzle.grp").string();
    for (const bool withPack : {false, true})
        for (const auto& damage : damages)
        {
            SCOPED_TRACE(std::string(damage.name) + (withPack ? ", over the pack's copy" : ""));
            ForgetSaidToUser();
            CGroupFile::DestroyInstance();
            if (withPack)
            {
                WritePack(pack, {{"Levels/LevelBorder_1.dat", packed}});
                ASSERT_TRUE(CGroupFile::Instance()->Open("ZephonPuzzle.grp"));
            }
            exe.WriteFile("Levels/LevelBorder_1.dat", damage.bytes);
            const std::string line = "Error: " + file + " is damaged (" + damage.why + "); " +
                                     (withPack ? "the copy in the data file " + pack + " is used instead."
                                               : std::string("the border is built from the level."));
            const int before = log.Count(line);
            PipedStderr terminal;
            logic->BuildFieldBorder(0, 0);
            EXPECT_EQ(Vertices(CAIGameLogic::kMeshBorder), withPack ? 6u : 16u);
            logic->BuildFieldBorder(0, 0);
            EXPECT_EQ(Vertices(CAIGameLogic::kMeshBorder), withPack ? 6u : 16u);
            EXPECT_EQ(terminal.Text(), "");
            EXPECT_EQ(log.Count(line), before + 1) << log.Text();
        }
}

TEST_F(FieldMeshesTest, AMeshEntityWithoutACustomMeshOrWithoutAModelIsSkipped)
{
    exe.WriteFile("Models/Quad.x", "xof 0302txt 0032 Mesh Quad { 4; -1;0;-1;, 1;0;-1;, 1;0;1;, -1;0;1;; "
                                   "2; 3;0,1,2;, 3;0,2,3;; }");
    Document("Models/XQuad.xml", "<Model Name=\"XQuad\">" + Key("FileName", "Quad.x") + "</Model>");
    EntityFile("xborder.xml", "Field Border", "<Model FileName=\"XQuad.xml\"/>" + AIList("", "CAINoPhysics"));
    EntityFile("bare.xml", "Field Network", AIList("", "CAINoPhysics"));
    for (auto& [name, file] : registry)
        if (name == "Field Border")
            file = "xborder.xml";
        else if (name == "Field Network")
            file = "bare.xml";
    Registry(registry);
    Manager()->DestroyInstance();
    CAIGameLogic* logic = SmallField();
    EXPECT_EQ(log.Count("Warning! \"Field Border\" entity should use custom mesh. Skipping border generation."), 1);
    EXPECT_EQ(log.Count("\"Field Network\" entity has no model. Skipping network generation."), 1);
    EXPECT_NE(logic->GetFieldMesh(CAIGameLogic::kMeshBorder), nullptr) << "the entity stays";
    EXPECT_EQ(Vertices(CAIGameLogic::kMeshBackground), 25u);
    Run(60); // the slide and the reveal move and fade them all the same
    EXPECT_TRUE(logic->m_bTimerStarted);
}

// ----- the spawn-in -----

TEST_F(FieldMeshesTest, TheMeshesSlideInFromTheSideAndTheFillingSoundPlaysOnArrival)
{
    Sounds({"SpawnIn", "Filling"});
    CAIGameLogic* logic = SmallField(Key("sLevelSpawnInSound", "SpawnIn") + Key("sLevelFillingSound", "Filling"));
    auto offsets = [&] {
        std::vector<float> x;
        for (int kind = 0; kind < 3; ++kind)
            x.push_back(logic->GetFieldMesh(kind)->m_mLocal.m[3][0]);
        return x;
    };
    auto plays = [&](const std::string& name) {
        int count = 0;
        for (const auto& [handle, channel] : audio->channels)
            if (!channel.stream && audio->samples[channel.sample].source.find(name) != std::string::npos)
                count += channel.plays;
        return count;
    };
    auto filling = [&] { return plays("Filling"); };
    EXPECT_EQ(offsets(), std::vector<float>(3, 500.0f)) << "the level start's own first step";
    EXPECT_EQ(plays("SpawnIn"), 1) << "the spawn-in's sound with the level start";
    EXPECT_FALSE(logic->m_bSlideInDone);
    Step();
    const float second = 500.0f * (1.0f - std::log(2.0f) / std::log(45.0f));
    for (float x : offsets())
        EXPECT_NEAR(x, second, 1e-3f);
    EXPECT_NEAR(second, 409.0f, 0.5f);
    Run(42);
    EXPECT_GT(offsets()[0], 0.0f);
    EXPECT_EQ(filling(), 0);
    Step(); // the 45th
    EXPECT_EQ(offsets(), std::vector<float>(3, 0.0f));
    EXPECT_TRUE(logic->m_bSlideInDone);
    EXPECT_EQ(filling(), 1);
    Run(5);
    EXPECT_EQ(filling(), 1);
    EXPECT_EQ(plays("SpawnIn"), 1);
}

// The ray segments between locked balls come in with the balls of their diagonals.
TEST_F(FieldMeshesTest, RaySegmentsAreRevealedWithTheBallsOfTheirDiagonals)
{
    RegisterPlainEntities({"Ray Segment"});
    // File cell k of row 0 lands on lattice row 31 - k of column 0: locks on rows 4 and 0, the
    // segments on rows 1 to 3. Beside them, on rows 0 to 2 of columns 1 and 2, the balls the
    // player can move (without a move the level would be refused).
    LevelFile(1, 1,
              {std::string(27, '#') + "L...L", std::string(29, '#') + "...", std::string(29, '#') + "..."});
    Game()->m_iEpisode = 1;
    Game()->m_iLevel = 1;
    CAIGameLogic* logic = Field();
    Step();
    ASSERT_EQ(logic->m_Rays.size(), 1u);
    const std::vector<CEntity*> segments = logic->m_Rays[0].Segments;
    ASSERT_EQ(segments.size(), 3u);
    for (const CEntity* segment : segments)
        EXPECT_FALSE(segment->m_bVisible) << "hidden at the level start";
    ASSERT_EQ(logic->m_iRevealBallDiagonal, 4);
    SpawnTicks(44 + 2); // the slide, then the first reveal step: the front on diagonal 4
    EXPECT_FALSE(segments[2]->m_bVisible);
    SpawnTicks(2); // the front on diagonal 3
    EXPECT_TRUE(segments[2]->m_bVisible);
    EXPECT_EQ(segments[2]->GetAlpha(), 0);
    EXPECT_FALSE(segments[1]->m_bVisible);
    SpawnTicks(2);
    EXPECT_EQ(segments[2]->GetAlpha(), 51);
    EXPECT_TRUE(segments[1]->m_bVisible);
    SpawnTicks(2 * 4);
    EXPECT_TRUE(logic->m_bTimerStarted);
    for (const CEntity* segment : segments)
        EXPECT_TRUE(segment->m_bVisible && segment->GetAlpha() == 255);
}

TEST_F(FieldMeshesTest, TheRevealWaitsForTheSlideThenRunsDownTheDiagonalsWithTheTilesSixBehind)
{
    // Tiles everywhere but on three cells of two columns in the middle, where the player has a
    // move (without one the level would be refused).
    std::vector<std::string> rows(32, std::string(32, 's'));
    rows[15].replace(15, 3, "...");
    rows[16].replace(15, 3, "...");
    LevelFile(1, 1, rows);
    Game()->m_iEpisode = 1;
    Game()->m_iLevel = 1;
    CAIGameLogic* logic = Field();
    Step();
    ASSERT_EQ(logic->m_iRevealBallDiagonal, 62);
    ASSERT_EQ(logic->m_iRevealTileDiagonal, 62);
    EXPECT_FALSE(logic->m_bTimerStarted) << "the time runs from the end of the spawn-in";
    auto ballOn = [&](int diagonal) {
        for (CFieldBall* ball : logic->m_Balls)
            if (ball->m_iRow + ball->m_iColumn == diagonal)
                return ball->m_pEntity;
        return static_cast<CEntity*>(nullptr);
    };
    auto tileOn = [&](int diagonal) { return logic->Cell(diagonal - 31, 31).m_pTileEntity; };
    SpawnTicks(44);
    EXPECT_FALSE(ballOn(62)->m_bVisible) << "nothing shows while the meshes slide";
    EXPECT_TRUE(logic->m_bSlideInDone);
    SpawnTicks(2); // the first reveal step
    EXPECT_TRUE(ballOn(62)->m_bVisible);
    EXPECT_EQ(ballOn(62)->GetAlpha(), 0);
    EXPECT_FALSE(ballOn(61)->m_bVisible);
    EXPECT_FALSE(tileOn(62)->m_bVisible);
    SpawnTicks(2);
    EXPECT_EQ(ballOn(62)->GetAlpha(), 51);
    EXPECT_TRUE(ballOn(61)->m_bVisible);
    SpawnTicks(2 * 4); // the sixth step
    EXPECT_EQ(ballOn(62)->GetAlpha(), 255);
    EXPECT_FALSE(tileOn(62)->m_bVisible);
    SpawnTicks(2); // the seventh: the balls of diagonal 56 with the tiles of 62
    EXPECT_TRUE(ballOn(56)->m_bVisible);
    EXPECT_EQ(ballOn(56)->GetAlpha(), 0);
    EXPECT_TRUE(tileOn(62)->m_bVisible);
    EXPECT_EQ(tileOn(62)->GetAlpha(), 0);
    EXPECT_FALSE(logic->m_bTimerStarted);
    // The tile front ends six diagonals after the ball front: 63 steps of two ticks, plus six.
    SpawnTicks(2 * (63 - 7 + 6) - 1);
    EXPECT_FALSE(logic->m_bTimerStarted);
    SpawnTicks(1);
    EXPECT_TRUE(logic->m_bTimerStarted);
    EXPECT_EQ(logic->m_iRevealBallDiagonal, -1);
    EXPECT_EQ(logic->m_iRevealTileDiagonal, -1);
    // Every piece shows at full strength, the lowest diagonals included.
    for (CFieldBall* ball : logic->m_Balls)
        ASSERT_TRUE(ball->m_pEntity->m_bVisible && ball->m_pEntity->GetAlpha() == 255)
            << ball->m_iRow << "," << ball->m_iColumn;
    for (const CFieldCell& cell : logic->m_Cells)
        if (cell.m_pTileEntity)
        {
            ASSERT_TRUE(cell.m_pTileEntity->m_bVisible && cell.m_pTileEntity->GetAlpha() == 255);
        }
    const int timeLeft = logic->m_iTimeLeft;
    SpawnTicks(1);
    EXPECT_EQ(logic->m_iTimeLeft, timeLeft - 1);
}

TEST_F(FieldMeshesTest, LevelsWithoutTilesOrWithNothingToRevealStillStartTheirTimer)
{
    const struct
    {
        const char* name;
        std::vector<std::string> rows;
        int ballFront, tileFront;
        int ticksAfterSlide; // until the timer runs
        bool loads;          // else refused at load (no move): the grid is put in by hand
    } cases[] = {
        // File cell k of row i lands on the lattice position (31 - k, i).
        {"balls, no tiles", std::vector<std::string>(4, std::string(28, '#') + "...."), 6, -1, 2 * 6, true},
        {"a single ball on diagonal 0", {std::string(31, '#') + "."}, 0, -1, 2, false},
        {"no cell at all", {}, -1, -1, 2, false},
    };
    int level = 0;
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        LevelFile(1, ++level, test.rows);
        Game()->m_iEpisode = 1;
        Game()->m_iLevel = level;
        if (fieldEntity)
            delete fieldEntity;
        CAIGameLogic* logic = Field();
        if (!test.loads)
        {
            // The field starts on the grid put in by hand, as its first tick would.
            CLevel& grid = CLevelManager::Instance()->m_Level;
            grid.Reset();
            for (std::size_t i = 0; i < test.rows.size(); ++i)
                for (std::size_t k = 0; k < test.rows[i].size(); ++k)
                    grid.Cell(31 - static_cast<int>(k), static_cast<int>(i)).iColor = CodeOf(test.rows[i][k]);
            logic->StartLevel(0, level - 1);
            logic->m_bFirstTick = false;
            ++logic->m_iTick;
        }
        else
            Step();
        EXPECT_EQ(logic->m_iRevealBallDiagonal, test.ballFront);
        EXPECT_EQ(logic->m_iRevealTileDiagonal, test.tileFront);
        Run(44 + test.ticksAfterSlide - 1);
        EXPECT_FALSE(logic->m_bTimerStarted);
        Step();
        EXPECT_TRUE(logic->m_bTimerStarted);
        for (CFieldBall* ball : logic->m_Balls)
            EXPECT_TRUE(ball->m_pEntity->m_bVisible && ball->m_pEntity->GetAlpha() == 255);
    }
}

TEST_F(FieldMeshesTest, TheFadeOutTakesFiveOffEveryPieceAndMeshNeverBelowZero)
{
    CAIGameLogic* logic = SmallField();
    SpawnTicks(100);
    ASSERT_TRUE(logic->m_bTimerStarted);
    CEntity* ball = logic->m_Balls[0]->m_pEntity;
    CEntity* border = logic->GetFieldMesh(CAIGameLogic::kMeshBorder);
    ball->SetAlpha(3, true);
    logic->FadeOutField();
    EXPECT_EQ(ball->GetAlpha(), 0);
    EXPECT_EQ(border->GetAlpha(), 250);
    EXPECT_EQ(logic->m_Balls[1]->m_pEntity->GetAlpha(), 250);
    for (int i = 0; i < 50; ++i)
        logic->FadeOutField();
    EXPECT_EQ(border->GetAlpha(), 0);
    EXPECT_EQ(logic->m_Balls[1]->m_pEntity->GetAlpha(), 0);
}

} // namespace
