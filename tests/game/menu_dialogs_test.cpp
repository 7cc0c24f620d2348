// The main menu, the start-game dialog, the help pages and the high-score table: the menu's
// automatic switches after a game and relax mode, its buttons by player, the start paths and
// the messages that load the game scene, the help page hiding the menu, and the high-score list
// with its highlight and the publishing of the newest entry.
#include "core/localisation.h"
#include "platform/window_message.h"
#include "frontend/scrolling_text_static.h"
#include "frontend/static.h"
#include "game/dialogs/high_scores_dialog.h"
#include "game/dialogs/main_dialog.h"
#include "game/dialogs/start_game_dialog.h"
#include "game/progress/score_server.h"
#include "tests/game/menu_dialogs_fixture.h"
#include "tests/support/loopback_http_server.h"

namespace
{

std::string Msg(int type, const std::string& argument = "")
{
    return std::to_string(type) + ":" + argument;
}

class MainMenuTest : public MenuDialogTest
{
  public:
    void Menu()
    {
        GameDialog("CAIMainDialog", "Main");
        for (const char* id : {"Victory", "Continue", "HighScores"})
            Dialog(id);
        Frontend()->Start("Main");
        Settle();
    }
};

} // namespace

TEST_F(MainMenuTest, AfterWinningRelaxModeComesFirstThenVictoryThenTheHighScores)
{
    Menu();
    CBroker* broker = CBroker::Instance();
    broker->SetBoolSubParameter("Frontend\\bAutoActivateRelaxMode", true);
    broker->SetBoolSubParameter("Frontend\\bAutoActivateVictoryDialog", true);
    broker->SetBoolSubParameter("Frontend\\bAutoActivateHighScoreDialog", true);
    Step();
    EXPECT_TRUE(Flag("Frontend\\bRelaxModeOn"));
    EXPECT_FALSE(Flag("Frontend\\bAutoActivateRelaxMode"));
    Settle();
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "Main"); // the other flags wait for the end of relax

    CInputManager::Instance()->OnWindowMessage(plat::wm::KeyDown, 30); // any key ends relax mode
    Step();
    EXPECT_FALSE(Flag("Frontend\\bRelaxModeOn"));
    Step();
    Settle();
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "Victory");
    EXPECT_FALSE(Flag("Frontend\\bAutoActivateVictoryDialog"));
    EXPECT_TRUE(Flag("Frontend\\bAutoActivateHighScoreDialog"));

    SwitchTo("Main");
    Step();
    Settle();
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "HighScores");
    EXPECT_FALSE(Flag("Frontend\\bAutoActivateHighScoreDialog"));
    SwitchTo("Main");
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "Main"); // each flag acted once
}

TEST_F(MainMenuTest, TheSwitchesWaitForTheFrontendsStartAndItShowsOnlyTheMenu)
{
    // The start-up scene after the last puzzle: the flags are set while its intro runs.
    GameDialog("CAIMainDialog", "Main");
    for (const char* id : {"Victory", "Continue", "HighScores"})
        Dialog(id);
    CBroker* broker = CBroker::Instance();
    broker->SetBoolSubParameter("Frontend\\bAutoActivateRelaxMode", true);
    broker->SetBoolSubParameter("Frontend\\bAutoActivateVictoryDialog", true);
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_TRUE(Flag("Frontend\\bAutoActivateRelaxMode"));
    EXPECT_FALSE(Flag("Frontend\\bRelaxModeOn"));
    EXPECT_FALSE(Frontend()->m_bFading);

    Frontend()->Start("Main");
    Settle();
    Step();
    EXPECT_TRUE(Flag("Frontend\\bRelaxModeOn"));
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "Main");
    for (const CAIDialog* dialog : Frontend()->m_Dialogs)
        EXPECT_EQ(dialog->m_pOwner->m_bVisible, dialog->m_sID == "Main") << dialog->m_sID;
}

TEST_F(MainMenuTest, AfterAGameOverContinueComesOnlyWithTheFirstBuildingThenTheHighScores)
{
    for (bool unlocked : {true, false})
    {
        SCOPED_TRACE(unlocked);
        ResetServices();
        CFrontendManager::DestroyInstance();
        CFrontendManager::Instance()->m_iFadeSteps = 10;
        Menu();
        CBroker* broker = CBroker::Instance();
        broker->SetBoolSubParameter("Game\\Buildings\\bBuilding01Unlocked", unlocked);
        broker->SetBoolSubParameter("Frontend\\bAutoActivateContinueDialog", true);
        broker->SetBoolSubParameter("Frontend\\bAutoActivateHighScoreDialog", true);
        Step();
        Settle();
        EXPECT_FALSE(Flag("Frontend\\bAutoActivateContinueDialog"));
        if (unlocked)
        {
            EXPECT_EQ(Frontend()->m_sCurrentDialogID, "Continue");
            EXPECT_TRUE(Flag("Frontend\\bAutoActivateHighScoreDialog"));
            SwitchTo("Main");
            Step();
            Settle();
        }
        else
        {
            Step(); // the continue flag took this tick's turn
            Settle();
        }
        EXPECT_EQ(Frontend()->m_sCurrentDialogID, "HighScores");
        EXPECT_FALSE(Flag("Frontend\\bAutoActivateHighScoreDialog"));
    }
}

TEST_F(MainMenuTest, TheButtonsAndTheGreetingFollowWhetherAPlayerIsSelected)
{
    const char* buttons[] = {"HighScore", "Options", "Help", "Quit", "Relax", "Play"};
    for (const char* id : buttons)
        Control(id);
    Create("Welcome", "CAIStatic", Key("sID", "Main\\WelcomeMessage"));
    Plain("Main\\NotYou");
    Plain("ClickHere");
    Menu();
    for (const char* id : buttons)
        EXPECT_FALSE(IsControlEnabled(id)) << id;
    EXPECT_FALSE(IsControlVisible("Main\\WelcomeMessage"));
    EXPECT_FALSE(IsControlVisible("ClickHere"));

    Profile("Ann");
    Game()->SelectProfile(0);
    Step();
    for (const char* id : buttons)
        EXPECT_TRUE(IsControlEnabled(id)) << id;
    EXPECT_TRUE(IsControlVisible("Main\\NotYou"));
    const CEntity* label = Frontend()->FindControl("Main\\WelcomeMessage")->m_pOwner;
    EXPECT_EQ(label->m_sText, "WELCOME,\nAnn !");

    // The "Relax" button: relax mode at once; a key ends it.
    Press("Relax");
    EXPECT_TRUE(Flag("Frontend\\bRelaxModeOn"));
}

TEST(MainMenuGreeting, OnlyTheFirstPlaceholderTakesTheNameAndNothingElseIsAFormat)
{
    EXPECT_EQ(CAIMainDialog::FormatWelcome("WELCOME,\n%s !", "Bo"), "WELCOME,\nBo !");
    EXPECT_EQ(CAIMainDialog::FormatWelcome("%s %s %d 100%%", "%n"), "%n %s %d 100%");
    EXPECT_EQ(CAIMainDialog::FormatWelcome("%s", std::string(2000, 'x')).size(), 1023u);
}

namespace
{

class StartGameTest : public MenuDialogTest
{
  public:
    StartGameTest() { CStartGameDefaults(); }
    static void CStartGameDefaults() { CAIStartGameDialog::SetPendingMapLevel(0); }
    void Dialogs(const std::string& delay = "0")
    {
        GameDialog("CAIMainDialog", "Main");
        GameDialog("CAIStartGameDialog", "Load", Key("fSceneResetDelay", delay));
        for (const char* id : {"HelpStart", "Victory"})
            Dialog(id);
        Frontend()->Start("Main");
        Settle();
    }
    // The dialogs again over a fresh game and frontend, for the next case of a table.
    void FreshDialogs(const std::string& delay = "0")
    {
        ResetServices();
        ResetGame();
        CFrontendManager::DestroyInstance();
        CFrontendManager::Instance()->m_iFadeSteps = 10;
        Dialogs(delay);
    }
    // Steps until the dialog has posted its start (at most `limit` steps); the count of steps.
    int StepsUntilPosted(std::vector<std::string>& posted, int limit = 100)
    {
        for (int i = 1; i <= limit; ++i)
        {
            Step();
            if (!CMessagesBroker::Instance()->m_PendingMessages.empty())
            {
                posted = TakePosted();
                return i;
            }
        }
        return -1;
    }
};

} // namespace

TEST_F(StartGameTest, WithoutAGameToContinueTheNewGameHelpShowsInstead)
{
    struct Case
    {
        const char* what;
        bool saved;
        int lives;
        const char* shown;
    };
    const Case cases[] = {
        {"saved game", true, 2, "Load"},
        {"no saved game", false, 2, "HelpStart"},
        {"lives below 0", true, -1, "HelpStart"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FreshDialogs();
        Profile("Ann", 3, !c.saved);
        Game()->SelectProfile(0);
        CBroker::Instance()->SetIntSubParameter("Game\\iLives", c.lives);
        SwitchTo("Load");
        EXPECT_EQ(Frontend()->m_sCurrentDialogID, c.shown);
    }
}

// A saved game past level 100 is finished: continuing it shows the victory and starts nothing.
TEST_F(StartGameTest, ContinuingAFinishedGameShowsVictoryAndStartsNothing)
{
    const struct
    {
        int level;
        bool finished;
        std::vector<std::string> posted;
    } cases[] = {{101, true, {}}, {100, false, {Msg(MT_FrontendStop), Msg(MT_LoadGame)}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        FreshDialogs();
        Profile("Ann", c.level);
        Game()->SelectProfile(0);
        SwitchTo("Load");
        Press("load\\continue"); // IDs ignore letter case
        std::vector<std::string> posted;
        EXPECT_EQ(StepsUntilPosted(posted, 40), c.finished ? -1 : 1);
        EXPECT_EQ(posted, c.posted);
        EXPECT_EQ(Frontend()->m_sCurrentDialogID == "Victory", c.finished);
    }
}

TEST_F(StartGameTest, ContinueAndNewPostTheirMessagesAfterTheSceneResetDelay)
{
    struct Case
    {
        const char* what;
        const char* delay;
        const char* button;
        bool saved;
        int pendingMapLevel;
        int steps;
        std::vector<std::string> posted;
    };
    const Case cases[] = {
        {"continue, no delay", "0", "Load\\Continue", true, 0, 1, {Msg(MT_FrontendStop), Msg(MT_LoadGame)}},
        {"continue, half a second", "0.5", "Load\\Continue", true, 0, 30, {Msg(MT_FrontendStop), Msg(MT_LoadGame)}},
        {"help page OK", "0", "HelpStart\\Ok", true, 0, 1,
         {Msg(MT_ResetScene), Msg(MT_FrontendStop), Msg(MT_LoadScene, "Game.xml"), Msg(MT_LoadLevel, "1,1")}},
        {"help page OK after the map chose level 6", "0", "HelpStart\\Ok", false, 6, 1,
         {Msg(MT_ResetScene), Msg(MT_FrontendStop), Msg(MT_LoadScene, "Game.xml"), Msg(MT_LoadLevel, "1,6")}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FreshDialogs(c.delay);
        Profile("Ann", 4, !c.saved);
        Game()->SelectProfile(0);
        CAIStartGameDialog::SetPendingMapLevel(c.pendingMapLevel);
        Press(c.button);
        std::vector<std::string> posted;
        EXPECT_EQ(StepsUntilPosted(posted), c.steps);
        EXPECT_EQ(posted, c.posted);
        EXPECT_EQ(CAIStartGameDialog::GetPendingMapLevel(), 0);
        EXPECT_EQ(Frontend()->FindDialog("Load"), nullptr); // its entity is gone
    }
}

// The map's double click chooses a level and presses "HelpStart\Ok"; during the fade of a start
// the dialog takes no buttons, so a choice made then must not wait for the next new game.
TEST_F(StartGameTest, AMapLevelChosenDuringTheStartFadeIsNotLeftForALaterNewGame)
{
    Dialogs("0.5");
    Profile("Ann", 1, true);
    Game()->SelectProfile(0);
    CAIStartGameDialog::SetPendingMapLevel(6);
    Press("HelpStart\\Ok");
    for (int i = 0; i < 5; ++i)
        Step();
    // A second double click on the map during the fade, as the map makes it.
    Game()->m_iLevel = 16;
    CAIStartGameDialog::SetPendingMapLevel(16);
    Press("HelpStart\\Ok");
    std::vector<std::string> posted;
    ASSERT_GT(StepsUntilPosted(posted), 0);
    EXPECT_EQ(CAIStartGameDialog::GetPendingMapLevel(), 0);

    // Back in the menu (a new start-up scene), an ordinary new game; then again with a choice
    // left over where no start-game dialog lived: it goes with the next dialog.
    for (const int leftOver : {0, 11})
    {
        if (leftOver > 0)
            CAIStartGameDialog::SetPendingMapLevel(leftOver);
        ResetServices();
        CFrontendManager::DestroyInstance();
        CFrontendManager::Instance()->m_iFadeSteps = 10;
        Dialogs();
        Press("HelpStart\\Ok");
        ASSERT_EQ(StepsUntilPosted(posted), 1) << leftOver;
        EXPECT_EQ(posted.back(), Msg(MT_LoadLevel, "1,1")) << leftOver;
    }
}

namespace
{

class HelpAndScoresTest : public MenuDialogTest
{
};

} // namespace

TEST_F(HelpAndScoresTest, TheHelpPageHidesTheMenuAndGivesEachControlItsVisibilityBack)
{
    const char* ids[] = {"HighScore", "Options", "Play", "Continue", "Help", "Quit", "Relax", "ClickHere", "Menu"};
    for (const char* id : ids)
        Plain(id);
    Dialog("Main");
    GameDialog("CAIHelpDialog", "Help", Key("sSwitchToByEscape", "Main"));
    Frontend()->Start("Main");
    Settle();
    SetControlVisible("Relax", false);
    SwitchTo("Help");
    for (const char* id : ids)
        EXPECT_FALSE(IsControlVisible(id)) << id;
    keys->Press(1); // Escape goes back
    Step();
    keys->Release(1);
    Settle();
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "Main");
    for (const char* id : ids)
        EXPECT_EQ(IsControlVisible(id), std::string(id) != "Relax") << id;
}

TEST_F(HelpAndScoresTest, TheListShowsTheTableAndHoldsTheNewEntryHighlighted)
{
    for (int i = 0; i < 10; ++i)
        Game()->m_HighScores.push_back({"P" + std::to_string(i), i + 1, 1000 - 100 * i});
    CBroker::Instance()->SetIntSubParameter("LastHighScore\\iScorePosition", 2);
    CAIListBox* list = ListBox("HighScores\\ListBox", 3);
    GameDialog("CAIHighScoresDialog", "HighScores");
    Step();
    ASSERT_EQ(list->m_Rows.size(), 10u);
    EXPECT_EQ(Cell(list, 0, 0), "1");
    EXPECT_EQ(Cell(list, 9, 0), "10");
    EXPECT_EQ(Cell(list, 2, 1), "P2");
    EXPECT_EQ(Cell(list, 2, 2), "800");
    EXPECT_EQ(list->m_iSelectedRow, 2);
    EXPECT_FALSE(list->m_bMouseSelect);
    EXPECT_TRUE(list->m_pOwner->FindChild("Cursor")->m_bVisible);
}

TEST_F(HelpAndScoresTest, PublishPostsTheNewEntryAndOpensTheOnlineTableEitherWay)
{
    LoopbackHttpServer ok(200);
    LoopbackHttpServer refusing(500);
    LoopbackHttpServer silent(200, LoopbackHttpServer::Mode::Silent);
    Plain("HighScores\\Publish");
    Plain("HighScores\\Close");
    Plain(CAIHighScoresDialog::kPublishNoteID);
    Plain(CAIHighScoresDialog::kPublishedNoteID);
    Plain(CAIHighScoresDialog::kPublishLaterNoteID);
    GameDialog("CAIHighScoresDialog", "HighScores");
    // The grey button's note: only a new score from level 49 on can be published, or the newest
    // score is published.
    auto note = [] { return IsControlVisible(CAIHighScoresDialog::kPublishNoteID) ? "can be" : "is"; };
    auto noteShown = []
    {
        return IsControlVisible(CAIHighScoresDialog::kPublishNoteID) !=
               IsControlVisible(CAIHighScoresDialog::kPublishedNoteID);
    };
    auto failedShown = [] { return IsControlVisible(CAIHighScoresDialog::kPublishLaterNoteID); };
    Step();
    EXPECT_FALSE(IsControlEnabled("HighScores\\Publish")); // nothing new to publish
    EXPECT_TRUE(IsControlVisible("HighScores\\Close"));
    EXPECT_TRUE(noteShown());
    EXPECT_STREQ(note(), "can be");
    EXPECT_FALSE(failedShown());

    CBroker* broker = CBroker::Instance();
    broker->SetStringSubParameter("Profile\\sPlayerName", "Ann");
    broker->SetIntSubParameter("Game\\Score\\iScore", 700);
    Game()->m_iLevel = 49;
    Game()->AddHighScore();
    Game()->EnableScorePublishing(true);
    Step();
    EXPECT_TRUE(IsControlEnabled("HighScores\\Publish"));
    EXPECT_TRUE(IsControlVisible("HighScores\\Close")) << "a way back while there is something to publish";
    EXPECT_FALSE(failedShown()) << "nothing was tried yet";

    // A server that refuses the score, nothing listening, a server that never answers (the
    // post gives up after its total time), then one that takes it.
    struct Case
    {
        const char* name;
        int port;
        int totalMs;
        LoopbackHttpServer* server;
    };
    const Case cases[] = {
        {"refused", refusing.Port(), 3000, &refusing},
        {"nothing listening", ClosedLoopbackPort(), 3000, nullptr},
        {"silent", silent.Port(), 300, &silent},
        {"posted", ok.Port(), 3000, &ok},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DefaultScoreServer() = {"127.0.0.1", c.port, 2000, c.totalMs};
        Press("HighScores\\Publish");
        if (c.server && c.server != &silent) // an answer comes only after the request was read
        {
            EXPECT_EQ(c.server->Requests().size(), 1u);
        }
        EXPECT_EQ(TakePosted(), std::vector<std::string>{Msg(MT_OpenHighScoreLink)});
        Step();
        const bool posted = c.server == &ok;
        EXPECT_EQ(IsControlEnabled("HighScores\\Publish"), !posted);
        EXPECT_TRUE(IsControlVisible("HighScores\\Close"));
        EXPECT_EQ(HasLastHighScore(), !posted);
        EXPECT_TRUE(noteShown());
        EXPECT_STREQ(note(), posted ? "is" : "can be");
        // The page says that the score could not be sent and can be published later.
        EXPECT_EQ(failedShown(), !posted);
    }
    DefaultScoreServer() = CScoreServer();
}

TEST_F(HelpAndScoresTest, TheCreditsRollRunsOnlyWhileItsPageIsShownAndGoesRoundWithoutAGap)
{
    Dialog("Main");
    std::string lines = "<Text>";
    for (const char* line : {"A", "B", "C"})
        lines += Key("sLine", line);
    lines += "</Text>";
    Create("Roll", "CAIScrollingTextStatic",
           Key("sID", "Credits\\Roll") + Key("sTextTemplateXml", "Cell.xml") + Key("fScrollSpeed", "30") + lines);
    GameDialog("CAICreditsDialog", "Credits", Key("sSwitchToByEscape", "Main"));
    auto* roll = dynamic_cast<CAIScrollingTextStatic*>(Frontend()->FindControl("Credits\\Roll"));
    ASSERT_NE(roll, nullptr);
    Frontend()->Start("Main");
    Settle();
    for (int i = 0; i < 40; ++i)
        Step();
    EXPECT_TRUE(roll->m_LineEntities.empty()); // held while the page is hidden

    SwitchTo("Credits");
    ASSERT_FALSE(roll->m_LineEntities.empty());
    EXPECT_EQ(roll->m_LineEntities.front().pEntity->m_sText, "A"); // from its first line
    for (int i = 0; i < 200; ++i)
    {
        Step();
        EXPECT_FALSE(roll->m_LineEntities.empty()) << "step " << i;
    }
    SwitchTo("Main");
    Step();
    EXPECT_TRUE(roll->m_LineEntities.empty());
}
