// The help balloons over fixture entities: shown once, done when the balloon goes, hidden and
// reset, and their done flags saved and loaded.
#include "tests/game/game_test_fixture.h"

namespace
{

class BaloonTest : public GameTest
{
  public:
    BaloonTest()
    {
        EntityFile("moves.xml", "BaloonHelp BallsMove", AIList(AI("CAITestRecord")));
        EntityFile("bomb.xml", "BaloonHelp BombBall", AIList(AI("CAITestRecord")));
        EntityFile("timer.xml", "BaloonHelp Timer", AIList(AI("CAITestKill", Key("iTick", "2"))));
        Registry({{"BaloonHelp BallsMove", "moves.xml"},
                  {"BaloonHelp BombBall", "bomb.xml"},
                  {"BaloonHelp Timer", "timer.xml"}});
    }
    static CBaloonHelp* Help() { return CBaloonHelp::Instance(); }
    static std::size_t Alive() { return Manager()->GetActiveCount() + Manager()->GetNewCount(); }
};

} // namespace

TEST_F(BaloonTest, AHelpIsShownOnceAndDoneWhenItsBalloonIsGone)
{
    EXPECT_EQ(Help()->GetShownIndex(), -1);
    CEntity* balloon = Help()->Show(0);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->m_sName, "BaloonHelp BallsMove");
    EXPECT_TRUE(Help()->IsShown(0));
    EXPECT_TRUE(Help()->IsAnyShown());
    EXPECT_EQ(Help()->GetShownIndex(), 0);
    EXPECT_EQ(Help()->GetEntity(0), balloon);
    EXPECT_EQ(Help()->Show(0), nullptr); // on screen: no second balloon
    EXPECT_EQ(Alive(), 1u);

    balloon->Kill();
    Tick();                                   // deleted in the kill step
    EXPECT_EQ(Help()->GetEntity(0), nullptr); // never the dead balloon
    EXPECT_FALSE(Help()->IsShown(0));
    EXPECT_TRUE(Help()->IsDone(0));
    EXPECT_EQ(Help()->Show(0), nullptr); // done: nothing is made
    EXPECT_EQ(Alive(), 0u);
    EXPECT_FALSE(Help()->IsAnyShown());
}

TEST_F(BaloonTest, ABalloonThatEndsItselfOrCannotBeMadeMarksItsHelpDone)
{
    ASSERT_NE(Help()->Show(4), nullptr); // kills itself on its second tick
    Tick();
    EXPECT_TRUE(Help()->IsShown(4));
    Tick();
    EXPECT_FALSE(Help()->IsShown(4));
    EXPECT_TRUE(Help()->IsDone(4));

    // Not in the registry: null now, done at the next query.
    EXPECT_EQ(Help()->Show(13), nullptr);
    EXPECT_EQ(Help()->GetShownIndex(), -1);
    EXPECT_TRUE(Help()->IsDone(13));
    EXPECT_EQ(Help()->Show(13), nullptr);

    // Out of range indices answer nothing.
    EXPECT_EQ(Help()->Show(14), nullptr);
    EXPECT_FALSE(Help()->IsDone(-1));
    EXPECT_EQ(Help()->GetEntity(99), nullptr);
}

TEST_F(BaloonTest, TheThreeBombHelpsShareOneBalloonEachShownOnce)
{
    for (int index : {5, 6, 7})
    {
        CEntity* balloon = Help()->Show(index);
        ASSERT_NE(balloon, nullptr) << index;
        EXPECT_EQ(Help()->GetShownIndex(), index);
        balloon->Kill();
        Tick();
        EXPECT_TRUE(Help()->IsDone(index));
    }
    for (int index : {5, 6, 7})
        EXPECT_EQ(Help()->Show(index), nullptr);
}

TEST_F(BaloonTest, HideAllKillsShownBalloonsAndResetAllDeletesAtOnce)
{
    CEntity* moves = Help()->Show(0);
    ASSERT_NE(Help()->Show(5), nullptr);
    Help()->MarkDone(5); // done at once; its balloon is left on screen
    EXPECT_TRUE(Help()->IsDone(5));
    EXPECT_FALSE(Help()->IsShown(5));
    EXPECT_EQ(Help()->GetEntity(5), nullptr);

    Help()->HideAll();
    EXPECT_TRUE(moves->m_bKilled);
    EXPECT_TRUE(Help()->IsDone(0));
    EXPECT_EQ(Help()->GetShownIndex(), -1);
    Tick();
    EXPECT_EQ(Alive(), 1u); // the bomb balloon that MarkDone left behind
    EXPECT_EQ(Manager()->FindEntityByName("BaloonHelp BombBall") != nullptr, true);

    // ResetAll deletes the balloons still alive at once and forgets every flag.
    Help()->ResetAll();
    ASSERT_NE(Help()->Show(6), nullptr);
    ASSERT_NE(Help()->Show(0), nullptr);
    EXPECT_EQ(Alive(), 3u);
    Help()->ResetAll();
    EXPECT_EQ(Alive(), 1u); // the untracked one stays
    for (int i = 0; i < CBaloonHelp::kCount; ++i)
    {
        EXPECT_FALSE(Help()->IsDone(i)) << i;
        EXPECT_FALSE(Help()->IsShown(i)) << i;
    }
}

TEST_F(BaloonTest, SaveThenLoadRestoresDoneFlagsButNotBalloons)
{
    Help()->MarkDone(1);
    Help()->MarkDone(12);
    ASSERT_NE(Help()->Show(0), nullptr);
    enXml node("BaloonHelp");
    Help()->Save(&node);
    bool value = true;
    EXPECT_TRUE(node.GetBoolValue("bHelp0Done", value));
    EXPECT_FALSE(value);
    EXPECT_TRUE(node.GetBoolValue("bHelp12Done", value));
    EXPECT_TRUE(value);
    int children = 0;
    for (const enXml* c = node.m_pFirstChild; c; c = c->m_pNextSibling)
        ++children;
    EXPECT_EQ(children, 14);

    Help()->MarkDone(3);
    Help()->Load(&node);
    EXPECT_EQ(Alive(), 0u); // the shown balloon was deleted, not restored
    for (int i = 0; i < CBaloonHelp::kCount; ++i)
    {
        EXPECT_EQ(Help()->IsDone(i), i == 1 || i == 12) << i;
        EXPECT_FALSE(Help()->IsShown(i)) << i;
    }

    // Missing values leave their helps not done.
    enXml sparse("BaloonHelp");
    sparse.SetBoolValue("bHelp2Done", true);
    Help()->Load(&sparse);
    EXPECT_TRUE(Help()->IsDone(2));
    EXPECT_FALSE(Help()->IsDone(1));
}
