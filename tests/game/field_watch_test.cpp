// The watch over a level in play: the level timer with its display and time-out, the check
// for a field without moves and its exemptions, the hint's idle counter, and the end of a level.
#include "core/broker.h"
#include "game/progress/baloon_help.h"
#include "tests/game/field_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class FieldWatchTest : public FieldTest
{
  public:
    // A started all-plain field emptied of its balls, holding only `board` (digits are colours).
    CAIGameLogic* BoardField(const std::vector<std::string>& board, const std::string& keys = "")
    {
        Stats(1, Key("iNumColors", "4") + Key("iTime", "1"));
        CAIGameLogic* logic = StartedField(keys);
        logic->ClearLevel(false);
        logic->SetUpCells();
        logic->m_iLocksLeft = logic->m_iTilesLeft = -1;
        logic->m_bTimerStarted = true; // as once the spawn-in has revealed the field
        for (int r = 0; r < static_cast<int>(board.size()); ++r)
            for (int c = 0; c < static_cast<int>(board[r].size()); ++c)
                if (board[r][c] != '.')
                    PutBall(r, c, board[r][c] == '*' ? 8 : board[r][c] - '0');
        return logic;
    }
    static float Float(const std::string& key)
    {
        float value = -1;
        CBroker::Instance()->GetFloatSubParameter(key, value);
        return value;
    }
    static int Int(const std::string& key)
    {
        int value = -99;
        CBroker::Instance()->GetIntSubParameter(key, value);
        return value;
    }
    // Runs the check until its quarter-second comes round.
    static void CheckFor(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            Logic()->CheckNoMoreMoves();
    }
};

// ----- the timer -----

TEST_F(FieldWatchTest, TheTimerShowsThePercentageLeftAndBlinksBelowItsThreshold)
{
    CAIGameLogic* logic = BoardField({}, Key("fGameTimerBlinkThreshold", "50"));
    logic->m_iTimeTotal = logic->m_iTimeLeft = 100;
    logic->m_bTimerStarted = false;
    logic->UpdateTimer();
    EXPECT_EQ(logic->m_iTimeLeft, 100) << "not before the spawn-in has started it";
    logic->m_bTimerStarted = true;
    logic->UpdateTimer();
    EXPECT_EQ(logic->m_iTimeLeft, 99);
    EXPECT_FLOAT_EQ(Float("Game\\fTime"), 99.0f);
    bool blink = true;
    CBroker::Instance()->GetBoolSubParameter("Game\\bBlinkTimer", blink);
    EXPECT_FALSE(blink);
    logic->m_iTimeLeft = 51;
    logic->UpdateTimer();
    CBroker::Instance()->GetBoolSubParameter("Game\\bBlinkTimer", blink);
    EXPECT_TRUE(blink);
    logic->m_bOnHold = true;
    logic->UpdateTimer();
    EXPECT_EQ(logic->m_iTimeLeft, 50);
}

TEST_F(FieldWatchTest, WithInertiaTheDisplayClimbsTowardsThePercentage)
{
    CAIGameLogic* logic = BoardField({}, Key("fTimerInertialSpeed", "120")); // 2 per tick
    ASSERT_FLOAT_EQ(logic->m_fTimerInertialSpeed, 2.0f);
    logic->m_iTimeTotal = logic->m_iTimeLeft = 1000;
    CBroker::Instance()->SetFloatSubParameter("Game\\fTime", 10.0f);
    logic->UpdateTimer();
    EXPECT_FLOAT_EQ(Float("Game\\fTime"), 12.0f);
    // Above the percentage it drops at once.
    CBroker::Instance()->SetFloatSubParameter("Game\\fTime", 100.0f);
    logic->UpdateTimer();
    EXPECT_FLOAT_EQ(Float("Game\\fTime"), 99.8f);
}

TEST_F(FieldWatchTest, ATimeOutFailsTheLevelOnceAndTakesTheCrystalsBackDownToNone)
{
    CAIGameLogic* logic = BoardField({});
    logic->m_sCombosBrokerPath = "Game\\iCombos";
    CBroker::Instance()->SetIntSubParameter("Game\\Crystal\\iLevel", 2);
    logic->m_iCrystalsThisLevel = 5;
    logic->m_iTimeTotal = 100;
    logic->m_iTimeLeft = 1;
    CBroker::Instance()->SetFloatSubParameter("Game\\fTime", 42.0f);
    logic->UpdateTimer();
    EXPECT_EQ(logic->m_iTimeLeft, 0);
    EXPECT_TRUE(logic->m_bLevelFailed);
    EXPECT_FALSE(logic->m_bNoMoves);
    EXPECT_NE(logic->m_iFadeOutID, -1);
    EXPECT_EQ(Int("Game\\Crystal\\iLevel"), 0);
    EXPECT_EQ(Int("Game\\iCombos"), -1);
    EXPECT_FLOAT_EQ(Float("Game\\fTime"), 42.0f) << "the display is not updated in the last tick";
    // The timer rests while the level has failed, even when given time again.
    const std::int32_t fade = logic->m_iFadeOutID;
    logic->m_iTimeLeft = 1;
    logic->UpdateTimer();
    EXPECT_EQ(logic->m_iTimeLeft, 1);
    EXPECT_EQ(logic->m_iFadeOutID, fade);
}

TEST_F(FieldWatchTest, WithoutAFadeOutEntityTheFailureGoesOnAtOnce)
{
    Registry({{"Ball", "ball.xml"}}); // "FadeOut Level" unknown
    CAIGameLogic* logic = BoardField({});
    logic->m_iTimeTotal = 100;
    logic->m_iTimeLeft = 1;
    logic->UpdateTimer();
    EXPECT_TRUE(logic->m_bLevelFailed);
    EXPECT_EQ(logic->m_iFadeOutID, -1);
    EXPECT_TRUE(logic->m_bFadeOutDone);
}

// The failure's message promises a restart only where one follows: with no life left the game
// is over, and the self-test player restarts whatever the lives.
TEST_F(FieldWatchTest, AFailureSaysRestartingWithALifeLeftAndGameOverWithoutOne)
{
    struct Case
    {
        const char* name;
        bool timeOut; // else no more moves
        int lives;
        bool selfTest;
        const char* text;
    };
    const Case cases[] = {
        {"time out, a life left", true, 1, false, "NO MORE TIME LEFT\nRESTARTING"},
        {"time out, the last life", true, 0, false, "NO MORE TIME LEFT\nGAME OVER"},
        {"no moves, lives left", false, 2, false, "NO MORE MOVES\nRESTARTING"},
        {"no moves, the last life", false, 0, false, "NO MORE MOVES\nGAME OVER"},
        {"the self-test player, no life", true, 0, true, "NO MORE TIME LEFT\nRESTARTING"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CAIGameLogic* logic = BoardField({"0123", "1230"});
        logic->m_bMegaSelfTest = test.selfTest;
        CBroker::Instance()->SetIntSubParameter("Game\\iLives", test.lives);
        for (int b = 1; b <= 5; ++b)
            CBroker::Instance()->SetIntSubParameter("Bonuses\\Bonus" + std::to_string(b) + "\\iAmount", 0);
        if (test.timeOut)
        {
            logic->m_iTimeTotal = 100;
            logic->m_iTimeLeft = 1;
            logic->UpdateTimer();
        }
        else
            CheckFor(15);
        ASSERT_TRUE(logic->m_bLevelFailed);
        const CEntity* message = Manager()->FindEntityByName("Scaling Text Message");
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->m_sText, test.text);
        ResetServices();
        CLevelManager::DestroyInstance();
    }
}

// ----- no more moves -----

TEST_F(FieldWatchTest, AStuckFieldFailsOnAQuarterSecondUnlessABonusCanHelp)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> board;
        int tiles, locks;
        std::vector<std::pair<int, int>> amounts; // bonus, amount
        bool fails;
    };
    const std::vector<Case> cases = {
        {"stuck", {"0123", "1230"}, -1, -1, {}, true},
        {"a move left", {"0010"}, -1, -1, {}, false},
        {"a bonus ball is a move", {"0123", "123*"}, -1, -1, {}, false},
        {"a roulette in stock", {"0123"}, -1, -1, {{5, 1}}, false},
        {"a hammer with tiles left", {"0123"}, 3, -1, {{1, 1}}, false},
        {"a wizard with tiles left", {"0123"}, 3, -1, {{4, 1}}, false},
        {"a hammer without tiles", {"0123"}, -1, -1, {{1, 1}}, true},
        {"a key with locks left", {"0123"}, -1, 2, {{2, 1}}, false},
        {"a key without locks", {"0123"}, 0, -1, {{2, 1}}, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CAIGameLogic* logic = BoardField(test.board);
        logic->m_iTilesLeft = test.tiles;
        logic->m_iLocksLeft = test.locks;
        for (int b = 1; b <= 5; ++b)
            CBroker::Instance()->SetIntSubParameter("Bonuses\\Bonus" + std::to_string(b) + "\\iAmount", 0);
        for (const auto& [bonus, amount] : test.amounts)
            CBroker::Instance()->SetIntSubParameter("Bonuses\\Bonus" + std::to_string(bonus) + "\\iAmount", amount);
        CheckFor(14);
        EXPECT_FALSE(logic->m_bLevelFailed) << "only every 15th quiet tick looks";
        CheckFor(1);
        EXPECT_EQ(logic->m_bLevelFailed, test.fails);
        EXPECT_EQ(logic->m_bNoMoves, test.fails);
        ResetServices();
        CLevelManager::DestroyInstance();
    }
}

TEST_F(FieldWatchTest, TheChecksRestWhileTheFieldIsBusy)
{
    CAIGameLogic* logic = BoardField({"0123"});
    CheckFor(10);
    logic->m_iFieldState = 1;
    CheckFor(1);
    EXPECT_EQ(logic->m_iNoMovesIdle, 0);
    logic->m_iFieldState = 0;
    logic->m_iSwapState = 1;
    CheckFor(15);
    EXPECT_FALSE(logic->m_bLevelFailed) << "no check while a swap is under way";
    logic->m_iSwapState = 0;
    logic->m_iHintIdle = 5;
    logic->m_iScaleLeft = 3;
    logic->UpdateMoveHint();
    EXPECT_EQ(logic->m_iHintIdle, 0);
    logic->m_iScaleLeft = 0;
    for (int i = 0; i < logic->m_iMoveHintsDelay - 1; ++i)
        logic->UpdateMoveHint();
    EXPECT_EQ(logic->m_iHintIdle, logic->m_iMoveHintsDelay - 1);
    logic->UpdateMoveHint();
    EXPECT_EQ(logic->m_iHintIdle, 0) << "the search ran: without an arrow the count starts again";
    EXPECT_EQ(logic->m_iHintArrowID, -1);
}

TEST_F(FieldWatchTest, TheHintArrowLiesBetweenTheMovesBallsAlongTheSwap)
{
    for (const bool tileHelp : {false, true})
    {
        SCOPED_TRACE(tileHelp ? "with the tile help due" : "before the tile help");
        CAIGameLogic* logic = BoardField({"0010"});
        logic->Cell(1, 1).m_iTileKind = 0; // beside the line the move would make
        if (tileHelp)
            CBaloonHelp::Instance()->MarkDone(0);
        logic->m_iHintIdle = logic->m_iMoveHintsDelay - 1;
        logic->UpdateMoveHint();
        CEntity* arrow = Manager()->GetEntityByID(logic->m_iHintArrowID);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->m_sName, "Exchange Hint Arrow");
        EXPECT_EQ(logic->m_iHintIdle, -120);
        EXPECT_EQ(logic->m_bHintTile, tileHelp) << "the tile flag is only worked out for the tile help";

        const gfx::Matrix& a = logic->Cell(0, 2).m_pBall->m_pEntity->m_mLocal;
        const gfx::Matrix& b = logic->Cell(0, 3).m_pBall->m_pEntity->m_mLocal;
        const gfx::Matrix& m = arrow->m_mLocal;
        EXPECT_NEAR(m.m[3][0], (a.m[3][0] + b.m[3][0]) / 2, 1e-4f);
        EXPECT_NEAR(m.m[3][1], (a.m[3][1] + b.m[3][1]) / 2, 1e-4f);
        EXPECT_NEAR(m.m[3][2], 0.2f, 1e-6f);
        // Its x axis runs along the swap (either way), its y axis across it.
        float dx = b.m[3][0] - a.m[3][0], dy = b.m[3][1] - a.m[3][1];
        const float d = std::sqrt(dx * dx + dy * dy);
        dx /= d;
        dy /= d;
        EXPECT_NEAR(std::fabs(m.m[0][0] * dx + m.m[0][1] * dy), 1.0f, 1e-4f);
        EXPECT_NEAR(m.m[0][0] * m.m[1][0] + m.m[0][1] * m.m[1][1], 0.0f, 1e-4f);
        EXPECT_NEAR(m.m[1][0] * m.m[1][0] + m.m[1][1] * m.m[1][1], 1.0f, 1e-4f);

        // The next hint replaces the arrow; the end of the level takes it.
        const std::int32_t first = logic->m_iHintArrowID;
        logic->m_iHintIdle = logic->m_iMoveHintsDelay - 1;
        logic->UpdateMoveHint();
        EXPECT_EQ(Manager()->GetEntityByID(first), nullptr);
        const std::int32_t second = logic->m_iHintArrowID;
        EXPECT_NE(Manager()->GetEntityByID(second), nullptr);
        logic->ClearLevel(false);
        EXPECT_EQ(Manager()->GetEntityByID(second), nullptr);
        EXPECT_EQ(logic->m_iHintArrowID, -1);
        ResetServices();
        CLevelManager::DestroyInstance();
        CBaloonHelp::Instance()->ResetAll();
    }
}

// ----- the end of a level -----

TEST_F(FieldWatchTest, ClearLevelGivesAnArmedBonusBackAndSparesEntitiesAlreadyGone)
{
    CAIGameLogic* logic = BoardField({"0123"});
    logic->m_sCombosBrokerPath = "Game\\iCombos";
    CBroker::Instance()->SetIntSubParameter("Bonuses\\Bonus2\\iAmount", 1);
    logic->m_iArmedBonus = 2;
    logic->m_iArmedBonusAmount = 1;
    logic->m_iLevelScore = 50;
    logic->m_iPendingBonuses = 3;
    // The scene deleted a ball's entity before the field.
    delete logic->Cell(0, 0).m_pBall->m_pEntity;
    logic->ClearLevel(false);
    EXPECT_TRUE(logic->m_Balls.empty());
    EXPECT_EQ(Int("Bonuses\\Bonus2\\iAmount"), 2);
    EXPECT_EQ(logic->m_iArmedBonus, 0);
    EXPECT_EQ(logic->m_iLevelScore, 0);
    EXPECT_EQ(logic->m_iPendingBonuses, 0);
    EXPECT_EQ(Int("Game\\iCombos"), -1);
    EXPECT_EQ(logic->Cell(0, 0).m_iTileKind, 7);
}

} // namespace
