// What the rain and the roulette do to the field: the sweep hit test against balls and tiles,
// unlocking and tile hits around a point, a colour blown away, and the holds of the game.
#include "tests/game/field_hud_bonus_fixture.h"

#include <gtest/gtest.h>

namespace
{

class FieldHooksTest : public FieldHudBonusTest
{
  public:
    // Clears the empty field's pieces again, for the next case.
    static void Clear()
    {
        CAIGameLogic* logic = Logic();
        logic->ClearLevel(false);
        logic->SetUpCells();
        logic->m_iLocksLeft = logic->m_iTilesLeft = -1;
    }
    static plat::Vec2 Centre(int r, int c) { return Logic()->GetCellCentre(r, c); }
    static int RootBalls() { return Count("Ball"); }
};

// ----- the sweep -----

TEST_F(FieldHooksTest, TheSweepTouchesTheNearestCandidateWithinItsReach)
{
    // Everything lies on the horizontal line through the centre P of (15, 15); from and to are
    // given as x offsets from P. The radius is 5: balls reach 17, tiles 39.
    struct Case
    {
        const char* name;
        char ball; // 'L' a locked ball on P, 'U' an unlocked one, '-' none
        char tile; // 'P' a tile on P's cell, 'N' on (15, 16) beside it, '-' none
        float from, to;
        int flags;
        bool hit;
        float contact; // x offset of the contact
    };
    const Case cases[] = {
        {"from equal to to, a locked ball in reach", 'L', '-', 10, 10, 6, true, 10},
        {"from equal to to, just out of a ball's reach", 'L', '-', 18, 18, 6, false, 0},
        {"from equal to to, a tile in reach", '-', 'P', 30, 30, 6, true, 30},
        {"a ball met on the way", 'L', '-', -100, 100, 6, true, -17},
        {"a tile met on the way", '-', 'P', -100, 100, 4, true, -39},
        {"a ball and a tile at the same distance: the tile wins", 'L', 'P', -100, 100, 6, true, -39},
        {"the nearer centre wins", 'L', 'N', -100, 100, 6, true, -17},
        {"a start inside the reach", 'L', '-', 5, 100, 6, true, 5},
        {"a ball behind the start", 'L', '-', 30, 100, 6, false, 0},
        {"a ball beyond the end", 'L', '-', -100, -50, 6, false, 0},
        {"flags 2 pass an unlocked ball", 'U', '-', 10, 10, 2, false, 0},
        {"flags 1 take an unlocked ball", 'U', '-', 10, 10, 1, true, 10},
        {"flags 4 pass every ball", 'L', '-', 10, 10, 4, false, 0},
        {"flags 2 pass every tile", '-', 'P', 30, 30, 2, false, 0},
    };
    CAIGameLogic* logic = EmptyField();
    const plat::Vec2 p = Centre(15, 15);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Clear();
        if (test.ball == 'L')
            PutLocked(15, 15);
        else if (test.ball == 'U')
            PutBall(15, 15, 1);
        if (test.tile != '-')
            PutTile(15, test.tile == 'P' ? 15 : 16);
        const plat::Vec3 from{p.x + test.from, p.y, 0.5f};
        const plat::Vec3 end{p.x + test.to, p.y, 0.25f};
        plat::Vec3 to = end;
        EXPECT_EQ(logic->SweepHitTest(from, to, 5.0f, test.flags), test.hit);
        if (test.hit)
        {
            EXPECT_NEAR(to.x, p.x + test.contact, 1e-3);
            EXPECT_NEAR(to.y, p.y, 1e-3);
            EXPECT_EQ(to.z, 0.5f); // the start's z goes along
        }
        else
        {
            EXPECT_EQ(to.x, end.x);
            EXPECT_EQ(to.z, end.z);
        }
    }
}

TEST_F(FieldHooksTest, TheSweepPassesOverABallWithoutAnEntity)
{
    CAIGameLogic* logic = EmptyField();
    CFieldBall* ball = PutLocked(15, 15);
    ball->m_pEntity->Kill(); // as the scene may have taken it
    ball->m_pEntity = nullptr;
    ball->m_iEntityID = -1;
    const plat::Vec2 p = Centre(15, 15);
    plat::Vec3 to{p.x, p.y, 0};
    EXPECT_FALSE(logic->SweepHitTest({p.x, p.y, 0}, to, 5.0f, 3));
}

// ----- unlocking and tile hits around a point -----

TEST_F(FieldHooksTest, UnlockingTakesTheLockUnderTheMouseAndThoseInTheRadius)
{
    CAIGameLogic* logic = EmptyField(Key("iScorePerLock_ByRoulette", "7"));
    CFieldBall* a = PutLocked(15, 15, 1);
    CFieldBall* b = PutLocked(15, 17, 2);
    CFieldBall* underMouse = PutLocked(20, 20, 3);
    PutBall(15, 16, 1);
    const plat::Vec2 mouse = Centre(20, 20);
    MoveMouse(mouse.x, mouse.y);

    // Radius 0 at P: only the locked ball under the mouse cursor.
    EXPECT_EQ(logic->UnlockBallsInRadius(Centre(15, 15), 0.0f), 1);
    EXPECT_FALSE(underMouse->m_bLocked);
    EXPECT_EQ(underMouse->m_pEntity->FindChild("Lock"), nullptr);
    EXPECT_TRUE(a->m_bLocked);
    EXPECT_EQ(logic->m_iLocksLeft, 2);
    EXPECT_EQ(Score(), 7);
    EXPECT_EQ(logic->m_iLevelScore, 7);
    EXPECT_EQ(Count("BallBurn"), 1);

    // A radius over the field: the other locks; balls stay where they are, in their colours.
    EXPECT_EQ(logic->UnlockBallsInRadius(Centre(15, 15), 1024.0f), 2);
    EXPECT_EQ(logic->m_iLocksLeft, 0);
    EXPECT_EQ(Score(), 21);
    EXPECT_EQ(logic->m_Balls.size(), 4u);
    EXPECT_EQ(logic->Cell(15, 17).m_pBall, b);
    EXPECT_EQ(b->m_iColor, 2);
    EXPECT_EQ(logic->UnlockBallsInRadius(Centre(15, 15), 1024.0f), 0);
    EXPECT_EQ(Score(), 21);
    EXPECT_EQ(CheckInvariants(4), "");
}

TEST_F(FieldHooksTest, TileHitsAroundAPointHitOrDestroyAndLeaveOnlyABurn)
{
    CAIGameLogic* logic = EmptyField(Key("iScorePerSilverTile", "1") + Key("iScorePerGoldTile", "10"));
    PutTile(15, 15, 1);
    PutTile(15, 17, 0);
    PutTile(10, 10, 3); // a colour tile that colour 4 does not match
    const plat::Vec2 p = Centre(15, 15);

    logic->HitTilesInRadius(p, 0.0f, false);
    EXPECT_EQ(logic->Cell(15, 15).m_iTileKind, 0); // gold became silver
    EXPECT_EQ(Score(), 10);
    EXPECT_EQ(Count("BallBurn"), 1);
    EXPECT_EQ(RootBalls(), 0); // the passing ball is gone at once

    ++logic->m_iTick; // the once-a-tick rule of the renewed tile
    logic->HitTilesInRadius(p, 1024.0f, false);
    EXPECT_EQ(logic->Cell(15, 15).m_iTileKind, -1);
    EXPECT_EQ(logic->Cell(15, 17).m_iTileKind, -1);
    EXPECT_EQ(logic->Cell(10, 10).m_iTileKind, 3);
    EXPECT_EQ(Count("BallBurn"), 3);

    logic->HitTilesInRadius(p, 1024.0f, true);
    EXPECT_EQ(logic->Cell(10, 10).m_iTileKind, -1);
    EXPECT_EQ(logic->m_iTilesLeft, 0);
    EXPECT_EQ(Count("BallBurn"), 4);
    EXPECT_EQ(RootBalls(), 0);
    EXPECT_EQ(CheckInvariants(4), "");
}

// ----- a colour blown -----

TEST_F(FieldHooksTest, BlowingAColourTakesItsFreeBallsAndRefillsTheField)
{
    struct Case
    {
        const char* name;
        int colour;
        bool complete, transparent;
        int removed;
    };
    const Case cases[] = {
        {"the free and the locked ball of the colour", 1, false, false, 2},
        {"transparency takes the one under the tile too", 1, false, true, 3},
        {"field-bonus balls are never taken", 8, false, false, 0},
        {"nothing during the level-complete phase", 1, true, false, 0},
    };
    CAIGameLogic* logic = EmptyField(Key("iScorePerBall_ByRoulette", "5"));
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Clear();
        CBaloonHelp::Instance()->ResetAll();
        PutBall(15, 15, 1);
        PutBall(15, 16, 1);
        PutTile(15, 16);
        PutLocked(15, 17, 1);
        PutBall(15, 18, 2);
        PutBall(15, 19, 8)->m_iFieldBonus = 0;
        CEntity* arrow = Manager()->CreateEntityByName("Exchange Hint Arrow");
        const std::int32_t arrowID = arrow->m_iID;
        logic->m_iHintArrowID = arrowID;
        logic->m_bHintTile = true;
        logic->m_bLevelComplete = test.complete;
        logic->m_iTransparencyLeft = test.transparent ? 50 : 0;
        logic->m_iFieldState = 0;
        const int score = Score();
        logic->BlowBallsOfColor(test.colour);
        EXPECT_EQ(logic->m_Balls.size(), 5u - test.removed);
        EXPECT_EQ(Score() - score, 5 * test.removed);
        const bool acted = test.removed > 0;
        EXPECT_EQ(logic->m_iFieldState, acted ? 1 : 0);
        EXPECT_EQ(logic->m_iHintArrowID == -1, acted);
        EXPECT_EQ(Manager()->GetEntityByID(arrowID) == nullptr, acted);
        EXPECT_EQ(CBaloonHelp::Instance()->IsDone(0), acted);
        if (acted)
        {
            EXPECT_FALSE(logic->m_bHintTile);
            EXPECT_EQ(logic->m_iLocksLeft, 0);
        }
        logic->m_bLevelComplete = false;
        EXPECT_EQ(CheckInvariants(4), "");
        if (!acted)
            delete arrow;
    }
}

// ----- holds -----

TEST_F(FieldHooksTest, TheGameStaysHeldUntilEveryHoldIsReleasedOrTheTimeOutRunsOut)
{
    CAIGameLogic* logic = EmptyField();
    logic->HoldGame(true, 600);
    logic->HoldGame(true, 600);
    logic->HoldGame(false, 0);
    EXPECT_TRUE(logic->m_bOnHold);
    EXPECT_FALSE(logic->IsFieldQuiet());
    logic->HoldGame(false, 0);
    EXPECT_FALSE(logic->m_bOnHold);
    logic->HoldGame(false, 0); // one release too many leaves the count at 0
    EXPECT_EQ(logic->m_iHoldCount, 0);

    // The last hold's time-out replaces the earlier one and ends every open hold.
    logic->HoldGame(true, 600);
    logic->HoldGame(true, 3);
    Run(2);
    EXPECT_TRUE(logic->m_bOnHold);
    Step();
    EXPECT_FALSE(logic->m_bOnHold);
    EXPECT_EQ(logic->m_iHoldCount, 0);
    EXPECT_EQ(logic->m_iHoldTicksLeft, 0);
}

} // namespace
