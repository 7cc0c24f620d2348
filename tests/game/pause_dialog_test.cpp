// The in-game menu: what opens and closes it, the game held paused while it is open, the
// in-game frontend loaded at each opening and ended at each closing, the swap to the options and
// quit panels and back, the help page, and the ways out of the game.
#include "core/broker.h"
#include "game/dialogs/pause_dialog.h"
#include "tests/game/dialog_fixture.h"

#include <gtest/gtest.h>

namespace
{

constexpr int kPause = CDialogPanel::kKeyPause;
constexpr float kY0 = CDialogPanel::kRestY;

class PauseDialogTest : public DialogTest
{
  public:
    PauseDialogTest()
    {
        CAIPauseDialog::s_IsWindowActive = [this] { return windowActive; };
        CAIPauseDialog::s_ExitApplication = [this] { ++exits; };
        for (const char* id : {"Options", "Quit", "Help"})
            EntityFile(std::string(id) + ".xml", std::string(id) + " Panel",
                       Key("bTextLabel", "true") + Key("bVisible", "false") +
                           AIList(AI("CAIDialog", Key("sID", id)), "CAINoPhysics"));
        InGameFrontend({"Options", "Quit", "Help"});
        EntityFile("marker.xml", "Start Marker", Key("bTextLabel", "true") + AIList(""));
        Scene("StartUp.xml", "<Entity FileName=\"marker.xml\"/>");
    }
    ~PauseDialogTest() override
    {
        CAIPauseDialog::s_IsWindowActive = nullptr;
        CAIPauseDialog::s_ExitApplication = nullptr;
    }
    // "IngameFrontend.xml" with the panels of these IDs.
    void InGameFrontend(const std::vector<std::string>& ids)
    {
        std::string entities;
        for (const std::string& id : ids)
            entities += "<Entity FileName=\"" + id + ".xml\"/>";
        Scene("IngameFrontend.xml", entities);
    }
    // The menu: slides of T ticks by A = 300, the fade from 0 to 128.
    CAIPauseDialog* Menu(int T = 4)
    {
        owner =
            Panel("Pause Menu", "CAIPauseDialog",
                  Key("sID", "Pause") + Key("iPanelMoveTime", std::to_string(T)) + Key("fMoveAmount", "300") +
                      Key("iFadeWindowStartAlpha", "0") + Key("iFadeWindowEndAlpha", "128"));
        owner->m_bVisible = false;
        menu = Behaviour<CAIPauseDialog>(owner);
        Step();
        return menu;
    }
    int State() const { return menu->m_Panel.m_iState; }
    static bool Paused() { return Game()->m_bPaused; }
    static std::string Current() { return Frontend()->m_sCurrentDialogID; }
    static CEntity* PanelOf(const std::string& id)
    {
        CAIDialog* dialog = Frontend()->FindDialog(id);
        return dialog ? dialog->m_pOwner : nullptr;
    }
    // Opens the menu with Esc and lets it slide in.
    void Open()
    {
        PressKey(kEsc);
        Run(menu->m_Panel.m_iPanelMoveTime);
        ASSERT_EQ(State(), CAIPauseDialog::kOpen);
    }
    // Swaps in the sub-panel of `button` and lets the swap end.
    void SwapIn(const std::string& button)
    {
        Button(button);
        ASSERT_EQ(State(), CAIPauseDialog::kSubPanelChosen);
        Run(1 + std::max(menu->m_Panel.m_iPanelMoveTime, 1));
        ASSERT_EQ(State(), CAIPauseDialog::kSubPanelOpen);
    }

    bool windowActive = true;
    int exits = 0;
    CEntity* owner = nullptr;
    CAIPauseDialog* menu = nullptr;
};

TEST_F(PauseDialogTest, EscPauseAndSpaceOpenTheMenuAndOnlyEscAndSpaceCloseItWhileTheGameStaysPaused)
{
    Menu();
    for (int opener : {kEsc, kPause, kSpace})
    {
        SCOPED_TRACE("opened by key " + std::to_string(opener));
        PressKey(opener);
        EXPECT_EQ(State(), CAIPauseDialog::kOpening);
        EXPECT_TRUE(Paused());
        Run(4);
        EXPECT_EQ(State(), CAIPauseDialog::kOpen);
        EXPECT_EQ(Current(), "Pause");
        EXPECT_TRUE(owner->m_bVisible);
        EXPECT_FLOAT_EQ(Y(owner), kY0);
        EXPECT_EQ(FadeAlpha(owner), 128);
        // Something else clearing the pause flag does not let the game go on.
        Game()->m_bPaused = false;
        Step();
        EXPECT_TRUE(Paused());
        PressKey(kPause);
        EXPECT_EQ(State(), CAIPauseDialog::kOpen) << "Pause never closes the menu";
        PressKey(opener == kSpace ? kEsc : kSpace);
        EXPECT_EQ(State(), CAIPauseDialog::kClosing);
        Run(4);
        EXPECT_TRUE(Paused());
        Step();
        EXPECT_EQ(State(), CAIPauseDialog::kClosed);
        EXPECT_FALSE(Paused());
        EXPECT_FALSE(owner->m_bVisible);
        EXPECT_EQ(FadeAlpha(owner), 0);
        EXPECT_EQ(Current(), "");
        Step();
        EXPECT_FALSE(Paused()) << "closed, the menu leaves the flag alone";
    }
}

TEST_F(PauseDialogTest, TheMenuButtonOpensOnlyWhenWrittenExactlyButClosesInAnyCase)
{
    Menu();
    Button("menu");
    Button("puzzle\\menu");
    EXPECT_EQ(State(), CAIPauseDialog::kClosed);
    Button("Menu");
    EXPECT_EQ(State(), CAIPauseDialog::kOpening);
    Run(4);
    Button("menu");
    EXPECT_EQ(State(), CAIPauseDialog::kClosing);
    Run(5);
    Button("Puzzle\\Menu");
    EXPECT_EQ(State(), CAIPauseDialog::kOpening);
}

// The world map over the game, and the solved picture whose "press any key" leads to it.
class PauseDialogHeldClosedTest : public PauseDialogTest, public testing::WithParamInterface<const char*>
{
};

TEST_P(PauseDialogHeldClosedTest, NothingOpensTheMenuWhileTheFlagHolds)
{
    Menu();
    StartedField();
    CBroker::Instance()->SetBoolSubParameter(GetParam(), true);
    windowActive = false;
    for (int key : {kEsc, kSpace, kPause})
        PressKey(key);
    Button("Menu");
    Button("Puzzle\\Menu");
    Run(2);
    EXPECT_EQ(State(), CAIPauseDialog::kClosed);
    EXPECT_FALSE(Paused());
    CBroker::Instance()->SetBoolSubParameter(GetParam(), false);
    Step();
    EXPECT_EQ(State(), CAIPauseDialog::kOpening);
}

INSTANTIATE_TEST_SUITE_P(Flags, PauseDialogHeldClosedTest,
                         testing::Values("ZAxis\\bZAxisActive", "Puzzle\\bComplete"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return info.index == 0 ? std::string("WorldMapShown")
                                                    : std::string("PictureSolved");
                         });

TEST_F(PauseDialogTest, LosingTheWindowOpensTheMenuOnceTheFieldHasRunItsFirstTickAndNoDialogIsCurrent)
{
    Menu();
    windowActive = false;
    Run(2);
    EXPECT_EQ(State(), CAIPauseDialog::kClosed) << "no field";
    FullLevel(1, 1);
    Game()->m_iEpisode = 1;
    Game()->m_iLevel = 1;
    Field();
    Step(); // the menu ticks before the field's first tick
    EXPECT_EQ(State(), CAIPauseDialog::kClosed);
    Step();
    EXPECT_EQ(State(), CAIPauseDialog::kOpening);
    Run(4);
    windowActive = true;
    PressKey(kEsc);
    Run(5);
    ASSERT_EQ(State(), CAIPauseDialog::kClosed);

    // Another dialog current (the level complete, say): the menu stays shut, keys too.
    Panel("Other", "CAIDialog", Key("sID", "Other"), false);
    Step();
    Frontend()->ActivateDialog("Other");
    windowActive = false;
    Run(2);
    PressKey(kEsc);
    EXPECT_EQ(State(), CAIPauseDialog::kClosed);
}

TEST_F(PauseDialogTest, OpeningClosingAndReopeningLeavesExactlyOneInGameFrontend)
{
    Menu();
    EXPECT_EQ(CountEntities("Quit Panel"), 0);
    Open();
    EXPECT_EQ(CountEntities("Quit Panel"), 1);
    EXPECT_EQ(menu->m_LoadedEntityIDs.size(), 3u);
    PressKey(kEsc);
    Run(5);
    EXPECT_EQ(CountEntities("Quit Panel"), 0);
    EXPECT_TRUE(menu->m_LoadedEntityIDs.empty());
    for (int round = 0; round < 2; ++round)
    {
        Open();
        PressKey(kEsc);
        Run(5);
        Open();
        EXPECT_EQ(CountEntities("Options Panel"), 1);
        EXPECT_EQ(CountEntities("Quit Panel"), 1);
        EXPECT_EQ(CountEntities("Help Panel"), 1);
        EXPECT_EQ(menu->m_LoadedEntityIDs.size(), 3u);
        PressKey(kEsc);
        Run(5);
    }
}

TEST_F(PauseDialogTest, TheOptionsPanelSwapsInFromBelowAndBackWhileTheMenuLeavesUpward)
{
    Menu();
    Open();
    SwapIn("Pause\\Options");
    CEntity* options = PanelOf("Options");
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->m_bVisible);
    EXPECT_EQ(Current(), "Options");
    EXPECT_FLOAT_EQ(Y(options), kY0);
    EXPECT_FLOAT_EQ(Y(owner), kY0 + 300);
    Step();
    EXPECT_FALSE(owner->m_bVisible) << "hidden on the first tick of the open sub-panel";
    EXPECT_TRUE(Paused());

    Button("options\\ok");
    EXPECT_EQ(State(), CAIPauseDialog::kSwapBack);
    Step();
    EXPECT_TRUE(owner->m_bVisible);
    Run(4);
    EXPECT_EQ(State(), CAIPauseDialog::kBack);
    EXPECT_FALSE(options->m_bVisible);
    EXPECT_FLOAT_EQ(Y(options), kY0 - 300);
    EXPECT_FLOAT_EQ(Y(owner), kY0);
    Step();
    EXPECT_EQ(State(), CAIPauseDialog::kOpen);
    EXPECT_EQ(Current(), "Pause");
    EXPECT_TRUE(menu->m_sSubPanelID.empty());

    // Esc in the sub-panel swaps back as well.
    SwapIn("Pause\\Quit");
    PressKey(kEsc);
    EXPECT_EQ(State(), CAIPauseDialog::kSwapBack);
}

TEST_F(PauseDialogTest, SwapsShorterThanFourTicksJumpToTheirEnds)
{
    for (int T : {1, 2, 3})
    {
        SCOPED_TRACE("T " + std::to_string(T));
        Menu(T);
        Open();
        SwapIn("Pause\\Quit");
        CEntity* quit = PanelOf("Quit");
        EXPECT_FLOAT_EQ(Y(quit), kY0);
        EXPECT_FLOAT_EQ(Y(owner), kY0 + 300);
        Button("Quit\\Cancel");
        Run(T + 2);
        EXPECT_EQ(State(), CAIPauseDialog::kOpen);
        EXPECT_FLOAT_EQ(Y(quit), kY0 - 300);
        EXPECT_FLOAT_EQ(Y(owner), kY0);
        ResetServices();
        Game()->m_bPaused = false;
    }
}

TEST_F(PauseDialogTest, QuitContinueReturnsToTheGameFadingOutWithoutShowingTheMenuAgain)
{
    Menu();
    Open();
    SwapIn("Pause\\Quit");
    Step();
    Button("Quit\\Continue");
    for (int k = 1; k <= 4; ++k)
    {
        Step();
        EXPECT_EQ(FadeAlpha(owner), 128 - 32 * k);
        EXPECT_FLOAT_EQ(Y(owner), kY0 + 300) << "the menu stays out of sight";
    }
    Step();
    EXPECT_EQ(State(), CAIPauseDialog::kClosed);
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(owner->m_bVisible);
    EXPECT_FALSE(CDialogPanel::FadeScreen(owner)->m_bVisible);
    EXPECT_EQ(FadeAlpha(owner), 0);
    EXPECT_EQ(Current(), "");
    EXPECT_FALSE(menu->m_bResume);
    EXPECT_EQ(CountEntities("Quit Panel"), 0);
    // And it opens again as usual.
    Open();
    EXPECT_EQ(CountEntities("Quit Panel"), 1);
}

TEST_F(PauseDialogTest, QuitMainMenuGoesBackToTheStartUpScene)
{
    Menu();
    Open();
    SwapIn("Pause\\Quit");
    Button("Quit\\MainMenu");
    EXPECT_EQ(State(), CAIPauseDialog::kClosed);
    EXPECT_FALSE(Paused());
    Run(3);
    EXPECT_EQ(CountEntities("Pause Menu"), 0);
    EXPECT_EQ(CountEntities("Quit Panel"), 0);
    EXPECT_EQ(CountEntities("Start Marker"), 1);
}

// Exit keeps what a close keeps. In the middle of a level the field is not saved, so the save of
// the level's start stands: the points scored since are not stored with the level still to play.
// A won level (its panel up or its picture puzzle on) is saved as it stands.
class PauseDialogExitTest : public PauseDialogTest, public testing::WithParamInterface<bool>
{
};

TEST_P(PauseDialogExitTest, QuitExitKeepsTheLevelsStartSaveMidLevelAndSavesAWonLevelThenEndsTheProgram)
{
    const bool won = GetParam();
    Stats(2, Key("iNumColors", "4") + Key("iTime", "60"));
    CAIGameLogic* logic = StartedField();
    ASSERT_NE(logic, nullptr);
    CBroker::Instance()->SetIntSubParameter("Game\\Score\\iScore", 120);
    Game()->AutoSave(); // the level's start
    CBroker::Instance()->SetIntSubParameter("Game\\Score\\iScore", 980); // points scored on it
    Menu();
    Open();
    SwapIn("Pause\\Quit");
    logic->m_bLevelComplete = won;
    Button("quit\\exit");
    EXPECT_EQ(exits, 1);
    const int index = Game()->FindProfile("autosave");
    ASSERT_GE(index, 0);
    const enXml* profile = Game()->m_Profiles[static_cast<std::size_t>(index)];
    int savedLevel = -1, savedScore = -1;
    profile->GetIntAttribute("iLevel", savedLevel);
    ASSERT_NE(profile->FindChild("Game"), nullptr);
    ASSERT_NE(profile->FindChild("Game")->FindChild("Score"), nullptr);
    profile->FindChild("Game")->FindChild("Score")->GetIntValue("iScore", savedScore);
    EXPECT_EQ(savedScore, won ? 980 : 120);
    if (!won)
        EXPECT_EQ(savedLevel, 1);
}

INSTANTIATE_TEST_SUITE_P(MidLevelAndWon, PauseDialogExitTest, testing::Bool());

TEST_F(PauseDialogTest, TheHelpPageOpensOverTheMenuAndEscClosesItAsItsDoneButton)
{
    Menu();
    Open();
    Button("Pause\\Help");
    CEntity* help = PanelOf("Help");
    EXPECT_TRUE(help->m_bVisible);
    EXPECT_EQ(Current(), "Help");
    EXPECT_EQ(State(), CAIPauseDialog::kOpen);
    PressKey(kEsc);
    EXPECT_FALSE(help->m_bVisible);
    EXPECT_EQ(Current(), "Pause");
    EXPECT_EQ(State(), CAIPauseDialog::kOpen) << "the menu itself stays open";
    Button("Pause\\Help");
    Button("Help\\Done");
    EXPECT_FALSE(help->m_bVisible);
    EXPECT_EQ(Current(), "Pause");
}

TEST_F(PauseDialogTest, AMissingSubPanelKeepsTheMenuOpenWithALogLine)
{
    LogCapture capture(exe, 1);
    InGameFrontend({"Quit"});
    Menu();
    Open();
    Button("Pause\\Options");
    Step();
    EXPECT_EQ(State(), CAIPauseDialog::kOpen);
    EXPECT_EQ(Current(), "Pause");
    EXPECT_TRUE(menu->m_sSubPanelID.empty());
    Button("Pause\\Help");
    EXPECT_EQ(State(), CAIPauseDialog::kOpen);
    EXPECT_EQ(Current(), "Pause");
    EXPECT_EQ(capture.Count("Pause dialog: there is no dialog \"Options\" to show."), 1);
    EXPECT_EQ(capture.Count("Pause dialog: there is no dialog \"Help\" to show."), 1);
    // What is there still works.
    SwapIn("Pause\\Quit");
    EXPECT_EQ(Current(), "Quit");
}

} // namespace
