// The field's pieces: the tile table and its once-a-tick rule, destroying a tile outright, the
// start colours' fallback, locks shown on balls and removal of balls with their counters.
#include "tests/game/field_fixture.h"

#include <gtest/gtest.h>

namespace
{

class FieldPiecesTest : public FieldTest
{
  public:
    CAIGameLogic* EmptyField(const std::string& keys = "")
    {
        Stats(1, Key("iNumColors", "4"));
        CAIGameLogic* logic = StartedField(keys);
        logic->ClearLevel(false);
        logic->SetUpCells();
        logic->m_iLocksLeft = logic->m_iTilesLeft = -1;
        return logic;
    }
};

const std::string kScores = Key("iScorePerSilverTile", "1") + Key("iScorePerGoldTile", "10") +
                            Key("iScorePerCardTile", "100") + Key("iScoreAddPerCounterBall", "1000");

TEST_F(FieldPiecesTest, EachTileKindAnswersAHitAsItsTableSays)
{
    struct Case
    {
        int kind, colour;
        bool hit;
        int after, tilesLost, score;
    };
    const Case cases[] = {
        {0, 1, true, -1, 1, 1},  {1, 1, true, 0, 0, 10},   {2, 1, true, 1, 0, 100},
        {4, 2, true, -1, 1, 1},  {4, 1, false, 4, 0, 0},   {6, 4, true, -1, 1, 1},
        {7, 1, false, 7, 0, 0},  {0, 8, false, 0, 0, 0},
    };
    CAIGameLogic* logic = EmptyField(kScores);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.kind) + " hit by " + std::to_string(c.colour));
        CFieldCell& cell = logic->Cell(3, 3);
        cell.m_iTileKind = c.kind;
        cell.m_iTileHitTick = -1;
        logic->m_iTilesLeft = 5;
        logic->m_iLevelScore = 0;
        EXPECT_EQ(logic->HitTile(cell, c.colour, 3, 3), c.hit);
        EXPECT_EQ(cell.m_iTileKind, c.after);
        EXPECT_EQ(logic->m_iTilesLeft, 5 - c.tilesLost);
        EXPECT_EQ(logic->m_iLevelScore, c.score);
        if (c.hit && c.after >= 0)
        {
            EXPECT_NE(cell.m_pTileEntity, nullptr) << "a downgraded tile gets a new entity";
        }
    }
}

TEST_F(FieldPiecesTest, GoldAndCardTilesTakeOneHitATick)
{
    CAIGameLogic* logic = EmptyField(kScores);
    CFieldCell& gold = logic->Cell(2, 2);
    gold.m_iTileKind = 1;
    EXPECT_TRUE(logic->HitTile(gold, 0, 2, 2));
    EXPECT_FALSE(logic->HitTile(gold, 0, 2, 2));
    EXPECT_EQ(gold.m_iTileKind, 0);
    CFieldCell& card = logic->Cell(4, 4);
    card.m_iTileKind = 2;
    EXPECT_TRUE(logic->HitTile(card, 0, 4, 4));
    EXPECT_FALSE(logic->HitTile(card, 0, 4, 4));
    EXPECT_EQ(card.m_iTileKind, 1);
    ++logic->m_iTick;
    EXPECT_TRUE(logic->HitTile(card, 0, 4, 4));
    EXPECT_EQ(card.m_iTileKind, 0);
}

TEST_F(FieldPiecesTest, ADestroyedCardTileScoresEveryLevelItHad)
{
    CAIGameLogic* logic = EmptyField(kScores);
    CFieldCell& card = logic->Cell(1, 1);
    card.m_iTileKind = 2;
    logic->m_iTilesLeft = 1;
    EXPECT_TRUE(logic->DestroyTile(card, 1, 1));
    EXPECT_EQ(logic->m_iLevelScore, 111);
    EXPECT_EQ(card.m_iTileKind, -1);
    EXPECT_EQ(logic->m_iTilesLeft, 0);
    EXPECT_FALSE(logic->DestroyTile(card, 1, 1));
}

TEST_F(FieldPiecesTest, RemovedBallsHitTheTilesUnderAndBesideThem)
{
    CAIGameLogic* logic = EmptyField(kScores);
    CFieldBall* ball = PutBall(5, 5, 0);
    logic->Cell(5, 5).m_iTileKind = 0;
    logic->Cell(5, 6).m_iTileKind = 0;
    logic->Cell(7, 5).m_iTileKind = 0; // two cells away: out of reach
    logic->m_iTilesLeft = 3;
    ball->m_iCounter = 4;
    std::vector<CFieldBall*> list{ball};
    logic->RemoveBalls(list, false, false, false);
    EXPECT_TRUE(logic->m_Balls.empty());
    EXPECT_EQ(logic->Cell(5, 5).m_pBall, nullptr);
    EXPECT_EQ(logic->m_iTilesLeft, 1);
    EXPECT_EQ(logic->m_iLevelScore, 1000 + 2);
    EXPECT_EQ(logic->m_BallsStats[0], 1);
}

TEST_F(FieldPiecesTest, StartColoursFallBackToTheLeastWeightedLowestColour)
{
    CAIGameLogic* logic = EmptyField();
    CFieldCell& below = logic->Cell(1, 0);
    CFieldCell& right = logic->Cell(0, 1);
    below.m_iColor = 0;
    below.m_iGroup = 2;
    right.m_iColor = 1;
    right.m_iGroup = 2;
    logic->AssignStartColour(2, &logic->Cell(0, 0));
    EXPECT_EQ(logic->Cell(0, 0).m_iColor, 0);
    EXPECT_EQ(logic->Cell(0, 0).m_iGroup, 3);
    EXPECT_EQ(below.m_iGroup, 3);
    EXPECT_EQ(right.m_iGroup, 2);
}

TEST_F(FieldPiecesTest, ALockShowsOnceAndItsRemovalDeletesIt)
{
    CAIGameLogic* logic = EmptyField();
    CFieldBall* ball = PutBall(0, 0, 1);
    logic->SetBallLock(ball->m_pEntity, true);
    logic->SetBallLock(ball->m_pEntity, true);
    int locks = 0;
    for (CEntity* child = ball->m_pEntity->GetFirstChild(); child; child = child->GetNextSibling())
        locks += child->m_sName == "Lock";
    EXPECT_EQ(locks, 1);
    logic->SetBallLock(ball->m_pEntity, false);
    EXPECT_EQ(ball->m_pEntity->FindChild("Lock"), nullptr);
}

} // namespace
