// The player's input on the field: hover, selection, the swap with its test for a line, the swap
// back, the double click on a field-bonus ball and the right click.
#include "core/broker.h"
#include "tests/game/field_fixture.h"

#include <gtest/gtest.h>

namespace
{

class FieldSwapTest : public FieldTest
{
  public:
    static constexpr int kSwapTicks = 6; // fSwappingTime 0.1

    // A started 5 by 5 field whose balls take the colours of `board` (lattice rows and columns
    // of the field's box; 'a'..'d' locked, '*' a field-bonus ball, 't' over a colour a tile).
    CAIGameLogic* BoardField(const std::vector<std::string>& board)
    {
        LevelFile(1, 1, std::vector<std::string>(5, "....."));
        Stats(1, Key("iNumColors", "4"));
        Game()->m_iEpisode = 1;
        Game()->m_iLevel = 1;
        CAIGameLogic* logic = Field(Key("fSwappingTime", "0.1") + Key("fDoubleClickTime", "0.25") +
                                    Key("iScorePerDetonation", "10") + Key("iScorePerDetonationMore", "1"));
        Step();
        m_iRow0 = m_iColumn0 = 99;
        for (const CFieldCell& cell : logic->m_Cells)
            if (!cell.m_bHole)
            {
                m_iRow0 = std::min(m_iRow0, cell.m_iRow);
                m_iColumn0 = std::min(m_iColumn0, cell.m_iColumn);
            }
        int locks = 0;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
            {
                CFieldBall* ball = At(r, c);
                const char ch = board[r][c];
                ball->m_iColor = ch == '*' ? 8 : ch >= 'a' ? ch - 'a' : ch - '0';
                if (ch >= 'a' && ch <= 'd')
                {
                    ball->m_bLocked = true;
                    logic->Cell(m_iRow0 + r, m_iColumn0 + c).m_bLocked = true;
                    ++locks;
                }
            }
        logic->m_iLocksLeft = locks > 0 ? locks : -1;
        return logic;
    }
    CFieldBall* At(int r, int c) { return Logic()->Cell(m_iRow0 + r, m_iColumn0 + c).m_pBall; }
    void Press(int r, int c) { PressCell(m_iRow0 + r, m_iColumn0 + c); }
    void Click(int r, int c) { ClickCell(m_iRow0 + r, m_iColumn0 + c); }
    void Release() { input->mouse.rgbButtons[0] = 0; }
    std::string Box()
    {
        std::string text;
        for (int r = 0; r < 5; ++r)
        {
            for (int c = 0; c < 5; ++c)
            {
                const CFieldBall* ball = At(r, c);
                text += ball ? static_cast<char>('0' + ball->m_iColor) : '.';
            }
            text += "\n";
        }
        return text;
    }
    // Steps until the swap state is idle again; the steps taken.
    int RunSwap()
    {
        int ticks = 0;
        while (Logic()->m_iSwapState != 0 && ticks < 1000)
        {
            Step();
            ++ticks;
        }
        return ticks;
    }

    int m_iRow0 = 0, m_iColumn0 = 0;
};

TEST_F(FieldSwapTest, SwapsAreKeptWithALineAndPlayedBackWithout)
{
    const std::vector<std::string> three = {"11213", "23030", "30302", "02323", "23030"};
    struct Case
    {
        const char* name;
        std::vector<std::string> board;
        int ar, ac, br, bc; // A is clicked first
        bool direct;        // the swap started directly, not by the mouse
        bool kept;
        int score;
    };
    const std::vector<Case> cases = {
        {"a line of three through A", three, 0, 3, 0, 2, false, true, 11},
        {"a line of four through A", {"11013", "23130", "30302", "02323", "23030"}, 1, 2, 0, 2, false, true, 12},
        {"an L of three and three through A", {"11213", "23130", "30102", "02323", "23030"}, 0, 3, 0, 2, false, true,
         14},
        {"no line", three, 3, 0, 3, 1, false, false, 0},
        {"one colour", three, 0, 0, 0, 1, false, false, 0},
        {"a locked partner", {"11213", "23030", "30302", "02323", "23030"}, 0, 3, 0, 2, true, false, 0},
        {"a covered partner", {"11213", "23030", "30302", "02323", "23030"}, 0, 3, 0, 2, true, false, 0},
        {"a line only through a ball under a tile", three, 0, 3, 0, 2, false, false, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        std::vector<std::string> board = test.board;
        const bool locked = std::string(test.name) == "a locked partner";
        if (locked)
            board[test.br][test.bc] = static_cast<char>('a' + (board[test.br][test.bc] - '0'));
        CAIGameLogic* logic = BoardField(board);
        ASSERT_EQ(logic->m_iSwappingTime, kSwapTicks);
        const std::string before = Box();
        if (std::string(test.name) == "a covered partner")
        {
            logic->Cell(m_iRow0 + test.br, m_iColumn0 + test.bc).m_iTileKind = 0;
            logic->m_iTilesLeft = 1;
        }
        if (std::string(test.name) == "a line only through a ball under a tile")
        {
            logic->Cell(m_iRow0, m_iColumn0).m_iTileKind = 0; // the line's far end
            logic->m_iTilesLeft = 1;
        }
        CFieldBall* a = At(test.ar, test.ac);
        CFieldBall* b = At(test.br, test.bc);
        if (test.direct)
        {
            logic->StartSwap(a, b);
        }
        else
        {
            Click(test.ar, test.ac);
            ASSERT_EQ(logic->m_pSelectedBall, a);
            ASSERT_TRUE(b->m_bMarked);
            Press(test.br, test.bc);
            Step();
            Release();
            ASSERT_EQ(logic->m_iSwapState, 1);
            EXPECT_EQ(logic->m_pSelectedBall, nullptr);
            EXPECT_FALSE(b->m_bMarked);
        }
        // The swap runs T + 1 ticks, and as many again when it is played back.
        int ticks = 0;
        while (logic->m_iSwapState == 1)
        {
            Step();
            ++ticks;
        }
        EXPECT_EQ(ticks, kSwapTicks + 1);
        if (test.kept)
        {
            EXPECT_EQ(logic->m_iSwapState, 0);
            EXPECT_EQ(logic->m_iFieldState, 1);
            EXPECT_EQ(logic->m_iLevelScore, test.score);
        }
        else
        {
            EXPECT_EQ(logic->m_iSwapState, 2);
            EXPECT_EQ(RunSwap(), kSwapTicks + 1);
            EXPECT_EQ(Box(), before);
            EXPECT_EQ(logic->m_iLevelScore, 0);
            const plat::Vec2 centre = logic->GetCellCentre(a->m_iRow, a->m_iColumn);
            EXPECT_FLOAT_EQ(a->m_pEntity->m_mLocal.m[3][0], centre.x);
            EXPECT_FLOAT_EQ(a->m_pEntity->m_mLocal.m[3][1], centre.y);
        }
        EXPECT_EQ(CheckInvariants(4), "");
        EXPECT_TRUE(RunUntilQuiet());
        EXPECT_EQ(CheckInvariants(4), "");
        ResetServices();
        CLevelManager::DestroyInstance();
    }
}

TEST_F(FieldSwapTest, DraggingOntoAPartnerSwapsWithoutASecondClick)
{
    CAIGameLogic* logic = BoardField({"11213", "23030", "30302", "02323", "23030"});
    Press(0, 3);
    Step();
    ASSERT_EQ(logic->m_pSelectedBall, At(0, 3));
    Press(0, 2); // still held
    Step();
    EXPECT_EQ(logic->m_iSwapState, 1);
}

TEST_F(FieldSwapTest, ClicksSelectAgainDropTheSelectionAndSetOffABonusBallTwiceClicked)
{
    CAIGameLogic* logic = BoardField({"11213", "23030", "30*02", "02323", "23030"});
    Click(0, 0);
    Click(0, 0);
    EXPECT_EQ(logic->m_pSelectedBall, At(0, 0)); // a plain ball is selected again
    EXPECT_TRUE(At(0, 1)->m_bMarked);
    Click(2, 4); // no partner: that ball is selected instead
    EXPECT_EQ(logic->m_pSelectedBall, At(2, 4));
    EXPECT_FALSE(At(0, 1)->m_bMarked);
    MoveMouse(-500, -500); // beside every ball
    input->mouse.rgbButtons[0] = 0x80;
    Step();
    Release();
    Step();
    EXPECT_EQ(logic->m_pSelectedBall, nullptr);

    Click(2, 2);
    ASSERT_EQ(logic->m_pSelectedBall, At(2, 2));
    Click(2, 2); // within the double-click time
    EXPECT_EQ(logic->m_pSelectedBall, nullptr);
    EXPECT_EQ(logic->m_iSwapState, 0);
    Run(20);
    Click(2, 2); // long after: only selected
    Run(20);
    Click(2, 2);
    EXPECT_EQ(logic->m_pSelectedBall, At(2, 2));
}

TEST_F(FieldSwapTest, ARightClickDropsTheSelectionOrGivesAnArmedBonusBack)
{
    CAIGameLogic* logic = BoardField({"11213", "23030", "30302", "02323", "23030"});
    Click(0, 0);
    ASSERT_NE(logic->m_pSelectedBall, nullptr);
    input->mouse.rgbButtons[1] = 0x80;
    Step();
    input->mouse.rgbButtons[1] = 0;
    Step();
    EXPECT_EQ(logic->m_pSelectedBall, nullptr);
    EXPECT_FALSE(At(0, 1)->m_bMarked);

    const std::string before = Box();
    CBroker::Instance()->SetIntSubParameter("Bonuses\\Bonus3\\iAmount", 0);
    logic->m_iArmedBonus = 3;
    logic->m_iArmedBonusAmount = 1;
    input->mouse.rgbButtons[1] = 0x80;
    Step();
    input->mouse.rgbButtons[1] = 0;
    int amount = -1;
    CBroker::Instance()->GetIntSubParameter("Bonuses\\Bonus3\\iAmount", amount);
    EXPECT_EQ(amount, 1);
    EXPECT_EQ(logic->m_iArmedBonus, 0);
    EXPECT_EQ(Box(), before);
}

TEST_F(FieldSwapTest, ABallRemovedDuringTheSwapPutsTheOtherBackAndEndsIt)
{
    CAIGameLogic* logic = BoardField({"11213", "23030", "30302", "02323", "23030"});
    CFieldBall* a = At(0, 3);
    logic->StartSwap(a, At(0, 2));
    Run(3);
    std::vector<CFieldBall*> gone{At(0, 2)};
    logic->RemoveBalls(gone, false, false, false);
    Step();
    EXPECT_EQ(logic->m_iSwapState, 0);
    EXPECT_EQ(logic->m_pSwapBall1, nullptr);
    const plat::Vec2 centre = logic->GetCellCentre(a->m_iRow, a->m_iColumn);
    EXPECT_FLOAT_EQ(a->m_pEntity->m_mLocal.m[3][0], centre.x);
    EXPECT_EQ(CheckInvariants(4), "");
}

} // namespace

namespace
{

TEST_F(FieldSwapTest, ASwapWhileBallsFallLeavesTheLatticeConsistent)
{
    CAIGameLogic* logic = BoardField({"11213", "23030", "30302", "02323", "23030"});
    std::vector<CFieldBall*> gone{At(4, 4), At(4, 3)};
    logic->RemoveBalls(gone, false, false, false);
    logic->m_iFieldState = 1;
    Step();
    ASSERT_EQ(logic->m_iFieldState, 1) << "the field falls";
    // Partners by the entities' places, some of them between cells.
    Press(0, 0);
    Step();
    Release();
    Step();
    CFieldBall* partner = nullptr;
    for (CFieldBall* ball : logic->m_Balls)
        if (ball->m_bMarked)
            partner = ball;
    ASSERT_NE(partner, nullptr);
    logic->StartSwap(At(0, 0), partner);
    EXPECT_TRUE(RunUntilQuiet());
    EXPECT_EQ(CheckInvariants(4), "");
}

} // namespace
