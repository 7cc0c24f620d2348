// The sliding panel the game's dialogs share: its curves, the order of its steps when it opens
// and closes, its sounds and its "Fade Screen".
#include "game/dialogs/puzzle_complete_dialog.h"
#include "tests/game/dialog_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using DialogPanelTest = DialogTest;

TEST(DialogPanelCurves, OpeningAndClosingFollowTheLogarithmicSlideAndTheLinearFade)
{
    struct Case
    {
        int T;
        float A;
        int S, E, k;
        float openY;
        int openAlpha;
        float closeY;
        int closeAlpha;
    } cases[] = {
        {10, 100, 0, 160, 1, 139.6f, 16, 139.6f + 100 * std::log(9.0f) / std::log(10.0f), 144},
        {10, 100, 0, 160, 5, 139.6f + 100 * std::log(5.0f) / std::log(10.0f), 80,
         139.6f + 100 * std::log(5.0f) / std::log(10.0f), 80},
        {10, 100, 0, 160, 10, 239.6f, 160, 139.6f, 0},
        // The fade's integer steps truncate toward zero, also on the way down.
        {3, 40, 255, 100, 1, 199.6f, 204, 199.6f + 40 * std::log(2.0f) / std::log(3.0f), 151},
        {4, 0, 200, 0, 3, 239.6f, 50, 239.6f, 150},
        // One tick: no curve to follow (ln 1 / ln 1), the slide ends where it is going.
        {1, 50, 10, 200, 1, 239.6f, 200, 189.6f, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("T " + std::to_string(c.T) + ", k " + std::to_string(c.k));
        CDialogPanel panel;
        panel.m_iPanelMoveTime = c.T;
        panel.m_fMoveAmount = c.A;
        panel.m_iFadeWindowStartAlpha = c.S;
        panel.m_iFadeWindowEndAlpha = c.E;
        EXPECT_NEAR(panel.OpeningY(c.k), c.openY, 1e-3);
        EXPECT_EQ(panel.OpeningAlpha(c.k), c.openAlpha);
        EXPECT_NEAR(panel.ClosingY(c.k), c.closeY, 1e-3);
        EXPECT_EQ(panel.ClosingAlpha(c.k), c.closeAlpha);
        EXPECT_FALSE(std::isnan(panel.OpeningY(c.k)) || std::isnan(panel.ClosingY(c.k)));
    }
}

TEST(DialogPanelCurves, TheSwapShareRunsFromNearZeroToItsEndAndShortSwapsJumpThere)
{
    EXPECT_NEAR(CDialogPanel::SwapShare(1, 10), (1 - std::log(4.0) / std::log(5.0)) * 0.5, 1e-6);
    EXPECT_FLOAT_EQ(CDialogPanel::SwapShare(5, 10), 0.5f);
    EXPECT_FLOAT_EQ(CDialogPanel::SwapShare(10, 10), 1.0f);
    // An odd length ends a little past the end.
    EXPECT_NEAR(CDialogPanel::SwapShare(11, 11), (std::log(6.0) / std::log(5.0) + 1) * 0.5, 1e-6);
    // Below four ticks the curve has no scale (ln h is 0 or minus infinity): the swap is done at once.
    for (int T : {1, 2, 3})
        for (int k = 1; k <= T; ++k)
            EXPECT_FLOAT_EQ(CDialogPanel::SwapShare(k, T), 1.0f) << "T " << T << ", k " << k;
}

const std::string kPanelKeys = Key("sID", "PuzzleComplete") + Key("iPanelMoveTime", "10") +
                               Key("fMoveAmount", "100") + Key("iFadeWindowStartAlpha", "0") +
                               Key("iFadeWindowEndAlpha", "160") + Key("sWindowAppearSound", "appear") +
                               Key("sWindowHideSound", "hide");

TEST_F(DialogPanelTest, APanelSlidesInOverTenTicksAndOutOverElevenWithItsSoundsAndFade)
{
    Sounds({"appear", "hide"});
    CEntity* owner = Panel("Puzzle Complete", "CAIPuzzleCompleteDialog", kPanelKeys);
    ASSERT_NE(owner, nullptr);
    owner->m_bVisible = false;
    CEntity* fade = CDialogPanel::FadeScreen(owner);
    ASSERT_NE(fade, nullptr);
    fade->m_bVisible = false;
    auto* dialog = Behaviour<CAIPuzzleCompleteDialog>(owner);
    ASSERT_NE(dialog, nullptr);

    for (int tick = 1; tick <= 10; ++tick)
    {
        Step();
        SCOPED_TRACE("opening tick " + std::to_string(tick));
        EXPECT_NEAR(Y(owner), 139.6f + 100 * std::log(float(tick)) / std::log(10.0f), 1e-3);
        EXPECT_EQ(FadeAlpha(owner), 16 * tick);
        EXPECT_EQ(dialog->m_Panel.m_iState, tick < 10 ? 0 : 1);
    }
    EXPECT_TRUE(owner->m_bVisible);
    EXPECT_TRUE(fade->m_bVisible);
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "PuzzleComplete");
    EXPECT_EQ(Plays("appear"), 1);
    EXPECT_EQ(dialog->m_Panel.m_iStep, 0);

    PressKey(CDialogPanel::kKeySpace);
    EXPECT_EQ(dialog->m_Panel.m_iState, 2);
    EXPECT_EQ(Plays("hide"), 0);
    for (int tick = 1; tick <= 10; ++tick)
    {
        Step();
        SCOPED_TRACE("closing tick " + std::to_string(tick));
        EXPECT_EQ(Plays("hide"), 1);
        EXPECT_NEAR(Y(owner),
                    tick < 10 ? 139.6f + 100 * std::log(float(10 - tick)) / std::log(10.0f) : 139.6f, 1e-3);
        EXPECT_EQ(FadeAlpha(owner), 160 - 16 * tick);
        EXPECT_TRUE(owner->m_bVisible);
    }
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "PuzzleComplete");
    Step(); // the finish
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "");
    EXPECT_EQ(CountEntities("Puzzle Complete"), 0);
    EXPECT_EQ(Plays("hide"), 1);
}

TEST_F(DialogPanelTest, WithoutASlideThePanelOpensInOneTickAndFinishesOnItsFirstClosingTick)
{
    CEntity* owner = Panel("Puzzle Complete", "CAIPuzzleCompleteDialog",
                           Key("sID", "PuzzleComplete") + Key("fMoveAmount", "100") +
                               Key("iFadeWindowStartAlpha", "30") + Key("iFadeWindowEndAlpha", "90"));
    auto* dialog = Behaviour<CAIPuzzleCompleteDialog>(owner);
    Step();
    EXPECT_EQ(dialog->m_Panel.m_iState, 1);
    // Opened, it rests where the slide would have started; the open state holds the fade at E.
    EXPECT_FLOAT_EQ(Y(owner), 139.6f);
    EXPECT_EQ(FadeAlpha(owner), 30);
    Step();
    EXPECT_EQ(FadeAlpha(owner), 90);
    Button("puzzlecomplete\\ok"); // letter case does not matter here
    EXPECT_EQ(dialog->m_Panel.m_iState, 2);
    Step();
    EXPECT_EQ(CountEntities("Puzzle Complete"), 0);
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "");
}

TEST_F(DialogPanelTest, APanelWithoutAFadeScreenStillOpensAndCloses)
{
    CEntity* owner = Panel("Puzzle Complete", "CAIPuzzleCompleteDialog", kPanelKeys, false);
    auto* dialog = Behaviour<CAIPuzzleCompleteDialog>(owner);
    Run(10);
    EXPECT_EQ(dialog->m_Panel.m_iState, 1);
    EXPECT_FLOAT_EQ(Y(owner), 239.6f);
    Button("PuzzleComplete\\Ok");
    Run(11);
    EXPECT_EQ(CountEntities("Puzzle Complete"), 0);
}

} // namespace
