// The field's rules on small boards: start colours and the seeded level start, the line scan
// and the line test, the move search, the fall, the refill and a whole level run headless.
#include "core/broker.h"
#include "core/xml_cache.h"
#include "game/field/level_manager.h"
#include "tests/game/field_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class FieldRulesTest : public FieldTest
{
  public:
    // A started all-plain field of `colours` colours, then emptied of its balls.
    CAIGameLogic* EmptyField(int colours = 4, const std::string& keys = "")
    {
        Stats(1, Key("iNumColors", std::to_string(colours)));
        CAIGameLogic* logic = StartedField(keys);
        logic->ClearLevel(false);
        logic->SetUpCells();
        logic->m_iLocksLeft = -1;
        logic->m_iTilesLeft = -1;
        return logic;
    }
    // Balls from rows of text, row r of the text on lattice row r from column 0: '0'..'6' a
    // ball, 'a'..'g' a locked ball of colour 0..6, '*' a field-bonus ball, '.' nothing.
    static void Board(const std::vector<std::string>& rows)
    {
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
            {
                const char ch = rows[r][c];
                if (ch >= '0' && ch <= '6')
                    PutBall(r, c, ch - '0');
                else if (ch >= 'a' && ch <= 'g')
                {
                    CFieldBall* ball = PutBall(r, c, ch - 'a');
                    ball->m_bLocked = true;
                    Logic()->Cell(r, c).m_bLocked = true;
                }
                else if (ch == '*')
                    PutBall(r, c, 8);
            }
    }
    // Rows 0..rows-1, columns 0..columns-1 of the printed lattice.
    static std::string Region(int rows, int columns)
    {
        const std::string lattice = Lattice();
        std::string text;
        for (int r = 0; r < rows; ++r)
            text += lattice.substr(r * 33, columns) + "\n";
        return text;
    }
    // Whether the ball on (r, c) is marked by a test scan.
    static std::string Matched(int rows, int columns)
    {
        std::string text;
        for (int r = 0; r < rows; ++r)
        {
            for (int c = 0; c < columns; ++c)
            {
                const CFieldBall* ball = Logic()->Cell(r, c).m_pBall;
                text += ball ? (ball->m_bMatched ? 'x' : '-') : ' ';
            }
            text += "\n";
        }
        return text;
    }
};

// ----- the line scan -----

TEST_F(FieldRulesTest, TheLineScanMarksRunsOfThreeUpToEveryBreaker)
{
    struct Case
    {
        const char* name;
        std::string row;
        int breakerAt; // -1 none; else what the case puts on that column
        char breaker;  // 'h' hole, 'r' ray, 't' tile
        bool transparent;
        std::string marks;
    };
    const std::vector<Case> cases = {
        {"three", "111", -1, 0, false, "xxx"},
        {"two", "11", -1, 0, false, "--"},
        {"two lines beside a different ball", "1112111", -1, 0, false, "xxx-xxx"},
        {"broken by one", "11211", -1, 0, false, "-----"},
        {"ended by an empty cell", "111.111", -1, 0, false, "xxx xxx"},
        {"ended by a bonus ball", "111*11", -1, 0, false, "xxx---"},
        {"a bonus ball never joins", "11*", -1, 0, false, "---"},
        {"locked balls take part", "1b11", -1, 0, false, "xxxx"},
        {"ended by a hole", "11111", 1, 'h', false, "--xxx"},
        {"ended by a ray cell", "1111", 3, 'r', false, "xxx-"},
        {"a covered ball breaks", "11111", 2, 't', false, "-----"},
        {"transparency lets it join", "11111", 2, 't', true, "xxxxx"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CAIGameLogic* logic = EmptyField();
        Board({test.row});
        if (test.breakerAt >= 0)
        {
            CFieldCell& cell = logic->Cell(0, test.breakerAt);
            if (test.breaker == 'h')
                cell.m_bHole = true;
            else if (test.breaker == 'r')
                cell.m_bRayBlocked = true;
            else
                cell.m_iTileKind = 0;
        }
        logic->m_iTransparencyLeft = test.transparent ? 100 : 0;
        const bool any = test.marks.find('x') != std::string::npos;
        EXPECT_EQ(logic->DetonateLines(true), any);
        std::string marks = Matched(1, static_cast<int>(test.row.size()));
        marks.pop_back();
        // A hole or ray cell holds a ball here only for the scan's sake: it reads as a breaker.
        if (test.breakerAt >= 0 && test.breaker != 't')
            marks[test.breakerAt] = '-';
        EXPECT_EQ(marks, test.marks);
        ResetServices();
        CLevelManager::DestroyInstance();
    }
}

TEST_F(FieldRulesTest, LinesRunAlongRowsAndColumnsAndLAndTShapesDetonateOnce)
{
    CAIGameLogic* logic = EmptyField();
    logic->m_sCombosBrokerPath = "Game\\iCombos";
    Board({"1112",
           "2313",
           "3313",
           "2021"});
    EXPECT_TRUE(logic->DetonateLines(true));
    EXPECT_EQ(Matched(4, 4), "xxx-\n--x-\n--x-\n----\n");
    const std::size_t before = logic->m_Balls.size();
    EXPECT_TRUE(logic->DetonateLines(false));
    EXPECT_EQ(logic->m_Balls.size(), before - 5);
    EXPECT_EQ(logic->m_iFieldState, 1);
    EXPECT_EQ(logic->m_iCombo, 1);
    EXPECT_EQ(logic->m_BallsStats[1], 5);
    int combos = 0;
    EXPECT_TRUE(CBroker::Instance()->GetIntSubParameter("Game\\iCombos", combos));
    EXPECT_EQ(combos, 1);
    EXPECT_EQ(Region(4, 4), "...2\n23.3\n33.3\n2021\n");
}

TEST_F(FieldRulesTest, ALockedBallInALineIsUnlockedAndStays)
{
    CAIGameLogic* logic = EmptyField(4, Key("iScoreAddPerLockUnlock", "7"));
    Board({"2b2..", "1..33"});
    logic->Cell(0, 0).m_pBall->m_iColor = 1;
    logic->Cell(0, 2).m_pBall->m_iColor = 1;
    logic->m_iLocksLeft = 1;
    EXPECT_TRUE(logic->DetonateLines(false));
    EXPECT_EQ(Region(2, 5), ".1...\n1..33\n");
    EXPECT_FALSE(logic->Cell(0, 1).m_pBall->m_bLocked);
    EXPECT_EQ(logic->m_iLocksLeft, 0);
    EXPECT_EQ(logic->m_iLevelScore, 7);
}

TEST_F(FieldRulesTest, NothingDetonatesWhileTheLevelIsOverOrHeld)
{
    CAIGameLogic* logic = EmptyField();
    Board({"111"});
    for (bool* flag : {&logic->m_bLevelComplete, &logic->m_bLevelFailed, &logic->m_bOnHold})
    {
        *flag = true;
        EXPECT_FALSE(logic->DetonateLines(false));
        EXPECT_TRUE(logic->DetonateLines(true));
        *flag = false;
    }
    EXPECT_EQ(logic->m_Balls.size(), 3u);
}

// ----- the line test -----

TEST_F(FieldRulesTest, CollectMatchesListsTheBallAndEachOfItsRuns)
{
    CAIGameLogic* logic = EmptyField();
    Board({"..1..",
           "..1..",
           "11111",
           "..2..",
           "..*.."});
    std::vector<CFieldBall*> list;
    CFieldBall* centre = logic->Cell(2, 2).m_pBall;
    EXPECT_TRUE(logic->CollectMatches(list, centre));
    ASSERT_EQ(list.size(), 1u + 5u + 3u);
    EXPECT_EQ(list[0], centre);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(list[1 + c], logic->Cell(2, c).m_pBall);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(list[6 + r], logic->Cell(r, 2).m_pBall);

    std::vector<CFieldBall*> none;
    CFieldBall* lone = logic->Cell(3, 2).m_pBall;
    EXPECT_FALSE(logic->CollectMatches(none, lone));
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(lone->m_bMatched);
    EXPECT_FALSE(logic->CollectMatches(none, logic->Cell(4, 2).m_pBall));
    EXPECT_FALSE(logic->Cell(4, 2).m_pBall->m_bMatched);
}

// ----- the move search -----

TEST_F(FieldRulesTest, FindMoveFindsOnlyRealMoves)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> board;
        bool move;
    };
    const std::vector<Case> cases = {
        {"equal colours never pair", {"11", "11"}, false},
        {"no swap makes a line", {"0123", "1230", "2301"}, false},
        {"a swap makes a line", {"1121"}, true},
        {"a column move", {"10", "10", "01"}, true},
        {"a bonus ball alone is a move", {"0123", "123*"}, true},
        {"a locked ball does not move", {"11c1"}, false},
        {"a locked ball still completes a line", {"a1aa", "20.."}, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CAIGameLogic* logic = EmptyField();
        Board(test.board);
        CFieldBall* a = nullptr;
        CFieldBall* b = nullptr;
        EXPECT_EQ(logic->FindMove(&a, &b), test.move);
        if (test.move)
        {
            ASSERT_NE(a, nullptr);
        }
        EXPECT_EQ(logic->DetonateLines(true), false) << "the search must leave the field as it was";
        ResetServices();
        CLevelManager::DestroyInstance();
    }
}

TEST_F(FieldRulesTest, FindMoveSkipsCoveredAndRayCells)
{
    CAIGameLogic* logic = EmptyField();
    Board({"1121"});
    logic->Cell(0, 3).m_iTileKind = 0;
    EXPECT_FALSE(logic->FindMove(nullptr, nullptr));
    logic->m_iTransparencyLeft = 10;
    CFieldBall* a = nullptr;
    CFieldBall* b = nullptr;
    EXPECT_TRUE(logic->FindMove(&a, &b));
    EXPECT_EQ(a, logic->Cell(0, 2).m_pBall);
    EXPECT_EQ(b, logic->Cell(0, 3).m_pBall);
}

// ----- the fall -----

TEST_F(FieldRulesTest, BallsFallTowardsTheFarCornerRowLinkFirst)
{
    CAIGameLogic* logic = EmptyField();
    auto settle = [&]
    {
        logic->m_iFieldState = 1;
        for (int i = 0; i < 1000 && logic->m_iFieldState == 1; ++i)
            logic->UpdateFalling();
        EXPECT_EQ(logic->m_iFieldState, 0);
    };
    // A lone ball goes down its row link to row 31, then along the column links to (31, 31).
    CFieldBall* lone = PutBall(28, 28, 1);
    settle();
    EXPECT_EQ(logic->Cell(31, 31).m_pBall, lone);
    // With its row link taken, a ball goes along its column link.
    PutBall(31, 30, 2);
    CFieldBall* side = PutBall(30, 29, 3);
    settle();
    EXPECT_EQ(logic->Cell(31, 29).m_pBall, side);
    CFieldBall* blocked = PutBall(30, 30, 4);
    settle();
    EXPECT_EQ(logic->Cell(30, 31).m_pBall, blocked);
    for (const CFieldBall* ball : logic->m_Balls)
    {
        const CFieldCell& cell = logic->Cell(ball->m_iRow, ball->m_iColumn);
        EXPECT_NEAR(ball->m_pEntity->m_mLocal.m[3][0], cell.m_fX, 0.05f);
        EXPECT_NEAR(ball->m_pEntity->m_mLocal.m[3][1], cell.m_fY, 0.05f);
        EXPECT_EQ(ball->m_fFallSpeed, 0.0f);
    }
    EXPECT_EQ(CheckInvariants(5), "");
}

TEST_F(FieldRulesTest, ABallNeverFallsIntoAHole)
{
    std::vector<std::string> rows(32, std::string(32, '.'));
    rows[31][0] = '#'; // lattice (31, 31)
    rows[30][0] = '#'; // lattice (31, 30)
    LevelFile(1, 1, rows);
    Stats(1, Key("iNumColors", "3"));
    Game()->m_iEpisode = 1;
    Game()->m_iLevel = 1;
    CAIGameLogic* logic = Field();
    Step();
    ASSERT_TRUE(logic->Cell(31, 31).m_bHole);
    ASSERT_TRUE(logic->Cell(31, 30).m_bHole);
    logic->ClearLevel(false);
    logic->SetUpCells();
    logic->m_iLocksLeft = logic->m_iTilesLeft = -1;
    CFieldBall* ball = PutBall(30, 30, 1);
    logic->m_iFieldState = 1;
    for (int i = 0; i < 200 && logic->m_iFieldState == 1; ++i)
        logic->UpdateFalling();
    EXPECT_EQ(logic->Cell(30, 31).m_pBall, ball);
    EXPECT_EQ(CheckInvariants(3), "");
}

TEST_F(FieldRulesTest, ALockedBallStaysAndBlocksTheBallsBehindIt)
{
    CAIGameLogic* logic = EmptyField();
    Board({});
    PutBall(31, 30, 1)->m_bLocked = true;
    logic->Cell(31, 30).m_bLocked = true;
    PutBall(31, 29, 2);
    logic->Cell(31, 31).m_bRayBlocked = true;
    logic->m_iFieldState = 1;
    for (int i = 0; i < 50; ++i)
        logic->UpdateFalling();
    EXPECT_EQ(logic->m_iFieldState, 0);
    EXPECT_NE(logic->Cell(31, 30).m_pBall, nullptr);
    EXPECT_NE(logic->Cell(31, 29).m_pBall, nullptr);
    EXPECT_EQ(logic->Cell(31, 31).m_pBall, nullptr);
}

TEST_F(FieldRulesTest, ComboStepsAreLoggedOneAtATimeWhenTheFieldComesToRest)
{
    CAIGameLogic* logic = EmptyField();
    logic->m_iCombo = 12;
    logic->m_iFieldState = 1;
    logic->UpdateFalling();
    EXPECT_EQ(logic->m_iCombo, 10);
    EXPECT_EQ(logic->m_ComboStats[9], 1);
}

// ----- the refill -----

TEST_F(FieldRulesTest, TheRefillFillsEveryEmptyCellWithoutGroupsOfThree)
{
    CAIGameLogic* logic = EmptyField(3);
    logic->RefillField();
    EXPECT_EQ(logic->m_Balls.size(), 32u * 32u);
    EXPECT_EQ(logic->m_iScaleLeft, logic->m_iScaleTime + 1);
    // Every new ball joined at most one other of its colour unless all colours were rejected.
    logic->SnapshotField();
    int big = 0;
    for (CFieldCell& cell : logic->m_Cells)
        if (cell.m_iGroup == -1)
        {
            std::vector<CFieldCell*> group;
            logic->CollectColourGroup(group, &cell);
            big += group.size() >= 3;
        }
    EXPECT_LT(big, 40) << "three colours leave few forced groups";
    EXPECT_EQ(CheckInvariants(3), "");
}

TEST_F(FieldRulesTest, TheRefillFallsBackToAnyColourWithTwoColours)
{
    CAIGameLogic* logic = EmptyField(2);
    Board({"0.0", "1.1", "...", "0.1"});
    logic->RefillField();
    // (0, 1) would join 0 0 and (1, 1) 1 1: both colours are rejected there, one is taken anyway.
    const int colour = logic->Cell(0, 1).m_pBall->m_iColor;
    EXPECT_TRUE(colour == 0 || colour == 1);
    EXPECT_EQ(CheckInvariants(2), "");
}

TEST_F(FieldRulesTest, ANewCounterBallStartsAtNine)
{
    CAIGameLogic* logic = EmptyField(4);
    logic->m_iPendingCounters = 1;
    logic->RefillField();
    std::vector<int> counters;
    for (const CFieldBall* ball : logic->m_Balls)
        if (ball->m_iCounter != -1)
            counters.push_back(ball->m_iCounter);
    EXPECT_EQ(counters, std::vector<int>{9});
    EXPECT_EQ(logic->m_iPendingCounters, 0);
}

TEST_F(FieldRulesTest, PendingBonusesAndCountersGoOnNewBallsWithinTheirCaps)
{
    // The caps are checked against the balls already on the field before a step places any.
    CAIGameLogic* logic = EmptyField(4);
    CLevelStats* stats = CLevelManager::Instance()->GetLevelStats(0, 0);
    stats->iMaxBonusesPerLevel = 1;
    stats->iMaxCountersPerRing = 1;
    stats->iMaxCountersPerLevel = 3;
    Board({"*0"});
    logic->Cell(0, 0).m_pBall->m_iFieldBonus = 0;
    logic->Cell(0, 1).m_pBall->m_iCounter = 5;
    logic->m_iPendingBonuses = 5;
    logic->m_iPendingCounters = 5;
    logic->RefillField();
    int bonuses = 0, counters = 0;
    int perRow[32] = {};
    for (const CFieldBall* ball : logic->m_Balls)
    {
        bonuses += ball->m_iColor == 8;
        if (ball->m_iCounter != -1)
        {
            ++counters;
            ++perRow[ball->m_iRow];
            EXPECT_NE(ball->m_iColor, 8);
        }
    }
    EXPECT_EQ(bonuses, 1) << "the cap was reached already";
    EXPECT_EQ(logic->m_iPendingBonuses, 5);
    EXPECT_EQ(counters, 6);
    EXPECT_EQ(logic->m_iPendingCounters, 0);
    for (int r = 0; r < 32; ++r)
        EXPECT_LE(perRow[r], 1) << r;
    EXPECT_EQ(logic->Cell(0, 1).m_pBall->m_iCounter, 5);

    // Below the cap, bonuses go on new balls only.
    logic->Cell(0, 0).m_pBall->m_iFieldBonus = -1;
    logic->m_iPendingBonuses = 2;
    std::vector<CFieldBall*> row{logic->Cell(5, 5).m_pBall, logic->Cell(6, 6).m_pBall};
    logic->RemoveBalls(row, false, false, true);
    logic->RefillField();
    EXPECT_EQ(logic->m_iPendingBonuses, 0);
    EXPECT_EQ(logic->Cell(5, 5).m_pBall->m_iColor, 8);
    EXPECT_EQ(logic->Cell(6, 6).m_pBall->m_iColor, 8);
    EXPECT_GE(logic->Cell(6, 6).m_pBall->m_iFieldBonus, 0);
}

TEST_F(FieldRulesTest, NewBallsGrowFromATinyScaleToFullSize)
{
    CAIGameLogic* logic = EmptyField(4, Key("fScaleTime", "0.05")); // 3 ticks
    logic->RefillField();
    const CFieldBall* ball = logic->m_Balls.front();
    std::vector<float> sizes;
    for (int i = 0; i < 5; ++i)
    {
        logic->UpdateScaleIn();
        const gfx::Matrix& m = ball->m_pEntity->m_mLocal;
        sizes.push_back(std::sqrt(m.m[0][0] * m.m[0][0] + m.m[0][1] * m.m[0][1]));
    }
    ASSERT_EQ(logic->m_iScaleTime, 3);
    EXPECT_NEAR(sizes[0], 1.0f / 3, 1e-4);
    EXPECT_NEAR(sizes[1], 2.0f / 3, 1e-4);
    EXPECT_NEAR(sizes[2], 1.0f, 1e-4);
    EXPECT_NEAR(sizes[4], 1.0f, 1e-4);
    EXPECT_EQ(logic->m_iScaleLeft, 0);
}

// ----- the level start -----

TEST_F(FieldRulesTest, ASeededStartHasNoLineAndAMoveAndCountsItsPieces)
{
    LevelFile(1, 1, {"Ls..", "g..L", "c3.#"});
    Stats(1, Key("iNumColors", "4") + Key("iTime", "2") + Key("sLevelMusic", "level.ogg"));
    Game()->m_iEpisode = 1;
    Game()->m_iLevel = 1;
    CAIGameLogic* logic = Field();
    Step();
    EXPECT_FALSE(logic->DetonateLines(true));
    EXPECT_TRUE(logic->FindMove(nullptr, nullptr));
    EXPECT_EQ(logic->m_iLocksLeft, 2);
    EXPECT_EQ(logic->m_iTilesLeft, 4);
    EXPECT_EQ(logic->m_iTilesTotal, 4);
    EXPECT_EQ(logic->m_iTimeLeft, 120);
    EXPECT_FALSE(logic->m_bTimerStarted) << "the time runs once the spawn-in has revealed the field";
    EXPECT_EQ(CheckInvariants(4), "");
    int level = -1;
    EXPECT_TRUE(CBroker::Instance()->GetIntSubParameter("Game\\iLevel", level));
    EXPECT_EQ(level, 0);
    int locks = 0;
    for (const CFieldBall* ball : logic->m_Balls)
        locks += ball->m_pEntity && ball->m_pEntity->FindChild("Lock") != nullptr;
    EXPECT_EQ(locks, 2);
}

TEST_F(FieldRulesTest, StartColoursAvoidGroupsOfThree)
{
    Stats(1, Key("iNumColors", "3"));
    CAIGameLogic* logic = StartedField();
    // Before the re-roll changed single balls, the start colours allowed pairs at most; the
    // re-roll changes few, so groups of three stay rare.
    logic->SnapshotField();
    int big = 0;
    for (CFieldCell& cell : logic->m_Cells)
        if (cell.m_iGroup == -1)
        {
            std::vector<CFieldCell*> group;
            logic->CollectColourGroup(group, &cell);
            big += group.size() >= 3;
        }
    EXPECT_LT(big, 5);
    EXPECT_FALSE(logic->DetonateLines(true));
}

TEST_F(FieldRulesTest, AOneColourLevelGivesUpAfterItsTriesAndEndsNeverByItself)
{
    Stats(1, Key("iNumColors", "1"));
    CAIGameLogic* logic = StartedField();
    EXPECT_EQ(logic->m_Balls.size(), 32u * 32u);
    EXPECT_TRUE(logic->DetonateLines(true));
    EXPECT_EQ(logic->m_iTilesLeft, -1);
    EXPECT_EQ(logic->m_iLocksLeft, -1);
}

TEST_F(FieldRulesTest, ALevelWithoutStatisticsIsNamedOnceAndPlaysTheDefaultsOfItsWorld)
{
    // No statistics document, one of another root, one holding level 1 only: level 30 has none.
    const std::string noDocument, wrongRoot = "<Stats><Episode Number=\"1\"><Level Number=\"1\">" +
                                              Key("iTime", "90") + "</Level></Episode></Stats>";
    exe.WriteFile("Music/action_world2.ogg");
    for (const std::string* document : {&noDocument, &wrongRoot, static_cast<const std::string*>(nullptr)})
    {
        SCOPED_TRACE(document ? *document : "level 1 only");
        if (!document)
            Stats(1, Key("iTime", "90"));
        else if (!document->empty())
            Document("Levels/Stats.xml", *document);
        CLevelManager::DestroyInstance();
        CXmlCache::DestroyInstance();
        const int named =
            log.Count("Warning! The level stats hold no Episode 1 Level 30; the defaults of a level of "
                      "world 2 are used.");
        FullLevel(1, 30);
        Game()->m_iEpisode = 1;
        Game()->m_iLevel = 30;
        CAIGameLogic* logic = Field();
        Step();
        EXPECT_EQ(logic->m_Balls.size(), 32u * 32u);
        EXPECT_EQ(logic->m_iTimeTotal, 240 * 60); // never a time of zero
        int timeOut = 0, delay = 0;
        CBroker::Instance()->GetIntSubParameter("Combometer\\iTimeOutTime", timeOut);
        CBroker::Instance()->GetIntSubParameter("Combometer\\iFaloffComboDelay", delay);
        EXPECT_EQ(timeOut, 360);
        EXPECT_EQ(delay, 120);
        const CLevelStats* stats = CLevelManager::Instance()->GetLevelStatsOrDefaults(0, 29);
        ASSERT_NE(stats, nullptr);
        EXPECT_EQ(stats->iNumColors, 5);
        EXPECT_EQ(stats->sLevelMusic, "action_world2.ogg");
        EXPECT_EQ(stats->sPuzzleName, "");
        EXPECT_EQ(CheckInvariants(5), "");
        // Play and a restart of the level name it no more.
        Run(5);
        logic->RestartLevel();
        Run(5);
        EXPECT_EQ(log.Count("Warning! The level stats hold no Episode 1 Level 30; the defaults of a level of "
                            "world 2 are used."),
                  named + 1);
        delete fieldEntity;
        fieldEntity = nullptr;
    }
    // A world without music of its own takes the first world's, when there is one.
    EXPECT_EQ(CLevelManager::WorldDefaults(3).sLevelMusic, "");
    exe.WriteFile("Music/action_world1.ogg");
    EXPECT_EQ(CLevelManager::WorldDefaults(3).sLevelMusic, "action_world1.ogg");
    EXPECT_EQ(CLevelManager::WorldDefaults(0).sLevelMusic, "action_world1.ogg");
}

TEST_F(FieldRulesTest, AWholeLevelStartsAndSettlesHeadless)
{
    LevelFile(1, 1, {"..s.g.", ".L..c.", "3.##..", "..4..."});
    Stats(1, Key("iNumColors", "5"));
    Game()->m_iEpisode = 1;
    Game()->m_iLevel = 1;
    CAIGameLogic* logic = Field();
    EXPECT_TRUE(RunUntilQuiet());
    EXPECT_EQ(CheckInvariants(5), "") << Lattice();
    EXPECT_TRUE(logic->FindMove(nullptr, nullptr));
    // Take a line out by hand: the field falls, refills and settles again.
    std::vector<CFieldBall*> some{logic->Cell(31, 0).m_pBall, logic->Cell(30, 0).m_pBall};
    ASSERT_NE(some[0], nullptr);
    ASSERT_NE(some[1], nullptr);
    logic->RemoveBalls(some, false, true, false);
    logic->m_iFieldState = 1;
    EXPECT_TRUE(RunUntilQuiet()) << logic->m_iFieldState << " " << logic->m_iScaleLeft << "\n" << Lattice();
    EXPECT_EQ(CheckInvariants(5), "");
    int empty = 0;
    for (const CFieldCell& cell : logic->m_Cells)
        empty += !cell.m_bHole && !cell.m_pBall;
    EXPECT_EQ(empty, 0);
}

} // namespace

namespace
{

using LevelFlowTest = FieldRulesTest;

TEST_F(LevelFlowTest, NextLevelGoesOnAndWrapsToTheEpisodesFirstLevel)
{
    FullLevel(1, 2);
    Stats(2, Key("iNumColors", "3"));
    CAIGameLogic* logic = StartedField();
    logic->m_bLevelComplete = true;
    logic->m_BallsStats[2] = 7;
    logic->NextLevel();
    EXPECT_EQ(Game()->m_iLevel, 2);
    EXPECT_FALSE(logic->m_bLevelComplete);
    EXPECT_EQ(logic->m_BallsStats[2], 0);
    EXPECT_EQ(logic->m_Balls.size(), 32u * 32u);
    logic->NextLevel(); // there is no level 3
    EXPECT_EQ(Game()->m_iLevel, 1);
    EXPECT_EQ(CheckInvariants(3), "");
}

TEST_F(LevelFlowTest, ARestartStartsTheLevelAfreshAndEndsTheFadeOut)
{
    Stats(1, Key("iNumColors", "3"));
    CAIGameLogic* logic = StartedField();
    logic->m_iTimeTotal = 100;
    logic->m_iTimeLeft = 1;
    logic->m_bTimerStarted = true; // as at the end of the spawn-in
    logic->UpdateTimer();
    ASSERT_TRUE(logic->m_bLevelFailed);
    const std::int32_t fade = logic->m_iFadeOutID;
    ASSERT_NE(fade, -1);
    logic->RestartLevel();
    EXPECT_FALSE(logic->m_bLevelFailed);
    EXPECT_EQ(logic->m_iFadeOutID, -1);
    EXPECT_TRUE(Manager()->GetEntityByID(fade) == nullptr || Manager()->GetEntityByID(fade)->m_bKilled);
    EXPECT_EQ(logic->m_iTimeLeft, logic->m_iTimeTotal);
    EXPECT_EQ(CheckInvariants(3), "");
}

} // namespace

namespace
{

// The move search written plainly (a list of candidate indices with removals), to hold the
// field's faster search to the same draws.
std::pair<CFieldBall*, CFieldBall*> PlainFindMove(CAIGameLogic* logic)
{
    logic->SnapshotField();
    std::vector<std::pair<CFieldCell*, CFieldCell*>> candidates;
    std::vector<bool> visited(32 * 32, false);
    auto blocked = [](const CFieldCell* cell)
    { return cell->m_bLocked || cell->m_bHole || cell->m_bRayBlocked || cell->m_bCovered; };
    for (CFieldCell& cell : logic->m_Cells)
    {
        if (!cell.m_pBall || cell.m_pBall->m_iColor == 8)
            continue;
        visited[cell.m_iRow * 32 + cell.m_iColumn] = true;
        if (blocked(&cell))
            continue;
        for (CFieldCell* n : cell.m_Neighbours)
            if (n->m_pBall && n->m_pBall->m_iColor != 8 && !visited[n->m_iRow * 32 + n->m_iColumn] && !blocked(n) &&
                n->m_iColor != cell.m_iColor)
                candidates.push_back({&cell, n});
    }
    for (CFieldBall* ball : logic->m_Balls)
        if (ball->m_iColor == 8 && !logic->Cell(ball->m_iRow, ball->m_iColumn).m_bCovered)
            candidates.push_back({&logic->Cell(ball->m_iRow, ball->m_iColumn), &logic->Cell(ball->m_iRow, ball->m_iColumn)});
    std::vector<int> indices;
    for (int i = 0; i < static_cast<int>(candidates.size()); ++i)
        indices.push_back(i);
    while (!indices.empty())
    {
        const int k = plat::Random() * static_cast<int>(indices.size()) / 32768;
        auto [ca, cb] = candidates[indices[k]];
        CFieldBall* a = ca->m_pBall;
        CFieldBall* b = cb->m_pBall;
        if (ca == cb)
            return {a, a};
        std::swap(a->m_iColor, b->m_iColor);
        const bool line = logic->DetonateLines(true);
        std::swap(a->m_iColor, b->m_iColor);
        if (line)
            return {a, b};
        indices.erase(indices.begin() + k);
    }
    return {nullptr, nullptr};
}

TEST_F(FieldRulesTest, TheMoveSearchDrawsItsCandidatesInThePlainOrder)
{
    Stats(1, Key("iNumColors", "5"));
    CAIGameLogic* logic = StartedField();
    for (std::uint32_t seed : {1u, 2u, 77u, 4096u, 99999u})
    {
        plat::SeedRandom(seed);
        CFieldBall* a = nullptr;
        CFieldBall* b = nullptr;
        ASSERT_TRUE(logic->FindMove(&a, &b));
        plat::SeedRandom(seed);
        const auto plain = PlainFindMove(logic);
        EXPECT_EQ(a, plain.first) << seed;
        EXPECT_EQ(b, plain.second) << seed;
    }
}

} // namespace

namespace
{

TEST_F(FieldRulesTest, EachDetonationOfAChainIsLoggedAsOneComboWhenTheFieldRests)
{
    CAIGameLogic* logic = EmptyField();
    Board({"111", "222"});
    EXPECT_TRUE(logic->DetonateLines(false));
    EXPECT_EQ(logic->m_iCombo, 1);
    for (int i = 0; i < 100 && logic->m_iFieldState == 1; ++i)
        logic->UpdateFalling();
    EXPECT_EQ(log.Count("Combo: 1"), 1);
    EXPECT_EQ(logic->m_ComboStats[0], 1);
    logic->RefillField(); // the count restarts with every refill step
    EXPECT_EQ(logic->m_iCombo, 0);
}

} // namespace
