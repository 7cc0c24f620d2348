// The game logic: its parameters and the broker values it writes when made, the cell set-up
// (neighbours, links, sweep chain, centres), the first tick's level choice and retry, the cache
// rebuild run, and the instance pointer.
#include "app/command_line.h"
#include "app/input/input_device_mouse.h"
#include "core/user_notice.h"
#include "tests/game/field_fixture.h"
#include "tests/support/piped_stderr.h"

#include <cmath>
#include <set>

namespace
{

struct GameLogicTest : FieldTest
{
    // What a refused level shows: the first world's background and the message entity, plain.
    void PlainBackgroundAndMessage()
    {
        const std::string model = "<Model FileName=\"Plain.xml\"/>" + AIList("", "CAINoPhysics");
        EntityFile("Backgrounds/1/Background.xml", "Background 1", model);
        EntityFile("message.xml", "Universal Text Message", model);
        registry.push_back({"Universal Text Message", "message.xml"});
        Registry(registry);
        Manager()->DestroyInstance();
    }
    // The refusal's messages alive now: one stands while a refused level does.
    static int RefusalMessages()
    {
        int count = 0;
        for (const auto* list : {&Manager()->GetActiveEntities(), &Manager()->GetNewEntities()})
            for (const CEntity* entity : *list)
                count += entity->m_sName == "Universal Text Message" && !entity->m_bKilled;
        return count;
    }
};

TEST_F(GameLogicTest, RegisteredUnderItsNameAndPublished)
{
    CAIGameLogic* logic = Field();
    ASSERT_NE(logic, nullptr);
    EXPECT_TRUE(logic->m_bFirstTick);
    EXPECT_EQ(logic->m_BallPointers.size(), 10u);
    EXPECT_EQ(logic->m_iPuzzleEntityID, -1);
    EXPECT_EQ(logic->m_iHintArrowID, -1);
    EXPECT_EQ(logic->m_iArmedBonusAmount, 1);
    EXPECT_EQ(logic->m_iTimeLeft, 1000);
}

TEST_F(GameLogicTest, ParameterDefaults)
{
    CAIGameLogic* logic = Field();
    EXPECT_EQ(logic->m_iSwappingTime, 30);
    EXPECT_EQ(logic->m_iDoubleClickTime, 15);
    EXPECT_EQ(logic->m_iScaleTime, 20);
    EXPECT_EQ(logic->m_iBallsHighLightDistance2, 1296);
    EXPECT_EQ(logic->m_iTilesBlowDistance2, 1156);
    EXPECT_EQ(logic->m_iRayAppearTime, 60);
    EXPECT_EQ(logic->m_iLockCounterBlinkTime, 150);
    EXPECT_EQ(logic->m_iMoveHintsDelay, 100);
    EXPECT_FLOAT_EQ(logic->m_fMusicCrossFadeOutSpeed, 0.1f);
    EXPECT_FLOAT_EQ(logic->m_fBallsFallAcceleration, 0.1f);
    EXPECT_EQ(logic->m_iTilesGlarePeriodMax, 600);
    EXPECT_EQ(logic->m_ClockBonusTimes[2], 20);
    EXPECT_EQ(logic->m_TransparencyBonusTimes[0], 20); // a default is already in ticks
    EXPECT_EQ(logic->m_BonusCapacity[4], 100);
    EXPECT_FLOAT_EQ(logic->m_fFieldNetEdgeMargins, 1.6f);
}

TEST_F(GameLogicTest, ParametersAreConverted)
{
    CAIGameLogic* logic =
        Field(Key("fSwappingTime", "0.35") + Key("fScaleTime", "2") + Key("iBallsHighLightDistance", "37") +
              Key("fTimerInertialSpeed", "6") + Key("fMusicCrossFadeInSpeed", "50") +
              Key("fMusicMixVolumeBase", "80") + Key("sHammerRadii", "10;20") +
              Key("sKeyRadii", ",1,2,,3,4") + Key("sClockBonusTimes", "5.9, 6.2, 7.8") +
              Key("sTransparencyBonusTimes", "0.35") + Key("sBallsExplosionSounds", "a,b;;c") +
              Key("iBonus3Capacity", "0") + Key("p3ComboEnergyLineDestination", "1,2,3") +
              "<SparksVertexColorsTable><C Value=\"FF00FF00\"/><C/></SparksVertexColorsTable>");
    EXPECT_EQ(logic->m_iSwappingTime, 21); // single precision, truncated
    EXPECT_EQ(logic->m_iScaleTime, 120);
    EXPECT_EQ(logic->m_iBallsHighLightDistance2, 1369);
    EXPECT_FLOAT_EQ(logic->m_fTimerInertialSpeed, 0.1f);
    EXPECT_FLOAT_EQ(logic->m_fMusicCrossFadeInSpeed, 0.5f);
    EXPECT_FLOAT_EQ(logic->m_fMusicMixVolumeBase, 0.8f);
    // A shorter list leaves the rest at their defaults; pieces past the third are ignored.
    EXPECT_EQ((std::vector<float>{logic->m_HammerRadii[0], logic->m_HammerRadii[1], logic->m_HammerRadii[2]}),
              (std::vector<float>{10, 20, 0}));
    EXPECT_EQ((std::vector<float>{logic->m_KeyRadii[0], logic->m_KeyRadii[1], logic->m_KeyRadii[2]}),
              (std::vector<float>{1, 2, 3}));
    EXPECT_EQ((std::vector<int>{logic->m_ClockBonusTimes[0], logic->m_ClockBonusTimes[1],
                                logic->m_ClockBonusTimes[2]}),
              (std::vector<int>{5, 6, 7}));
    EXPECT_EQ((std::vector<int>{logic->m_TransparencyBonusTimes[0], logic->m_TransparencyBonusTimes[1]}),
              (std::vector<int>{21, 20}));
    EXPECT_EQ(logic->m_BallsExplosionSounds, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(logic->m_SparksVertexColors, (std::vector<std::uint32_t>{0xFF00FF00u, 0xFFFFFFFFu}));
    EXPECT_FLOAT_EQ(logic->m_p3ComboEnergyLineDestination.z, 3.0f);
    // A capacity of 0 shows no progress rather than dividing by it.
    logic->m_BonusProgress[2] = 5;
    logic->m_BonusProgress[0] = 25;
    logic->m_bFirstTick = false;
    Step();
    float progress = -1;
    CBroker::Instance()->GetFloatSubParameter("Bonuses\\Bonus3\\fProgress", progress);
    EXPECT_EQ(progress, 0.0f);
    CBroker::Instance()->GetFloatSubParameter("Bonuses\\Bonus1\\fProgress", progress);
    EXPECT_FLOAT_EQ(progress, 25.0f);
}

TEST_F(GameLogicTest, BrokerValuesOfANewGame)
{
    CBroker::Instance()->SetIntSubParameter("Game\\Score\\iScore", 77);
    Field(Key("iNumberOfLives", "3") + Key("iBonus2Amount", "4"));
    CBroker* broker = CBroker::Instance();
    int lives = -1, score = -1, amount = -1, absent = -1;
    broker->GetIntSubParameter("Game\\iLives", lives);
    broker->GetIntSubParameter("Game\\Score\\iScore", score);
    broker->GetIntSubParameter("Bonuses\\Bonus2\\iAmount", amount);
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(amount, 4);
    EXPECT_FALSE(broker->GetIntSubParameter("Bonuses\\Bonus1\\iAmount", absent));
    float progress = -1;
    EXPECT_TRUE(broker->GetFloatSubParameter("Bonuses\\Bonus5\\fProgress", progress));
    EXPECT_EQ(progress, 0.0f);
}

TEST_F(GameLogicTest, WithoutLivesTheGameStartsWithNone)
{
    Field();
    int lives = -1;
    CBroker::Instance()->GetIntSubParameter("Game\\iLives", lives);
    EXPECT_EQ(lives, 0);
}

TEST_F(GameLogicTest, AResumedGameKeepsItsLivesScoreAndBonuses)
{
    CBroker* broker = CBroker::Instance();
    broker->SetIntSubParameter("Game\\iLives", 2);
    broker->SetIntSubParameter("Game\\Score\\iScore", 500);
    broker->SetIntSubParameter("Bonuses\\Bonus2\\iAmount", 1);
    Game()->m_bResumeGame = true;
    Field(Key("iNumberOfLives", "3") + Key("iBonus2Amount", "4"));
    int lives = -1, score = -1, amount = -1;
    broker->GetIntSubParameter("Game\\iLives", lives);
    broker->GetIntSubParameter("Game\\Score\\iScore", score);
    broker->GetIntSubParameter("Bonuses\\Bonus2\\iAmount", amount);
    EXPECT_EQ(lives, 2);
    EXPECT_EQ(score, 500);
    EXPECT_EQ(amount, 1);
}

// ----- the cell set-up -----

class CellSetUpTest : public FieldTest
{
  public:
    // The field set up on a level of the given rows (file order).
    CAIGameLogic* SetUp(const std::vector<std::string>& rows, const std::string& attributes = "")
    {
        LevelFile(1, 1, rows, attributes);
        CAIGameLogic* logic = Field();
        EXPECT_TRUE(CLevelManager::Instance()->LoadLevel(1, 1));
        logic->StartLevel(0, 0);
        return logic;
    }
};

TEST_F(CellSetUpTest, CornersHaveTwoNeighboursAndTheLinksEndOnTheLastRowAndColumn)
{
    CAIGameLogic* logic = SetUp(std::vector<std::string>(32, std::string(32, '.')));
    for (auto [r, c] : {std::pair{0, 0}, {0, 31}, {31, 0}, {31, 31}})
        EXPECT_EQ(logic->Cell(r, c).m_Neighbours.size(), 2u) << r << "," << c;
    EXPECT_EQ(logic->Cell(5, 7).m_Neighbours,
              (std::vector<CFieldCell*>{&logic->Cell(6, 7), &logic->Cell(5, 8), &logic->Cell(4, 7),
                                        &logic->Cell(5, 6)}));
    for (int i = 0; i < 32; ++i)
    {
        EXPECT_EQ(logic->Cell(31, i).m_pNextRow, nullptr);
        EXPECT_EQ(logic->Cell(i, 31).m_pNextColumn, nullptr);
    }
    EXPECT_EQ(logic->Cell(30, 4).m_pNextRow, &logic->Cell(31, 4));
    EXPECT_EQ(logic->Cell(4, 30).m_pNextColumn, &logic->Cell(4, 31));
    EXPECT_EQ(logic->Cell(9, 12).m_iRow, 9);
    EXPECT_EQ(logic->Cell(9, 12).m_iColumn, 12);
    EXPECT_EQ(logic->Cell(9, 12).m_iTileHitTick, -1);
}

TEST_F(CellSetUpTest, CellsBesideHolesListOnlyTheOthers)
{
    // File row i is lattice column i; file cell k is lattice row 31 - k. '#' at file (1, 1) is
    // the hole (30, 1).
    std::vector<std::string> rows(32, std::string(32, '.'));
    rows[1][1] = '#';
    CAIGameLogic* logic = SetUp(rows);
    ASSERT_TRUE(logic->Cell(30, 1).m_bHole);
    EXPECT_TRUE(logic->Cell(30, 1).m_Neighbours.empty());
    EXPECT_EQ(logic->Cell(30, 1).m_pNextRow, nullptr);
    EXPECT_EQ(logic->Cell(29, 1).m_pNextRow, nullptr); // its row link would lead into the hole
    EXPECT_EQ(logic->Cell(30, 0).m_pNextColumn, nullptr);
    EXPECT_EQ(logic->Cell(29, 1).m_Neighbours,
              (std::vector<CFieldCell*>{&logic->Cell(29, 2), &logic->Cell(28, 1), &logic->Cell(29, 0)}));
    EXPECT_EQ(logic->Cell(31, 1).m_Neighbours.size(), 2u);
}

TEST_F(CellSetUpTest, TheSweepChainVisitsEveryCellOnceFromTheFarCorner)
{
    CAIGameLogic* logic = SetUp({"..#", "...", "..."}); // holes stay in the chain
    std::set<const CFieldCell*> seen;
    const CFieldCell* cell = &logic->Cell(31, 31);
    const CFieldCell* last = nullptr;
    int previousSum = 62;
    for (; cell; cell = cell->m_pNextInSweep)
    {
        ASSERT_TRUE(seen.insert(cell).second) << "visited twice";
        const int sum = cell->m_iRow + cell->m_iColumn;
        ASSERT_LE(sum, previousSum);
        if (last && sum == previousSum)
        {
            ASSERT_LT(cell->m_iRow, last->m_iRow); // within one sum by falling row
        }
        previousSum = sum;
        last = cell;
    }
    EXPECT_EQ(seen.size(), 1024u);
    EXPECT_EQ(last, &logic->Cell(0, 0));
}

TEST_F(CellSetUpTest, CentresFollowTheTurnedSquare)
{
    CAIGameLogic* logic = SetUp(std::vector<std::string>(32, std::string(32, '.')), "p3Origin=\"400,300,0\"");
    const CFieldCell& cell = logic->Cell(15, 16);
    EXPECT_NEAR(cell.m_fX, 320.0f + 25.6f * std::cos(3.14159265f / 4), 1e-3);
    EXPECT_NEAR(cell.m_fY, 240.0f, 1e-3);
    // (0, 0) has the smallest y, (31, 31) the largest; x grows with the column.
    EXPECT_LT(logic->Cell(0, 0).m_fY, logic->Cell(0, 1).m_fY);
    EXPECT_GT(logic->Cell(31, 31).m_fY, logic->Cell(31, 30).m_fY);
    EXPECT_GT(logic->Cell(3, 4).m_fX, logic->Cell(3, 3).m_fX);
    EXPECT_LT(logic->Cell(4, 3).m_fX, logic->Cell(3, 3).m_fX);
}

TEST_F(CellSetUpTest, TheOriginComesFromTheLevel)
{
    LevelFile(1, 2, std::vector<std::string>(32, std::string(32, '.')), "p3Origin=\"500,400,0\"");
    CAIGameLogic* logic = Field();
    ASSERT_TRUE(CLevelManager::Instance()->LoadLevel(1, 2));
    logic->StartLevel(0, 1);
    const plat::Vec2 centre = logic->GetCellCentre(15, 16);
    EXPECT_NEAR(centre.y, 320.0f, 1e-3);
    EXPECT_NEAR(centre.x, 400.0f + 25.6f * std::cos(3.14159265f / 4), 1e-3);
}

TEST_F(CellSetUpTest, BallsTakeTheirAtlasQuarterAndStandOnTheirCell)
{
    CAIGameLogic* logic = SetUp(std::vector<std::string>(32, std::string(32, '.')));
    logic->ClearLevel(false); // the balls of the case alone
    logic->SetUpCells();
    for (auto [colour, u, v] : {std::tuple{5, 0.25f, 0.25f}, {8, 0.0f, 0.5f}, {3, 0.75f, 0.0f}})
    {
        CFieldBall* ball = PutBall(10, colour, colour);
        ASSERT_NE(ball->m_pEntity, nullptr);
        ASSERT_NE(ball->m_pEntity->m_pModel, nullptr);
        for (int stage = 0; stage < 2; ++stage)
        {
            EXPECT_FLOAT_EQ(ball->m_pEntity->m_pModel->m_matTexture[stage].m[2][0], u) << colour;
            EXPECT_FLOAT_EQ(ball->m_pEntity->m_pModel->m_matTexture[stage].m[2][1], v) << colour;
        }
        EXPECT_FLOAT_EQ(ball->m_pEntity->m_mLocal.m[3][0], logic->Cell(10, colour).m_fX);
        EXPECT_FLOAT_EQ(ball->m_pEntity->m_mLocal.m[3][2], 0.94f);
        EXPECT_GE(ball->m_fSpin, 0.0f);
        EXPECT_LT(ball->m_fSpin, 2 * 3.1416f);
    }
    EXPECT_EQ(CheckInvariants(7), "");
    // A ball scaled down keeps its size through the turn.
    CFieldBall* ball = logic->m_Balls[0];
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            ball->m_pEntity->m_mLocal.m[row][col] *= 0.5f;
    ball->m_fSpin = 0.0f;
    logic->PlaceBallEntity(ball, false);
    EXPECT_FLOAT_EQ(ball->m_pEntity->m_mLocal.m[0][0], 0.5f);
    EXPECT_FLOAT_EQ(ball->m_pEntity->m_mLocal.m[2][2], 0.5f);
}

// Each tile kind shows its own row of the eight-row tiles' atlas (a quarter step would wrap the
// colour tiles 4 to 6 onto the gold, card and colour rows); kind 7 is not shown at all.
TEST_F(CellSetUpTest, EachTileKindShowsItsOwnAtlasRow)
{
    SetUp(std::vector<std::string>(32, std::string(32, '.')));
    std::vector<float> rows;
    for (int kind = 0; kind <= 7; ++kind)
    {
        CEntity* tile = Manager()->CreateEntityByName("Tile");
        ASSERT_NE(tile, nullptr);
        ASSERT_NE(tile->m_pModel, nullptr);
        CAIGameLogic::SetTileTexture(tile, kind);
        for (int stage = 0; stage < 2; ++stage)
        {
            EXPECT_FLOAT_EQ(tile->m_pModel->m_matTexture[stage].m[2][0], 0.0f) << kind;
            EXPECT_FLOAT_EQ(tile->m_pModel->m_matTexture[stage].m[2][1], kind / 8.0f) << kind;
        }
        EXPECT_EQ(tile->m_bVisible, kind != 7) << kind;
        rows.push_back(tile->m_pModel->m_matTexture[0].m[2][1]);
    }
    // Seven kinds, seven rows apart, all inside the texture.
    for (int kind = 1; kind <= 6; ++kind)
        EXPECT_GE(rows[kind] - rows[kind - 1], 0.125f - 1e-6f) << kind;
    EXPECT_LT(rows[6] + 0.125f, 1.0f + 1e-6f);
}

TEST_F(CellSetUpTest, ClearLevelDeletesTheBallsAndTheirEntities)
{
    CAIGameLogic* logic = SetUp(std::vector<std::string>(32, std::string(32, '.')));
    const std::int32_t id = PutBall(3, 3, 1)->m_iEntityID;
    PutBall(3, 4, 2);
    ASSERT_TRUE(Manager()->ContainsEntityID(id));
    logic->ClearLevel(false);
    EXPECT_TRUE(logic->m_Balls.empty());
    EXPECT_EQ(logic->Cell(3, 3).m_pBall, nullptr);
    EXPECT_FALSE(Manager()->ContainsEntityID(id));
}

TEST_F(CellSetUpTest, AResetSceneDeletingTheBallsFirstIsSafe)
{
    SetUp(std::vector<std::string>(32, std::string(32, '.')));
    // Balls made before the field entity is deleted: the reset deletes the entities in list
    // order, so the balls' entities may go first; the logic must not delete them again.
    PutBall(3, 3, 1);
    Current("ResetScene");
    CSceneManager::Instance()->ResetScene();
    CSceneManager::Instance()->Update();
    Manager()->DeleteAllEntities();
    EXPECT_EQ(CAIGameLogic::s_pInstance, nullptr);
}

// ----- the first tick -----

TEST_F(GameLogicTest, FirstTickStoresMinusOneBackAsOne)
{
    FullLevel(1, 1);
    Game()->m_iEpisode = -1;
    Game()->m_iLevel = -1;
    CAIGameLogic* logic = Field();
    Step();
    EXPECT_FALSE(logic->m_bFirstTick);
    EXPECT_EQ(Game()->m_iEpisode, 1);
    EXPECT_EQ(Game()->m_iLevel, 1);
    EXPECT_EQ(log.Count("Load level: Episode 1, Level 1"), 1);
    EXPECT_EQ(logic->m_iLevelStartTick, 0);
    EXPECT_FALSE(logic->Cell(0, 0).m_bHole);
}

TEST_F(GameLogicTest, LevelZeroIsPlayedAsOneAndKept)
{
    FullLevel(2, 1);
    Game()->m_iEpisode = 2;
    Game()->m_iLevel = 0;
    CAIGameLogic* logic = Field();
    Step();
    EXPECT_FALSE(logic->m_bFirstTick);
    EXPECT_EQ(Game()->m_iLevel, 0);
    EXPECT_EQ(log.Count("Load level: Episode 2, Level 1"), 1);
}

TEST_F(GameLogicTest, AFailedLoadIsRetriedEveryTickAndLoggedOnce)
{
    Game()->m_iEpisode = 1;
    Game()->m_iLevel = 4;
    CAIGameLogic* logic = Field();
    Run(5);
    EXPECT_TRUE(logic->m_bFirstTick);
    EXPECT_EQ(log.Count("Load level: Episode 1, Level 4"), 1);
    EXPECT_EQ(log.Count("Load level: Failed!"), 1);
    EXPECT_EQ(log.Count("e1l4.lbm"), 1); // the failed read
    FullLevel(1, 4);                     // the level appears: the next try loads it
    Step();
    EXPECT_FALSE(logic->m_bFirstTick);
    EXPECT_EQ(logic->m_iTick, 6);
}

TEST_F(GameLogicTest, LevelTimesAreReadIntoWhatTheTimersTicksCanCount)
{
    FullLevel(1, 1);
    const struct
    {
        const char* time;
        int seconds;
        bool warned;
    } cases[] = {
        {"0", 0, false}, // the timer does not run
        {"-5", 0, true},
        {"2147483647", CLevelManager::kMaxTime, true},
        {"35791394", 35791394, false}, // the longest that fits
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.time);
        CLevelManager::DestroyInstance(); // the statistics are read once, by a new manager
        CXmlCache::DestroyInstance();     // the document changed under the same name
        Stats(1, Key("iNumColors", "4") + Key("iTime", test.time));
        const int warnings = log.Count("Warning! iTime");
        delete fieldEntity;
        Game()->m_iEpisode = 1;
        Game()->m_iLevel = 1;
        CAIGameLogic* logic = Field();
        Step();
        ASSERT_FALSE(logic->m_bFirstTick);
        EXPECT_EQ(logic->m_iTimeTotal, test.seconds * 60);
        EXPECT_EQ(logic->m_iTimeLeft, test.seconds * 60);
        EXPECT_EQ(log.Count("Warning! iTime"), warnings + (test.warned ? 1 : 0));
    }
    EXPECT_EQ(log.Count("Warning! iTime 2147483647 of the level stats (Episode 1 Level 1) is outside "
                        "0..35791394; 35791394 is used."),
              1);
}

TEST_F(GameLogicTest, ARefusedLevelSaysSoOverTheFirstBackgroundAndReturnsToTheMenuOnce)
{
    // The background covers the screen: no picture of an earlier frame stays under the message.
    PlainBackgroundAndMessage();
    const struct
    {
        const char* attributes;
        std::vector<std::string> rows; // none: a document of another root
        const char* why;
    } cases[] = {
        {"", {"#"}, "the level has no playable cell"},
        {"p3Origin=\"nan,300,0\"", {"."}, "p3Origin is not a finite point"},
        {"p3Origin=\"1e30,-1e30,0\"",
         {"...", "..."},
         "p3Origin 1e+30,-1e+30 puts every cell of the level off the screen"},
        {"p3Origin=\"20000,300,0\"",
         {"...", "..."},
         "p3Origin 20000,300 puts every cell of the level off the screen"},
        {"", std::vector<std::string>(32, std::string(32, 's')), "no ball of the level can ever be moved"},
        {"", {}, "it is not a level"},
    };
    const char* const said = "Error! The level e1l4.xml cannot be played; back to the menu.";
    const std::string file = (exe.Path() / "Levels/e1l4.lbm").string();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        if (c.rows.empty())
            Document("Levels/e1l4.xml", "<Levels><Row><Cell iColor=\"1\"/></Row></Levels>");
        else
            LevelFile(1, 4, c.rows, c.attributes);
        CXmlCache::DestroyInstance(); // the document changed under the same name
        ForgetSaidToUser();           // each case as a run of its own
        const int saids = log.Count(said);
        Game()->m_iEpisode = 1;
        Game()->m_iLevel = 4;
        CAIGameLogic* logic = Field();
        PipedStderr stderrText;
        Step();
        // Said on standard error too, with the file and what is wrong with it.
        const std::string told = stderrText.Text();
        EXPECT_EQ(told.rfind("zephon: Level 4 cannot be played: " + file + ": ", 0), 0u) << told;
        EXPECT_NE(told.find(c.why), std::string::npos) << told;
        EXPECT_NE(told.find("; the game goes back to the menu, and nothing is saved for it.\n"),
                  std::string::npos)
            << told;
        const int refusals = log.Count(c.why);
        EXPECT_FALSE(logic->m_bFirstTick);
        ASSERT_NE(logic->m_pBackgroundEntity, nullptr);
        EXPECT_EQ(logic->m_pBackgroundEntity->m_sName, "Background 1");
        CEntity* message = Manager()->GetEntityByID(logic->m_iRefusedMessageID);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->m_sText, "This level cannot be played");
        EXPECT_TRUE(logic->m_Balls.empty());
        // While the player reads it nothing is tried again, logged again or shown again.
        Run(20);
        EXPECT_EQ(RefusalMessages(), 1);
        EXPECT_EQ(log.Count(c.why), refusals);
        EXPECT_EQ(log.Count(said), saids + 1);
        EXPECT_TRUE(CMessagesBroker::Instance()->m_PendingMessages.empty());
        // The message gone, back to the menu, asked once.
        message->Kill();
        for (int i = 0; i < 3 && CMessagesBroker::Instance()->m_PendingMessages.empty(); ++i)
            Step(); // the killed message leaves with the entities' deletion step
        std::vector<std::string> posted;
        for (const CMessagesBroker::tMessage& m : CMessagesBroker::Instance()->m_PendingMessages)
            posted.push_back(std::to_string(m.m_Type) + ":" + m.m_Argument);
        EXPECT_EQ(posted, (std::vector<std::string>{std::to_string(MT_ResetScene) + ":",
                                                    std::to_string(MT_LoadScene) + ":StartUp.xml"}));
        CMessagesBroker::Instance()->m_PendingMessages.clear();
        Step();
        EXPECT_TRUE(CMessagesBroker::Instance()->m_PendingMessages.empty());
        delete fieldEntity;
        fieldEntity = nullptr;
    }
}

TEST_F(GameLogicTest, ANextLevelThatFallsBackToARefusedFirstLevelIsRefusedToo)
{
    FullLevel(1, 4);
    LevelFile(1, 1, {"#"}); // no playable cell; level 5 is missing
    Game()->m_iEpisode = 1;
    Game()->m_iLevel = 4;
    CAIGameLogic* logic = Field();
    Step();
    ASSERT_FALSE(logic->m_Balls.empty());
    logic->NextLevel();
    EXPECT_TRUE(logic->m_bLevelRefused);
    EXPECT_TRUE(logic->m_Balls.empty());
    EXPECT_EQ(log.Count("Error! The level e1l1.xml cannot be played; back to the menu."), 1);
    for (int i = 0; i < 3 && CMessagesBroker::Instance()->m_PendingMessages.empty(); ++i)
        Step(); // no message entity here: the menu is asked for at once
    ASSERT_EQ(CMessagesBroker::Instance()->m_PendingMessages.size(), 2u);
    EXPECT_EQ(CMessagesBroker::Instance()->m_PendingMessages.front().m_Type, MT_ResetScene);
    CMessagesBroker::Instance()->m_PendingMessages.clear();
}

// The next level is there but cannot be played: it is refused and said, and the game goes back
// to the menu; the player is not sent to the episode's first level in its place.
TEST_F(GameLogicTest, ANextLevelThatIsThereButCannotBePlayedIsRefusedNotSkipped)
{
    FullLevel(1, 1);
    FullLevel(1, 4);
    LevelFile(1, 5, {"#"}); // no playable cell
    Game()->m_iEpisode = 1;
    Game()->m_iLevel = 4;
    CAIGameLogic* logic = Field();
    Step();
    ASSERT_FALSE(logic->m_Balls.empty());
    PipedStderr stderrText;
    logic->NextLevel();
    const std::string told = stderrText.Text();
    EXPECT_TRUE(logic->m_bLevelRefused);
    EXPECT_TRUE(logic->m_Balls.empty());
    EXPECT_EQ(Game()->m_iLevel, 4);
    EXPECT_EQ(log.Count("Error! The level e1l5.xml cannot be played; back to the menu."), 1);
    EXPECT_NE(told.find("zephon: Level 5 cannot be played: "), std::string::npos) << told;
    EXPECT_NE(told.find("e1l5.lbm: the level has no playable cell"), std::string::npos) << told;
    for (int i = 0; i < 3 && CMessagesBroker::Instance()->m_PendingMessages.empty(); ++i)
        Step();
    ASSERT_EQ(CMessagesBroker::Instance()->m_PendingMessages.size(), 2u);
    EXPECT_EQ(CMessagesBroker::Instance()->m_PendingMessages.front().m_Type, MT_ResetScene);
    CMessagesBroker::Instance()->m_PendingMessages.clear();
}

TEST_F(GameLogicTest, TheTestLevelModePlaysTmpLevel)
{
    Document("Levels/TmpLevel.xml", LevelXml({".#.", "...", "..."}));
    Game()->m_bTestLevel = true;
    CAIGameLogic* logic = Field();
    Step();
    EXPECT_FALSE(logic->m_bFirstTick);
    EXPECT_EQ(log.Count("Load level: TmpLevel.xml"), 1);
    EXPECT_FALSE(logic->Cell(31, 0).m_bHole);
    EXPECT_TRUE(logic->Cell(30, 0).m_bHole);
}

TEST_F(GameLogicTest, ARefusedTestLevelIsShownRefusedAndReadAgainOnceItChanges)
{
    PlainBackgroundAndMessage();
    // An editor's first save: every cell a tile, no move.
    Document("Levels/TmpLevel.xml", LevelXml(std::vector<std::string>(32, std::string(32, 's'))));
    Game()->m_bTestLevel = true;
    CAIGameLogic* logic = Field();
    Step();
    const auto message = [&] { return Manager()->GetEntityByID(logic->m_iRefusedMessageID); };
    EXPECT_TRUE(logic->m_bFirstTick);
    ASSERT_NE(message(), nullptr);
    EXPECT_EQ(message()->m_sText, "This level cannot be played");
    ASSERT_NE(logic->m_pBackgroundEntity, nullptr);
    EXPECT_EQ(log.Count("Error! The level TmpLevel.xml cannot be played; it is read again once it changes."),
              1);
    // While the file stays as it is, it is not read again and the game stays: no way to the
    // menu is asked for, one message stands, and a message that has gone comes back.
    Run(20);
    EXPECT_EQ(RefusalMessages(), 1);
    EXPECT_EQ(log.Count("Load level: TmpLevel.xml"), 1);
    EXPECT_EQ(log.Count("no ball of the level can ever be moved"), 1);
    EXPECT_TRUE(CMessagesBroker::Instance()->m_PendingMessages.empty());
    const std::int32_t first = logic->m_iRefusedMessageID;
    message()->Kill();
    Run(3);
    ASSERT_NE(message(), nullptr);
    EXPECT_NE(logic->m_iRefusedMessageID, first);
    EXPECT_EQ(RefusalMessages(), 1);
    EXPECT_TRUE(logic->m_bFirstTick);
    // Saved again, still without a move: read, said, refused.
    Document("Levels/TmpLevel.xml", LevelXml({"#"}));
    Run(5);
    EXPECT_EQ(RefusalMessages(), 1);
    EXPECT_EQ(log.Count("Load level: TmpLevel.xml"), 2);
    EXPECT_EQ(log.Count("the level has no playable cell"), 1);
    EXPECT_TRUE(logic->m_bFirstTick);
    // Saved playable: the level starts and its message goes.
    Document("Levels/TmpLevel.xml", LevelXml({".#.", "...", "..."}));
    ASSERT_NE(message(), nullptr);
    const std::int32_t shown = logic->m_iRefusedMessageID;
    Step();
    EXPECT_FALSE(logic->m_bFirstTick);
    EXPECT_FALSE(logic->m_Balls.empty());
    EXPECT_FALSE(logic->Cell(31, 0).m_bHole);
    EXPECT_TRUE(logic->Cell(30, 0).m_bHole);
    EXPECT_EQ(logic->m_iRefusedMessageID, -1);
    Step();
    EXPECT_FALSE(Manager()->ContainsEntityID(shown));
    EXPECT_EQ(RefusalMessages(), 0);
    EXPECT_TRUE(CMessagesBroker::Instance()->m_PendingMessages.empty());
    EXPECT_EQ(log.Count("Load level: Success"), 1);
}

TEST_F(GameLogicTest, RebuildModeStartsOnlyTheLevelsThatLoadAndEndsWithZero)
{
    FullLevel(1, 1);
    LevelFile(1, 3, {".#.", "...", "..."});
    g_bAutoRebuildCache = true;
    CAIGameLogic* logic = Field();
    Step();
    g_bAutoRebuildCache = false;
    EXPECT_EQ(s_iExitCode, 0);
    EXPECT_EQ(log.Count("Load level: Success"), 2);
    EXPECT_EQ(log.Count("Cache rebuild: level 2 of episode 1 did not load; skipped."), 1);
    EXPECT_EQ(log.Count("did not load; skipped."), 98);
    // The last level started is the third, not level 100 on the third's grid.
    EXPECT_FALSE(logic->Cell(31, 0).m_bHole);
    EXPECT_TRUE(logic->Cell(30, 0).m_bHole);
}

TEST_F(GameLogicTest, FadingFinishedEndsTheFadeOutOfAFailedLevel)
{
    FullLevel(1, 1);
    CAIGameLogic* logic = Field();
    Step();
    Current("FadingFinished");
    logic->Tick();
    EXPECT_FALSE(logic->m_bFadeOutDone); // only for a failed level
    logic->m_bLevelFailed = true;
    logic->Tick();
    EXPECT_TRUE(logic->m_bFadeOutDone);
}

TEST_F(GameLogicTest, AnArmedHammerOrKeyShowsItsCursor)
{
    FullLevel(1, 1);
    CAIGameLogic* logic = Field();
    Step();
    std::string cursor;
    for (auto [armed, expected] : {std::pair{1, "Hammer"}, {2, "Key"}, {3, "Key"}})
    {
        logic->m_iArmedBonus = armed;
        logic->Tick();
        CBroker::Instance()->GetStringSubParameter("Mouse\\sCursor", cursor);
        EXPECT_EQ(cursor, expected) << armed; // 3 leaves the cursor alone
    }
}

TEST_F(GameLogicTest, TheInstancePointerIsClearedOnlyByItsOwnInstance)
{
    auto* first = new CAIGameLogic(nullptr);
    auto* second = new CAIGameLogic(nullptr);
    EXPECT_EQ(CAIGameLogic::s_pInstance, second);
    delete first; // the newer instance stays published
    EXPECT_EQ(CAIGameLogic::s_pInstance, second);
    delete second;
    EXPECT_EQ(CAIGameLogic::s_pInstance, nullptr);
}

TEST_F(GameLogicTest, TheGameManagerLoadsAndClearsLevels)
{
    FullLevel(1, 3);
    Current("LoadLevel(1;3)");
    Game()->HandleMessages();
    EXPECT_EQ(Game()->m_iEpisode, 1);
    EXPECT_EQ(Game()->m_iLevel, 3);
    EXPECT_FALSE(CLevelManager::Instance()->m_Level.Cell(0, 0).iColor == 7);
    Current("LoadLevel(1,4)"); // missing: episode and level stay
    Game()->HandleMessages();
    EXPECT_EQ(Game()->m_iLevel, 3);
    Current("ClearLevel");
    Game()->HandleMessages();
    EXPECT_EQ(CLevelManager::Instance()->m_Level.Cell(0, 0).iColor, 7);
}

} // namespace

namespace
{

// ----- the play phases -----

TEST_F(GameLogicTest, WhileThePuzzleEntityLivesNothingElseRuns)
{
    CAIGameLogic* logic = StartedField();
    CEntity* puzzle = Manager()->CreateEntityByName("Lock"); // any entity stands for the puzzle
    ASSERT_NE(puzzle, nullptr);
    logic->m_iPuzzleEntityID = puzzle->m_iID;
    logic->m_iArmedBonus = 1;
    Step();
    std::string cursor;
    EXPECT_FALSE(CBroker::Instance()->GetStringSubParameter("Mouse\\sCursor", cursor));
    delete puzzle;
    Step();
    EXPECT_EQ(logic->m_iPuzzleEntityID, -1);
    // The next level began: its clear gave the armed bonus back.
    EXPECT_EQ(logic->m_iArmedBonus, 0);
    EXPECT_EQ(logic->m_iLevelStartTick, logic->m_iTick);
}

TEST_F(GameLogicTest, AHoldEndsWhenItsTicksRunOut)
{
    CAIGameLogic* logic = StartedField();
    logic->m_bOnHold = true;
    logic->m_iHoldCount = 2;
    logic->m_iHoldTicksLeft = 2;
    Step();
    EXPECT_TRUE(logic->m_bOnHold);
    Step();
    EXPECT_FALSE(logic->m_bOnHold);
    EXPECT_EQ(logic->m_iHoldCount, 0);
    EXPECT_EQ(logic->m_iHoldTicksLeft, 0);
}

// A saved game whose field state says "bPuzzleActive", resumed on a level without a puzzle: the
// field's last level start in the saved game was level 1, and the saved level `savedLevel`.
struct ResumedWonLevelTest : GameLogicTest
{
    void Resume(int savedLevel, int expectedLevel)
    {
        FullLevel(1, 1);
        FullLevel(1, 2);
        FullLevel(1, 3);
        Game()->m_iEpisode = 1;
        Game()->m_iLevel = savedLevel;
        CBroker::Instance()->SetIntSubParameter("Game\\iLevel", 0); // 0-based: level 1
        CAIGameLogic* logic = Field(Key("sCombosBrokerPath", "Game\\iCombos"));
        logic->m_bResumePuzzle = true;
        logic->m_bLevelComplete = true;
        logic->m_fMusicVolumeFactor = 0.25f;
        Step();
        EXPECT_FALSE(logic->m_bLevelComplete);
        EXPECT_FALSE(logic->m_bFirstTick);
        EXPECT_EQ(Game()->m_iLevel, expectedLevel);
        EXPECT_GT(logic->m_Balls.size(), 0u) << "a field to play";
        EXPECT_FLOAT_EQ(logic->m_fMusicVolumeFactor, 1.0f);
        int combos = 0;
        CBroker::Instance()->GetIntSubParameter("Game\\iCombos", combos);
        EXPECT_EQ(combos, -1);
        const int saved = Game()->FindProfile("autosave");
        ASSERT_GE(saved, 0);
        std::string level;
        Game()->m_Profiles[static_cast<std::size_t>(saved)]->GetStringAttribute("iLevel", level);
        EXPECT_EQ(level, std::to_string(expectedLevel));
    }
};

// Saved while level 1 stood won (by an earlier version, or where the level's puzzle cannot be
// made): its points are in the saved score, so it is not played again.
TEST_F(ResumedWonLevelTest, AResumedWonLevelWithoutAPuzzleGoesOnToTheNextLevel)
{
    Resume(1, 2);
}

// Saved once level 1's puzzle was put together: the game stands at level 2, still to be played.
TEST_F(ResumedWonLevelTest, AGameSavedAfterThePuzzleIsResumedAtTheLevelAfterIt)
{
    Resume(2, 2);
}

// ----- what the game manager reads of the field -----

TEST_F(GameLogicTest, ASaveAfterAFinishedPuzzleResumesAtTheNextLevel)
{
    CAIGameLogic* logic = Field();
    struct Case
    {
        int gameLevel;
        bool complete;
        int puzzle;
        bool puzzleComplete;
        bool gameFinished; // the last puzzle put the level past the episode's end itself
        const char* level;
    } cases[] = {
        {7, true, 5, true, false, "8"},    {7, false, 5, true, false, "7"}, {7, true, -1, true, false, "7"},
        {7, true, 5, false, false, "7"},   {101, true, 5, true, true, "101"},
    };
    for (const Case& c : cases)
    {
        Game()->m_iLevel = c.gameLevel;
        logic->m_bLevelComplete = c.complete;
        logic->m_iPuzzleEntityID = c.puzzle;
        CBroker::Instance()->SetBoolSubParameter("Puzzle\\bComplete", c.puzzleComplete);
        CBroker::Instance()->SetBoolSubParameter("Game\\bFinished", c.gameFinished);
        Game()->SaveProfile("Ann");
        std::string level;
        Game()->m_Profiles[static_cast<std::size_t>(Game()->FindProfile("Ann"))]->GetStringAttribute("iLevel",
                                                                                                     level);
        EXPECT_EQ(level, c.level) << c.gameLevel << " " << c.complete << " " << c.puzzle << " " << c.puzzleComplete;
    }
}

TEST_F(GameLogicTest, ClosingSavesOnlyInTheLevelCompletePhase)
{
    Game()->m_iLevel = 3;
    Game()->AutoSaveOnExit(); // no field
    EXPECT_LT(Game()->FindProfile("autosave"), 0);
    CAIGameLogic* logic = Field();
    Game()->AutoSaveOnExit();
    EXPECT_LT(Game()->FindProfile("autosave"), 0);
    logic->m_bLevelComplete = true;
    Game()->AutoSaveOnExit();
    EXPECT_GE(Game()->FindProfile("autosave"), 0);
}

// ----- the harness itself -----

TEST_F(GameLogicTest, TheHarnessPrintsTheLatticeAndFindsBrokenInvariants)
{
    Stats(1, Key("iNumColors", "3"));
    CAIGameLogic* logic = StartedField();
    // The three cells of the case (file rows "..", "s#"), put in by hand: a level of three cells
    // has no move and is refused at load.
    CLevel& grid = CLevelManager::Instance()->m_Level;
    grid.Reset();
    grid.Cell(31, 0).iColor = grid.Cell(30, 0).iColor = -1;
    grid.Cell(31, 1).iColor = 0;
    logic->StartLevel(0, 0);
    std::vector<CFieldBall*> onTile{logic->Cell(31, 1).m_pBall};
    logic->RemoveBalls(onTile, false, false, true);
    logic->Cell(31, 0).m_pBall->m_iColor = 2;
    CFieldBall* locked = logic->Cell(30, 0).m_pBall;
    locked->m_iColor = 1;
    locked->m_bLocked = true;
    const std::string lattice = Lattice();
    EXPECT_EQ(lattice.substr(30 * 33, 33), "@#" + std::string(30, '#') + "\n");
    EXPECT_EQ(lattice.substr(31 * 33, 33), "2t" + std::string(30, '#') + "\n");
    logic->m_iLocksLeft = 1;
    logic->m_iTilesLeft = 1;
    EXPECT_EQ(CheckInvariants(3), "");
    logic->m_iTilesLeft = -1;
    locked->m_iRow = 5;
    locked->m_iColor = 3;
    const std::string faults = CheckInvariants(3);
    EXPECT_NE(faults.find("does not point back at 30,0"), std::string::npos) << faults;
    EXPECT_NE(faults.find("colour 3 at 30,0"), std::string::npos) << faults;
    EXPECT_NE(faults.find("tiles 1 but 0 counted"), std::string::npos) << faults;
}

TEST_F(GameLogicTest, TheHarnessClicksAndFadesOut)
{
    CAIGameLogic* logic = StartedField();
    PressCell(4, 5);
    Step();
    EXPECT_TRUE(CInputManager::Instance()->GetMouse()->IsButtonPressed(0));
    const plat::Vec2 centre = logic->GetCellCentre(4, 5);
    float x = 0;
    CBroker::Instance()->GetFloatSubParameter("Mouse\\fXPosition", x);
    EXPECT_FLOAT_EQ(x, centre.x);
    ClickCell(4, 5);
    EXPECT_FALSE(CInputManager::Instance()->GetMouse()->IsButtonDown(0));
    logic->m_bLevelFailed = true;
    ASSERT_NE(Manager()->CreateEntityByName("FadeOut Level"), nullptr);
    EXPECT_TRUE(RunUntilQuiet());
    Run(3);
    // FadingFinished reached the field: with no life left the game is over.
    EXPECT_TRUE(Game()->m_bPaused);
    EXPECT_FALSE(logic->m_bFadeOutDone);
}

} // namespace
