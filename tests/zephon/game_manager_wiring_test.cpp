// The game manager inside the game's application: made while the registry is read, the profiles
// and high scores loaded at the end of the constructor and saved at the close, its messages handled in
// every step before the entities, and the command line's episode, level, test-level and
// saved-game switches.
#include "core/broker.h"
#include "core/xml.h"
#include "game/dialogs/game_over_dialog.h"
#include "game/field/ai_game_logic.h"
#include "game/progress/game_game_manager.h"
#include "tests/zephon/game_fixture.h"
#include "tests/support/pack_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace
{

// A high-score table and a profile in the per-user folder before the program starts.
class GameManagerWiringTest : public GameFixture
{
  protected:
    GameManagerWiringTest()
    {
        std::filesystem::create_directories(folder);
        std::ofstream(file, std::ios::binary)
            << LbmFromText(R"(<HighScores Version="1"><HighScore><sName Value="Ann"/><iLevel Value="3"/>)"
                           R"(<iScore Value="900"/></HighScore></HighScores>)");
        std::filesystem::create_directories(profilesFolder);
        std::ofstream(profiles, std::ios::binary)
            << LbmFromText(R"(<Profiles sLastActiveProfile="Ann" Version="1">)"
                           R"(<Profile Name="Ann" iLevel="3" sTime="01/02/03"/></Profiles>)");
    }
    ~GameManagerWiringTest() override
    {
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(profilesFolder);
    }

    const std::string folder =
        std::string(std::getenv("XDG_DATA_HOME")) + "/Tarvik Games/Zephon Puzzle/HighScores";
    const std::string file = folder + "/HighScores.lbm";
    const std::string profilesFolder =
        std::string(std::getenv("XDG_DATA_HOME")) + "/Tarvik Games/Zephon Puzzle/Profiles";
    const std::string profiles = profilesFolder + "/Profiles.lbm";
};

} // namespace

TEST_F(GameManagerWiringTest, MadeAtStartUpTickedBeforeTheEntitiesAndSavedAtTheClose)
{
    // The constructor made the game manager and loaded the profiles and the table.
    ASSERT_NE(enGameManager::s_pInstance, nullptr);
    ASSERT_EQ(GetGameManager()->m_Profiles.size(), 1u);
    EXPECT_EQ(GetGameManager()->GetProfileName(0), "Ann");
    EXPECT_EQ(GetGameManager()->m_sLastActiveProfile, "Ann");
    ASSERT_EQ(GetGameManager()->m_HighScores.size(), 1u);
    EXPECT_EQ(GetGameManager()->m_HighScores[0].sName, "Ann");
    Start();

    // A message posted before a step is made current by that step's entity update, so the game
    // manager, which runs before it, acts one step later.
    CMessagesBroker::Instance()->Post("PauseGame");
    Advance(2);
    ASSERT_EQ(game->Render3DEnvironment(), 0);
    EXPECT_FALSE(GetGameManager()->m_bPaused);
    Advance(2);
    ASSERT_EQ(game->Render3DEnvironment(), 0);
    EXPECT_TRUE(GetGameManager()->m_bPaused);
    EXPECT_EQ(game->ticks, 2);

    // The command line's switches set the game manager's state; "/level" saves the game under
    // "autosave" (no player is named) and selects it, its level being one that can be played,
    // "/loadautosave" resumes it.
    exe.WriteFile("Levels/e2l7.lbm", LbmFromText(PlayableLevelText()));
    game->ParseCommandLine({"/episode", "2", "/level", "7", "/scene", "TmpLevel.xml", "/loadautosave"});
    EXPECT_EQ(GetGameManager()->GetEpisodeNumber(), 2);
    EXPECT_EQ(GetGameManager()->GetLevelNumber(), 7);
    EXPECT_EQ(GetGameManager()->GetProfileName(0), "autosave");
    EXPECT_EQ(GetGameManager()->GetPlayerName(), "autosave");
    EXPECT_EQ(GetGameManager()->GetProfileName(1), "Ann");
    EXPECT_TRUE(GetGameManager()->m_bTestLevel);
    EXPECT_TRUE(GetGameManager()->m_bResumeGame);

    // The close writes the profiles and the table back.
    std::filesystem::remove(file);
    std::filesystem::remove(profiles);
    GetGameManager()->m_HighScores.push_back({"Bo", 2, 100});
    game->m_pWindow->PostMessage(plat::wm::Close);
    EXPECT_EQ(game->Run(), 0);
    ASSERT_TRUE(std::filesystem::exists(file));
    GetGameManager()->LoadHighScores();
    ASSERT_EQ(GetGameManager()->m_HighScores.size(), 2u);
    EXPECT_EQ(GetGameManager()->m_HighScores[1].sName, "Bo");
    ASSERT_TRUE(std::filesystem::exists(profiles));
    GetGameManager()->LoadProfiles();
    ASSERT_EQ(GetGameManager()->m_Profiles.size(), 2u);
    EXPECT_EQ(GetGameManager()->m_sLastActiveProfile, "autosave");
}

TEST_F(GameManagerWiringTest, TheCloseSavesTheGameOfThePicturePuzzlePhase)
{
    Start();
    CAIGameLogic field(nullptr); // the play field, its level complete
    field.m_bLevelComplete = true;
    GetGameManager()->m_iLevel = 5;
    game->m_pWindow->SendMessage(plat::wm::Close);
    GetGameManager()->LoadProfiles();
    std::vector<std::string> levels;
    for (const enXml* profile : GetGameManager()->m_Profiles)
    {
        std::string level;
        profile->GetStringAttribute("iLevel", level);
        levels.push_back(level);
    }
    EXPECT_NE(std::find(levels.begin(), levels.end(), "5"), levels.end()) << "the close saved no game";
}

TEST_F(GameManagerWiringTest, TheCloseRecordsTheLostGameOfAGameOverPanelThatIsStillUp)
{
    Start();
    CBroker* broker = CBroker::Instance();
    broker->SetStringSubParameter("Profile\\sPlayerName", "Ann");
    broker->SetIntSubParameter("Game\\Score\\iScore", 5500);
    broker->SetIntSubParameter("Game\\iLives", 0);
    GetGameManager()->m_iLevel = 4;
    enXml keys("AI");
    keys.SetStringValue("sID", "GameOver");
    auto panel = std::make_unique<CAIGameOverDialog>(&keys); // up, its Ok not pressed
    game->m_pWindow->SendMessage(plat::wm::Close);
    panel.reset();

    GetGameManager()->LoadHighScores();
    ASSERT_EQ(GetGameManager()->m_HighScores.size(), 2u);
    EXPECT_EQ(GetGameManager()->m_HighScores[0].sName, "Ann");
    EXPECT_EQ(GetGameManager()->m_HighScores[0].iScore, 5500);
    EXPECT_EQ(GetGameManager()->m_HighScores[1].iScore, 900);
    GetGameManager()->LoadProfiles();
    const int ann = GetGameManager()->FindProfile("Ann");
    ASSERT_GE(ann, 0);
    int lives = 99;
    const enXml* saved = GetGameManager()->m_Profiles[static_cast<std::size_t>(ann)]->FindChild("Game");
    ASSERT_NE(saved, nullptr);
    saved->GetIntValue("iLives", lives);
    EXPECT_EQ(lives, -1) << "no game to continue, as after the panel's Ok";
}

// A new game replaces the player's profile as the start page begins to fade, and becomes the
// player's once its level has loaded: a close in between (the window's, or a close signal's,
// which comes as the same close) keeps the saved game the new game would have replaced.
TEST_F(GameManagerWiringTest, ACloseBeforeTheNewGamesLevelLoadedKeepsTheSavedGame)
{
    Start();
    gaGameManager* manager = GetGameManager();
    CBroker* broker = CBroker::Instance();
    broker->SetIntSubParameter("Game\\iLives", 3);
    broker->SetIntSubParameter("Game\\Score\\iScore", 7000);
    manager->m_iLevel = 7;
    manager->SaveProfile("Ann"); // Ann's game at level 7, saved as a level's end saves it
    ASSERT_TRUE(manager->SaveProfiles());
    std::ifstream in(profiles, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();

    // The start page's step for a new game; its level is posted once the fade has ended.
    ASSERT_TRUE(manager->RecreateProfile("Ann"));
    manager->SelectLastActiveProfile();
    ASSERT_TRUE(manager->HasNoSavedGame("Ann"));
    game->m_pWindow->PostMessage(plat::wm::Close);
    EXPECT_EQ(game->Run(), 0);

    std::ifstream after(profiles, std::ios::binary);
    EXPECT_TRUE(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()) ==
                saved)
        << "the close wrote the new game over the saved one";
    manager->LoadProfiles();
    ASSERT_EQ(manager->m_Profiles.size(), 1u);
    EXPECT_FALSE(manager->HasNoSavedGame("Ann"));
    std::string level;
    manager->m_Profiles[0]->GetStringAttribute("iLevel", level);
    EXPECT_EQ(level, "7");
}

namespace
{

// A save cut off in the last run left its temporary file beside the profiles; the player's
// options ask for warnings in the log.
class UnfinishedSaveTest : public GameFixture
{
  protected:
    UnfinishedSaveTest()
    {
        std::filesystem::create_directories(profiles);
        std::ofstream(user + "/Options.lbm", std::ios::binary)
            << LbmFromText(R"(<Options Version="1"><iDebugInfoLevel Value="2"/></Options>)");
        std::ofstream(profiles + "/Profiles.lbm.tmp-a1B2c3", std::ios::binary) << "half a save";
        // The start-up as the program meets it: no options yet, the log at its own level.
        if (enGlobalOptions::s_pInstance)
            enGlobalOptions::s_pInstance->DestroyInstance();
        startLogLevel = 1;
    }
    ~UnfinishedSaveTest() override
    {
        std::filesystem::remove(user + "/Options.lbm");
        std::filesystem::remove_all(profiles);
    }

    const std::string user = std::string(std::getenv("XDG_DATA_HOME")) + "/Tarvik Games/Zephon Puzzle";
    const std::string profiles = user + "/Profiles";
};

} // namespace

TEST_F(UnfinishedSaveTest, TheRemovalIsLoggedAtTheLevelTheOptionsSet)
{
    // The constructor removed the file, then read the options.
    EXPECT_FALSE(std::filesystem::exists(profiles + "/Profiles.lbm.tmp-a1B2c3"));
    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line)
                            {
                                return line.starts_with("Removed \"Profiles.lbm.tmp-a1B2c3\" in \"") &&
                                       line.ends_with("\\Profiles\", left by a save that did not finish.");
                            }),
              1)
        << testing::PrintToString(lines);
}
