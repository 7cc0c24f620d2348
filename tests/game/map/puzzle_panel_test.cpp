// The puzzle panel: its hidden start and slides, the arrow that sends it to the other edge, the
// hint bar's refill and use, the hint-ready balloon and the collected count.
#include "frontend/frontend_control.h"
#include "frontend/frontend_manager.h"
#include "game/map/ai_puzzle_panel.h"
#include "tests/game/map/puzzle_fixture.h"

#include <gtest/gtest.h>

class PuzzlePanelTest : public PuzzleTest
{
  public:
    PuzzlePanelTest()
    {
        const std::string plain = AIList("", "CAINoPhysics");
        EntityFile("background.xml", "Background", plain);
        EntityFile("arrow_icon.xml", "Arrow Btn Icon", plain);
        EntityFile("hint.xml", "Hint Button",
                   Key("bTextLabel", "true") + Key("p3Position", "600,30,0") +
                       AIList(AI("CAIStatic", Key("sID", "Puzzle\\Hint")), "CAINoPhysics"));
        EntityFile("info.xml", "Info",
                   Key("bTextLabel", "true") + AIList(AI("CAIStatic", Key("sID", "Puzzle\\Info")), "CAINoPhysics"));
    }
    // The panel at y 400 with `keys`, its two turning children and its two controls.
    CAIPuzzlePanel* MakePanel(const std::string& keys = "")
    {
        panel = Manager()->CreateEntityFromFile(EntityFile(
            "panel.xml", "Puzzle Panel",
            Key("bTextLabel", "true") + Key("p3Position", "0,400,0") +
                AIList(AI("CAIPuzzlePanel", Key("sID", "PuzzlePanel") + keys), "CAINoPhysics") +
                "<SubEntityList><SubEntity FileName=\"background.xml\"/><SubEntity FileName=\"arrow_icon.xml\"/>"
                "<SubEntity FileName=\"hint.xml\"/><SubEntity FileName=\"info.xml\"/></SubEntityList>"));
        return Behaviour<CAIPuzzlePanel>(panel);
    }
    void RunUntilState(const CAIPuzzlePanel* ai, int state, int limit = 500)
    {
        for (int i = 0; i < limit && ai->m_iState != state; ++i)
            Step();
    }
    static float Progress()
    {
        float value = -1;
        CBroker::Instance()->GetFloatSubParameter("Puzzle\\fHintProgress", value);
        return value;
    }
    static std::string Info() { return Frontend()->FindControl("Puzzle\\Info")->m_pOwner->m_sText; }
    static bool HintEnabled() { return Frontend()->FindControl("Puzzle\\Hint")->IsEnabled(); }
    float ChildScaleY(const char* name) const { return panel->FindChild(name)->m_mLocal.m[1][1]; }

    CEntity* panel = nullptr;
};

TEST_F(PuzzlePanelTest, WithTheDefaultsThePanelWaitsSlidesInAndFillsTheHintOnTheWay)
{
    CAIPuzzlePanel* ai = MakePanel();
    ASSERT_NE(ai, nullptr);
    Step();
    EXPECT_FALSE(panel->m_bVisible);
    EXPECT_FLOAT_EQ(Y(panel), 500.0f);
    EXPECT_EQ(Info(), "Collected 0/0");
    EXPECT_FALSE(HintEnabled());
    Run(98);
    EXPECT_EQ(ai->m_iState, CAIPuzzlePanel::kHidden);
    EXPECT_FLOAT_EQ(Progress(), 90.0f);
    Step(); // the hidden counter reaches 100
    EXPECT_EQ(ai->m_iState, CAIPuzzlePanel::kSlideIn);
    Run(9);
    EXPECT_EQ(ai->m_iState, CAIPuzzlePanel::kSlideIn);
    EXPECT_FLOAT_EQ(Progress(), 100.0f) << "full while the panel still slides";
    EXPECT_TRUE(HintEnabled());
    Step();
    EXPECT_EQ(ai->m_iState, CAIPuzzlePanel::kShown);
    EXPECT_TRUE(panel->m_bVisible);
    EXPECT_FLOAT_EQ(Y(panel), 400.0f);
    EXPECT_EQ(ai->m_iBalloonID, -1) << "the first full hint comes without a balloon";
    CBroker::Instance()->SetIntSubParameter("Puzzle\\iCellsTotal", 100);
    CBroker::Instance()->SetIntSubParameter("Puzzle\\iCellsCollected", 7);
    Step();
    EXPECT_EQ(Info(), "Collected 7/100");
}

TEST_F(PuzzlePanelTest, TheArrowPressedTwiceBringsThePanelBackFlippedBack)
{
    CAIPuzzlePanel* ai = MakePanel(Key("fHiddenStateTime", "0") + Key("iPanelMoveTime", "0"));
    RunUntilState(ai, CAIPuzzlePanel::kShown);
    EXPECT_FLOAT_EQ(Y(panel), 400.0f) << "slides of one tick";
    EXPECT_FLOAT_EQ(ChildScaleY("Background"), 1.0f);
    Button("Puzzle\\Arrow");
    RunUntilState(ai, CAIPuzzlePanel::kShown);
    EXPECT_FALSE(ai->m_bBottom);
    EXPECT_FLOAT_EQ(Y(panel), 80.0f) << "mirrored to the top edge";
    EXPECT_FLOAT_EQ(ChildScaleY("Background"), -1.0f);
    EXPECT_FLOAT_EQ(ChildScaleY("Arrow Btn Icon"), -1.0f);
    Button("Puzzle\\Arrow");
    RunUntilState(ai, CAIPuzzlePanel::kShown);
    EXPECT_TRUE(ai->m_bBottom);
    EXPECT_FLOAT_EQ(Y(panel), 400.0f);
    EXPECT_FLOAT_EQ(ChildScaleY("Background"), 1.0f);
    EXPECT_FLOAT_EQ(ChildScaleY("Arrow Btn Icon"), 1.0f);
}

TEST_F(PuzzlePanelTest, AUsedHintEmptiesTheBarWhichRefillsWithABalloonAndTheCompletePuzzleSendsThePanelOut)
{
    RegisterPlainEntities({"Puzzle Hint Ready Message"});
    StartedField();
    CAIPuzzlePanel* ai = MakePanel(Key("fHiddenStateTime", "0") + Key("fHintRefillTime", "0.1"));
    RunUntilState(ai, CAIPuzzlePanel::kShown);
    ASSERT_TRUE(HintEnabled());
    Button("Puzzle\\Hint");
    EXPECT_FALSE(HintEnabled());
    EXPECT_LT(Progress(), 100.0f);
    Run(6);
    EXPECT_FLOAT_EQ(Progress(), 100.0f);
    EXPECT_TRUE(HintEnabled());
    ASSERT_NE(ai->m_iBalloonID, -1);
    CEntity* balloon = Manager()->GetEntityByID(ai->m_iBalloonID);
    ASSERT_NE(balloon, nullptr);
    EXPECT_FLOAT_EQ(balloon->m_mLocal.m[3][0], Frontend()->FindControl("Puzzle\\Hint")->m_pOwner->m_mWorld.m[3][0]);
    CBroker::Instance()->SetBoolSubParameter("Puzzle\\bComplete", true);
    Step();
    EXPECT_EQ(ai->m_iState, CAIPuzzlePanel::kSlideOut);
    EXPECT_EQ(ai->m_iBalloonID, -1);
    EXPECT_EQ(CountEntities("Puzzle Hint Ready Message"), 0);
    Run(40);
    EXPECT_EQ(ai->m_iState, CAIPuzzlePanel::kSlideOut) << "it rests out of view";
    EXPECT_FLOAT_EQ(Y(panel), 500.0f);
}

TEST(PuzzlePanelFormat, TheCountTemplateIsNeverAPrintfFormat)
{
    EXPECT_EQ(CAIPuzzlePanel::FormatCounts("Collected %i/%i", 3, 9), "Collected 3/9");
    EXPECT_EQ(CAIPuzzlePanel::FormatCounts("%d von %d (100%%)", 1, 2), "1 von 2 (100%)");
    EXPECT_EQ(CAIPuzzlePanel::FormatCounts("%s %n %i %i %i", 1, 2), "%s %n 1 2 %i");
}
