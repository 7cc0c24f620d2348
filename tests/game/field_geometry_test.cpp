// The field's geometry: the tile cell under a point, the ball under the mouse, the swap
// partners' marks and the pointers leading to them.
#include "tests/game/field_fixture.h"

#include <cmath>

namespace
{

class GeometryTest : public FieldTest
{
  public:
    // The field on level 1 set up with no ball: the balls of a case are put by hand.
    CAIGameLogic* StartedField(const std::string& keys = "")
    {
        CAIGameLogic* logic = FieldTest::StartedField(keys);
        logic->ClearLevel(false);
        logic->SetUpCells();
        return logic;
    }
    static bool Shown(const CFieldBall* ball) { return ball->m_pEntity->FindChild("Selection")->m_bVisible; }
    static int VisiblePointers()
    {
        int visible = 0;
        for (const CEntity* pointer : Logic()->m_BallPointers)
            visible += pointer->m_bVisible;
        return visible;
    }
};

TEST_F(GeometryTest, ACellCentreMapsBackToItsTileCell)
{
    CAIGameLogic* logic = StartedField();
    for (auto [r, c] : {std::pair{0, 0}, {31, 31}, {15, 16}, {3, 27}, {30, 1}})
    {
        logic->Cell(r, c).m_iTileKind = 0;
        const plat::Vec2 centre = logic->GetCellCentre(r, c);
        int out[2] = {-1, -1};
        ASSERT_TRUE(logic->TileAtPoint(centre.x, centre.y, out)) << r << "," << c;
        EXPECT_EQ(out[0], r);
        EXPECT_EQ(out[1], c);
    }
}

TEST_F(GeometryTest, TileAtPointRefusesHolesPlainCellsAndTheFarSides)
{
    CAIGameLogic* logic = StartedField();
    int out[2];
    const plat::Vec2 plain = logic->GetCellCentre(7, 7);
    logic->Cell(7, 7).m_iTileKind = -1;
    EXPECT_FALSE(logic->TileAtPoint(plain.x, plain.y, out));
    logic->Cell(8, 8).m_bHole = true;
    logic->Cell(8, 8).m_iTileKind = 1;
    const plat::Vec2 hole = logic->GetCellCentre(8, 8);
    EXPECT_FALSE(logic->TileAtPoint(hole.x, hole.y, out));
    logic->Cell(31, 5).m_iTileKind = 1;
    const plat::Vec2 beyond = logic->GetCellCentre(32, 5);
    EXPECT_FALSE(logic->TileAtPoint(beyond.x, beyond.y, out));
    // A mouse position far away, or not a number, is no cell.
    EXPECT_FALSE(logic->TileAtPoint(1e30f, -1e30f, out));
    EXPECT_FALSE(logic->TileAtPoint(std::nanf(""), 240.0f, out));
}

TEST_F(GeometryTest, TileAtPointTruncatesTowardZeroBeyondTheLowEdges)
{
    CAIGameLogic* logic = StartedField();
    logic->Cell(0, 5).m_iTileKind = 2;
    logic->Cell(5, 0).m_iTileKind = 2;
    int out[2] = {-1, -1};
    // One band beyond the low edges still maps to row or column 0.
    const plat::Vec2 above = logic->GetCellCentre(-1, 5);
    ASSERT_TRUE(logic->TileAtPoint(above.x, above.y, out));
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 5);
    const plat::Vec2 left = logic->GetCellCentre(5, -1);
    ASSERT_TRUE(logic->TileAtPoint(left.x, left.y, out));
    EXPECT_EQ(out[1], 0);
    const plat::Vec2 twoAbove = logic->GetCellCentre(-2, 5);
    EXPECT_FALSE(logic->TileAtPoint(twoAbove.x, twoAbove.y, out));
}

TEST_F(GeometryTest, PickBallAtMouse)
{
    CAIGameLogic* logic = StartedField();
    CFieldBall* ball = PutBall(10, 10, 2);
    const plat::Vec2 centre = logic->GetCellCentre(10, 10);
    struct Case
    {
        float dx, dy;
        bool tile, tilesCover, picked;
    } cases[] = {
        {0, 0, false, true, true},        {11.9f, 0, false, true, true}, {12, 0, false, true, false},
        {8.5f, 8.5f, false, true, false}, {0, 0, true, true, false},     {0, 0, true, false, true},
    };
    for (const Case& c : cases)
    {
        logic->Cell(10, 10).m_iTileKind = c.tile ? 0 : -1;
        MoveMouse(centre.x + c.dx, centre.y + c.dy);
        EXPECT_EQ(logic->PickBallAtMouse(c.tilesCover), c.picked ? ball : nullptr)
            << c.dx << "," << c.dy << " tile " << c.tile << " cover " << c.tilesCover;
    }
    // The entity's position counts, not the cell: a ball on its way is picked where it is.
    ball->m_pEntity->m_mLocal.m[3][0] += 30;
    logic->Cell(10, 10).m_iTileKind = -1;
    MoveMouse(centre.x + 30, centre.y);
    EXPECT_EQ(logic->PickBallAtMouse(true), ball);
}

TEST_F(GeometryTest, TheFourNeighboursAreMarkedNotTheDiagonals)
{
    CAIGameLogic* logic = StartedField();
    CFieldBall* selected = PutBall(10, 10, 0);
    std::vector<CFieldBall*> near = {PutBall(11, 10, 1), PutBall(9, 10, 1), PutBall(10, 11, 1),
                                     PutBall(10, 9, 1)};
    CFieldBall* diagonal = PutBall(11, 11, 1);
    CFieldBall* locked = PutBall(20, 20, 1);
    locked->m_bLocked = true;
    logic->m_pSelectedBall = selected;
    logic->MarkSwapPartners(selected, true);
    for (CFieldBall* ball : near)
    {
        EXPECT_TRUE(ball->m_bMarked);
        EXPECT_TRUE(Shown(ball));
    }
    EXPECT_FALSE(diagonal->m_bMarked);
    EXPECT_FALSE(Shown(diagonal));
    EXPECT_FALSE(selected->m_bMarked);
    logic->PlaceBallPointers();
    EXPECT_EQ(VisiblePointers(), 4);
    // Each pointer stands on its partner, just in front, its +X axis toward it.
    const CEntity* pointer = logic->m_BallPointers[0];
    const gfx::Matrix& to = near[0]->m_pEntity->m_mLocal;
    const gfx::Matrix& from = selected->m_pEntity->m_mLocal;
    const float dx = to.m[3][0] - from.m[3][0], dy = to.m[3][1] - from.m[3][1];
    const float length = std::sqrt(dx * dx + dy * dy);
    EXPECT_NEAR(pointer->m_mLocal.m[0][0], dx / length, 1e-4);
    EXPECT_NEAR(pointer->m_mLocal.m[0][1], dy / length, 1e-4);
    EXPECT_FLOAT_EQ(pointer->m_mLocal.m[3][0], to.m[3][0]);
    EXPECT_FLOAT_EQ(pointer->m_mLocal.m[3][2], 0.94f - 0.02f);
    // A fresh selection takes the old marks away.
    logic->m_pSelectedBall = locked;
    logic->MarkSwapPartners(locked, true);
    for (CFieldBall* ball : near)
        EXPECT_FALSE(Shown(ball));
    logic->m_pSelectedBall = nullptr;
    logic->PlaceBallPointers();
    EXPECT_EQ(VisiblePointers(), 0);
}

TEST_F(GeometryTest, EachPointerFacesItsPartnerInEveryDirection)
{
    // The eight compass directions cover all four quadrants and the axes between them.
    CAIGameLogic* logic = StartedField();
    CFieldBall* selected = PutBall(10, 10, 0);
    selected->m_pEntity->m_mLocal.m[3][0] = 0.0f;
    selected->m_pEntity->m_mLocal.m[3][1] = 0.0f;
    const std::pair<float, float> directions[] = {{1, 0}, {1, 1},   {0, 1},  {-1, 1},
                                                  {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    int column = 0;
    for (auto [dx, dy] : directions)
    {
        CFieldBall* ball = PutBall(20, column++, 1);
        ball->m_pEntity->m_mLocal.m[3][0] = 3.0f * dx;
        ball->m_pEntity->m_mLocal.m[3][1] = 3.0f * dy;
        ball->m_bMarked = true;
    }
    logic->m_pSelectedBall = selected;
    logic->PlaceBallPointers();
    ASSERT_EQ(VisiblePointers(), 8);
    for (std::size_t i = 0; i < std::size(directions); ++i)
    {
        const auto [dx, dy] = directions[i];
        SCOPED_TRACE("toward (" + std::to_string(dx) + ", " + std::to_string(dy) + ")");
        const float length = std::sqrt(dx * dx + dy * dy);
        const gfx::Matrix& m = logic->m_BallPointers[i]->m_mLocal;
        EXPECT_NEAR(m.m[0][0], dx / length, 1e-4);
        EXPECT_NEAR(m.m[0][1], dy / length, 1e-4);
        EXPECT_FLOAT_EQ(m.m[3][0], 3.0f * dx);
        EXPECT_FLOAT_EQ(m.m[3][1], 3.0f * dy);
    }
    logic->m_pSelectedBall = nullptr;
}

TEST_F(GeometryTest, DistanceThirtySevenAdmitsTheDiagonals)
{
    CAIGameLogic* logic = StartedField(Key("iBallsHighLightDistance", "37"));
    CFieldBall* selected = PutBall(10, 10, 0);
    CFieldBall* diagonal = PutBall(11, 11, 1);
    CFieldBall* far = PutBall(12, 10, 1);
    logic->MarkSwapPartners(selected, false);
    EXPECT_TRUE(diagonal->m_bMarked);
    EXPECT_FALSE(far->m_bMarked);
}

TEST_F(GeometryTest, ABallUnderATileIsMarkedOnlyWhileTransparencyRuns)
{
    CAIGameLogic* logic = StartedField();
    CFieldBall* selected = PutBall(10, 10, 0);
    CFieldBall* covered = PutBall(10, 11, 1);
    logic->Cell(10, 11).m_iTileKind = 0;
    logic->MarkSwapPartners(selected, true);
    EXPECT_FALSE(covered->m_bMarked);
    logic->m_iTransparencyLeft = 5;
    logic->MarkSwapPartners(selected, true);
    EXPECT_TRUE(covered->m_bMarked);
    // Without refresh a mark that no longer applies stays.
    covered->m_pEntity->m_mLocal.m[3][0] += 100;
    logic->MarkSwapPartners(selected, false);
    EXPECT_TRUE(covered->m_bMarked);
    logic->MarkSwapPartners(selected, true);
    EXPECT_FALSE(covered->m_bMarked);
}

TEST_F(GeometryTest, ElevenPartnersLeaveTheEleventhWithoutAPointer)
{
    CAIGameLogic* logic = StartedField(Key("iBallsHighLightDistance", "200"));
    CFieldBall* selected = PutBall(10, 10, 0);
    std::vector<CFieldBall*> partners;
    for (int c = 0; c < 11; ++c)
        partners.push_back(PutBall(12, 5 + c, 1));
    logic->m_pSelectedBall = selected;
    logic->MarkSwapPartners(selected, true);
    for (CFieldBall* ball : partners)
        ASSERT_TRUE(ball->m_bMarked);
    logic->PlaceBallPointers();
    EXPECT_EQ(VisiblePointers(), 10);
    // The pointers go in list order: the tenth partner has the last one.
    EXPECT_FLOAT_EQ(logic->m_BallPointers[9]->m_mLocal.m[3][0], partners[9]->m_pEntity->m_mLocal.m[3][0]);
}

TEST_F(GeometryTest, ThePlayTickPlacesThePointers)
{
    StartedField();
    CAIGameLogic* logic = Logic();
    logic->ClearLevel(false);
    // Only the two cells of the case, put in by hand (a level of two cells has no move and is
    // refused at load): the play tick's refill finds nothing to fill.
    CLevel& grid = CLevelManager::Instance()->m_Level;
    grid.Reset();
    grid.Cell(10, 10).iColor = grid.Cell(10, 11).iColor = -1;
    logic->SetUpCells();
    CFieldBall* selected = PutBall(10, 10, 0);
    PutBall(10, 11, 1);
    logic->m_pSelectedBall = selected;
    logic->MarkSwapPartners(selected, true);
    Step();
    EXPECT_EQ(VisiblePointers(), 1);
    EXPECT_EQ(CheckInvariants(2), "");
    EXPECT_NE(Lattice().find("0"), std::string::npos);
}

} // namespace
