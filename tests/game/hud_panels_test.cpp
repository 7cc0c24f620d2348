// The HUD dialog (its texts through the localisation table, its cloud generator per background
// and around the world map), the moving panel, the prize panel and the progress level.
#include "game/hud/move_hud_panel.h"
#include "game/hud/progress_level.h"
#include "render/model.h"
#include "tests/game/hud_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{

// ----- the HUD dialog -----

class HudDialogTest : public HudTest
{
  public:
    CAIHUDDialog* Hud()
    {
        hud = Make("HUD", "CAIHUDDialog", Key("sID", "HUD"));
        return dynamic_cast<CAIHUDDialog*>(CFrontendManager::Instance()->FindDialog("HUD"));
    }
    static void Background(int number) { CLevelManager::Instance()->m_Level.m_iBackGround = number; }
    static void WorldMap(bool on) { Broker()->SetBoolSubParameter("ZAxis\\bZAxisActive", on); }
    // The cloud generator under the HUD entity, or null.
    CEntity* Clouds() const
    {
        for (CEntity* child = hud->GetFirstChild(); child; child = child->GetNextSibling())
            if (child->m_sName.rfind("Clouds Generator", 0) == 0 && !child->m_bKilled)
                return child;
        return nullptr;
    }
    CEntity* hud = nullptr;
};

TEST_F(HudDialogTest, TheTextsShowLevelLivesAndScoreThroughTheTranslationTable)
{
    enXml root("Localisation");
    for (const auto& [text, local] : {std::pair{"Lives %i", "Leben: %i"}, std::pair{"Score: %i", "%i %s%%"}})
    {
        enXml* entry = root.AddChild("Translator");
        entry->SetStringAttribute("String", text);
        entry->SetStringAttribute("LocalString", local);
    }
    CLocalisation::Instance()->LoadFromTree(root);
    CEntity* level = Caption("HUD\\Level");
    CEntity* lives = Caption("HUD\\Lives");
    CEntity* score = Caption("HUD\\Score");
    Hud();
    Game()->m_iLevel = 7;
    Broker()->SetIntSubParameter("Game\\iLives", 3);
    Step();
    EXPECT_EQ(level->m_sText, "Level 7");
    EXPECT_EQ(lives->m_sText, "Leben: 3");
    // A translation is never a printf format: only its first %i takes the number.
    EXPECT_EQ(score->m_sText, "0 %s%"); // the score key is missing: 0
    Broker()->SetIntSubParameter("Game\\Score\\iScore", 1250);
    Step();
    EXPECT_EQ(score->m_sText, "1250 %s%");
}

TEST_F(HudDialogTest, FormattingACountTakesOnlyTheFirstNumberField)
{
    struct Case
    {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"Level %i", "Level 42"}, {"%d.", "42."},           {"%i/%i", "42/%i"},
        {"100%% %i", "100% 42"},  {"%s %n %i", "%s %n 42"}, {"no number", "no number"},
        {"end %", "end %"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CAIHUDDialog::FormatCount(test.format, 42), test.expected) << test.format;
}

TEST_F(HudDialogTest, TheCloudGeneratorFollowsTheBackgroundAndLeavesWithTheWorldMap)
{
    Background(2);
    CAIHUDDialog* dialog = Hud();
    ASSERT_NE(dialog, nullptr);
    Step();
    CEntity* first = Clouds();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_sName, "Clouds Generator 2");
    EXPECT_EQ(dialog->m_iCloudsBackground, 2);
    EXPECT_EQ(dialog->m_iCloudsEntityID, first->m_iID);
    Step();
    EXPECT_EQ(Clouds(), first); // kept while the background stays

    const std::int32_t firstID = first->m_iID;
    Background(3);
    Step();
    EXPECT_EQ(Manager()->GetEntityByID(firstID), nullptr); // killed, and deleted at the update's end
    ASSERT_NE(Clouds(), nullptr);
    EXPECT_EQ(Clouds()->m_sName, "Clouds Generator 3");

    // The world map takes the generator away; back on the field it comes anew.
    const std::int32_t before = Clouds()->m_iID;
    WorldMap(true);
    Step();
    EXPECT_EQ(Clouds(), nullptr);
    EXPECT_EQ(dialog->m_iCloudsBackground, -1);
    EXPECT_EQ(dialog->m_iCloudsEntityID, -1);
    WorldMap(false);
    Step();
    ASSERT_NE(Clouds(), nullptr);
    EXPECT_EQ(Clouds()->m_sName, "Clouds Generator 3");
    EXPECT_NE(Clouds()->m_iID, before);
}

TEST_F(HudDialogTest, AGeneratorThatCannotBeMadeIsTriedAgainAndOneDeletedElsewhereIsReplaced)
{
    Background(9); // no such entity
    CAIHUDDialog* dialog = Hud();
    Run(3);
    EXPECT_EQ(dialog->m_iCloudsEntityID, -1);
    Background(1);
    Step();
    CEntity* clouds = Clouds();
    ASSERT_NE(clouds, nullptr);

    const std::int32_t old = clouds->m_iID;
    delete clouds; // someone else's doing
    int ticks = 0;
    while (!Clouds() && ticks < 31)
    {
        Step();
        ++ticks;
    }
    ASSERT_NE(Clouds(), nullptr);
    EXPECT_NE(Clouds()->m_iID, old);
    EXPECT_LE(ticks, 30); // noticed within 30 counts
}

// ----- the moving panel -----

class MovePanelTest : public HudTest
{
  public:
    CAIMoveHudPanel* Panel(const std::string& keys)
    {
        // The default physics rebuilds the trajectory every tick, as a HUD panel's document gives it.
        panel = Make("Panel", "CAIMoveHudPanel", keys, "", "");
        return dynamic_cast<CAIMoveHudPanel*>(panel->m_PrefixAIs.front());
    }
    float Offset() const { return panel->m_mTrajectory.m[3][1]; }
    CEntity* panel = nullptr;
};

TEST_F(MovePanelTest, BothKeysLeftOnMoveThePanelUpAndDownOverItsMoveTime)
{
    Game()->m_iLevel = 1;
    CAIMoveHudPanel* move = Panel(Key("fPanelHeight", "6") + Key("fPanelMoveTime", "0.05")); // 3 ticks
    Broker()->SetBoolSubParameter("Shop\\bMoveBottomPanelUp", true);
    Broker()->SetBoolSubParameter("Shop\\bMoveBottomPanelDown", true);
    struct Row
    {
        int state;
        float offset;
        bool visible;
    };
    using S = CAIMoveHudPanel;
    const Row rows[] = {
        {S::MovingUp, 0, false},   {S::MovingUp, -2, true},   {S::MovingUp, -4, true},
        {S::Up, -6, true},         {S::MovingDown, -6, true}, {S::MovingDown, -4, true},
        {S::MovingDown, -2, true}, {S::Down, 0, true},        {S::MovingUp, 0, true},
    };
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i)
    {
        Step();
        EXPECT_EQ(move->m_iState, rows[i].state) << "tick " << i + 1;
        EXPECT_FLOAT_EQ(Offset(), rows[i].offset) << "tick " << i + 1;
        EXPECT_EQ(panel->m_bVisible, rows[i].visible) << "tick " << i + 1;
    }
}

TEST_F(MovePanelTest, AMoveTimeOfZeroJumpsToTheOtherSideWithoutOffset)
{
    Game()->m_iLevel = 1;
    CAIMoveHudPanel* move = Panel(Key("fPanelHeight", "40")); // no move time
    Step();
    EXPECT_EQ(move->m_iState, CAIMoveHudPanel::Down);
    Broker()->SetBoolSubParameter("Shop\\bMoveBottomPanelUp", true);
    Step();
    EXPECT_EQ(move->m_iState, CAIMoveHudPanel::MovingUp);
    Step();
    EXPECT_EQ(move->m_iState, CAIMoveHudPanel::Up);
    EXPECT_EQ(move->m_iStep, 0);
    EXPECT_FLOAT_EQ(Offset(), 0.0f);
}

TEST_F(MovePanelTest, WithoutAGameThePanelStartsUpWithItsFullOffset)
{
    Game()->m_iLevel = -1;
    CAIMoveHudPanel* move = Panel(Key("fPanelHeight", "30") + Key("fPanelMoveTime", "0.5"));
    Step();
    EXPECT_EQ(move->m_iState, CAIMoveHudPanel::Up);
    EXPECT_EQ(move->m_iStep, 30);
    EXPECT_FLOAT_EQ(Offset(), -30.0f);
    EXPECT_FALSE(panel->m_bVisible);
}

// ----- the prize panel -----

class PrizePanelTest : public HudTest
{
  public:
    CAIPrizePanel* Panel(const std::string& keys = Key("fFadeTime", "0.05"))
    {
        panel = Make("Prize" + std::to_string(++panels), "CAIPrizePanel",
                     Key("sID", "Prize") + Key("sPrizesBrokerPath", "Game\\iPrizes") + keys);
        panelID = panel->m_iID;
        return dynamic_cast<CAIPrizePanel*>(panel->m_PrefixAIs.front());
    }
    static void Press(const std::string& id)
    {
        CMessagesBroker::Instance()->Post("ButtonPressed(" + id + ")");
    }
    static bool Paused() { return Game()->m_bPaused; }
    static std::string Current() { return CFrontendManager::Instance()->m_sCurrentDialogID; }
    // The panel killed itself (and the update that saw it deleted it).
    bool Gone() const { return Manager()->GetEntityByID(panelID) == nullptr; }
    CEntity* panel = nullptr;
    std::int32_t panelID = -1;
    int panels = 0;
};

TEST_F(PrizePanelTest, TakingABonusGivesItAndConsumesOneWaitingPrizeNeverBelowZero)
{
    struct Case
    {
        const char* button;
        int bonus;
        int waiting; // -1: the key is missing
        int left;
    };
    const Case cases[] = {
        {"Prize\\Bonus1\\Button", 1, 2, 1},
        {"Prize\\Bonus2\\Button", 2, 0, 0},
        {"Prize\\Bonus3\\Button", 3, -1, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.button);
        const std::string amount = "Bonuses\\Bonus" + std::to_string(test.bonus) + "\\iAmount";
        Broker()->SetIntSubParameter(amount, 1);
        if (test.waiting >= 0)
            Broker()->SetIntSubParameter("Game\\iPrizes", test.waiting);
        CAIPrizePanel* prize = Panel(); // fades over 3 ticks
        const int fadeIn[] = {85, 170, 255};
        for (int alpha : fadeIn)
        {
            Step();
            EXPECT_EQ(panel->GetAlpha(), alpha);
            EXPECT_TRUE(Paused());
            EXPECT_EQ(Current(), "Prize");
        }
        EXPECT_EQ(prize->m_iState, CAIPrizePanel::Shown);
        Press("Prize\\Other\\Button"); // ignored
        Step();
        EXPECT_EQ(prize->m_iState, CAIPrizePanel::Shown);
        Press(test.button);
        Step();
        EXPECT_EQ(Int(amount), 2);
        EXPECT_EQ(prize->m_iState, CAIPrizePanel::FadeOut);
        const int fadeOut[] = {170, 85};
        for (int alpha : fadeOut)
        {
            Step();
            EXPECT_EQ(panel->GetAlpha(), alpha);
        }
        Step();
        EXPECT_TRUE(Gone());
        EXPECT_EQ(Int("Game\\iPrizes"), test.left);
        EXPECT_FALSE(Paused());
        EXPECT_EQ(Current(), "");
        Broker()->SetIntSubParameter("Game\\iPrizes", 0);
    }
}

TEST_F(PrizePanelTest, ShowBackAndShowFrontCloseAtOnceAndDecideWhetherTheNextPanelPauses)
{
    Broker()->SetIntSubParameter("Game\\iPrizes", 1);
    Panel();
    Run(3);
    Press("Prize\\ShowBack\\Button");
    Step();
    EXPECT_TRUE(Gone());
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(CAIPrizePanel::s_bPauseWhilePrizeShown);
    EXPECT_EQ(Int("Game\\iPrizes"), 1); // no prize taken

    Panel();
    Step();
    EXPECT_FALSE(Paused()); // shown behind the running game
    EXPECT_EQ(Current(), "Prize");
    Run(2);
    Press("Prize\\ShowFront\\Button");
    Step();
    EXPECT_TRUE(Gone());
    EXPECT_TRUE(CAIPrizePanel::s_bPauseWhilePrizeShown);
    Panel();
    Step();
    EXPECT_TRUE(Paused());
}

TEST_F(PrizePanelTest, AFadeShorterThanATickEndsAtOnce)
{
    for (const char* time : {"0", "0.01", "-1"})
    {
        SCOPED_TRACE(time);
        Broker()->SetIntSubParameter("Game\\iPrizes", 1);
        CAIPrizePanel* prize = Panel(Key("fFadeTime", time));
        EXPECT_LE(prize->m_iFadeTicks, 0);
        Step();
        EXPECT_EQ(panel->GetAlpha(), 255);
        EXPECT_EQ(prize->m_iState, CAIPrizePanel::Shown);
        Press("Prize\\Bonus1\\Button");
        Step();
        EXPECT_EQ(prize->m_iState, CAIPrizePanel::FadeOut);
        Step();
        EXPECT_TRUE(Gone());
        EXPECT_EQ(Int("Game\\iPrizes"), 0);
    }
}

TEST_F(PrizePanelTest, WithoutAFadeTimeTheFadeTakesAHundredTicks)
{
    CAIPrizePanel* prize = Panel("");
    EXPECT_EQ(prize->m_iFadeTicks, 100);
    Run(50);
    EXPECT_EQ(panel->GetAlpha(), 127);
    Run(50);
    EXPECT_EQ(prize->m_iState, CAIPrizePanel::Shown);
}

// ----- the progress level -----

class ProgressLevelTest : public HudTest
{
  public:
    CAIProgressLevel* Level(const std::string& keys)
    {
        gauge = Make("Gauge" + std::to_string(++gauges), "CAIProgressLevel", keys);
        // A model 50 high, from -20 to 30 in y.
        gauge->m_pModel->m_BoundingBox = {{-5, -20, -5}, {5, 30, 5}};
        return dynamic_cast<CAIProgressLevel*>(gauge->m_PrefixAIs.front());
    }
    std::array<float, 4> Plane(int index) const
    {
        return gauge->m_pModel->m_ClipPlanes.at(static_cast<std::size_t>(index));
    }
    CEntity* gauge = nullptr;
    int gauges = 0;
};

TEST_F(ProgressLevelTest, TheBandAndTheTextureFollowTheValue)
{
    struct Case
    {
        float value;
        float t; // the band's centre
    };
    const Case cases[] = {{0, -30}, {40, -10}, {100, 20}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.value);
        Broker()->SetFloatSubParameter("Game\\fLevel", test.value);
        CAIProgressLevel* level = Level(Key("sBrokerPath", "Game\\fLevel"));
        Step();
        ASSERT_EQ(gauge->m_pModel->m_ClipPlanes.size(), 2u);
        EXPECT_EQ(Plane(level->m_iClipPlaneLow), (std::array<float, 4>{0, 0, -1, 5 + test.t}));
        EXPECT_EQ(Plane(level->m_iClipPlaneHigh), (std::array<float, 4>{0, 0, 1, 5 - test.t}));
        const gfx::Matrix& texture = gauge->m_pModel->m_matTexture[0];
        const float v = 50.0f / 256.0f * (100.0f - test.value) * -0.0125f;
        EXPECT_TRUE(gauge->m_pModel->bTextureTransform[0]);
        EXPECT_FLOAT_EQ(texture.m[2][1], v);
        EXPECT_FLOAT_EQ(texture.m[3][1], v);
        EXPECT_EQ(texture.m[2][0], 0.0f);
        EXPECT_EQ(texture.m[3][0], 0.0f);
    }
}

TEST_F(ProgressLevelTest, AMissingKeyKeepsTheValueAndAHorizontalLevelClipsNothing)
{
    CAIProgressLevel* level = Level(Key("sBrokerPath", "Game\\fMissing") + Key("fInitialValue", "40") +
                                    Key("fVerticalSize", "4") + Key("iTextureResolution", "100"));
    Step();
    EXPECT_EQ(level->m_fValue, 40.0f);
    EXPECT_EQ(Plane(level->m_iClipPlaneLow), (std::array<float, 4>{0, 0, -1, 2 - 10}));
    EXPECT_FLOAT_EQ(gauge->m_pModel->m_matTexture[0].m[2][1], 0.5f * 60.0f * -0.0125f);

    Level(Key("bVertical", "false"));
    Step();
    EXPECT_EQ(gauge->m_pModel->m_ClipPlanes, (std::vector<std::array<float, 4>>(2, {0, 0, 0, 0})));
    EXPECT_FALSE(gauge->m_pModel->bTextureTransform[0]);
    EXPECT_TRUE(gauge->m_bVisible);
}

TEST_F(ProgressLevelTest, ATextureResolutionOfZeroLeavesTheTextureWhereItWas)
{
    CAIProgressLevel* level = Level(Key("iTextureResolution", "0"));
    Step();
    EXPECT_EQ(Plane(level->m_iClipPlaneHigh), (std::array<float, 4>{0, 0, 1, 5 + 5})); // the band still moves
    EXPECT_FALSE(gauge->m_pModel->bTextureTransform[0]);
    EXPECT_EQ(gauge->m_pModel->m_matTexture[0].m[2][1], 0.0f); // no division by zero into the matrix
}

TEST_F(ProgressLevelTest, ALevelWithoutAModelHidesItsOwner)
{
    CEntity* label = Manager()->CreateEntityFromFile(
        EntityFile("label.xml", "Label", Key("bTextLabel", "true") + AIList(AI("CAIProgressLevel"))));
    Step();
    EXPECT_FALSE(label->m_bVisible);
}

} // namespace
