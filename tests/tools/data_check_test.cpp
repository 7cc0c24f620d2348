// The data check on a small, sound data folder, then on copies of it with one fault each: the
// check fails at that fault and names the document and the name; the game's own data passes.
#include "tools/data_check.h"
#include "tools/level_layout.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{

// One level of a 4 by 4 diamond with a silver tile, centred in the field area.
std::string SmallLevel(int tileCode = CLevelLayout::kSilver, bool lock = false, int side = 4)
{
    CLevelLayout layout;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            layout.Set(r + 10, c + 10, CLevelLayout::kPlain);
    if (tileCode != CLevelLayout::kPlain)
        layout.Set(11, 11, tileCode);
    if (lock)
        layout.Set(12, 12, CLevelLayout::kPlain, true);
    layout.CentreIn(CLevelLayout::kFieldArea);
    return layout.ToXml("a test level");
}

std::string StatsEntry(int level, const std::string& extra = "", int colours = 5, bool music = true)
{
    return "<Level Number=\"" + std::to_string(level) + "\"><iNumColors Value=\"" + std::to_string(colours) +
           "\"/><iMaxCountersPerRing Value=\"1\"/><iMaxCountersPerLevel Value=\"1\"/><iNumStepsForNewCounter Value=\"10\"/>"
           "<iMaxBonusesPerLevel Value=\"1\"/><iNumStepsForNewBonus Value=\"10\"/><iTime Value=\"200\"/>"
           "<fFalloffSpeedB Value=\"3\"/><fFalloffSpeedK Value=\"0.5\"/><fFaloffComboDelay Value=\"2\"/><fTimeOutTime Value=\"6\"/>" +
           (music ? "<sLevelMusic Value=\"level.ogg\"/>" : "") + extra + "</Level>";
}

class DataCheckTest : public ::testing::Test
{
  public:
    DataCheckTest()
    {
        data.WriteFile("AllEntities.xml", "<AllEntities>"
                                          "<Entity Name=\"Ball\" FileName=\"Game\\Ball.xml\"/>"
                                          "<Entity Name=\"Clouds Generator 1\" FileName=\"Game\\Clouds.xml\"/>"
                                          "<Entity Name=\"Puzzle01\" FileName=\"Puzzle\\Puzzle01.xml\"/>"
                                          "</AllEntities>");
        data.WriteFile("Entities/Game/Ball.xml", "<Entity Name=\"Ball\"><Model FileName=\"Game\\Ball.xml\"/>"
                                                 "<SubEntityList><SubEntity FileName=\"Label.xml\"/></SubEntityList>"
                                                 "<AIList><PrefixAIList><AI Name=\"CAIScale\"/><AI Name=\"CAIProgress\"/></PrefixAIList>"
                                                 "<AIPhysics Name=\"CAINoPhysics\"/></AIList></Entity>");
        data.WriteFile("Entities/Game/Label.xml", "<Entity Name=\"Label\"><sFontName Value=\"Small\"/>"
                                                  "<sDefaultText Value=\"Hello there\"/><sMouseEnterSound Value=\"Click\"/>"
                                                  "<sParticlesNames Value=\"Ball; Ball\"/></Entity>");
        data.WriteFile("Entities/Game/Clouds.xml", "<Entity Name=\"Clouds\"/>");
        data.WriteFile("Entities/Puzzle/Puzzle01.xml", "<Entity Name=\"Puzzle01\"/>");
        data.WriteFile("Entities/Backgrounds/1/Background.xml", "<Entity Name=\"Background\"/>");
        data.WriteFile("Models/Game/Ball.xml", "<Model><FileName Value=\"Quad.x\"/><sCustomTexture Value=\"..\\..\\Textures\\Balls.png\"/></Model>");
        data.WriteFile("Models/Game/Quad.x", "xof 0303txt 0032\n");
        data.WriteFile("art/Textures/Balls.lua", "return nil");
        data.WriteFile("Scenes/Game.xml", "<Scene><AllEntities><Entity FileName=\"Game\\Ball.xml\"/><Entity Name=\"Ball\"/></AllEntities></Scene>");
        data.WriteFile("Sound/AllSounds.xml", "<AllSounds><Sound Name=\"Click\" FileName=\"click.wav\"/></AllSounds>");
        data.WriteFile("Sound/click.wav.lua", "return nil");
        data.WriteFile("Music/level.ogg.lua", "return nil");
        data.WriteFile("Fonts/AllFonts.xml", "<AllFonts><Font Name=\"Small\" FileName=\"Small.xml\"/></AllFonts>");
        data.WriteFile("Fonts/Small.font", "dejavu/DejaVuSans.ttf --size 12");
        std::string letters = "<Letter ASCII=\"32\"/>";
        for (char ch = 'A'; ch <= 'z'; ++ch)
            if (std::isalpha(static_cast<unsigned char>(ch)))
                letters += std::string("<Letter Char=\"") + ch + "\"/>";
        fonts.WriteFile("Small.xml", "<Font><Image FileName=\"Small.png\"/><Letters>" + letters + "</Letters></Font>");
        names.WriteFile("names.txt", "# what the code asks for\nBall\n\n[pending]\nPuzzle02\n[sounds]\nClick\n[pending sounds]\nHum\n");
        names.WriteFile("behaviours.txt", "# what the program registers\nCAIDefaultLifeTime\nCAINoPhysics\nCAIProgress\nCAIScale\n"
                                          "CAISpin   # spins nothing the game shows\n");
        std::string stats = "<LevelsStats><Episode Number=\"1\">";
        for (int level = 1; level <= CDataCheck::kLevels; ++level)
        {
            data.WriteFile("Levels/e1l" + std::to_string(level) + ".xml", SmallLevel());
            stats += StatsEntry(level, level == 5 ? "<sPuzzleName Value=\"Puzzle01\"/>" : "");
        }
        data.WriteFile("Levels/Stats.xml", stats + "</Episode></LevelsStats>");
    }

    std::string Run()
    {
        CDataCheck check(data.Path().string(), fonts.Path().string(), (names.Path() / "names.txt").string(),
                         (names.Path() / "behaviours.txt").string());
        const bool ok = check.Run();
        EXPECT_EQ(ok, check.Fault().empty());
        unused.clear();
        for (const CDataCheck::tUnusedBehaviour& behaviour : check.UnusedBehaviours())
            unused.push_back(behaviour.m_sName + "|" + behaviour.m_sReason);
        return check.Fault();
    }

    TempFolder data, fonts, names;
    std::vector<std::string> unused; // the last run's unused behaviours, "name|reason"
};

TEST_F(DataCheckTest, ASoundFolderPasses)
{
    EXPECT_EQ(Run(), "");
}

TEST_F(DataCheckTest, RegisteredBehavioursNoDataNamesAreListedWithTheirReasons)
{
    ASSERT_EQ(Run(), "");
    EXPECT_EQ(unused, (std::vector<std::string>{"CAIDefaultLifeTime|", "CAISpin|spins nothing the game shows"}));
    // Named in a scene's lifetime, the lifetime is used too.
    data.WriteFile("Scenes/Game.xml", "<Scene><AllEntities><Entity Name=\"Ball\"/></AllEntities>"
                                      "<AILifeTime Name=\"CAIDefaultLifeTime\"/></Scene>");
    ASSERT_EQ(Run(), "");
    EXPECT_EQ(unused, (std::vector<std::string>{"CAISpin|spins nothing the game shows"}));
}

struct tFault
{
    const char* name;
    std::function<void(DataCheckTest&)> spoil;
    std::vector<std::string> expected; // parts of the fault's text
};

class DataCheckFaultTest : public DataCheckTest, public ::testing::WithParamInterface<tFault>
{
};

TEST_P(DataCheckFaultTest, FailsNamingTheDocumentAndTheName)
{
    GetParam().spoil(*this);
    const std::string fault = Run();
    ASSERT_NE(fault, "");
    for (const std::string& part : GetParam().expected)
        EXPECT_NE(fault.find(part), std::string::npos) << "\"" << part << "\" not in: " << fault;
}

const tFault kFaults[] = {
    {"MissingLevel", [](DataCheckTest& t) { std::filesystem::remove(t.data.Path() / "Levels/e1l37.xml"); }, {"e1l37.xml", "level 37 does not exist"}},
    {"NotALevel", [](DataCheckTest& t) { t.data.WriteFile("Levels/e1l8.xml", "<Grid/>"); }, {"e1l8.xml", "\"Grid\""}},
    {"LevelOutsideTheArea",
     [](DataCheckTest& t) { t.data.WriteFile("Levels/e1l9.xml", "<Level p3Origin=\"100,300,0\"><Row><Cell iColor=\"1\"/></Row></Level>"); },
     {"e1l9.xml", "leaves the field area"}},
    {"FieldTooLarge", [](DataCheckTest& t) { t.data.WriteFile("Levels/e1l10.xml", SmallLevel(CLevelLayout::kSilver, false, 13)); },
     {"e1l10.xml", "leaves the field area"}},
    {"NothingToClear", [](DataCheckTest& t) { t.data.WriteFile("Levels/e1l2.xml", SmallLevel(CLevelLayout::kPlain)); }, {"e1l2.xml", "no tile and no lock"}},
    {"ColourTileWithoutItsColour",
     [](DataCheckTest& t)
     {
         t.data.WriteFile("Levels/e1l1.xml", SmallLevel(6));
         std::string stats = "<LevelsStats><Episode Number=\"1\">" + StatsEntry(1, "", 4);
         for (int level = 2; level <= CDataCheck::kLevels; ++level)
             stats += StatsEntry(level);
         t.data.WriteFile("Levels/Stats.xml", stats + "</Episode></LevelsStats>");
     },
     {"e1l1.xml", "kind 6", "colour 4"}},
    {"MissingStatistics",
     [](DataCheckTest& t)
     {
         std::string stats = "<LevelsStats><Episode Number=\"1\">";
         for (int level = 1; level < CDataCheck::kLevels; ++level)
             stats += StatsEntry(level);
         t.data.WriteFile("Levels/Stats.xml", stats + "</Episode></LevelsStats>");
     },
     {"Stats.xml", "level 100 has no statistics entry"}},
    {"StatisticsWithoutMusic",
     [](DataCheckTest& t)
     {
         std::string stats = "<LevelsStats><Episode Number=\"1\">";
         for (int level = 1; level <= CDataCheck::kLevels; ++level)
             stats += StatsEntry(level, "", 5, level != 42);
         t.data.WriteFile("Levels/Stats.xml", stats + "</Episode></LevelsStats>");
     },
     {"Stats.xml", "level 42 lacks sLevelMusic"}},
    {"UnknownPuzzle",
     [](DataCheckTest& t)
     {
         std::string stats = "<LevelsStats><Episode Number=\"1\">";
         for (int level = 1; level <= CDataCheck::kLevels; ++level)
             stats += StatsEntry(level, level == 10 ? "<sPuzzleName Value=\"Puzzle07\"/>" : level == 15 ? "<sPuzzleName Value=\"Puzzle02\"/>" : "");
         t.data.WriteFile("Levels/Stats.xml", stats + "</Episode></LevelsStats>");
     },
     {"Stats.xml", "\"Puzzle07\""}},
    {"MusicNotMade", [](DataCheckTest& t) { std::filesystem::remove(t.data.Path() / "Music/level.ogg.lua"); }, {"Stats.xml", "level.ogg"}},
    {"BackgroundWithoutClouds",
     [](DataCheckTest& t) { t.data.WriteFile("AllEntities.xml", "<AllEntities><Entity Name=\"Ball\" FileName=\"Game\\Ball.xml\"/></AllEntities>"); },
     {"e1l1.xml", "Clouds Generator 1"}},
    {"CodeNameNotRegistered", [](DataCheckTest& t) { t.names.WriteFile("names.txt", "Ball\nRay Segment\n[pending]\n"); }, {"AllEntities.xml", "\"Ray Segment\""}},
    {"CodeSoundNotListed", [](DataCheckTest& t) { t.names.WriteFile("names.txt", "Ball\n[sounds]\nClick\nBoom\n[pending sounds]\nHum\n"); },
     {"AllSounds.xml", "\"Boom\""}},
    {"RegisteredFileMissing", [](DataCheckTest& t) { std::filesystem::remove(t.data.Path() / "Entities/Game/Clouds.xml"); },
     {"AllEntities.xml", "Clouds Generator 1", "Game\\Clouds.xml"}},
    {"SceneEntityFileMissing", [](DataCheckTest& t) { t.data.WriteFile("Scenes/Game.xml", "<Scene><AllEntities><Entity FileName=\"Game\\Hud.xml\"/></AllEntities></Scene>"); },
     {"Game.xml", "Game\\Hud.xml"}},
    {"SceneEntityNotRegistered", [](DataCheckTest& t) { t.data.WriteFile("Scenes/Game.xml", "<Scene><AllEntities><Entity Name=\"HUD\"/></AllEntities></Scene>"); },
     {"Game.xml", "\"HUD\""}},
    {"SubEntityMissing", [](DataCheckTest& t) { std::filesystem::remove(t.data.Path() / "Entities/Game/Label.xml"); }, {"Ball.xml", "Label.xml"}},
    {"ModelMissing", [](DataCheckTest& t) { std::filesystem::remove(t.data.Path() / "Models/Game/Ball.xml"); }, {"Ball.xml", "Models\\Game\\Ball.xml"}},
    {"MeshMissing", [](DataCheckTest& t) { std::filesystem::remove(t.data.Path() / "Models/Game/Quad.x"); }, {"Ball.xml", "Quad.x"}},
    {"TextureNotMade", [](DataCheckTest& t) { std::filesystem::remove(t.data.Path() / "art/Textures/Balls.lua"); }, {"Ball.xml", "Balls.png"}},
    {"SoundNotListed",
     [](DataCheckTest& t) { t.data.WriteFile("Entities/Game/Label.xml", "<Entity Name=\"Label\"><sMouseEnterSound Value=\"Hover\"/></Entity>"); },
     {"Label.xml", "\"Hover\""}},
    {"SoundInAKeyNamedByType",
     [](DataCheckTest& t) { t.data.WriteFile("Entities/Game/Label.xml", "<Entity Name=\"Label\"><sTilesBlownSoundType2 Value=\"Crash\"/></Entity>"); },
     {"Label.xml", "\"Crash\""}},
    {"SceneToStartMissing",
     [](DataCheckTest& t) { t.data.WriteFile("Entities/Game/Label.xml", "<Entity Name=\"Label\"><sSceneToStart Value=\"Menu.xml\"/></Entity>"); },
     {"Label.xml", "\"Menu.xml\""}},
    {"SoundFileNotMade", [](DataCheckTest& t) { std::filesystem::remove(t.data.Path() / "Sound/click.wav.lua"); }, {"AllSounds.xml", "\"Click\"", "click.wav"}},
    {"ParticleNotRegistered",
     [](DataCheckTest& t) { t.data.WriteFile("Entities/Game/Label.xml", "<Entity Name=\"Label\"><sParticlesNames Value=\"Ball;Spark\"/></Entity>"); },
     {"Label.xml", "\"Spark\""}},
    {"CharacterNotInItsFont",
     [](DataCheckTest& t)
     { t.data.WriteFile("Entities/Game/Label.xml", "<Entity Name=\"Label\"><sFontName Value=\"Small\"/><sDefaultText Value=\"Score: 10\"/></Entity>"); },
     {"Label.xml", "\"Score: 10\"", "\"Small\""}},
    {"FontNotListed",
     [](DataCheckTest& t)
     { t.data.WriteFile("Entities/Game/Label.xml", "<Entity Name=\"Label\"><sFontName Value=\"Huge\"/><sDefaultText Value=\"Hi\"/></Entity>"); },
     {"Label.xml", "\"Huge\""}},
    {"BehaviourNotRegistered",
     [](DataCheckTest& t)
     { t.data.WriteFile("Entities/Game/Label.xml", "<Entity Name=\"Label\"><AIList><AI Name=\"CAISpinn\"/></AIList></Entity>"); },
     {"Label.xml", "\"CAISpinn\""}},
    {"ProgressBarOnAScaledMesh",
     [](DataCheckTest& t)
     {
         t.data.WriteFile("Models/Game/Ball.xml", "<Model><FileName Value=\"Quad.x\"/><p3Scale Value=\"80,1,11\"/>"
                                                  "<sCustomTexture Value=\"..\\..\\Textures\\Balls.png\"/></Model>");
     },
     {"Ball.xml", "CAIProgress", "Models\\Game\\Ball.xml"}},
    {"StaleReasonOfAnUnusedBehaviour",
     [](DataCheckTest& t) { t.names.WriteFile("behaviours.txt", "CAIDefaultLifeTime\nCAINoPhysics\nCAIProgress\nCAIScale # not shown\n"); },
     {"behaviours.txt", "\"CAIScale\""}},
    {"BehavioursListMissing", [](DataCheckTest& t) { std::filesystem::remove(t.names.Path() / "behaviours.txt"); }, {"behaviours.txt"}},
    {"BrokenDocument", [](DataCheckTest& t) { t.data.WriteFile("Entities/Game/Clouds.xml", "<Entity Name=\"Clouds\">"); }, {"Clouds.xml"}},
};

INSTANTIATE_TEST_SUITE_P(Faults, DataCheckFaultTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<tFault>& info) { return std::string(info.param.name); });

TEST(DataCheckOnTheGame, TheGamesOwnDataPasses)
{
    CDataCheck check(std::string(ZEPHON_SOURCE_DIR) + "/data", std::string(ZEPHON_BUILD_DIR) + "/data-stage/fonts/Fonts",
                     std::string(ZEPHON_SOURCE_DIR) + "/tools/code_asked_names.txt",
                     std::string(ZEPHON_SOURCE_DIR) + "/tools/registered_behaviours.txt");
    EXPECT_TRUE(check.Run()) << check.Fault();
    EXPECT_EQ(check.LevelsChecked(), CDataCheck::kLevels);
    // Every registered behaviour is shown by the data or left out for a reason the list gives.
    for (const CDataCheck::tUnusedBehaviour& behaviour : check.UnusedBehaviours())
        EXPECT_NE(behaviour.m_sReason, "") << behaviour.m_sName << " is named by no data, and the list gives no reason";
}

} // namespace
