// The game manager: its share of the messages, scoring by difficulty, the game-finished flag in
// the registry key, and the pause flag as the entity layer sees it.
#include "app/registry_key.h"
#include "tests/game/game_test_fixture.h"

#include <cstdlib>

TEST_F(GameTest, AGameManagerIsMadeOnFirstUseWithNoGameRunning)
{
    EXPECT_EQ(enGameManager::s_pInstance, nullptr);
    gaGameManager* game = Game();
    EXPECT_EQ(enGameManager::s_pInstance, game);
    EXPECT_EQ(game, GetGameManager());
    EXPECT_FALSE(game->m_bPaused);
    EXPECT_EQ(game->GetEpisodeNumber(), 1);
    EXPECT_EQ(game->GetLevelNumber(), -1);
    EXPECT_EQ(game->GetDifficultyLevel(), 1);
    EXPECT_FALSE(game->m_bTestLevel || game->m_bResumeGame || game->m_bGameFinished);
}

TEST_F(GameTest, LoadLevelSplitsItsArgumentAndWarnsAboutTheCount)
{
    struct Case
    {
        const char* message;
        int warnedCount; // -1: no warning
    };
    const Case cases[] = {
        {"LoadLevel(1,3)", -1}, {"LoadLevel(1;3)", -1},  {"LoadLevel(1,,3)", -1}, {"LoadLevel(;1;,3,)", -1},
        {"LoadLevel(4)", 1},    {"LoadLevel(1,2,3)", 3}, {"LoadLevel", 0},        {"LoadLevel(,;)", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        Game()->m_iEpisode = 2;
        Game()->m_iLevel = 5;
        const std::string warning = "Wrong number of arguments in the LoadLevel message. Expected 2, got " +
                                    std::to_string(c.warnedCount) + ".";
        const int before = log.Count("Wrong number of arguments in the LoadLevel message.");
        const int beforeThis = log.Count(warning);
        Current(c.message);
        Game()->HandleMessages();
        EXPECT_EQ(log.Count("Wrong number of arguments in the LoadLevel message."),
                  before + (c.warnedCount >= 0));
        if (c.warnedCount >= 0)
        {
            EXPECT_EQ(log.Count(warning), beforeThis + 1);
        }
        // Without a level manager every level is missing: episode and level stay.
        EXPECT_EQ(Game()->m_iEpisode, 2);
        EXPECT_EQ(Game()->m_iLevel, 5);
    }
}

TEST_F(GameTest, PauseGameAndStopGame)
{
    const std::pair<const char*, bool> cases[] = {
        {"PauseGame(TRUE)", true}, {"PauseGame(false)", false}, {"PauseGame", true},
        {"PauseGame(yes)", false}, {"PauseGame(True)", true},   {"PauseGame(1)", false},
    };
    for (const auto& [message, paused] : cases)
    {
        Current(message);
        Game()->HandleMessages();
        EXPECT_EQ(Game()->m_bPaused, paused) << message;
    }

    Game()->m_bPaused = true;
    Game()->m_iEpisode = 3;
    Game()->m_iLevel = 7;
    Current("StopGame");
    Game()->HandleMessages();
    EXPECT_EQ(Game()->m_iEpisode, -1);
    EXPECT_EQ(Game()->m_iLevel, -1);
    EXPECT_FALSE(Game()->m_bPaused);

    // Types of other readers, and loading or deleting without profiles, change nothing.
    for (const char* message : {"ResetScene", "LoadScene(Game.xml)", "ClearLevel", "LoadGame(2)", "LoadGame",
                                "ConfirmDeleteProfile", "ExitApplication"})
    {
        Current(message);
        Game()->HandleMessages();
        EXPECT_EQ(Game()->m_iEpisode, -1) << message;
        EXPECT_EQ(Game()->m_iLevel, -1) << message;
        EXPECT_FALSE(Game()->m_bPaused) << message;
    }
    EXPECT_TRUE(CMessagesBroker::Instance()->m_PendingMessages.empty());
}

TEST_F(GameTest, ReplayingTheFirstLevelPostsFiveMessagesThatPassOnFiveTicks)
{
    Registry({});
    Game()->m_iEpisode = 1;
    Game()->m_iLevel = 1;
    CMessagesBroker::Instance()->Post("ReplayLastEpisode");
    Step(); // the entity update makes it current; the game manager sees it at the next step
    Game()->HandleMessages();
    EXPECT_EQ(Game()->m_iEpisode, -1);
    EXPECT_EQ(Game()->m_iLevel, -1);

    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i)
    {
        Tick();
        ASSERT_EQ(CMessagesBroker::Instance()->m_CurrentMessages.size(), 1u);
        const CMessagesBroker::tMessage& m = CMessagesBroker::Instance()->m_CurrentMessages.front();
        seen.push_back(std::to_string(m.m_Type) + " " + m.m_Argument);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1 ", "2 Game.xml", "2 WorldInvariants.xml", "3 1,1",
                                              "18 action_world1.ogg,CrossFade"}));
    Tick();
    EXPECT_TRUE(CMessagesBroker::Instance()->m_CurrentMessages.empty());

    // At any other level it stands for loading the first profile's saved game: nothing is posted.
    Game()->m_iEpisode = 1;
    Game()->m_iLevel = 2;
    Current("ReplayLastEpisode");
    Game()->HandleMessages();
    EXPECT_EQ(Game()->m_iLevel, 2);
    EXPECT_TRUE(CMessagesBroker::Instance()->m_PendingMessages.empty());
}

TEST_F(GameTest, AddScoreIsScaledByTheDifficulty)
{
    struct Case
    {
        int difficulty, points, added;
    };
    const Case cases[] = {{0, 7, 3}, {0, -7, -3}, {1, 7, 7}, {2, 7, 14}, {2, -7, -14}, {5, 7, 7}, {-1, 7, 7}};
    for (const Case& c : cases)
    {
        Game()->m_iDifficulty = c.difficulty;
        const int before = Score();
        Game()->AddScore(c.points);
        EXPECT_EQ(Score() - before, c.added) << c.difficulty << " " << c.points;
    }
    // A missing score counts as 0, and the node is made.
    CBroker::DestroyInstance();
    Game()->m_iDifficulty = 1;
    Game()->AddScore(11);
    EXPECT_EQ(Score(), 11);
}

TEST_F(GameTest, ThePauseFlagFreezesPausableEntitiesOnly)
{
    Registry({});
    EntityFile("pausable.xml", "Pausable", Key("bPausable", "true") + AIList(AI("CAITestRecord")));
    EntityFile("always.xml", "Always", AIList(AI("CAITestRecord")));
    ASSERT_NE(Manager()->CreateEntityFromFile("Z:\\Entities\\pausable.xml"), nullptr);
    ASSERT_NE(Manager()->CreateEntityFromFile("Z:\\Entities\\always.xml"), nullptr);

    CMessagesBroker::Instance()->Post("PauseGame(true)");
    Step(); // current now
    g_TestEvents.clear();
    Step(); // the game manager pauses before the entities update
    EXPECT_EQ(g_TestEvents, std::vector<std::string>{"Always tick"});

    CMessagesBroker::Instance()->Post("PauseGame(false)");
    Step();
    g_TestEvents.clear();
    Step();
    EXPECT_EQ(g_TestEvents.size(), 2u);
}

namespace
{

// The settings store in a temporary $XDG_CONFIG_HOME.
class GameFinishedTest : public GameTest
{
  public:
    GameFinishedTest()
    {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        oldConfig = old ? old : "";
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    }
    ~GameFinishedTest() override { setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1); }
    std::string Settings() const { return config.ReadFile("Tarvik Games/Zephon Puzzle/settings.ini"); }

    TempFolder config;
    std::string oldConfig;
};

} // namespace

TEST_F(GameFinishedTest, TheFlagIsWrittenIntoTheKeyWhenSetAndNeverCleared)
{
    Game()->SetGameFinished(false);
    EXPECT_FALSE(Game()->m_bGameFinished);
    EXPECT_FALSE(config.Exists("Tarvik Games/Zephon Puzzle/settings.ini"));

    Game()->SetGameFinished(true);
    EXPECT_TRUE(Game()->m_bGameFinished);
    EXPECT_NE(Settings().find("GameFinished=1\n"), std::string::npos);

    Game()->SetGameFinished(false); // only the flag: the stored value stays
    EXPECT_FALSE(Game()->m_bGameFinished);
    CRegistryKey key;
    ASSERT_TRUE(key.Open());
    std::uint32_t stored = 0;
    ReadIntRegKey(&key, "GameFinished", &stored, 0);
    EXPECT_EQ(stored, 1u);
}
