// Rays between locked balls (which pairs form one, the fade when a lock goes, the new pairing,
// the growth that burns the balls in the way), counter balls counting moves down into locks, and
// the detonation of bomb and lightning balls with their areas, chains and scores.
#include "core/broker.h"
#include "tests/game/field_bonus_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class FieldRaysTest : public FieldBonusTest
{
  public:
    // The rays as "r,c-r,c" joined by spaces, in list order.
    static std::string Rays()
    {
        std::string text;
        for (const CAIGameLogic::tRay& ray : Logic()->m_Rays)
            text += (text.empty() ? "" : " ") + std::to_string(ray.iRowA) + "," +
                    std::to_string(ray.iColumnA) + "-" + std::to_string(ray.iRowB) + "," +
                    std::to_string(ray.iColumnB);
        return text;
    }
    static bool Visible(const CEntity* entity) { return entity->m_bVisible; }
};

// Times of 3 ticks for the ray's appear, fade and propagation steps.
const std::string kRayTimes =
    Key("fRayAppearTime", "0.05") + Key("fRayDisappearTime", "0.05") + Key("fRayPropagationTime", "0.05");

TEST_F(FieldRaysTest, LockedCellsPairIntoRaysOnlyAcrossFreeCellsOfOneRowOrColumn)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> board;
        std::string rays;
    };
    const Case cases[] = {
        {"three in a row", {"a.a.a"}, "0,0-0,2 0,2-0,4"},
        {"one column", {"a", "0", "0", "a"}, "0,0-3,0"},
        {"neighbours", {"aa"}, ""},
        {"a hole between", {"a.#.a"}, ""},
        {"a third lock between blocks the outer pair", {"a1a1a"}, "0,0-0,2 0,2-0,4"},
        {"not in line", {"a.", "..", ".a"}, ""},
    };
    CAIGameLogic* logic = EmptyField();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        logic->ClearLevel(false);
        logic->SetUpCells();
        Board(c.board);
        logic->BuildRays(true);
        EXPECT_EQ(Rays(), c.rays);
    }
    // From scratch the rays stand at once: complete, one visible segment per cell between,
    // turned by 45 degrees along a row, at the cell's centre in front of the balls.
    logic->ClearLevel(false);
    logic->SetUpCells();
    Board({"a...a"});
    logic->BuildRays(true);
    ASSERT_EQ(logic->m_Rays.size(), 1u);
    const CAIGameLogic::tRay& ray = logic->m_Rays[0];
    EXPECT_TRUE(ray.bComplete);
    ASSERT_EQ(ray.Segments.size(), 3u);
    for (int k = 0; k < 3; ++k)
    {
        const gfx::Matrix& m = ray.Segments[k]->m_mLocal;
        const plat::Vec2 centre = logic->GetCellCentre(0, k + 1);
        EXPECT_TRUE(ray.Segments[k]->m_bVisible);
        EXPECT_FLOAT_EQ(m.m[3][0], centre.x);
        EXPECT_FLOAT_EQ(m.m[3][1], centre.y);
        EXPECT_FLOAT_EQ(m.m[3][2], 0.93f);
        EXPECT_NEAR(std::fabs(m.m[0][0]), std::sqrt(0.5f), 1e-5f);
        EXPECT_NEAR(std::fabs(m.m[0][1]), std::sqrt(0.5f), 1e-5f);
    }
    logic->MarkRayCells();
    EXPECT_TRUE(logic->Cell(0, 2).m_bRayBlocked);
    EXPECT_FALSE(logic->Cell(0, 0).m_bRayBlocked);
    EXPECT_FALSE(logic->Cell(0, 4).m_bRayBlocked);
    // A new level start removes the old rays with their segments.
    logic->ClearLevel(false);
    EXPECT_TRUE(logic->m_Rays.empty());
    EXPECT_TRUE(Named("Ray Segment").empty());
}

TEST_F(FieldRaysTest, RemovingTheMiddleLockFadesBothRaysThenTheOuterLocksJoinAndBurnTheBallsBetween)
{
    Sounds({"RayIn", "RayOut", "Unlock", "Burn"});
    CAIGameLogic* logic =
        EmptyField(kRayTimes + Key("sRayAppearSound", "RayIn") + Key("sRayDisappearSound", "RayOut") +
                   Key("sLockUnlockSound", "Unlock") + Key("sBallsBurnByRaySound", "Burn"));
    Board({"a.a.a"});
    logic->BuildRays(true);
    logic->MarkRayCells();
    std::vector<CFieldBall*> middle{logic->Cell(0, 2).m_pBall};
    logic->RemoveBalls(middle, false, false, false); // only unlocks it
    ASSERT_NE(logic->Cell(0, 2).m_pBall, nullptr);
    for (const CAIGameLogic::tRay& ray : logic->m_Rays)
    {
        EXPECT_FALSE(ray.bComplete);
        EXPECT_EQ(ray.iDisappearLeft, 3);
    }
    EXPECT_EQ(Played(), (std::vector<std::string>{"RayOut", "Unlock"})); // one fade sound for both

    logic->UpdateRays();
    EXPECT_EQ(logic->m_Rays[0].Segments[0]->GetAlpha(), 2 * 255 / 3);
    logic->UpdateRays();
    EXPECT_EQ(Rays(), "0,0-0,2 0,2-0,4");
    logic->UpdateRays(); // both fade out; the outer locks pair anew
    EXPECT_EQ(Rays(), "0,0-0,4");
    EXPECT_FALSE(logic->Cell(0, 1).m_bRayBlocked);
    const CAIGameLogic::tRay& ray = logic->m_Rays[0];
    EXPECT_FALSE(ray.bComplete);
    EXPECT_EQ(ray.iAppearLeft, 3);
    ASSERT_EQ(ray.Segments.size(), 3u);
    EXPECT_FALSE(Visible(ray.Segments[0]));

    Board({".1.3"}); // the refill's balls around the unlocked one
    logic->UpdateRays();
    EXPECT_EQ(Played().back(), "RayIn");
    logic->UpdateRays();
    EXPECT_FALSE(Visible(ray.Segments[0]));
    logic->UpdateRays();
    EXPECT_TRUE(Visible(ray.Segments[0])); // at the end of the appear animation
    for (int tick = 4; tick <= 6; ++tick)
        logic->UpdateRays();
    EXPECT_FALSE(Visible(ray.Segments[1]));
    EXPECT_NE(logic->Cell(0, 2).m_pBall, nullptr);

    logic->UpdateRays(); // the first propagation step burns the whole way
    for (int c = 1; c <= 3; ++c)
    {
        EXPECT_EQ(logic->Cell(0, c).m_pBall, nullptr) << c;
        EXPECT_TRUE(logic->Cell(0, c).m_bRayBlocked) << c;
    }
    EXPECT_EQ(Played().back(), "Burn");
    EXPECT_TRUE(Visible(ray.Segments[1]) && Visible(ray.Segments[2]));
    EXPECT_FALSE(ray.bComplete);
    for (int tick = 0; tick < 3; ++tick)
        logic->UpdateRays();
    EXPECT_TRUE(ray.bComplete);
    EXPECT_EQ(logic->m_iLocksLeft, 2);
}

TEST_F(FieldRaysTest, RayTimesOfZeroStillLetARayGrowAndFade)
{
    CAIGameLogic* logic = EmptyField(Key("fRayAppearTime", "0") + Key("fRayDisappearTime", "0") +
                                     Key("fRayPropagationTime", "0"));
    Board({"a1.1a"});
    logic->BuildRays(false);
    ASSERT_EQ(Rays(), "0,0-0,4");
    logic->UpdateRays(); // the whole appear animation
    EXPECT_TRUE(logic->m_Rays[0].Segments[0]->m_bVisible);
    logic->UpdateRays(); // a step every tick
    EXPECT_EQ(logic->Cell(0, 1).m_pBall, nullptr);
    logic->UpdateRays();
    EXPECT_TRUE(logic->m_Rays[0].bComplete);
    std::vector<CFieldBall*> end{logic->Cell(0, 4).m_pBall};
    logic->RemoveBalls(end, false, true, false);
    logic->UpdateRays(); // fades in one tick
    EXPECT_EQ(Rays(), "");
}

TEST_F(FieldRaysTest, AFieldBonusBallInARaysWayIsSetOffBeforeTheBurn)
{
    CAIGameLogic* logic = EmptyField(kRayTimes + Key("fBombRadius", "5"));
    Board({"a0B0a"});
    logic->BuildRays(false);
    ASSERT_EQ(Rays(), "0,0-0,4");
    for (int tick = 0; tick < 7; ++tick) // the appear animation, then the first step
        logic->UpdateRays();
    EXPECT_EQ(Named("Bomb Effect").size(), 1u);
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(logic->Cell(0, c).m_pBall, nullptr) << c;
    EXPECT_EQ(logic->m_Balls.size(), 2u);
}

TEST_F(FieldRaysTest, MovesCountCountersDownAndScheduleNewCounterAndBonusBalls)
{
    CAIGameLogic* logic = EmptyField(Key("sCombosBrokerPath", "Combometer\\iCombos"),
                                     Key("iNumStepsForNewCounter", "2") + Key("iNumStepsForNewBonus", "3"));
    Board({"012"});
    logic->Cell(0, 0).m_pBall->m_iCounter = 2;
    logic->Cell(0, 1).m_pBall->m_iCounter = 0;
    logic->m_iCounterBlinkTick = 99;

    logic->OnMoveMade({});
    EXPECT_EQ(logic->Cell(0, 0).m_pBall->m_iCounter, 1);
    EXPECT_EQ(logic->Cell(0, 1).m_pBall->m_iCounter, 0);
    EXPECT_EQ(logic->Cell(0, 2).m_pBall->m_iCounter, -1);
    EXPECT_EQ(logic->m_iCounterBlinkTick, 0);
    const std::vector<CEntity*> digits = Named("Digit Message");
    ASSERT_EQ(digits.size(), 1u);
    EXPECT_EQ(digits[0]->m_sText, "2"); // the value before the count
    const gfx::Matrix& ball = logic->Cell(0, 0).m_pBall->m_pEntity->m_mLocal;
    EXPECT_FLOAT_EQ(digits[0]->m_mLocal.m[3][0], ball.m[3][0]);
    EXPECT_FLOAT_EQ(digits[0]->m_mLocal.m[3][2], ball.m[3][2] - 0.1f);

    struct Step
    {
        int pendingCounters, pendingBonuses;
    };
    const Step steps[] = {{1, 0}, {1, 1}, {2, 1}};
    for (const Step& step : steps)
    {
        logic->OnMoveMade({});
        SCOPED_TRACE("move " + std::to_string(logic->m_iMoves));
        EXPECT_EQ(logic->m_iPendingCounters, step.pendingCounters);
        EXPECT_EQ(logic->m_iPendingBonuses, step.pendingBonuses);
    }
    EXPECT_EQ(logic->m_iMoves, 4);

    // While the combo meter shows a level a move is a combo step of its own, not a detonation.
    CBroker::Instance()->SetIntSubParameter("Combometer\\iCombos", 0);
    CBroker::Instance()->SetFloatSubParameter("Combometer\\fIndicator", 5.0f);
    logic->m_iCombo = 0;
    logic->OnMoveMade({});
    EXPECT_EQ(Int("Combometer\\iCombos"), 1);
    EXPECT_EQ(logic->m_iCombo, 0);

    // Without statistics for the level the counters still count, and nothing new is due.
    Game()->m_iLevel = 7;
    logic->Cell(0, 2).m_pBall->m_iCounter = 3;
    logic->OnMoveMade({});
    logic->OnMoveMade({});
    EXPECT_EQ(logic->Cell(0, 2).m_pBall->m_iCounter, 1);
    EXPECT_EQ(logic->m_iPendingCounters, 2);
    EXPECT_EQ(logic->m_iPendingBonuses, 1);
}

TEST_F(FieldRaysTest, ACounterAtZeroEndsARunningSwapAndBecomesALockThatJoinsRays)
{
    Sounds({"LockIn"});
    CAIGameLogic* logic = EmptyField(kRayTimes + Key("sLockAppearSound", "LockIn"));
    Board({"a.0", "..1"});
    CFieldBall* counter = logic->Cell(0, 2).m_pBall;
    CFieldBall* partner = logic->Cell(1, 2).m_pBall;
    counter->m_iCounter = 0;
    logic->StartSwap(counter, partner);
    counter->m_pEntity->m_mLocal.m[3][0] += 7.0f; // half way
    partner->m_pEntity->m_mLocal.m[3][1] -= 7.0f;
    logic->m_bLevelComplete = true;

    logic->ExpireCounters();
    EXPECT_EQ(logic->m_iSwapState, 0);
    EXPECT_EQ(logic->m_pSwapBall1, nullptr);
    EXPECT_EQ(logic->m_pSwapBall2, nullptr);
    for (const CFieldBall* ball : {counter, partner})
    {
        const plat::Vec2 home = logic->GetCellCentre(ball->m_iRow, ball->m_iColumn);
        EXPECT_FLOAT_EQ(ball->m_pEntity->m_mLocal.m[3][0], home.x);
        EXPECT_FLOAT_EQ(ball->m_pEntity->m_mLocal.m[3][1], home.y);
    }
    EXPECT_TRUE(counter->m_bLocked);
    EXPECT_EQ(counter->m_iCounter, -1);
    EXPECT_NE(counter->m_pEntity->FindChild("Lock"), nullptr);
    EXPECT_FALSE(partner->m_bLocked);
    EXPECT_EQ(logic->m_iLocksLeft, 2);
    EXPECT_FALSE(logic->m_bLevelComplete);
    EXPECT_EQ(Played(), std::vector<std::string>{"LockIn"});
    ASSERT_EQ(Rays(), "0,0-0,2");
    EXPECT_EQ(logic->m_Rays[0].iAppearLeft, 3); // it grows in
}

TEST_F(FieldRaysTest, ABombCatchesAnotherBonusSetsItOffAndCountsEveryCaughtBallOnce)
{
    CAIGameLogic* logic = EmptyField(Key("fBombRadius", "30") + Key("iScorePerBall_ByFieldBonus", "1") +
                                     Key("iScorePerFieldBonusActivation", "1000"));
    Board({"01230", "10a12", "23BB0", "01230", "12301"}, 3, 3); // bombs on (5, 5) and (5, 6)
    CFieldCell& near = logic->Cell(5, 4);
    CFieldCell& far = logic->Cell(5, 8);
    near.m_iTileKind = far.m_iTileKind = 0;
    logic->m_iTilesLeft = 2;
    const int before = static_cast<int>(logic->m_Balls.size());
    const int score = Score();
    std::vector<CFieldBall*> bombs{logic->Cell(5, 5).m_pBall};
    const plat::Vec3 at{logic->Cell(5, 5).m_fX, logic->Cell(5, 5).m_fY, CAIGameLogic::kBallDepth};

    logic->DetonateFieldBonuses(bombs);
    // Each bomb takes its four lattice neighbours: 1 + 4 + 3 (the first bomb's cell counted once).
    EXPECT_EQ(before - static_cast<int>(logic->m_Balls.size()), 8);
    EXPECT_EQ(Score() - score, 8 + 2 * 1000);
    for (auto [r, c] : {std::pair{5, 5}, {4, 5}, {6, 5}, {5, 4}, {5, 6}, {4, 6}, {6, 6}, {5, 7}})
        EXPECT_EQ(logic->Cell(r, c).m_pBall, nullptr) << r << "," << c;
    EXPECT_EQ(logic->m_iLocksLeft, 0); // the locked ball in the area went too
    EXPECT_EQ(near.m_iTileKind, -1);
    EXPECT_EQ(far.m_iTileKind, 0);
    EXPECT_EQ(logic->m_iFieldState, 1);
    const std::vector<CEntity*> effects = Named("Bomb Effect");
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_FLOAT_EQ(effects[0]->m_mLocal.m[3][0], at.x);
    EXPECT_FLOAT_EQ(effects[0]->m_mLocal.m[3][2], at.z - 0.023f);
}

TEST_F(FieldRaysTest, AHorizontalLightningTakesItsHeightAcrossTheWholeFieldLocksIncluded)
{
    CAIGameLogic* logic = EmptyField(Key("fLightningHorizHeight", "10")); // reach 17: one diagonal
    Board({"H"}, 10, 10);
    Board({"a"}, 0, 20);
    Board({"b"}, 20, 0);
    Board({"3"}, 15, 5);
    Board({"1"}, 1, 20);
    Board({"2"}, 5, 14);
    logic->Cell(19, 1).m_iTileKind = 0;
    logic->Cell(19, 2).m_iTileKind = 0;
    logic->m_iTilesLeft = 2;
    std::vector<CFieldBall*> bonus{logic->Cell(10, 10).m_pBall};
    logic->DetonateFieldBonuses(bonus);
    for (auto [r, c] : {std::pair{10, 10}, {0, 20}, {20, 0}, {15, 5}})
        EXPECT_EQ(logic->Cell(r, c).m_pBall, nullptr) << r << "," << c;
    EXPECT_NE(logic->Cell(1, 20).m_pBall, nullptr);
    EXPECT_NE(logic->Cell(5, 14).m_pBall, nullptr);
    EXPECT_EQ(logic->Cell(19, 1).m_iTileKind, -1);
    EXPECT_EQ(logic->Cell(19, 2).m_iTileKind, 0);
    EXPECT_EQ(logic->m_iLocksLeft, 0);
    EXPECT_EQ(Named("LightningHoriz Effect").size(), 1u);
}

TEST_F(FieldRaysTest, ALightningTakesBallsUpwardsButTilesReachHalfItsWidthBelow)
{
    CAIGameLogic* logic = EmptyField(Key("fLightningWidth", "30")); // reach 27 to each side
    Board({"1...", "...", "..V2", "..3..", "....0"}, 8, 8);         // V on (10, 10)
    for (auto [r, c] : {std::pair{9, 10}, {11, 10}, {12, 12}})
        logic->Cell(r, c).m_iTileKind = 0;
    Board({"2"}, 9, 10);
    logic->m_iTilesLeft = 3;
    std::vector<CFieldBall*> bonus{logic->Cell(10, 10).m_pBall};
    logic->DetonateFieldBonuses(bonus);
    struct Case
    {
        int r, c;
        bool ballGone;
        int tileAfter; // -2: no tile there
    };
    const Case cases[] = {
        {8, 8, true, -2},    // straight above
        {9, 10, true, -1},   // above, to the side
        {10, 11, false, -2}, // below, to the side: the ball stays
        {11, 10, false, -1}, // below, within the tiles' reach: only the tile goes
        {12, 12, false, 0},  // straight below, out of reach
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.r) + "," + std::to_string(c.c));
        EXPECT_EQ(logic->Cell(c.r, c.c).m_pBall == nullptr, c.ballGone);
        if (c.tileAfter != -2)
        {
            EXPECT_EQ(logic->Cell(c.r, c.c).m_iTileKind, c.tileAfter);
        }
    }
}

TEST_F(FieldRaysTest, ASeededSelfTestRunWithCountersRaysAndFieldBonusesKeepsTheField)
{
    // Locks in a row and a column for rays, gold tiles, a counter ball every move and a field
    // bonus every fifth; the self-test player makes moves and sets off field-bonus balls.
    LevelFile(
        1, 1,
        {"gggggggg", ".L..L..L", "........", ".L......", "........", ".L..s...", "........", "gggggggg"});
    Stats(1, Key("iNumColors", "4") + Key("iTime", "100") + Key("iNumStepsForNewCounter", "1") +
                 Key("iNumStepsForNewBonus", "5") + Key("iMaxCountersPerRing", "2"));
    Game()->m_iEpisode = 1;
    Game()->m_iLevel = 1;
    CAIGameLogic* logic = Field(kRayTimes + Key("bMegaSelfTest", "true") + Key("fSwappingTime", "0.1") +
                                Key("fBombRadius", "30"));
    Step();
    EXPECT_EQ(Rays(), "24,1-27,1 27,1-30,1 30,1-30,3 30,3-30,5");
    int detonations = 0, locksMade = 0;
    for (int tick = 0; tick < 3000 && !logic->m_bLevelComplete && (locksMade == 0 || detonations < 5); ++tick)
    {
        const int locks = logic->m_iLocksLeft;
        const int balls = static_cast<int>(logic->m_Balls.size());
        Step();
        locksMade += logic->m_iLocksLeft > locks;
        detonations += logic->m_iFieldState == 1 && static_cast<int>(logic->m_Balls.size()) < balls;
        for (const CFieldBall* ball : logic->m_Balls)
            ASSERT_TRUE(ball->m_iCounter >= -1 && ball->m_iCounter <= 9) << "after tick " << tick;
        const std::string faults = CheckInvariants(4);
        ASSERT_EQ(faults, "") << "after tick " << tick << "\n" << Lattice();
    }
    EXPECT_GT(logic->m_iMoves, 10);
    EXPECT_GE(detonations, 5);
    EXPECT_GT(locksMade, 0) << "no counter ball ran out; moves " << logic->m_iMoves << " complete "
                            << logic->m_bLevelComplete << " pending " << logic->m_iPendingCounters << "\n"
                            << Lattice();
}

} // namespace
