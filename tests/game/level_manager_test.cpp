// The level documents and the statistics document: the turned grid, the tile codes, the origin,
// malformed rows and cells, the statistics by position with their warnings and defaults.
#include "game/field/level_manager.h"
#include "game/field/seconds_to_ticks.h"
#include "core/group_file.h"
#include "tests/game/game_test_fixture.h"
#include "tests/support/pack_fixture.h"

#include <cmath>

namespace
{

class LevelTest : public GameTest
{
  public:
    LevelTest() { CLevelManager::DestroyInstance(); }
    ~LevelTest() override { CLevelManager::DestroyInstance(); }

    static std::string Cells(int n, const std::string& attributes)
    {
        std::string xml;
        for (int k = 0; k < n; ++k)
            xml += "<Cell " + attributes + "/>";
        return xml;
    }
    // A level of the body's rows and, on file rows 16 and 17, cells 16 to 18 (lattice rows 13 to
    // 15 of columns 16 and 17, on the screen at the origins used here), a block of plain cells
    // that gives the player a move: a level without one is refused.
    void Level(const std::string& file, const std::string& rootAttributes, const std::string& body)
    {
        BareLevel(file, rootAttributes, WithBlock(body));
    }
    static std::string WithBlock(const std::string& body)
    {
        int rows = 0;
        for (const char* row : {"<Row>", "<Row/>"})
            for (std::size_t at = body.find(row); at != std::string::npos; at = body.find(row, at + 1))
                ++rows;
        std::string block;
        for (int i = rows; i < 16; ++i)
            block += "<Row/>";
        return body + block + MiddleRows({"...", "..."});
    }
    // Rows of text ('.' plain, 's' silver tile, 'L' locked plain, '#' hole) as file rows from 16
    // on, each after 16 holes: at the default origin they stand in the middle of the screen.
    static std::string Middle(const std::vector<std::string>& rows)
    {
        std::string xml;
        for (int i = 0; i < 16; ++i)
            xml += "<Row/>";
        return xml + MiddleRows(rows);
    }
    static std::string MiddleRows(const std::vector<std::string>& rows)
    {
        std::string xml;
        for (const std::string& row : rows)
        {
            xml += "<Row>" + Cells(16, "");
            for (char ch : row)
                xml += ch == '#'   ? "<Cell/>"
                       : ch == 's' ? "<Cell iColor=\"1\"/>"
                       : ch == 'L' ? "<Cell iColor=\"0\" bLocked=\"true\"/>"
                                   : "<Cell iColor=\"0\"/>";
            xml += "</Row>";
        }
        return xml;
    }
    // A level of the body's rows alone.
    void BareLevel(const std::string& file, const std::string& rootAttributes, const std::string& body)
    {
        Document("Levels/" + file, "<Level " + rootAttributes + ">" + body + "</Level>");
    }
    static CLevel& Grid() { return CLevelManager::Instance()->m_Level; }
    // The holes, the block of `Level` counted as holes as if it were not there.
    static int Holes()
    {
        int holes = 0;
        for (int r = 0; r < 32; ++r)
            for (int c = 0; c < 32; ++c)
                holes += Grid().Cell(r, c).iColor == 7 || (r >= 13 && r <= 15 && c >= 16 && c <= 17);
        return holes;
    }
};

TEST_F(LevelTest, OneRowOfCellsFillsColumnZeroTurned)
{
    std::string row = "<Row>";
    for (int k = 0; k < 32; ++k)
        row += "<Cell iColor=\"" + std::to_string(k % 9) + "\" bLocked=\"" + (k == 3 ? "true" : "FALSE") +
               "\"/>";
    Level("e1l1.xml", "", row + "</Row>");
    ASSERT_TRUE(CLevelManager::Instance()->LoadLevel(1, 1));
    for (int k = 0; k < 32; ++k)
    {
        EXPECT_EQ(Grid().Cell(31 - k, 0).iColor, k % 9 - 1) << k;
        EXPECT_EQ(Grid().Cell(31 - k, 0).bLocked, k == 3) << k;
    }
    EXPECT_EQ(Holes(), 1024 - 32 + 3); // the cells 8, 17 and 26 carry the hole code
    EXPECT_EQ(log.Count("Load level: Episode 1, Level 1"), 1);
    EXPECT_EQ(log.Count("Load level: Success"), 1);
}

TEST_F(LevelTest, TileCodesAreStoredPlusOne)
{
    Level("e1l2.xml", "",
          "<Row><Cell iColor=\"0\"/><Cell iColor=\"1\"/><Cell/><Cell iColor=\"4\" bLocked=\"yes\"/>"
          "<Cell iColor=\"8\"/><Cell iColor=\"9\"/><Cell iColor=\"-1\"/><Cell iColor=\"7\"/></Row>");
    ASSERT_TRUE(CLevelManager::Instance()->LoadLevel(1, 2));
    EXPECT_EQ(Grid().Cell(31, 0).iColor, -1); // plain cell
    EXPECT_EQ(Grid().Cell(30, 0).iColor, 0);  // silver tile
    EXPECT_EQ(Grid().Cell(29, 0).iColor, 7);  // no iColor: a hole
    EXPECT_EQ(Grid().Cell(28, 0).iColor, 3);  // first colour tile
    EXPECT_TRUE(Grid().Cell(28, 0).bLocked);
    EXPECT_EQ(Grid().Cell(27, 0).iColor, 7); // hole code
    // Unknown codes would index past the tile tables: holes, with a warning each.
    EXPECT_EQ(Grid().Cell(26, 0).iColor, 7);
    EXPECT_EQ(Grid().Cell(25, 0).iColor, 7);
    EXPECT_EQ(log.Count("Warning! Level cell with unknown iColor"), 2);
    EXPECT_EQ(Grid().Cell(24, 0).iColor, 6); // the last colour tile
}

TEST_F(LevelTest, SecondRowLandsInColumnOne)
{
    Level("e1l3.xml", "", "<Row/><Row><Cell iColor=\"2\"/></Row>");
    ASSERT_TRUE(CLevelManager::Instance()->LoadLevel(1, 3));
    EXPECT_EQ(Grid().Cell(31, 1).iColor, 1);
    EXPECT_EQ(Holes(), 1023);
}

TEST_F(LevelTest, Origins)
{
    struct Case
    {
        const char* attributes;
        float x, y;
        int background;
    } cases[] = {
        {"p3Origin=\"400, 300, 5\"", 320.0f, 240.0f, 1},
        {"", 320.0f, 240.0f, 1},
        {"p3Origin=\"100,100,0\" iBackGround=\"4\"", 80.0f, 80.0f, 4},
    };
    for (const Case& c : cases)
    {
        Level("e2l1.xml", c.attributes, "<Row><Cell iColor=\"1\"/></Row>");
        CXmlCache::DestroyInstance(); // the document changed under the same name
        ASSERT_TRUE(CLevelManager::Instance()->LoadLevel(2, 1)) << c.attributes;
        EXPECT_FLOAT_EQ(Grid().m_fOriginX, c.x) << c.attributes;
        EXPECT_FLOAT_EQ(Grid().m_fOriginY, c.y) << c.attributes;
        EXPECT_EQ(Grid().m_iBackGround, c.background) << c.attributes;
    }
}

TEST_F(LevelTest, ABackgroundNumberOutsideTheShippedOnesIsTheFirstWorldsWithOneLine)
{
    const struct
    {
        const char* number;
        int background;
        bool refused;
    } cases[] = {
        {"0", 1, true},  {"5", 1, true},  {"2147483647", 1, true}, {"-2147483648", 1, true},
        {"-1", 1, true}, {"1", 1, false}, {"4", 4, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.number);
        Level("e2l1.xml", std::string("iBackGround=\"") + c.number + "\"", "<Row><Cell iColor=\"1\"/></Row>");
        CXmlCache::DestroyInstance(); // the document changed under the same name
        const int lines = log.Count("is not one of 1..4; 1 is used.");
        ASSERT_TRUE(CLevelManager::Instance()->LoadLevel(2, 1));
        EXPECT_EQ(Grid().m_iBackGround, c.background);
        EXPECT_EQ(log.Count("is not one of 1..4; 1 is used."), lines + c.refused);
        if (c.refused)
        {
            EXPECT_EQ(log.Count(std::string("Warning! CLevel::Load: the level's iBackGround ") + c.number +
                                " is not one of 1..4; 1 is used."),
                      1);
        }
    }
    EXPECT_EQ(log.Count("e2l1.lbm)"), 5); // each line names the level's file
}

TEST_F(LevelTest, WrongNamesAreSkippedWithTheirLogLines)
{
    Level("e1l4.xml", "", "<Rows/><Row><Celll iColor=\"1\"/><Cell iColor=\"1\"/></Row>");
    ASSERT_TRUE(CLevelManager::Instance()->LoadLevel(1, 4));
    EXPECT_EQ(Grid().Cell(31, 0).iColor, 0); // the skipped ones took no index
    EXPECT_EQ(log.Count("Wrong XML branch name met: \"Rows\".\nMust be \"Row\".\nSkipping."), 1);
    EXPECT_EQ(log.Count("Wrong XML branch name met: \"Celll\".\nMust be \"Cell\".\nSkipping."), 1);
}

TEST_F(LevelTest, AnotherRootOrAMissingFileKeepsTheGrid)
{
    Level("e1l1.xml", "", "<Row><Cell iColor=\"1\"/></Row>");
    Document("Levels/e1l5.xml", "<Levels><Row><Cell iColor=\"2\"/></Row></Levels>");
    CLevelManager* manager = CLevelManager::Instance();
    ASSERT_TRUE(manager->LoadLevel(1, 1));
    EXPECT_FALSE(manager->LoadLevel(1, 5));
    EXPECT_EQ(log.Count("Error! CLevel::Load: This is not a level XML."), 1);
    EXPECT_FALSE(manager->LoadLevel(1, 6));
    EXPECT_EQ(log.Count("Load level: Failed!"), 2);
    EXPECT_EQ(Grid().Cell(31, 0).iColor, 0);
    EXPECT_TRUE(manager->LoadLevelFile("e1l1.xml"));
    EXPECT_EQ(log.Count("Load level: e1l1.xml"), 1);
}

TEST_F(LevelTest, ImpossibleLevelsAreRefusedAndKeepTheGrid)
{
    const std::string cell = WithBlock("<Row><Cell iColor=\"1\"/></Row>");
    std::string tiles;
    for (int i = 0; i < 32; ++i)
        tiles += "<Row>" + Cells(32, "iColor=\"1\"") + "</Row>";
    const char* const origin = "p3Origin is not a finite point; the level is not loaded.";
    const char* const empty = "the level has no playable cell; the level is not loaded.";
    const char* const offScreen = "puts every cell of the level off the screen; the level is not loaded.";
    const char* const noMove =
        "no ball of the level can ever be moved into a line on the screen; the level is not loaded.";
    const struct
    {
        const char* attributes;
        std::string body;
        const char* refusal; // null: loaded
    } cases[] = {
        {"p3Origin=\"nan,300,0\"", cell, origin},
        {"p3Origin=\"400,inf,0\"", cell, origin},
        {"p3Origin=\"-inf,-inf,0\"", cell, origin},
        {"p3Origin=\"1e39,300,0\"", cell, origin}, // beyond float: infinity
        {"p3Origin=\"1e30,-1e30,0\"", cell, offScreen},
        {"p3Origin=\"-3e9,5e9,0\"", cell, offScreen},
        {"p3Origin=\"20000,300,0\"", cell, offScreen},
        {"p3Origin=\"400,300,nan\"", cell, nullptr}, // the depth is not used
        // The block's cells, from the left, by the screen's right edge: a pair of neighbours on
        // it; one cell reaching into it, its neighbours beyond; all of them beyond.
        {"p3Origin=\"750,300,0\"", WithBlock(""), nullptr},
        {"p3Origin=\"799,300,0\"", WithBlock(""), noMove},
        {"p3Origin=\"801,300,0\"", WithBlock(""), offScreen},
        {"", "", empty},
        {"", "<Row><Cell/><Cell iColor=\"8\"/><Cell iColor=\"9\"/></Row><Row/>", empty},
        // What the player can and cannot move, in the middle of the screen.
        {"", Middle({"...", "..."}), nullptr},
        {"", tiles, noMove},                     // every cell a tile
        {"", Middle({"LLL", "LLL"}), noMove},    // every ball locked
        {"", Middle({"..."}), noMove},           // three in one line: a swap along it makes none
        {"", Middle({".", ".", "."}), noMove},   // the same across
        {"", Middle({"...."}), nullptr},         // four: X Y X X swapped at its end
        {"", Middle({"L..L", "L..L"}), noMove},  // the start's rays hold the free cells
        {"", Middle({"L...", "L..."}), nullptr}, // no ray: a lock stands in a line
        {"", Middle({"...", ".s.", "..."}), nullptr},
        {"", Middle({".s.", "s.s", ".s."}), noMove}, // tiles break every line
        // Three in one line and a cell beside its end, before it or after it in the grid's
        // order: only the ball that moves in from the side cell completes the line, so each
        // needs its own side of the swap looked at.
        {"", Middle({"#.", "#.", ".."}), nullptr},
        {"", Middle({".#", ".#", ".."}), nullptr},
    };
    CLevelManager* manager = CLevelManager::Instance();
    for (const auto& test : cases)
    {
        SCOPED_TRACE(std::string(test.attributes) + " " + test.body);
        Level("e1l1.xml", "p3Origin=\"100,100,0\" iBackGround=\"3\"", "<Row/><Row><Cell iColor=\"2\"/></Row>");
        BareLevel("e1l7.xml", test.attributes, test.body);
        CXmlCache::DestroyInstance(); // the documents changed under the same names
        ASSERT_TRUE(manager->LoadLevel(1, 1));
        const int refusals = test.refusal ? log.Count(test.refusal) : 0;
        const int failures = log.Count("Load level: Failed!");
        EXPECT_EQ(manager->LoadLevel(1, 7), test.refusal == nullptr);
        if (test.refusal)
        {
            EXPECT_EQ(log.Count(test.refusal), refusals + 1);
            EXPECT_EQ(log.Count("Load level: Failed!"), failures + 1);
            // The grid of level 1 as it was.
            EXPECT_EQ(Grid().Cell(31, 1).iColor, 1);
            EXPECT_EQ(Holes(), 1023);
            EXPECT_FLOAT_EQ(Grid().m_fOriginX, 80.0f);
            EXPECT_FLOAT_EQ(Grid().m_fOriginY, 80.0f);
            EXPECT_EQ(Grid().m_iBackGround, 3);
        }
        else
            EXPECT_EQ(Grid().Cell(31, 1).iColor, 7);
    }
    EXPECT_EQ(log.Count(origin), 4);
    EXPECT_EQ(log.Count(empty), 2);
    EXPECT_EQ(log.Count("the level's p3Origin 1e+30,-1e+30 puts every cell"), 1);
    EXPECT_EQ(log.Count("the level's p3Origin 20000,300 puts every cell"), 1);
}

TEST_F(LevelTest, ARefusedLooseLevelGivesWayToThePacksCopy)
{
    const std::string good = LbmFromText("<Level p3Origin=\"100,100,0\">" +
                                         WithBlock("<Row/><Row><Cell iColor=\"2\"/></Row>") + "</Level>");
    WritePack((exe.Path() / "ZephonPuzzle.grp").string(),
              {{"Levels/e1l3.lbm", good}, {"Levels/e1l4.lbm", good}});
    CGroupFile::DestroyInstance();
    ASSERT_TRUE(CGroupFile::Instance()->Open("ZephonPuzzle.grp"));
    CLevelManager* manager = CLevelManager::Instance();
    // Loose copies that are refused: the pack's is played, said once.
    Level("e1l3.xml", "p3Origin=\"1e30,-1e30,0\"", "<Row><Cell iColor=\"1\"/></Row>");
    ASSERT_TRUE(manager->LoadLevel(1, 3));
    EXPECT_EQ(Grid().Cell(31, 1).iColor, 1);
    EXPECT_FLOAT_EQ(Grid().m_fOriginX, 80.0f);
    EXPECT_EQ(log.Count("puts every cell of the level off the screen; the level is not loaded."), 1);
    EXPECT_EQ(log.Count("Error! CLevel::Load: the loose level "), 1);
    EXPECT_EQ(log.Count("e1l3.lbm is refused; the pack's copy is played."), 1);
    EXPECT_EQ(log.Count("Load level: Success"), 1);
    Document("Levels/e1l4.xml", "<Levels><Row><Cell iColor=\"1\"/></Row></Levels>");
    ASSERT_TRUE(manager->LoadLevel(1, 4));
    EXPECT_EQ(log.Count("e1l4.lbm is refused; the pack's copy is played."), 1);
    // A refused loose level without a copy in the pack stays refused.
    BareLevel("e1l5.xml", "", "");
    EXPECT_FALSE(manager->LoadLevel(1, 5));
    EXPECT_EQ(log.Count("the pack's copy is played."), 2);
    CGroupFile::DestroyInstance();
}

// A level that cannot be played is said with each copy there is and what is wrong with it: a
// copy that does not decode is damaged, one that decodes is named with why it cannot be played.
TEST_F(LevelTest, WhyALevelCannotBePlayedNamesEachCopyAndWhatIsWrongWithIt)
{
    const std::string noMove = LbmFromText("<Level>" + Middle({"..."}) + "</Level>");
    const std::string good = LbmFromText("<Level>" + Middle({"...."}) + "</Level>");
    WritePack((exe.Path() / "ZephonPuzzle.grp").string(), {{"Levels/e1l1.lbm", "not a document"},
                                                           {"Levels/e1l3.lbm", "not a document"},
                                                           {"Levels/e1l4.lbm", noMove},
                                                           {"Levels/e1l5.lbm", noMove},
                                                           {"Levels/e1l7.lbm", good}});
    CGroupFile::DestroyInstance();
    ASSERT_TRUE(CGroupFile::Instance()->Open("ZephonPuzzle.grp"));
    exe.WriteFile("Levels/e1l2.lbm", noMove);
    BareLevel("e1l3.xml", "", "");
    exe.WriteFile("Levels/e1l4.lbm", "not a document");
    Document("Levels/e1l5.xml", "<Levels/>");
    exe.WriteFile("Levels/e1l6.lbm", "not a document");
    exe.WriteFile("Levels/e1l7.lbm", "not a document");
    const std::string pack = "the data file " + (exe.Path() / "ZephonPuzzle.grp").string();
    const auto loose = [this](int level)
    { return (exe.Path() / ("Levels/e1l" + std::to_string(level) + ".lbm")).string(); };
    const std::string noMoveWhy = "no ball of the level can ever be moved into a line on the screen";
    const std::string damaged = " is damaged (its checksum does not match its contents)";
    const std::string cases[] = {
        "its copy in " + pack + damaged,
        loose(2) + ": " + noMoveWhy + ", and " + pack + " holds no copy of it",
        loose(3) + ": the level has no playable cell, and its copy in " + pack + damaged,
        loose(4) + damaged + ", and its copy in " + pack + ": " + noMoveWhy,
        loose(5) + ": it is not a level, and its copy in " + pack + ": " + noMoveWhy,
        loose(6) + damaged + ", and " + pack + " holds no copy of it",
        "there is no " + loose(8) + ", and " + pack + " holds no copy of it",
    };
    CLevelManager* manager = CLevelManager::Instance();
    for (int level = 1; level <= 8; ++level)
    {
        std::string why = "<untold>";
        const bool loaded = manager->LoadLevel(1, level, false, &why);
        if (level == 7) // a damaged loose copy gives way to the pack's
        {
            EXPECT_TRUE(loaded);
            EXPECT_EQ(why, "<untold>");
            continue;
        }
        EXPECT_FALSE(loaded) << level;
        EXPECT_EQ(why, cases[level < 7 ? level - 1 : level - 2]) << level;
    }
    CGroupFile::DestroyInstance();
}

TEST_F(LevelTest, MinusOneFailsAtOnceWithoutReadingAFile)
{
    Level("e-1l3.xml", "", "<Row><Cell iColor=\"1\"/></Row>");
    EXPECT_FALSE(CLevelManager::Instance()->LoadLevel(-1, 3));
    EXPECT_EQ(log.Count("Load level: Episode -1, Level 3"), 1);
    EXPECT_EQ(log.Count("Load level: Failed!"), 1);
    EXPECT_EQ(Holes(), 1024);
}

TEST_F(LevelTest, ResetSceneAndClearLevelEmptyTheGrid)
{
    Level("e1l1.xml", "p3Origin=\"0,0,0\"", "<Row><Cell iColor=\"1\"/></Row>");
    CLevelManager* manager = CLevelManager::Instance();
    ASSERT_TRUE(manager->LoadLevel(1, 1));
    Current("ResetScene");
    manager->HandleMessages();
    EXPECT_EQ(Holes(), 1024);
    EXPECT_FLOAT_EQ(Grid().m_fOriginX, 320.0f);
    ASSERT_TRUE(manager->LoadLevel(1, 1));
    manager->ClearLevel();
    EXPECT_EQ(Holes(), 1024);
}

TEST(SecondsToTicks, TruncatesInSinglePrecision)
{
    EXPECT_EQ(SecondsToTicks(0.35f), 21);
    EXPECT_EQ(SecondsToTicks(0.5f), 30);
    EXPECT_EQ(SecondsToTicks(0.01f), 0);
    EXPECT_EQ(SecondsToTicks(-0.5f), -30);
    // Beyond the range of int: held to its ends rather than cast out of range.
    EXPECT_EQ(SecondsToTicks(1e30f), 2147483647);
    EXPECT_EQ(SecondsToTicks(-1e30f), -2147483647 - 1);
    EXPECT_EQ(SecondsToTicks(std::nanf("")), 0);
}

// ----- statistics -----

std::string FullLevel(int number, const std::string& extra = "")
{
    return "<Level Number=\"" + std::to_string(number) + "\">" + Key("iNumColors", "5") +
           Key("iMaxCountersPerRing", "2") + Key("iMaxCountersPerLevel", "3") +
           Key("iNumStepsForNewCounter", "4") + Key("iMaxBonusesPerLevel", "6") +
           Key("iNumStepsForNewBonus", "8") + Key("iTime", "90") + Key("fFalloffSpeedB", "0.6") +
           Key("fFalloffSpeedK", "1.2") + Key("fFaloffComboDelay", "0.35") + Key("fTimeOutTime", "2") +
           Key("sLevelMusic", "level.ogg") + extra + "</Level>";
}

TEST_F(LevelTest, StatisticsAreReadWithTheirConversions)
{
    Document("Levels/Stats.xml", "<levelsstats><Episode Number=\"1\">" +
                                     FullLevel(1, Key("sPuzzleName", "Puzzle 1")) + FullLevel(2) +
                                     "</Episode></levelsstats>");
    CLevelManager* manager = CLevelManager::Instance();
    ASSERT_EQ(manager->m_Stats.size(), 1u);
    ASSERT_EQ(manager->m_Stats[0].size(), 2u);
    const CLevelStats* stats = manager->GetLevelStats(0, 0);
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->iNumColors, 5);
    EXPECT_EQ(stats->iMaxCountersPerRing, 2);
    EXPECT_EQ(stats->iMaxCountersPerLevel, 3);
    EXPECT_EQ(stats->iNumStepsForNewCounter, 4);
    EXPECT_EQ(stats->iMaxBonusesPerLevel, 6);
    EXPECT_EQ(stats->iNumStepsForNewBonus, 8);
    EXPECT_EQ(stats->iTime, 90);
    EXPECT_FLOAT_EQ(stats->fFalloffSpeedB, 0.01f);
    EXPECT_FLOAT_EQ(stats->fFalloffSpeedK, 0.02f);
    EXPECT_EQ(stats->fFaloffComboDelay, 21);
    EXPECT_EQ(stats->fTimeOutTime, 120);
    EXPECT_EQ(stats->sPuzzleName, "Puzzle 1");
    EXPECT_EQ(stats->sLevelMusic, "level.ogg");
    EXPECT_EQ(manager->GetLevelStats(0, 1)->sPuzzleName, "");
    EXPECT_EQ(log.Count("Warning!"), 0); // a missing sPuzzleName is no fault
}

TEST_F(LevelTest, StatisticsGoByPositionWithWarnings)
{
    Document("Levels/Stats.xml", "<LevelsStats><Episode Number=\"1\">" + FullLevel(1) + "<Lvl/>" +
                                     FullLevel(7) + "</Episode><Episodes/><Episode Number=\"5\">" +
                                     FullLevel(1) + "</Episode></LevelsStats>");
    CLevelManager* manager = CLevelManager::Instance();
    ASSERT_EQ(manager->m_Stats.size(), 2u);
    EXPECT_EQ(manager->m_Stats[0].size(), 2u);
    EXPECT_EQ(manager->m_Stats[1].size(), 1u);
    EXPECT_EQ(log.Count("(tag name must be \"Level\" found \"Lvl\". Skipping."), 1);
    EXPECT_EQ(log.Count("Level number must be 3 found 7. This may cause problems!"), 1);
    EXPECT_EQ(log.Count("(tag name must be \"Episode\" found \"Episodes\". Skipping."), 1);
    EXPECT_EQ(log.Count("Episode number must be 3 found 5. This may cause problems!"), 1);
}

TEST_F(LevelTest, MissingValuesTakeTheDefaultsWithOneWarning)
{
    Document("Levels/Stats.xml", "<LevelsStats><Episode Number=\"1\"><Level Number=\"1\"/><Level>" +
                                     Key("iNumColors", "9") + "</Level></Episode></LevelsStats>");
    CLevelManager* manager = CLevelManager::Instance();
    const CLevelStats* stats = manager->GetLevelStats(0, 0);
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->iNumColors, 1);
    EXPECT_EQ(stats->iMaxCountersPerLevel, 7);
    EXPECT_EQ(stats->iMaxBonusesPerLevel, 5);
    EXPECT_EQ(stats->iTime, 1000);
    EXPECT_FLOAT_EQ(stats->fFalloffSpeedB, 0.1f);
    EXPECT_EQ(stats->fTimeOutTime, 300);
    EXPECT_EQ(log.Count("Not enough actual parameters for the level stats (Episode 1 Level 1)"), 1);
    EXPECT_EQ(log.Count("Level number must be 2 found -1."), 1);
    // Nine colours would run past the seven colour tables into the bonus colour: clamped.
    EXPECT_EQ(manager->GetLevelStats(0, 1)->iNumColors, 7);
    EXPECT_EQ(log.Count("iNumColors 9 of the level stats (Episode 1 Level 2) is outside 1..7; 7 is used."),
              1);
}

TEST_F(LevelTest, TimesCountedInTicksAreReadIntoWhatTheTicksCanCount)
{
    const int longest = SecondsToTicks(static_cast<float>(CLevelManager::kMaxTime));
    ASSERT_LE(longest, 2147483647 - 59); // rounding a count up to whole seconds stays in the int
    const struct
    {
        const char* seconds;
        int ticks;         // both keys
        const char* taken; // the value in the log line; null: in range, no line
    } cases[] = {
        {"1e9", longest, "1e+09"},
        {"3.4e38", longest, "3.4e+38"},
        {"inf", longest, "inf"},
        {"-1", 0, "-1"},
        {"-1e30", 0, "-1e+30"},
        {"nan", -1, "nan"},                                 // the default stays
        {"35791000", SecondsToTicks(35791000.0f), nullptr}, // the files keep six digits
        {"2", 120, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        CLevelManager::DestroyInstance();
        CXmlCache::DestroyInstance();
        const int before = log.Count("is outside 0..35791394;");
        Document("Levels/Stats.xml", "<LevelsStats><Episode Number=\"1\"><Level Number=\"1\">" +
                                         Key("fFaloffComboDelay", c.seconds) +
                                         Key("fTimeOutTime", c.seconds) + "</Level></Episode></LevelsStats>");
        const CLevelStats* stats = CLevelManager::Instance()->GetLevelStats(0, 0);
        ASSERT_NE(stats, nullptr);
        EXPECT_EQ(stats->fFaloffComboDelay, c.ticks == -1 ? 0 : c.ticks);
        EXPECT_EQ(stats->fTimeOutTime, c.ticks == -1 ? 300 : c.ticks);
        EXPECT_EQ(log.Count("is outside 0..35791394;"), before + (c.taken ? 2 : 0));
        for (const char* key : {"fFaloffComboDelay", "fTimeOutTime"})
        {
            if (!c.taken)
                continue;
            EXPECT_EQ(log.Count(std::string("Warning! ") + key + " " + c.taken +
                                " of the level stats (Episode 1 Level 1) is outside 0..35791394;"),
                      1)
                << key;
        }
    }
    // Each line names the file it was read from.
    EXPECT_EQ(log.Count("Stats.xml)"), log.Count("is outside 0..35791394;"));
}

TEST_F(LevelTest, StatisticsIndicesOutOfRangeGiveNull)
{
    Document("Levels/Stats.xml",
             "<LevelsStats><Episode Number=\"1\">" + FullLevel(1) + "</Episode></LevelsStats>");
    CLevelManager* manager = CLevelManager::Instance();
    EXPECT_EQ(manager->GetLevelStats(0, -1), nullptr);
    EXPECT_EQ(manager->GetLevelStats(-1, 0), nullptr);
    EXPECT_EQ(manager->GetLevelStats(0, 1), nullptr);
    EXPECT_EQ(manager->GetLevelStats(1, 0), nullptr);
    EXPECT_NE(manager->GetLevelStats(0, 0), nullptr);
}

TEST_F(LevelTest, MissingOrForeignStatisticsLeaveNone)
{
    EXPECT_TRUE(CLevelManager::Instance()->m_Stats.empty());
    EXPECT_EQ(log.Count("Levels stats"), 0);
    CLevelManager::DestroyInstance();
    Document("Levels/Stats.xml", "<Stats><Episode Number=\"1\">" + FullLevel(1) + "</Episode></Stats>");
    EXPECT_TRUE(CLevelManager::Instance()->m_Stats.empty());
    EXPECT_EQ(log.Count("Levels/Stats.lbm is damaged (it holds no level)"), 1);
}

} // namespace
