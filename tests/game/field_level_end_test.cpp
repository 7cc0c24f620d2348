// The end of a level: when it is complete, the statistics, the time bonus counted down while the
// level-complete dialog lives and paid at once when it closes, the next level; and the lost
// life after a failure, down to the game over.
#include "core/broker.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "frontend/frontend_behaviours.h"
#include "frontend/frontend_manager.h"
#include "game/dialogs/level_complete_dialog.h"
#include "tests/game/field_fixture.h"
#include "tests/support/pack_fixture.h"

#include <gtest/gtest.h>

namespace
{

class FieldLevelEndTest : public FieldTest
{
  public:
    ~FieldLevelEndTest() override
    {
        CAILevelCompleteDialog::s_pInstance = nullptr;
        ResetServices();
        CFrontendManager::DestroyInstance();
    }
    CAIGameLogic* Started(const std::string& keys = "")
    {
        FullLevel(1, 2);
        Stats(2, Key("iNumColors", "4") + Key("iTime", "20"));
        return StartedField(keys);
    }
    static int Int(const std::string& key)
    {
        int value = -99;
        CBroker::Instance()->GetIntSubParameter(key, value);
        return value;
    }
};

TEST_F(FieldLevelEndTest, ALevelIsCompleteWhenItsTilesAndLocksAreGone)
{
    struct Case
    {
        int tiles, locks;
        bool complete;
    } cases[] = {
        {0, -1, true}, {-1, 0, true}, {0, 0, true}, {-1, -1, false}, {1, 0, false}, {0, 2, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.tiles) + " tiles, " + std::to_string(c.locks) + " locks");
        CAIGameLogic* logic = Started();
        logic->m_iTilesLeft = c.tiles;
        logic->m_iLocksLeft = c.locks;
        logic->m_bMegaSelfTest = true; // no autosave, no dialog
        logic->UpdateLevelEnd();
        EXPECT_EQ(logic->m_bLevelComplete, c.complete);
        EXPECT_EQ(logic->m_bLevelCompleteShown, c.complete);
        ResetServices();
        CLevelManager::DestroyInstance();
    }
}

TEST_F(FieldLevelEndTest, CompletionWaitsForTheFallLogsOnceAndGoesOnToTheNextLevel)
{
    LogCapture log(exe, 2);
    CAIGameLogic* logic = Started();
    logic->m_iTilesLeft = 0;
    logic->m_iFieldState = 1;
    logic->UpdateLevelEnd();
    EXPECT_TRUE(logic->m_bLevelComplete);
    EXPECT_FALSE(logic->m_bLevelCompleteShown);
    EXPECT_EQ(log.Count("Level pass time"), 0);
    logic->m_iFieldState = 0;
    logic->UpdateLevelEnd();
    EXPECT_TRUE(logic->m_bLevelCompleteShown);
    EXPECT_EQ(log.Count("Level pass time: 0 h, 0 min, 0 sec"), 1);
    EXPECT_EQ(log.Count("ComboStats: Comos 10 -- 0 times."), 1);
    EXPECT_EQ(log.Count("BallsStats: Color 7 -- 0 times blown"), 1);
    // No live dialog: the level goes on at once, to the next level.
    logic->UpdateLevelEnd();
    EXPECT_EQ(Game()->m_iLevel, 2);
    EXPECT_FALSE(logic->m_bLevelComplete);
    EXPECT_EQ(log.Count("Level pass time"), 1);
}

TEST_F(FieldLevelEndTest, TheTimeBonusCountsDownASecondATickAndTheRestIsPaidWhenTheDialogCloses)
{
    CAIGameLogic* logic = Started(Key("iScorePerTimerSecond", "10"));
    logic->m_bMegaSelfTest = true; // keeps the level's end from saving the game
    CAILevelCompleteDialog dialog(nullptr);
    CAILevelCompleteDialog::s_pInstance = &dialog;
    logic->m_iTilesLeft = 0;
    logic->m_iTimeLeft = 630; // 10.5 seconds
    logic->m_iTimeTotal = 1200;
    logic->UpdateLevelEnd();
    ASSERT_TRUE(logic->m_bLevelCompleteShown);
    for (int i = 0; i < 9; ++i)
        logic->UpdateLevelEnd();
    EXPECT_EQ(logic->m_iTimeLeft, 90);
    EXPECT_EQ(logic->m_iLevelScore, 90);
    logic->UpdateLevelEnd(); // the tenth second, and the half second left is dropped
    EXPECT_EQ(logic->m_iTimeLeft, 0);
    EXPECT_EQ(logic->m_iLevelScore, 100);
    float time = -1;
    CBroker::Instance()->GetFloatSubParameter("Game\\fTime", time);
    EXPECT_FLOAT_EQ(time, 0.0f);
    logic->UpdateLevelEnd();
    EXPECT_EQ(logic->m_iLevelScore, 100);

    // A dialog closed in the middle of the count pays the rest at once.
    ResetServices();
    CLevelManager::DestroyInstance();
    logic = Started(Key("iScorePerTimerSecond", "10") + Key("fLevelCompletePause", "0.05")); // 3 ticks
    CAILevelCompleteDialog::s_pInstance = &dialog;
    logic->m_iTilesLeft = 0;
    logic->m_iTimeLeft = 600;
    logic->UpdateLevelEnd(); // shown
    logic->UpdateLevelEnd(); // paused
    logic->UpdateLevelEnd(); // paused
    EXPECT_EQ(logic->m_iTimeLeft, 600);
    logic->UpdateLevelEnd();
    logic->UpdateLevelEnd();
    EXPECT_EQ(logic->m_iTimeLeft, 480);
    const int before = Score();
    CAILevelCompleteDialog::s_pInstance = nullptr;
    logic->UpdateLevelEnd();
    EXPECT_EQ(Score() - before, 80);
    EXPECT_EQ(Game()->m_iLevel, 2);
}

TEST_F(FieldLevelEndTest, AFailureCostsALifeAndWithNoneLeftEndsTheGame)
{
    LogCapture log(exe, 0);
    CAIGameLogic* logic = Started();
    CBroker::Instance()->SetIntSubParameter("Game\\iLives", 1);
    logic->m_bLevelFailed = true;
    logic->m_bFadeOutDone = true;
    logic->m_iFieldState = 1;
    logic->LoseLife();
    EXPECT_TRUE(logic->m_bLevelFailed) << "waits for the fall";
    logic->m_iFieldState = 0;
    logic->LoseLife();
    EXPECT_EQ(log.Count("Player failed to complete level. Restarting."), 1);
    EXPECT_EQ(Int("Game\\iLives"), 0);
    EXPECT_EQ(Int("Game\\iBlinkLivesTimer"), 180);
    EXPECT_FALSE(logic->m_bLevelFailed);
    EXPECT_FALSE(Game()->m_bPaused);

    logic->m_bLevelFailed = true;
    logic->m_bFadeOutDone = true;
    logic->LoseLife();
    // The save holds the life below none; the broker goes back to none.
    const int save = Game()->FindProfile("autosave");
    ASSERT_GE(save, 0);
    int saved = 99;
    EXPECT_TRUE(Game()->m_Profiles[static_cast<std::size_t>(save)]->FindChild("Game")->GetIntValue("iLives", saved));
    EXPECT_EQ(saved, -1);
    EXPECT_EQ(Int("Game\\iLives"), 0);
    EXPECT_TRUE(Game()->m_bPaused);
    EXPECT_FALSE(logic->m_bFadeOutDone);
    EXPECT_TRUE(logic->m_bLevelFailed) << "the game-over dialog takes over";
    logic->LoseLife();
    EXPECT_EQ(log.Count("Player failed to complete level. Restarting."), 2);
}

// A level ends once: the last tiles cleared by balls still falling after the time ran out do not
// complete the failed level, and a level completed while the rest falls does not fail as its
// time runs out.
TEST_F(FieldLevelEndTest, ALevelThatFailedIsNotCompletedAndACompletedOneDoesNotFail)
{
    CAIGameLogic* logic = Started();
    logic->m_iTimeTotal = 1200;
    logic->m_iTimeLeft = 1;
    logic->m_bTimerStarted = true;
    logic->m_iFieldState = 1;
    logic->UpdateTimer();
    ASSERT_TRUE(logic->m_bLevelFailed);
    logic->m_iTilesLeft = 0; // the falling balls took the last tiles
    logic->m_iFieldState = 0;
    logic->UpdateLevelEnd();
    EXPECT_FALSE(logic->m_bLevelComplete);
    EXPECT_FALSE(logic->m_bLevelCompleteShown);
    EXPECT_NE(CFrontendManager::Instance()->m_sCurrentDialogID, "LevelComplete");

    ResetServices();
    CLevelManager::DestroyInstance();
    logic = Started();
    logic->m_bMegaSelfTest = true; // no dialog
    logic->m_iTimeTotal = 1200;
    logic->m_iTimeLeft = 1;
    logic->m_bTimerStarted = true;
    logic->m_iTilesLeft = 0;
    logic->m_iFieldState = 1;
    logic->UpdateLevelEnd(); // complete, the rest still falling
    ASSERT_TRUE(logic->m_bLevelComplete);
    logic->UpdateTimer();
    EXPECT_FALSE(logic->m_bLevelFailed);
    EXPECT_EQ(logic->m_iTimeLeft, 1);
    logic->m_iFieldState = 0;
    logic->UpdateLevelEnd();
    EXPECT_TRUE(logic->m_bLevelCompleteShown);
}

TEST_F(FieldLevelEndTest, TheSelfTestPlayerRestartsAFailedLevelWithoutCostingALife)
{
    CAIGameLogic* logic = Started();
    logic->m_bMegaSelfTest = true;
    CBroker::Instance()->SetIntSubParameter("Game\\iLives", 0);
    logic->m_bLevelFailed = true;
    logic->m_bFadeOutDone = true;
    logic->LoseLife();
    EXPECT_EQ(Int("Game\\iLives"), 0);
    EXPECT_FALSE(logic->m_bLevelFailed);
    EXPECT_FALSE(Game()->m_bPaused);
}

TEST_F(FieldLevelEndTest, TheDialogShowsTheCardsOfTheEpisodeOutOfTwenty)
{
    RegisterFrontendBehaviours();
    CAIGameLogic* logic = Started();
    CEntity* cards = Manager()->CreateEntityFromFile(EntityFile(
        "cards.xml", "Cards",
        Key("bTextLabel", "true") + AIList(AI("CAIButton", Key("sID", "LevelComplete\\Cards")), "CAINoPhysics")));
    ASSERT_NE(cards, nullptr);
    logic->m_iCrystalLevel = 4;
    logic->m_iCrystalsThisLevel = 3;
    logic->m_iTilesLeft = 0;
    CAILevelCompleteDialog dialog(nullptr);
    CAILevelCompleteDialog::s_pInstance = &dialog;
    logic->UpdateLevelEnd();
    EXPECT_EQ(cards->m_sText, "7/20");
}

} // namespace
