// The HUD bonuses in play: the buttons arm, apply or call a bonus useless; the hammer, key,
// clock, wizard and roulette at their levels; the aim's highlights and spot; the end of the
// transparency; the buttons shut while the field is busy; the self-test player's bonuses.
#include "app/input/mouse_cursor.h"
#include "render/d3d_font.h"
#include "render/draw_queue.h"
#include "tests/game/field_hud_bonus_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class HudBonusTest : public FieldHudBonusTest
{
  public:
    // A six by six board with a silver and a gold tile and two locked balls, started and quiet.
    CAIGameLogic* Board(const std::string& keys = "")
    {
        if (fieldEntity)
            delete fieldEntity; // a case before this one
        LevelFile(1, 1, {"......", ".s..L.", "......", "..g...", "L.....", "......"});
        Stats(1, Key("iNumColors", "4") + Key("iTime", "100"));
        Game()->m_iEpisode = 1;
        Game()->m_iLevel = 1;
        // A file of its own for each field: the cache keeps a document once read.
        fieldEntity = Manager()->CreateEntityFromFile(EntityFile("field" + std::to_string(++fields) + ".xml",
                                                                 "Field", AIList(AI("CAIGameLogic", keys))));
        CAIGameLogic* logic = Logic();
        Step();
        EXPECT_TRUE(RunUntilQuiet());
        return logic;
    }
    static std::vector<CFieldCell*> TileCells()
    {
        std::vector<CFieldCell*> cells;
        for (CFieldCell& cell : Logic()->m_Cells)
            if (!cell.m_bHole && cell.m_iTileKind != -1)
                cells.push_back(&cell);
        return cells;
    }
    static std::vector<CFieldBall*> LockedBalls()
    {
        std::vector<CFieldBall*> balls;
        for (CFieldBall* ball : Logic()->m_Balls)
            if (ball->m_bLocked)
                balls.push_back(ball);
        return balls;
    }
    static void Post(const std::string& text) { CMessagesBroker::Instance()->Post(text); }
    // A left click at a screen point: one step with the button down, one with it up.
    void ClickAt(float x, float y)
    {
        MoveMouse(x, y);
        input->mouse.rgbButtons[0] = 0x80;
        Step();
        input->mouse.rgbButtons[0] = 0;
        Step();
    }
    int fields = 0;
};

const std::string kBonusScores = Key("iScorePerSilverTile", "1") + Key("iScorePerGoldTile", "10") +
                                 Key("iScoreAddPerLockUnlock_ByKey", "100");

// ----- the buttons -----

TEST_F(HudBonusTest, EachButtonArmsAppliesOrCallsItsBonusUseless)
{
    struct Case
    {
        const char* name;
        int bonus, stock;
        bool clearTiles, clearLocks;
        int armed, level, stockAfter;
        const char* made; // an entity the press creates
    };
    const Case cases[] = {
        {"hammer", 1, 2, false, false, 1, 2, 0, ""},
        {"a stock above 3 arms level III", 1, 5, false, false, 1, 3, 0, ""},
        {"hammer without tiles", 1, 2, true, false, 0, 1, 2, "Bonus1Useless Message"},
        {"key", 2, 1, false, false, 2, 1, 0, ""},
        {"key without locks", 2, 1, false, true, 0, 1, 1, "Bonus2Useless Message"},
        {"clock is used at once", 3, 1, false, false, 0, 1, 0, ""},
        {"wizard is used at once", 4, 1, false, false, 0, 1, 0, "Wave Red"},
        {"wizard without tiles", 4, 1, true, false, 0, 1, 1, "Bonus4Useless Message"},
        {"roulette is used at once", 5, 2, false, false, 0, 2, 0, "RouletteX12"},
        {"an empty stock arms nothing", 1, 0, false, false, 0, 1, 0, ""},
    };
    Button(4);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CAIGameLogic* logic = Board();
        if (test.clearTiles)
            logic->m_iTilesLeft = -1;
        if (test.clearLocks)
            logic->m_iLocksLeft = -1;
        SetStock(test.bonus, test.stock);
        const int made = *test.made ? Count(test.made) : 0;
        // The message's ID is compared ignoring case.
        Post("ButtonPressed(hud\\bonus" + std::to_string(test.bonus) + "\\BUTTON)");
        Step();
        EXPECT_EQ(logic->m_iArmedBonus, test.armed);
        if (test.armed)
        {
            EXPECT_EQ(logic->m_iArmedBonusAmount, test.level);
        }
        EXPECT_EQ(Stock(test.bonus), test.stockAfter);
        if (*test.made)
        {
            EXPECT_EQ(Count(test.made), made + 1);
        }
    }
}

TEST_F(HudBonusTest, AUselessBonusMessageReplacesTheOneOnScreen)
{
    CAIGameLogic* logic = Board();
    logic->m_iTilesLeft = -1;
    Manager()->CreateEntityByName("BaloonMessage Entity");
    logic->OnHudButton("HUD\\Bonus1\\Button");
    EXPECT_EQ(Count("BaloonMessage Entity"), 0);
    EXPECT_EQ(Count("Bonus1Useless Message"), 1);
    logic->OnHudButton("HUD\\Bonus9\\Button"); // not a bonus button: ignored
    EXPECT_EQ(logic->m_iArmedBonus, 0);
}

TEST_F(HudBonusTest, ABonusPressedAgainOrReplacedOrRightClickedGoesBackToItsStock)
{
    CAIGameLogic* logic = Board();
    SetStock(1, 2);
    SetStock(2, 1);
    logic->OnHudButton("HUD\\Bonus1\\Button");
    ASSERT_EQ(logic->m_iArmedBonus, 1);
    logic->OnHudButton("HUD\\Bonus1\\Button"); // the first arming is given back, then armed again
    EXPECT_EQ(logic->m_iArmedBonus, 1);
    EXPECT_EQ(logic->m_iArmedBonusAmount, 2);
    EXPECT_EQ(Stock(1), 0);
    logic->OnHudButton("HUD\\Bonus2\\Button"); // the key replaces the hammer
    EXPECT_EQ(logic->m_iArmedBonus, 2);
    EXPECT_EQ(Stock(1), 2);
    EXPECT_EQ(Stock(2), 0);
    for (const CFieldCell* cell : TileCells())
        EXPECT_FALSE(Highlight(cell->m_pTileEntity)->m_bVisible);
    for (const CFieldBall* ball : LockedBalls())
        EXPECT_TRUE(LockHighlight(ball)->m_bVisible);

    const std::string before = Lattice();
    input->mouse.rgbButtons[1] = 0x80;
    Step();
    input->mouse.rgbButtons[1] = 0;
    Step();
    EXPECT_EQ(logic->m_iArmedBonus, 0);
    EXPECT_EQ(Stock(2), 1);
    EXPECT_EQ(Lattice(), before);
    for (const CFieldBall* ball : LockedBalls())
        EXPECT_FALSE(LockHighlight(ball)->m_bVisible);
}

// ----- hammer and key -----

TEST_F(HudBonusTest, TheHammerDestroysTheTilesAroundTheClickOrStaysArmed)
{
    struct Case
    {
        const char* name;
        int stock;
        const char* radii;
        char at; // 's' the silver tile, 'p' a plain cell, 'h' the HUD strip
        int tilesLost, score;
        bool armed;
        int stockAfter;
        bool progressReset;
    };
    const Case cases[] = {
        {"on the silver tile", 1, "0", 's', 1, 1, false, 0, false},
        {"level III resets the progress", 3, "0,0,0", 's', 1, 1, false, 0, true},
        {"a plain cell with radius 0", 1, "0", 'p', 0, 0, true, 0, false},
        {"the HUD strip gives it back", 2, "1024", 'h', 0, 0, false, 2, false},
        {"a radius over the whole field", 2, "0,1024", 'p', 2, 12, false, 0, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CAIGameLogic* logic =
            Board(kBonusScores + Key("sHammerRadii", test.radii) + Key("sHammerSound", "hammer"));
        Sounds({"hammer"});
        SetStock(1, test.stock);
        logic->m_BonusProgress[0] = 40.0f;
        logic->OnHudButton("HUD\\Bonus1\\Button");
        ASSERT_EQ(logic->m_iArmedBonus, 1);
        CFieldCell* target = nullptr;
        for (CFieldCell& cell : logic->m_Cells)
            if (!cell.m_bHole && (test.at == 's' ? cell.m_iTileKind == 0 : cell.m_iTileKind == -1))
            {
                target = &cell;
                break;
            }
        const int tiles = logic->m_iTilesLeft;
        const int score = Score();
        const std::size_t played = Played().size();
        if (test.at == 'h')
            ClickAt(320.0f, 450.0f);
        else
            ClickAt(target->m_fX, target->m_fY);
        EXPECT_EQ(tiles - logic->m_iTilesLeft, test.tilesLost);
        EXPECT_EQ(Score() - score, test.score);
        EXPECT_EQ(logic->m_iArmedBonus != 0, test.armed);
        EXPECT_EQ(Stock(1), test.stockAfter);
        EXPECT_EQ(logic->m_BonusProgress[0], test.progressReset ? 0.0f : 40.0f);
        EXPECT_EQ(Played().size() - played, test.tilesLost > 0 ? 1u : 0u);
        EXPECT_EQ(CheckInvariants(4), "");
    }
}

TEST_F(HudBonusTest, TheKeyUnlocksTheBallUnderTheMouseAndThoseInItsRadius)
{
    struct Case
    {
        const char* name;
        const char* radii;
        bool onLock;
        int unlocked;
        bool armed;
    };
    const Case cases[] = {
        {"the locked ball clicked", "0", true, 1, false},
        {"a radius reaching both", "1024", true, 2, false},
        {"beside every lock with radius 0", "0", false, 0, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CAIGameLogic* logic = Board(kBonusScores + Key("sKeyRadii", test.radii));
        SetStock(2, 1);
        logic->OnHudButton("HUD\\Bonus2\\Button");
        std::vector<CFieldBall*> locked = LockedBalls();
        ASSERT_EQ(locked.size(), 2u);
        const int score = Score();
        const CFieldCell& lockCell = logic->Cell(locked[0]->m_iRow, locked[0]->m_iColumn);
        const CFieldCell& plain = *lockCell.m_Neighbours[0];
        ClickAt(test.onLock ? lockCell.m_fX : plain.m_fX, test.onLock ? lockCell.m_fY : plain.m_fY);
        EXPECT_EQ(LockedBalls().size(), 2u - test.unlocked);
        EXPECT_EQ(logic->m_iLocksLeft, 2 - test.unlocked);
        EXPECT_EQ(Score() - score, 100 * test.unlocked);
        EXPECT_EQ(logic->m_iArmedBonus != 0, test.armed);
        if (test.unlocked)
        {
            EXPECT_EQ(locked[0]->m_pEntity->FindChild("Lock"), nullptr);
        }
    }
}

TEST_F(HudBonusTest, TheKeyNeverTakesALockedBallUnderATileFirst)
{
    CAIGameLogic* logic = Board(Key("sKeyRadii", "0"));
    CFieldBall* ball = LockedBalls()[0];
    PutTile(ball->m_iRow, ball->m_iColumn);
    MoveMouseToCell(ball->m_iRow, ball->m_iColumn);
    std::vector<CFieldBall*> targets;
    EXPECT_FALSE(logic->KeyTargets(GetMousePosition(), 0.0f, targets));
    EXPECT_TRUE(logic->KeyTargets(GetMousePosition(), 1.0f, targets)); // the radius finds it
    EXPECT_EQ(targets, std::vector<CFieldBall*>{ball});
}

// ----- clock, wizard, roulette -----

TEST_F(HudBonusTest, TheClockAddsItsShareOfTheLevelTimeUpToTheTotal)
{
    struct Case
    {
        const char* name;
        int stock, left, after;
        bool progressReset;
    };
    // 100 seconds of level time, 20, 30 and 50 percent for the levels I, II and III.
    const Case cases[] = {
        {"capped at the level's time", 1, 95 * 60, 100 * 60, false},
        {"level I", 1, 10 * 60, 30 * 60, false},
        {"level II", 2, 10 * 60, 40 * 60, false},
        {"level III resets the progress", 3, 10 * 60, 60 * 60, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CAIGameLogic* logic = Board(Key("sClockBonusTimes", "20,30,50"));
        ASSERT_EQ(logic->m_iTimeTotal, 6000);
        logic->m_iTimeLeft = test.left;
        logic->m_BonusProgress[2] = 10.0f;
        SetStock(3, test.stock);
        logic->OnHudButton("HUD\\Bonus3\\Button");
        EXPECT_EQ(logic->m_iTimeLeft, test.after);
        EXPECT_EQ(logic->m_iArmedBonus, 0);
        EXPECT_EQ(logic->m_BonusProgress[2], test.progressReset ? 0.0f : 10.0f);
    }
}

TEST_F(HudBonusTest, TheWizardMakesTheTilesTransparentAndCountsTheSecondsDown)
{
    CAIGameLogic* logic = Board(Key("sTransparencyBonusTimes", "1,2,3"));
    Sounds({"Bonus Wave"});
    CEntity* button = Button(4);
    CEntity* picture = button->GetFirstChild();
    SetStock(4, 2);
    Step(); // the button's boxes
    picture->m_WorldBox = {{100, 400, 0}, {140, 420, 2}};
    logic->OnHudButton("HUD\\Bonus4\\Button");
    EXPECT_EQ(logic->m_iTransparencyLeft, 120);
    for (const CFieldCell* cell : TileCells())
        EXPECT_EQ(cell->m_pTileEntity->m_mLocal.m[3][2], CAIGameLogic::kBallDepth);
    const CEntity* wave = Manager()->FindEntityByName("Wave Red");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->m_mLocal.m[3][0], 120.0f);
    EXPECT_EQ(wave->m_mLocal.m[3][1], 410.0f);
    EXPECT_EQ(Played(), std::vector<std::string>{"Bonus Wave"});

    // Under the field the wizard's time left, said as the wizard's, in whole seconds rounded up:
    // its last second shows 1, never a bare 0.
    CDrawQueue* queue = CDrawQueue::Instance();
    for (const auto& [left, shown] : {std::pair{120, "Wizard: 2 s"}, {61, "Wizard: 1 s"}, {2, "Wizard: 1 s"}})
    {
        logic->m_iTransparencyLeft = left;
        queue->Clear();
        logic->UpdateTransparency();
        ASSERT_EQ(queue->m_Texts.size(), 1u) << left;
        EXPECT_EQ(queue->m_Texts[0].strText, shown) << left;
        EXPECT_EQ(queue->m_Texts[0].strFont, "Digits");
        EXPECT_EQ(queue->m_Texts[0].x, 398.0f);
        EXPECT_EQ(queue->m_Texts[0].y, 435.0f);
        EXPECT_EQ(queue->m_Texts[0].dwFlags, D3DFONT_CENTERED_X); // centred under the field
    }
    logic->m_iTransparencyLeft = 1;
    queue->Clear();
    logic->UpdateTransparency();
    EXPECT_TRUE(queue->m_Texts.empty());
    for (const CFieldCell* cell : TileCells())
        EXPECT_EQ(cell->m_pTileEntity->m_mLocal.m[3][2], CAIGameLogic::kTileDepth);
}

TEST_F(HudBonusTest, WhenTheTransparencyEndsASelectionUnderATileIsDropped)
{
    for (const bool underTile : {true, false})
    {
        SCOPED_TRACE(underTile ? "under a tile" : "on a free cell");
        CAIGameLogic* logic = Board();
        SetStock(4, 1);
        logic->OnHudButton("HUD\\Bonus4\\Button");
        ASSERT_GT(logic->m_iTransparencyLeft, 0);
        const CFieldCell* cell = TileCells()[0];
        if (!underTile)
            for (const CFieldBall* ball : logic->m_Balls)
            {
                const CFieldCell& own = logic->Cell(ball->m_iRow, ball->m_iColumn);
                if (!ball->m_bLocked && own.m_iTileKind == -1)
                {
                    cell = &own;
                    break;
                }
            }
        ClickCell(cell->m_iRow, cell->m_iColumn); // a ball under a tile is picked while it lasts
        CFieldBall* selected = logic->m_pSelectedBall;
        ASSERT_EQ(selected, cell->m_pBall);
        logic->m_iTransparencyLeft = 1;
        Step();
        EXPECT_EQ(logic->m_iTransparencyLeft, 0);
        if (underTile)
        {
            EXPECT_EQ(logic->m_pSelectedBall, nullptr);
        }
        else
        {
            EXPECT_EQ(logic->m_pSelectedBall, selected);
            int marked = 0;
            for (const CFieldBall* ball : logic->m_Balls)
                marked += ball->m_bMarked;
            EXPECT_GT(marked, 0);
        }
    }
}

TEST_F(HudBonusTest, TheRouletteWheelFollowsTheLevel)
{
    const char* const wheels[] = {"RouletteX16", "RouletteX12", "RouletteX8"};
    for (int level = 1; level <= 3; ++level)
    {
        SCOPED_TRACE(level);
        CAIGameLogic* logic = Board();
        logic->m_BonusProgress[4] = 50.0f;
        const int before = Count(wheels[level - 1]);
        SetStock(5, level);
        logic->OnHudButton("HUD\\Bonus5\\Button");
        EXPECT_EQ(Count(wheels[level - 1]), before + 1);
        EXPECT_EQ(logic->m_BonusProgress[4], level == 3 ? 0.0f : 50.0f);
        EXPECT_EQ(logic->m_iArmedBonus, 0);
    }
}

// ----- aim -----

TEST_F(HudBonusTest, TheAimRaisesTheTargetsHighlightsAndScalesTheSpotToTheRadius)
{
    CAIGameLogic* logic = Board(Key("sHammerRadii", "0,20") + Key("sKeyRadii", "0"));
    SetStock(1, 2);
    const std::vector<CFieldCell*> tiles = TileCells();
    ASSERT_EQ(tiles.size(), 2u);
    MoveMouse(tiles[0]->m_fX, tiles[0]->m_fY);
    logic->OnHudButton("HUD\\Bonus1\\Button");
    Step();
    EXPECT_EQ(Highlight(tiles[0]->m_pTileEntity)->GetAlpha(), 255);
    EXPECT_EQ(Highlight(tiles[1]->m_pTileEntity)->GetAlpha(), 127);
    EXPECT_TRUE(Highlight(tiles[1]->m_pTileEntity)->m_bVisible);
    CEntity* spot = Manager()->FindEntityByName("HighLight Spot");
    ASSERT_NE(spot, nullptr);
    EXPECT_TRUE(spot->m_bVisible);
    spot->m_ModelBox = {{-5, -2, 0}, {5, 2, 1}}; // largest extent 10
    spot->m_mLocal.m[3][2] = 0.5f;
    MoveMouse(tiles[1]->m_fX, tiles[1]->m_fY);
    Step();
    EXPECT_EQ(Highlight(tiles[0]->m_pTileEntity)->GetAlpha(), 127);
    EXPECT_EQ(Highlight(tiles[1]->m_pTileEntity)->GetAlpha(), 255);
    EXPECT_FLOAT_EQ(spot->m_mLocal.m[0][0], 4.0f); // 2 x 20 / 10
    EXPECT_FLOAT_EQ(spot->m_mLocal.m[2][2], 4.0f);
    EXPECT_EQ(spot->m_mLocal.m[3][0], GetMousePosition().x);
    EXPECT_EQ(spot->m_mLocal.m[3][1], GetMousePosition().y);
    EXPECT_EQ(spot->m_mLocal.m[3][2], 0.5f);
    // A move shorter than the root of 0.1 searches no targets anew.
    Highlight(tiles[0]->m_pTileEntity)->SetAlpha(10, false);
    MoveMouse(tiles[1]->m_fX + 0.3f, tiles[1]->m_fY);
    Step();
    EXPECT_EQ(Highlight(tiles[0]->m_pTileEntity)->GetAlpha(), 10);

    // The key at radius 0: its spot hides, the lock under the mouse is raised.
    SetStock(2, 1);
    logic->OnHudButton("HUD\\Bonus2\\Button");
    const std::vector<CFieldBall*> locked = LockedBalls();
    MoveMouseToCell(locked[1]->m_iRow, locked[1]->m_iColumn);
    Step();
    EXPECT_FALSE(spot->m_bVisible);
    EXPECT_EQ(LockHighlight(locked[0])->GetAlpha(), 192);
    EXPECT_EQ(LockHighlight(locked[1])->GetAlpha(), 255);
    EXPECT_EQ(Stock(1), 2); // the hammer went back

    // A level cleared under an armed hammer takes its spot away with the bonus.
    logic->OnHudButton("HUD\\Bonus1\\Button");
    Step();
    EXPECT_TRUE(spot->m_bVisible);
    logic->ClearLevel(false);
    EXPECT_FALSE(spot->m_bVisible);
    EXPECT_EQ(Stock(1), 2);
    EXPECT_EQ(Stock(2), 1);
}

// ----- the busy field -----

TEST_F(HudBonusTest, TheButtonsAreShutWhileTheFieldIsBusy)
{
    struct Case
    {
        const char* name;
        bool CAIGameLogic::*flag;
        bool shut;
    };
    const Case cases[] = {
        {"idle", nullptr, false},
        {"held", &CAIGameLogic::m_bOnHold, true},
        {"failed", &CAIGameLogic::m_bLevelFailed, true},
        {"complete", &CAIGameLogic::m_bLevelComplete, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CAIGameLogic* logic = Board();
        std::vector<CEntity*> buttons;
        for (int i = 1; i <= 5; ++i)
            buttons.push_back(Button(i));
        if (test.flag)
            logic->*test.flag = true;
        logic->DisableHudButtonsWhileBusy();
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(IsControlEnabled(ButtonID(i)), !test.shut) << i;
        for (CEntity* button : buttons)
            delete button;
    }
}

// ----- the self-test player -----

TEST_F(HudBonusTest, TheSelfTestPlayerUsesOneBonusATickInItsOrder)
{
    CAIGameLogic* logic =
        Board(kBonusScores + Key("iScorePerLock_ByRoulette", "7") + Key("sTransparencyBonusTimes", "5"));
    logic->m_bMegaSelfTest = true;
    for (int i = 1; i <= 5; ++i)
        SetStock(i, 1);
    MoveMouse(-1000.0f, -1000.0f); // the key's ball is drawn at random, not the one under the mouse
    logic->m_iTimeLeft = 60;
    const int score = Score();
    Step(); // the hammer: a tile destroyed outright
    EXPECT_EQ(Stock(1), 0);
    EXPECT_EQ(logic->m_iTilesLeft, 1);
    Step(); // the key: a locked ball unlocked, scored as the key scores
    EXPECT_EQ(Stock(2), 0);
    EXPECT_EQ(logic->m_iLocksLeft, 1);
    EXPECT_EQ(LockedBalls().size(), 1u);
    const int destroyed = TileCells()[0]->m_iTileKind == 1 ? 1 : 11; // the silver or the gold one
    EXPECT_EQ(Score() - score, destroyed + 100);
    Step(); // the clock
    EXPECT_EQ(Stock(3), 0);
    EXPECT_GT(logic->m_iTimeLeft, 1000);
    Step(); // the wizard
    EXPECT_EQ(Stock(4), 0);
    EXPECT_GT(logic->m_iTransparencyLeft, 0);
    Step(); // the roulette
    EXPECT_EQ(Stock(5), 0);
    EXPECT_EQ(Count("RouletteX16"), 1);
    EXPECT_EQ(logic->m_iArmedBonus, 0);
    EXPECT_EQ(CheckInvariants(4), "");
}

} // namespace
