// The game-over dialog (the score recorded, the game ended and saved, the main menu's flags, the
// way back to the start-up scene, the pause held while it lives, its note on the high-score table,
// the game recorded once when the program closes while it is up) and the level-complete dialog
// (its closing by key or button, the "Menu" control disabled while it lives, the play field's
// level end waiting on it, and a save made while it is up, as the program's close makes one,
// going on as its button does).
#include "core/broker.h"
#include "core/file_functions.h"
#include "core/xml.h"
#include "core/xml_cache.h"
#include "game/dialogs/game_over_dialog.h"
#include "game/dialogs/level_complete_dialog.h"
#include "game/progress/game_game_manager.h"
#include "tests/game/dialog_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace
{

class EndDialogTest : public DialogTest
{
  public:
    EndDialogTest()
    {
        EntityFile("marker.xml", "Start Marker", Key("bTextLabel", "true") + AIList(""));
        Scene("StartUp.xml", "<Entity FileName=\"marker.xml\"/>");
    }
    ~EndDialogTest() override { CAILevelCompleteDialog::s_pInstance = nullptr; }

    static std::string Current() { return Frontend()->m_sCurrentDialogID; }
    static bool Flag(const std::string& key)
    {
        bool value = false;
        CBroker::Instance()->GetBoolSubParameter(key, value);
        return value;
    }
    static int Int(const std::string& key)
    {
        int value = -99;
        CBroker::Instance()->GetIntSubParameter(key, value);
        return value;
    }
    CEntity* GameOver()
    {
        return Panel("GameOver Dialog", "CAIGameOverDialog",
                     Key("sID", "GameOver") + Key("iPanelMoveTime", "3") + Key("fMoveAmount", "200") +
                         Key("iFadeWindowStartAlpha", "0") + Key("iFadeWindowEndAlpha", "90") +
                         Key("sSwitchToByEscape", "Other"));
    }
    std::string LevelCompleteFile()
    {
        return PanelFile("levelcomplete.xml", "Level Complete Dialog", "CAILevelCompleteDialog",
                         Key("sID", "LevelComplete") + Key("iPanelMoveTime", "4") + Key("fMoveAmount", "200"),
                         false);
    }
    // The HUD's "Menu" button.
    CEntity* MenuButton() { return Panel("Menu Button", "CAIButton", Key("sID", "Menu"), false); }
};

TEST_F(EndDialogTest, GameOverHoldsThePauseAndItsExactOkRecordsTheScoreSavesAndGoesBackToTheStart)
{
    Game()->m_iEpisode = 1;
    Game()->m_iLevel = 7;
    CBroker* broker = CBroker::Instance();
    broker->SetStringSubParameter("Profile\\sPlayerName", "Ann");
    broker->SetIntSubParameter("Game\\Score\\iScore", 1234);
    broker->SetIntSubParameter("Game\\iLives", 0);
    CEntity* owner = GameOver();
    Panel("Other", "CAIDialog", Key("sID", "Other"), false);
    auto* dialog = Behaviour<CAIGameOverDialog>(owner);
    Step();
    EXPECT_TRUE(Game()->m_bPaused);
    EXPECT_EQ(Current(), "GameOver");
    Run(2);
    EXPECT_EQ(dialog->m_Panel.m_iState, CAIGameOverDialog::kOpen);
    EXPECT_EQ(FadeAlpha(owner), 90);
    Game()->m_bPaused = false;
    Step();
    EXPECT_TRUE(Game()->m_bPaused) << "held for as long as the dialog lives";
    PressKey(kEsc);
    EXPECT_EQ(Current(), "GameOver") << "Esc never switches it away";

    Button("gameover\\ok"); // exact comparison: nothing
    Button("GameOver\\OK");
    EXPECT_TRUE(Game()->m_HighScores.empty());
    EXPECT_EQ(CountEntities("GameOver Dialog"), 1);

    Button("GameOver\\Ok");
    ASSERT_EQ(Game()->m_HighScores.size(), 1u);
    EXPECT_EQ(Game()->m_HighScores[0].sName, "Ann");
    EXPECT_EQ(Game()->m_HighScores[0].iScore, 1234);
    EXPECT_EQ(Game()->m_HighScores[0].iLevel, 7);
    EXPECT_EQ(Int("Game\\iLives"), -1);
    const int saved = Game()->FindProfile("Ann");
    ASSERT_GE(saved, 0);
    int savedLives = 99;
    Game()->m_Profiles[static_cast<std::size_t>(saved)]->FindChild("Game")->GetIntValue("iLives", savedLives);
    EXPECT_EQ(savedLives, -1);
    EXPECT_FALSE(Game()->m_bPaused);
    EXPECT_FALSE(IsScorePublishingEnabled());
    EXPECT_TRUE(Flag("Frontend\\bAutoActivateContinueDialog"));
    EXPECT_TRUE(Flag("Frontend\\bAutoActivateHighScoreDialog"));
    EXPECT_EQ(CountEntities("GameOver Dialog"), 0);
    Run(3);
    EXPECT_FALSE(Game()->m_bPaused);
    EXPECT_EQ(CountEntities("Other"), 0) << "the scene was reset";
    EXPECT_EQ(CountEntities("Start Marker"), 1);
}

TEST_F(EndDialogTest, GameOverSaysTheScoreGoesToTheTableOnlyWhenItDoes)
{
    // The panel's two notes, as the game's data has them: static texts of the dialog.
    auto note = [&](const std::string& file, const std::string& id)
    {
        EntityFile(file, "Note", Key("bTextLabel", "true") +
                                     AIList(AI("CAIStatic", Key("sID", id) + Key("sOwnerID", "GameOver")),
                                            "CAINoPhysics"));
    };
    note("enters.xml", CAIGameOverDialog::kEntersTableID);
    note("misses.xml", CAIGameOverDialog::kMissesTableID);
    const struct
    {
        const char* what;
        int entries, score;
        bool enters;
    } cases[] = {
        {"a table with room takes any score", 3, 5, true},
        {"a full table, better than its last entry", 10, 101, true},
        {"a full table, equal to its last entry: ahead of it", 10, 100, true},
        {"a full table, below its last entry", 10, 40, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Game()->m_HighScores.clear();
        for (int i = 0; i < c.entries; ++i)
            Game()->m_HighScores.push_back({"P" + std::to_string(i), 1, 1000 - 100 * i}); // 1000 .. 100
        CBroker::Instance()->SetIntSubParameter("Game\\Score\\iScore", c.score);
        CBroker::Instance()->SetStringSubParameter("Profile\\sPlayerName", "Zed");
        Manager()->CreateEntityFromFile(EntityFile(
            "gameover_notes.xml", "GameOver Dialog",
            Key("bTextLabel", "true") +
                AIList(AI("CAIGameOverDialog", Key("sID", "GameOver") + Key("iPanelMoveTime", "3")), "CAINoPhysics") +
                "<SubEntityList><SubEntity FileName=\"fade.xml\"/><SubEntity FileName=\"enters.xml\"/>"
                "<SubEntity FileName=\"misses.xml\"/></SubEntityList>"));
        Run(4);
        EXPECT_EQ(IsControlVisible(CAIGameOverDialog::kEntersTableID), c.enters);
        EXPECT_EQ(IsControlVisible(CAIGameOverDialog::kMissesTableID), !c.enters);
        Button("GameOver\\Ok");
        const bool added = std::any_of(Game()->m_HighScores.begin(), Game()->m_HighScores.end(),
                                       [](const CHighScoreEntry& e) { return e.sName == "Zed"; });
        EXPECT_EQ(added, c.enters) << "the note tells what Ok did";
        ResetServices();
        ResetGame();
    }
}

TEST_F(EndDialogTest, AProgramClosedWhileTheGameOverPanelIsUpKeepsTheScoreOnce)
{
    // The table a new installation shows. 22,000 enters in its middle, so a second entry of the
    // score would stand beside the first rather than push it off the bottom of the table.
    const std::vector<int> table = {48200, 41750, 36900, 30400, 25150, 20300, 15600, 11200, 7400, 3800};
    enum Way
    {
        NoPanel,
        ClosedWhileOpening,
        ClosedWhileOpen,
        ClosedTwice,
        OkThenClosed,
    };
    const struct
    {
        const char* what;
        Way way;
    } cases[] = {
        {"a close without a lost game changes nothing", NoPanel},
        {"closed while the panel slides in", ClosedWhileOpening},
        {"closed while the panel waits for Ok", ClosedWhileOpen},
        {"a second close adds nothing", ClosedTwice},
        {"Ok, then the close before the start-up scene is back", OkThenClosed},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (std::size_t i = 0; i < table.size(); ++i)
            Game()->m_HighScores.push_back({"P" + std::to_string(i), 1, table[i]});
        Game()->m_iEpisode = 1;
        Game()->m_iLevel = 6;
        CBroker* broker = CBroker::Instance();
        broker->SetStringSubParameter("Profile\\sPlayerName", "Ann");
        broker->SetIntSubParameter("Game\\Score\\iScore", 22000);
        broker->SetIntSubParameter("Game\\iLives", 0);
        if (c.way != NoPanel)
        {
            CEntity* owner = GameOver();
            Step();
            ASSERT_EQ(CAIGameOverDialog::s_pInstance, Behaviour<CAIGameOverDialog>(owner));
            if (c.way != ClosedWhileOpening)
                Run(3);
            if (c.way == OkThenClosed)
                Button("GameOver\\Ok");
        }
        CAIGameOverDialog::RecordOnClose();
        if (c.way == ClosedTwice)
            CAIGameOverDialog::RecordOnClose();

        const bool recorded = c.way != NoPanel;
        const auto entered = std::count_if(Game()->m_HighScores.begin(), Game()->m_HighScores.end(),
                                           [](const CHighScoreEntry& e) { return e.sName == "Ann"; });
        EXPECT_EQ(entered, recorded ? 1 : 0);
        ASSERT_EQ(Game()->m_HighScores.size(), 10u);
        if (recorded)
        {
            EXPECT_EQ(Game()->m_HighScores[4].iScore, 25150);
            EXPECT_EQ(Game()->m_HighScores[5].iScore, 22000);
            EXPECT_EQ(Game()->m_HighScores[6].iScore, 20300);
            EXPECT_EQ(Game()->m_HighScores[9].iScore, 7400) << "3,800 went off the bottom";
        }
        // The table on disk holds it; the profile is saved with no game to continue.
        CXmlCache::DestroyInstance();
        enXml saved;
        int onDisk = 0;
        if (saved.LoadFromFile("Z:\\User\\HighScores\\HighScores.xml"))
            for (const enXml* e = saved.m_pFirstChild; e; e = e->m_pNextSibling)
            {
                std::string name;
                e->GetStringValue("sName", name);
                onDisk += name == "Ann";
            }
        EXPECT_EQ(onDisk, recorded ? 1 : 0);
        const int profile = Game()->FindProfile("Ann");
        EXPECT_EQ(profile >= 0, recorded);
        if (profile >= 0)
        {
            int savedLives = 99;
            Game()->m_Profiles[static_cast<std::size_t>(profile)]->FindChild("Game")->GetIntValue("iLives",
                                                                                                  savedLives);
            EXPECT_EQ(savedLives, -1);
        }
        ResetServices();
        ResetGame();
        std::filesystem::remove_all(exe.Path() / "User");
        CreateFolder("Z:\\User");
    }
}

TEST_F(EndDialogTest, OnlyAGameLostAfterLevelFortyEightMayPostItsScore)
{
    for (const auto& [level, published] : {std::pair{48, false}, std::pair{49, true}})
    {
        SCOPED_TRACE("level " + std::to_string(level));
        Game()->m_iEpisode = 1;
        Game()->m_iLevel = level;
        CBroker::Instance()->SetIntSubParameter("Game\\Score\\iScore", 100);
        GameOver();
        Run(3);
        Button("GameOver\\Ok");
        EXPECT_EQ(IsScorePublishingEnabled(), published);
        ResetServices();
        ResetGame();
    }
}

TEST_F(EndDialogTest, LevelCompleteClosesByKeyOnlyWhileCurrentOrByItsButtonInAnyCase)
{
    MenuButton();
    Panel("Other", "CAIDialog", Key("sID", "Other"), false);
    EXPECT_TRUE(IsControlEnabled("Menu"));
    for (bool byKey : {true, false})
    {
        SCOPED_TRACE(byKey ? "by key" : "by button");
        CEntity* owner = Manager()->CreateEntityFromFile(LevelCompleteFile());
        auto* dialog = Behaviour<CAILevelCompleteDialog>(owner);
        EXPECT_EQ(CAILevelCompleteDialog::s_pInstance, dialog);
        EXPECT_FALSE(IsControlEnabled("Menu"));
        PressKey(kEsc); // during the slide in: ignored
        PressKey(kSpace);
        Run(2);
        EXPECT_EQ(dialog->m_Panel.m_iState, CAILevelCompleteDialog::kOpen);
        EXPECT_FLOAT_EQ(Y(owner), CDialogPanel::kRestY);
        EXPECT_EQ(Current(), "LevelComplete");
        if (byKey)
        {
            Frontend()->ActivateDialog("Other");
            PressKey(kSpace);
            EXPECT_EQ(dialog->m_Panel.m_iState, CAILevelCompleteDialog::kOpen) << "not current: no key";
            Frontend()->ActivateDialog("LevelComplete");
            PressKey(kEsc);
        }
        else
            Button("levelcomplete\\ok");
        EXPECT_EQ(dialog->m_Panel.m_iState, CAILevelCompleteDialog::kClosing);
        Run(4);
        EXPECT_EQ(CAILevelCompleteDialog::s_pInstance, dialog);
        EXPECT_FALSE(IsControlEnabled("Menu"));
        Step();
        EXPECT_EQ(CAILevelCompleteDialog::s_pInstance, nullptr);
        EXPECT_EQ(CountEntities("Level Complete Dialog"), 0);
        EXPECT_TRUE(IsControlEnabled("Menu"));
        EXPECT_EQ(Current(), "");
    }
}

TEST_F(EndDialogTest, AWonLevelWaitsForTheLevelCompleteDialogAndGoesOnToTheNextLevelWhenItCloses)
{
    LevelCompleteFile();
    registry.emplace_back("Level Complete Dialog", "levelcomplete.xml");
    Registry(registry);
    if (enEntityManager::s_pInstance)
        enEntityManager::s_pInstance->DestroyInstance();
    FullLevel(1, 2);
    Stats(2, Key("iNumColors", "4") + Key("iTime", "20"));
    CAIGameLogic* logic = StartedField();
    ASSERT_TRUE(RunUntilQuiet());
    logic->m_iTilesLeft = 0;
    Run(2);
    ASSERT_TRUE(logic->m_bLevelCompleteShown);
    ASSERT_NE(CAILevelCompleteDialog::s_pInstance, nullptr);
    Run(40);
    EXPECT_EQ(Game()->m_iLevel, 1) << "the level waits while the dialog lives";
    EXPECT_EQ(Current(), "LevelComplete");
    PressKey(kSpace);
    Run(6);
    EXPECT_EQ(CAILevelCompleteDialog::s_pInstance, nullptr);
    EXPECT_EQ(Game()->m_iLevel, 2);
    EXPECT_FALSE(logic->m_bLevelComplete);
}

// A won level saved while its panel is up (the program closed over it), then the panel's own
// button: the saved game is the one the button carries on to.
struct WonLevelSaveCase
{
    const char* what;
    bool puzzle;       // the level's picture puzzle comes next
    bool countingDown; // saved while the time bonus counts down, else as the panel comes
    int difficulty;    // 0 easy (half the points), 1 normal, 2 hard (twice)
};

class WonLevelSaveTest : public EndDialogTest, public testing::WithParamInterface<WonLevelSaveCase>
{
};

TEST_P(WonLevelSaveTest, ASaveWhileThePanelIsUpGoesOnAsItsButtonDoesWithTheWholeTimeBonusOnce)
{
    const WonLevelSaveCase& c = GetParam();
    LevelCompleteFile();
    registry.emplace_back("Level Complete Dialog", "levelcomplete.xml");
    Registry(registry);
    if (enEntityManager::s_pInstance)
        enEntityManager::s_pInstance->DestroyInstance();
    FullLevel(1, 2);
    // "Lock", a fixture entity, stands for the puzzle.
    Stats(2, Key("iNumColors", "4") + Key("iTime", "60") + (c.puzzle ? Key("sPuzzleName", "Lock") : ""));
    Game()->m_iDifficulty = c.difficulty;
    // Six points a second: easy's half of each second of the countdown adds up to the half of
    // the sum, so that the button's points do not depend on the second it is pressed in.
    CAIGameLogic* logic = StartedField(Key("iScorePerTimerSecond", "6") + Key("fLevelCompletePause", "1"));
    ASSERT_TRUE(RunUntilQuiet());
    CBroker::Instance()->SetIntSubParameter("Game\\Score\\iScore", 1630); // the level's points
    logic->m_iTilesLeft = 0;
    Run(2);
    ASSERT_NE(CAILevelCompleteDialog::s_pInstance, nullptr);
    const int timeLeft = logic->m_iTimeLeft;
    ASSERT_GE(timeLeft, 1800) << "half a minute of bonus to count";
    if (c.countingDown)
    {
        Run(70); // the pause, then ten seconds of the countdown
        ASSERT_LT(logic->m_iTimeLeft, timeLeft);
        ASSERT_GT(Int("Game\\Score\\iScore"), 1630);
    }
    else
        ASSERT_EQ(Int("Game\\Score\\iScore"), 1630);

    // The close's save.
    Game()->AutoSaveOnExit();
    const int index = Game()->FindProfile("autosave");
    ASSERT_GE(index, 0);
    const enXml* profile = Game()->m_Profiles[static_cast<std::size_t>(index)];
    int savedLevel = -1, savedScore = -1;
    bool puzzleActive = !c.puzzle;
    profile->GetIntAttribute("iLevel", savedLevel);
    ASSERT_NE(profile->FindChild("Game"), nullptr);
    ASSERT_NE(profile->FindChild("Game")->FindChild("Score"), nullptr);
    profile->FindChild("Game")->FindChild("Score")->GetIntValue("iScore", savedScore);
    ASSERT_NE(profile->FindChild("GameLogic"), nullptr);
    profile->FindChild("GameLogic")->GetBoolValue("bPuzzleActive", puzzleActive);
    EXPECT_EQ(Int("Game\\Score\\iScore") > 1630, c.countingDown) << "the save changed the game";
    EXPECT_EQ(Game()->m_iLevel, 1) << "the save changed the game";

    // The panel's button, as the player would have pressed it.
    Run(6); // the panel in
    PressKey(kSpace);
    Run(8);
    ASSERT_EQ(CAILevelCompleteDialog::s_pInstance, nullptr);
    EXPECT_EQ(logic->m_iPuzzleEntityID != -1, c.puzzle);
    EXPECT_EQ(Game()->m_iLevel, c.puzzle ? 1 : 2);
    EXPECT_EQ(savedLevel, Game()->m_iLevel);
    EXPECT_EQ(savedScore, Int("Game\\Score\\iScore"));
    const int bonus = (timeLeft / 60) * 6;
    EXPECT_EQ(savedScore, 1630 + (c.difficulty == 0 ? bonus / 2 : c.difficulty == 2 ? bonus * 2 : bonus));
    EXPECT_EQ(puzzleActive, c.puzzle);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WonLevelSaveTest,
    testing::Values(WonLevelSaveCase{"TheNextLevelAsThePanelComes", false, false, 1},
                    WonLevelSaveCase{"TheNextLevelWhileTheBonusCountsDownHard", false, true, 2},
                    WonLevelSaveCase{"ThePuzzleWhileTheBonusCountsDownEasy", true, true, 0},
                    WonLevelSaveCase{"ThePuzzleAsThePanelComes", true, false, 1}),
    [](const testing::TestParamInfo<WonLevelSaveCase>& info) { return std::string(info.param.what); });

} // namespace
