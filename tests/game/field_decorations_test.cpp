// The field's decorations and help balloons: the glare's period and sweep, the counter labels'
// blink, the lives' blink, the music ducked under the level-complete sound, the time-bonus
// digits at the timer bar; the balloons' rules (one at a time, the swap's help before the
// tiles', balloons following balls and locks and closed when they go, none over the
// level-complete box) and the HUD switch.
#include "frontend/dialog.h"
#include "frontend/static.h"
#include "game/dialogs/level_complete_dialog.h"
#include "game/progress/baloon_help.h"
#include "tests/game/field_hud_bonus_fixture.h"

#include <gtest/gtest.h>

namespace
{

class FieldDecorationsTest : public FieldHudBonusTest
{
  public:
    FieldDecorationsTest()
    {
        std::vector<std::string> names = {"Tile Glare", "Lock Glare", "Digit Message"};
        for (const CBaloonHelpEntry& entry : CBaloonHelp::s_Entries)
            names.push_back(entry.m_pszEntityName);
        for (const std::string& name : names)
        {
            const std::string file = "deco" + std::to_string(registry.size()) + ".xml";
            EntityFile(file, name, Model());
            registry.emplace_back(name, file);
        }
        // The counter label registered as "Ball Counter", a ball's child named "Counter".
        EntityFile("counter.xml", "Counter", Model());
        registry.emplace_back("Ball Counter", "counter.xml");
        Registry(registry);
    }

    // Glare children under the tiles of lattice column `column`, in rows of the given parity
    // (-1 any).
    static int GlaresInColumn(int column, int parity = -1)
    {
        int count = 0;
        for (int r = 0; r < CAIGameLogic::kSize; ++r)
            if (parity < 0 || r % 2 == parity)
                if (const CEntity* tile = Logic()->Cell(r, column).m_pTileEntity)
                    for (const CEntity* child = tile->GetFirstChild(); child; child = child->GetNextSibling())
                        count += child->m_sName == "Tile Glare";
        return count;
    }
    // Tiles on every cell of columns 0 to 3.
    static void TileColumns()
    {
        for (int r = 0; r < CAIGameLogic::kSize; ++r)
            for (int c = 0; c < 4; ++c)
                PutTile(r, c);
        Logic()->m_iTilesTotal = Logic()->m_iTilesLeft;
    }
    static bool Flag(const std::string& key)
    {
        bool value = false;
        CBroker::Instance()->GetBoolSubParameter(key, value);
        return value;
    }
    static int ShownIndex() { return CBaloonHelp::Instance()->GetShownIndex(); }
};

// ----- the glare -----

TEST_F(FieldDecorationsTest, TheGlareWaitsLongerTheMoreTilesAndLocksAreLeft)
{
    CAIGameLogic* logic = EmptyField();
    const struct
    {
        const char* name;
        int tilesLeft, tilesTotal, locksLeft;
        int period;
    } cases[] = {
        {"10 of 100 tiles left", 10, 100, -1, 60},
        {"all 100 tiles left", 100, 100, -1, 600},
        {"25 of 100 tiles left", 25, 100, -1, 150},
        {"locks only", -1, -1, 7, 600},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        logic->m_iGlareTick = logic->m_iGlareColumn = 0;
        logic->m_iTilesLeft = test.tilesLeft;
        logic->m_iTilesTotal = test.tilesTotal;
        logic->m_iLocksLeft = test.locksLeft;
        for (int i = 1; i < test.period; ++i)
            logic->UpdateGlare();
        EXPECT_EQ(logic->m_iGlareColumn, 0);
        logic->UpdateGlare();
        EXPECT_EQ(logic->m_iGlareColumn, 1);
    }
    // A blocked field waits afresh.
    logic->m_bOnHold = true;
    logic->UpdateGlare();
    EXPECT_EQ(logic->m_iGlareColumn, 0);
    EXPECT_EQ(logic->m_iGlareTick, 0);
}

TEST_F(FieldDecorationsTest, ASweepRunsOverColumnsOneToThirtyOneAndNeverColumnZero)
{
    CAIGameLogic* logic = EmptyField();
    TileColumns();
    logic->m_iTilesLeft = 10; // of 128: the shortest wait, 60 ticks
    for (int i = 0; i < 60; ++i)
        logic->UpdateGlare();
    EXPECT_EQ(GlaresInColumn(1), 32);
    EXPECT_EQ(GlaresInColumn(2), 0);
    logic->UpdateGlare();
    EXPECT_EQ(GlaresInColumn(2), 32);
    for (int i = 0; i < 29; ++i)
        logic->UpdateGlare();
    EXPECT_EQ(logic->m_iGlareColumn, 0) << "column 31 reached: waiting again";
    EXPECT_EQ(GlaresInColumn(0), 0);
    EXPECT_EQ(GlaresInColumn(3), 32);
    // The count went on through the sweep: the next starts 60 ticks after the last began.
    for (int i = 0; i < 29; ++i)
        logic->UpdateGlare();
    EXPECT_EQ(logic->m_iGlareColumn, 0);
    logic->UpdateGlare();
    EXPECT_EQ(logic->m_iGlareColumn, 1);
    EXPECT_EQ(GlaresInColumn(1), 64);
    EXPECT_EQ(GlaresInColumn(0), 0);
}

TEST_F(FieldDecorationsTest, WithAFrontDelayOfTwoEvenRowsGlareATickBeforeOddRows)
{
    CAIGameLogic* logic = EmptyField(Key("iTilesGlareFrontDelay", "2"));
    TileColumns();
    logic->m_iTilesLeft = 10;
    for (int i = 0; i < 60; ++i)
        logic->UpdateGlare();
    EXPECT_EQ(GlaresInColumn(1, 0), 16);
    EXPECT_EQ(GlaresInColumn(1, 1), 0);
    logic->UpdateGlare();
    EXPECT_EQ(GlaresInColumn(1, 1), 16);
    EXPECT_EQ(GlaresInColumn(2), 0);
    logic->UpdateGlare();
    EXPECT_EQ(GlaresInColumn(2, 0), 16);
    EXPECT_EQ(GlaresInColumn(2, 1), 0);
}

TEST_F(FieldDecorationsTest, AFrontDelayBelowOneMovesTheFrontEveryTickAndLocksGetTheirGlare)
{
    CAIGameLogic* logic = EmptyField(Key("iTilesGlareFrontDelay", "0"));
    CFieldBall* locked = PutLocked(5, 1);
    logic->m_iTilesTotal = -1;
    for (int i = 0; i < 600; ++i)
        logic->UpdateGlare();
    ASSERT_EQ(logic->m_iGlareColumn, 1);
    const CEntity* glare = locked->m_pEntity->GetLastChild();
    ASSERT_NE(glare, nullptr);
    EXPECT_EQ(glare->m_sName, "Lock Glare");
    logic->UpdateGlare();
    EXPECT_EQ(logic->m_iGlareColumn, 2);
}

// ----- blinking -----

TEST_F(FieldDecorationsTest, CounterLabelsBlinkForTheirTimeThenStayOnWithTheRingOff)
{
    CAIGameLogic* logic = EmptyField();
    CFieldBall* counter = PutBall(3, 3, 1);
    counter->m_iCounter = 4;
    logic->UpdateCounterLabel(counter);
    CEntity* label = counter->m_pEntity->FindChild("Counter");
    ASSERT_NE(label, nullptr);
    CEntity* ring = counter->m_pEntity->FindChild("Selection");
    // A second counter ball without its ring blinks its label alone.
    CFieldBall* bare = PutBall(3, 5, 2);
    bare->m_iCounter = 2;
    logic->UpdateCounterLabel(bare);
    delete bare->m_pEntity->FindChild("Selection");

    logic->m_iCounterBlinkTick = 0;
    std::string labels, rings;
    for (int tick = 1; tick <= 160; ++tick)
    {
        logic->UpdateCounterBlink();
        labels += label->m_bVisible ? '1' : '0';
        rings += ring->m_bVisible ? '1' : '0';
    }
    const std::string expected = std::string(14, '1') + std::string(15, '0') + std::string(15, '1');
    EXPECT_EQ(labels.substr(0, 44), expected);
    EXPECT_EQ(rings.substr(0, 44), expected);
    EXPECT_EQ(labels.substr(149), std::string(11, '1'));
    EXPECT_EQ(rings.substr(149), std::string(11, '0'));
    EXPECT_TRUE(bare->m_pEntity->FindChild("Counter")->m_bVisible);
}

TEST_F(FieldDecorationsTest, ACounterBlinkDelayOfNoTicksBlinksEveryTick)
{
    CAIGameLogic* logic = EmptyField(Key("fLockCounterBlinkDelay", "0.001"));
    CFieldBall* counter = PutBall(3, 3, 1);
    counter->m_iCounter = 4;
    logic->UpdateCounterLabel(counter);
    logic->m_iCounterBlinkTick = 0;
    std::string labels;
    for (int tick = 1; tick <= 4; ++tick)
    {
        logic->UpdateCounterBlink();
        labels += counter->m_pEntity->FindChild("Counter")->m_bVisible ? '1' : '0';
    }
    EXPECT_EQ(labels, "0101");
}

TEST_F(FieldDecorationsTest, TheLivesBlinkWhileTheirTimerRunsDown)
{
    CAIGameLogic* logic = EmptyField();
    CBroker::Instance()->SetIntSubParameter("Game\\iBlinkLivesTimer", 3);
    std::string blink;
    for (int i = 0; i < 5; ++i)
    {
        logic->UpdateLivesBlink();
        blink += Flag("Game\\bBlinkLives") ? '1' : '0';
    }
    EXPECT_EQ(blink, "11000");
    int timer = -1;
    CBroker::Instance()->GetIntSubParameter("Game\\iBlinkLivesTimer", timer);
    EXPECT_EQ(timer, 0);
}

// ----- the music and the time bonus -----

TEST_F(FieldDecorationsTest, TheMusicDucksUnderTheLevelCompleteSoundAndComesBack)
{
    Sounds({"Complete"});
    CAIGameLogic* logic = EmptyField(Key("fMusicMixVolumeBase", "50") + Key("fMusicCrossFadeOutSpeed", "20") +
                                     Key("fMusicCrossFadeInSpeed", "10"));
    logic->UpdateMusicMix();
    EXPECT_FLOAT_EQ(logic->m_fMusicVolumeFactor, 1.0f) << "no level-complete sound: nothing";
    logic->m_LevelCompleteChannel = CMusicManager::PlaySoundByName("Complete");
    ASSERT_TRUE(logic->m_LevelCompleteChannel.IsPlaying());
    std::vector<float> factors;
    for (int i = 0; i < 4; ++i)
    {
        logic->UpdateMusicMix();
        factors.push_back(logic->m_fMusicVolumeFactor);
    }
    EXPECT_NEAR(factors[0], 0.8f, 1e-5f);
    EXPECT_NEAR(factors[1], 0.6f, 1e-5f);
    EXPECT_NEAR(factors[2], 0.5f, 1e-5f) << "held at the base";
    EXPECT_NEAR(factors[3], 0.5f, 1e-5f);
    logic->m_LevelCompleteChannel.Stop();
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_TRUE(logic->m_LevelCompleteChannel.IsValid());
        logic->UpdateMusicMix();
    }
    EXPECT_NEAR(logic->m_fMusicVolumeFactor, 1.0f, 1e-5f);
    EXPECT_FALSE(logic->m_LevelCompleteChannel.IsValid()) << "back at full: the ducking ends";
}

TEST_F(FieldDecorationsTest, TimeBonusDigitsStandBesideTheTimerBarAtTheTimeLeft)
{
    CAIGameLogic* logic = EmptyField();
    logic->ShowTimeBonusDigits(100);
    EXPECT_EQ(Count("Digit Message"), 0) << "no timer bar: nothing";
    CEntity* bar = Manager()->CreateEntityFromFile(EntityFile(
        "timer.xml", "Timer", AIList(AI("CAIStubControl", Key("sID", "HUD\\Timer\\Progress")), "CAINoPhysics")));
    bar->m_WorldBox = {{500, 100, 0}, {520, 300, 1}};
    bar->m_bNeedsWorldBB = false;
    CBroker::Instance()->SetFloatSubParameter("Game\\fTime", 50.0f);
    logic->ShowTimeBonusDigits(100);
    const std::vector<CEntity*> digits = Named("Digit Message");
    ASSERT_EQ(digits.size(), 1u);
    EXPECT_EQ(digits[0]->m_sText, "+100");
    EXPECT_EQ(digits[0]->m_dwTextColor, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(digits[0]->m_mLocal.m[3][0], 510.0f);
    EXPECT_FLOAT_EQ(digits[0]->m_mLocal.m[3][1], 200.0f);
    EXPECT_FLOAT_EQ(digits[0]->m_mLocal.m[3][2], 0.2f);
}

// ----- help balloons -----

TEST_F(FieldDecorationsTest, TheSwapBalloonComesAtTheHintArrowAndTheTilesBalloonOnlyAfterIt)
{
    CAIGameLogic* logic = EmptyField();
    CBaloonHelp* help = CBaloonHelp::Instance();
    CEntity* arrow = Manager()->CreateEntityByName("Exchange Hint Arrow");
    arrow->m_mLocal.m[3][0] = 100;
    arrow->m_mLocal.m[3][1] = 120;
    arrow->m_mLocal.m[3][2] = 0.5f;
    logic->m_iHintArrowID = arrow->m_iID;
    logic->m_bHintTile = true;
    logic->UpdateHelpBalloons();
    ASSERT_EQ(ShownIndex(), 0);
    const CEntity* balloon = help->GetEntity(0);
    EXPECT_FLOAT_EQ(balloon->m_mLocal.m[3][0], 100);
    EXPECT_FLOAT_EQ(balloon->m_mLocal.m[3][1], 120);
    EXPECT_FLOAT_EQ(balloon->m_mLocal.m[3][2], 0.5f);
    logic->UpdateHelpBalloons();
    EXPECT_EQ(ShownIndex(), 0) << "one balloon at a time";
    EXPECT_FALSE(help->IsShown(1));
    help->HideAll(); // the player has seen it
    logic->UpdateHelpBalloons();
    EXPECT_EQ(ShownIndex(), 1);
    help->HideAll();
    // An arrow that has gone is forgotten, and nothing shows in that tick.
    delete arrow;
    help->s_Entries[0].m_bDone = false;
    logic->UpdateHelpBalloons();
    EXPECT_EQ(logic->m_iHintArrowID, -1);
    EXPECT_EQ(ShownIndex(), -1);
}

TEST_F(FieldDecorationsTest, ABalloonFollowsItsBallAndClosesWhenTheBallGoes)
{
    CAIGameLogic* logic = EmptyField();
    CBaloonHelp* help = CBaloonHelp::Instance();
    for (int i : {0, 1})
        help->MarkDone(i);
    PutBall(2, 2, 0);
    CFieldBall* bomb = PutBall(4, 4, 8);
    bomb->m_iFieldBonus = 0;
    logic->UpdateHelpBalloons();
    ASSERT_EQ(ShownIndex(), 5);
    EXPECT_EQ(logic->m_iBalloonTargetID, bomb->m_pEntity->m_iID);
    bomb->m_pEntity->m_mLocal.m[3][0] = 333;
    logic->UpdateHelpBalloons();
    EXPECT_FLOAT_EQ(help->GetEntity(5)->m_mLocal.m[3][0], 333);
    // The bomb is blown: every balloon goes and its help is done.
    CEntity* balloon = help->GetEntity(5);
    delete bomb->m_pEntity;
    bomb->m_pEntity = nullptr;
    logic->UpdateHelpBalloons();
    EXPECT_TRUE(help->IsDone(5));
    EXPECT_EQ(logic->m_iBalloonTargetID, -1);
    EXPECT_TRUE(balloon->m_bKilled);
}

TEST_F(FieldDecorationsTest, ALockedBallIsFollowedThroughItsLock)
{
    CAIGameLogic* logic = EmptyField();
    CBaloonHelp* help = CBaloonHelp::Instance();
    for (int i : {0, 1, 5, 6, 7, 8})
        help->MarkDone(i);
    CFieldBall* locked = PutLocked(6, 6);
    locked->m_pEntity->m_mLocal.m[3][0] = 200;
    locked->m_pEntity->m_mLocal.m[3][1] = 150;
    Manager()->Update(); // world matrices
    logic->UpdateHelpBalloons();
    ASSERT_EQ(ShownIndex(), 9);
    CEntity* lock = locked->m_pEntity->FindChild("Lock");
    EXPECT_EQ(logic->m_iBalloonTargetID, lock->m_iID);
    logic->UpdateHelpBalloons();
    EXPECT_FLOAT_EQ(help->GetEntity(9)->m_mLocal.m[3][0], 200) << "where the lock stands on screen";
    EXPECT_FLOAT_EQ(help->GetEntity(9)->m_mLocal.m[3][1], 150);
    logic->SetBallLock(locked->m_pEntity, false); // unlocked: the lock goes
    logic->UpdateHelpBalloons();
    EXPECT_TRUE(help->IsDone(9));
    EXPECT_EQ(ShownIndex(), -1);
}

// The collected cards' balloon before the timer's, the timer's before a counter ball's; each
// only while its reason holds (cards collected, the timer blinking, a ball counting down).
TEST_F(FieldDecorationsTest, CardsThenTheTimerThenACounterBallBringTheirBalloons)
{
    CAIGameLogic* logic = EmptyField();
    CBaloonHelp* help = CBaloonHelp::Instance();
    for (int i : {0, 1, 2, 5, 6, 7, 9, 10, 11, 12})
        help->MarkDone(i);
    CFieldBall* ball = PutBall(3, 3, 0);
    PutBall(3, 4, 1)->m_iCounter = 0; // run out: it locks at the end of the chain
    CBroker::Instance()->SetIntSubParameter("Game\\Crystal\\iLevel", 0);
    CBroker::Instance()->SetBoolSubParameter("Game\\bBlinkTimer", false);
    logic->UpdateHelpBalloons();
    EXPECT_EQ(ShownIndex(), -1) << "no card, a quiet timer, no counter above 0";
    ball->m_iCounter = 2;
    CBroker::Instance()->SetIntSubParameter("Game\\Crystal\\iLevel", 1);
    CBroker::Instance()->SetBoolSubParameter("Game\\bBlinkTimer", true);
    for (int expected : {3, 4, 8})
    {
        logic->UpdateHelpBalloons();
        EXPECT_EQ(ShownIndex(), expected);
        help->HideAll();
    }
    EXPECT_EQ(logic->m_iBalloonTargetID, ball->m_pEntity->m_iID) << "the counter's balloon follows its ball";
}

TEST_F(FieldDecorationsTest, BonusBalloonsNeedAnEnabledVisibleButtonAndTheirStock)
{
    CAIGameLogic* logic = EmptyField();
    CBaloonHelp* help = CBaloonHelp::Instance();
    for (int i : {0, 1, 3, 4, 5, 6, 7, 8, 9})
        help->MarkDone(i);
    g_AIBoot.Register("CAIStatic", &CreateAIOf<CAIStatic>);
    EntityFile("helptext.xml", "HelpText",
               Key("bTextLabel", "true") + AIList(AI("CAIStatic", Key("sID", "BaloonHelp")), "CAINoPhysics"));
    CEntity* text = Manager()->CreateEntityFromFile("Z:\\Entities\\helptext.xml");
    logic->UpdateHelpBalloons();
    EXPECT_EQ(ShownIndex(), -1) << "no button";
    CEntity* button = Button(3);
    button->m_WorldBox = {{10, 20, 0}, {30, 60, 0}};
    button->m_bNeedsWorldBB = false;
    EnableControl(ButtonID(3), false);
    logic->UpdateHelpBalloons();
    EXPECT_EQ(ShownIndex(), -1) << "a disabled button";
    EnableControl(ButtonID(3), true);
    logic->UpdateHelpBalloons();
    ASSERT_EQ(ShownIndex(), 10);
    EXPECT_EQ(text->m_sText, "Bonus \"Clock\" is available.\nClick to use.");
    EXPECT_FLOAT_EQ(help->GetEntity(10)->m_mLocal.m[3][0], 20);
    EXPECT_FLOAT_EQ(help->GetEntity(10)->m_mLocal.m[3][1], 40);
    help->HideAll();
    SetStock(3, 1);
    logic->UpdateHelpBalloons();
    EXPECT_EQ(ShownIndex(), -1) << "a stock of one brings neither step";
    SetStock(3, 2);
    logic->UpdateHelpBalloons();
    EXPECT_EQ(ShownIndex(), 11);
    help->HideAll();
    SetStock(3, 3);
    logic->UpdateHelpBalloons();
    EXPECT_EQ(ShownIndex(), 12);
}

// The level completes with the cards' balloon up and a bomb ball whose help is still due: the
// box hides the one, and the other waits for a field in play (the tick's order: level end, then
// balloons).
TEST_F(FieldDecorationsTest, NoBalloonComesUpOverTheLevelCompleteBox)
{
    CAIGameLogic* logic = EmptyField();
    CBaloonHelp* help = CBaloonHelp::Instance();
    for (int i : {0, 1})
        help->MarkDone(i);
    CBroker::Instance()->SetIntSubParameter("Game\\Crystal\\iLevel", 1);
    PutBall(4, 4, 8)->m_iFieldBonus = 0;
    PutTile(10, 10);
    logic->UpdateHelpBalloons();
    ASSERT_EQ(ShownIndex(), 3);

    logic->m_iTilesLeft = 0; // the last tile broke
    CAILevelCompleteDialog box(nullptr);
    int balloon = -1, tick = 0;
    for (; tick < 300 && balloon == -1; ++tick)
    {
        logic->UpdateLevelEnd();
        logic->UpdateHelpBalloons();
        balloon = ShownIndex();
    }
    EXPECT_EQ(balloon, -1) << "balloon " << balloon << " came up over the box on tick " << tick;
    EXPECT_TRUE(logic->m_bLevelCompleteShown);
    EXPECT_TRUE(help->IsDone(3));
    EXPECT_FALSE(help->IsDone(5));
}

// The last tile breaks while balls still fall, one of them a bomb ball whose help is due: the
// box waits for them to land, and no balloon comes up meanwhile, nor with the box (the tick's
// order: the fall, the level end, the balloons).
TEST_F(FieldDecorationsTest, NoBalloonComesUpWhileTheLastBallsFallBeforeTheBox)
{
    CAIGameLogic* logic = EmptyField();
    CBaloonHelp* help = CBaloonHelp::Instance();
    for (int i : {0, 1})
        help->MarkDone(i);
    CFieldBall* bomb = PutBall(4, 4, 8);
    bomb->m_iFieldBonus = 0;
    bomb->m_pEntity->m_mLocal.m[3][1] -= 40.0f; // above its cell: it falls
    logic->m_iFieldState = 1;
    logic->m_iTilesLeft = 0; // the last tile broke
    CAILevelCompleteDialog box(nullptr);
    int balloon = -1, tick = 0, fallingComplete = 0;
    for (; tick < 300 && balloon == -1 && !logic->m_bLevelCompleteShown; ++tick)
    {
        logic->UpdateFalling();
        logic->UpdateLevelEnd();
        fallingComplete += logic->m_bLevelComplete && !logic->m_bLevelCompleteShown;
        logic->UpdateHelpBalloons();
        balloon = ShownIndex();
    }
    EXPECT_EQ(balloon, -1) << "balloon " << balloon << " came up on tick " << tick;
    EXPECT_GT(fallingComplete, 2) << "the level was complete while the balls fell";
    EXPECT_TRUE(logic->m_bLevelCompleteShown);
    logic->UpdateHelpBalloons();
    EXPECT_EQ(ShownIndex(), -1);
    EXPECT_FALSE(help->IsDone(5));
}

TEST_F(FieldDecorationsTest, HidingAndShowingTheHudTouchesOnlyItsOwnFlag)
{
    CAIGameLogic* logic = EmptyField();
    logic->ShowHUD(false); // no HUD: only the frontend manager's warning
    g_AIBoot.Register("CAIStubDialog", &CreateAIOf<CAIDialog>);
    EntityFile("hidden.xml", "Hidden", Key("bVisible", "false") + Model());
    EntityFile("shown.xml", "Shown", Model());
    CEntity* hud = Manager()->CreateEntityFromFile(
        EntityFile("hud.xml", "HUD", AIList(AI("CAIStubDialog", Key("sID", "HUD")), "CAINoPhysics") +
                                         "<SubEntityList><SubEntity FileName=\"hidden.xml\"/>"
                                         "<SubEntity FileName=\"shown.xml\"/></SubEntityList>"));
    ASSERT_NE(CFrontendManager::Instance()->FindDialog("HUD"), nullptr);
    logic->ShowHUD(false);
    EXPECT_FALSE(hud->m_bVisible);
    EXPECT_FALSE(hud->FindChild("Shown")->m_bEffectivelyVisible);
    logic->ShowHUD(true);
    EXPECT_TRUE(hud->m_bVisible);
    EXPECT_TRUE(hud->FindChild("Shown")->m_bEffectivelyVisible);
    EXPECT_FALSE(hud->FindChild("Hidden")->m_bVisible);
}

} // namespace
