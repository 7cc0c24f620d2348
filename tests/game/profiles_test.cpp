// Player profiles and saved games: the list of five, newest first; saving the game in progress
// and resuming it; selection and deletion; the file in the per-user folder with a refused one
// kept aside and failed writes leaving the old file whole; the game manager's messages that
// save and load.
#include "app/failed_save.h"
#include "app/xml_version.h"
#include "core/user_notice.h"
#include "core/xml_cache.h"
#include "frontend/frontend_manager.h"
#include "platform/local_time.h"
#include "tests/support/file_size_limit.h"
#include "tests/game/game_test_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>

namespace
{

plat::LocalTime g_Now{2004, 1, 5, 12, 0, 0, 0};
plat::LocalTime FixedNow()
{
    return g_Now;
}

class ProfileTest : public GameTest
{
  public:
    ProfileTest()
    {
        g_Now = {2004, 1, 5, 12, 0, 0, 0};
        plat::SetLocalTimeSource(FixedNow);
    }
    ~ProfileTest() override
    {
        plat::SetLocalTimeSource(nullptr);
        CFrontendManager::DestroyInstance();
    }

    static CBroker* Broker() { return CBroker::Instance(); }
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const enXml* p : Game()->m_Profiles)
        {
            std::string name = "<none>";
            p->GetStringAttribute("Name", name);
            names.push_back(name);
        }
        return names;
    }
    static const enXml* Profile(const std::string& name)
    {
        const int index = Game()->FindProfile(name);
        return index < 0 ? nullptr : Game()->m_Profiles[static_cast<std::size_t>(index)];
    }
    static std::string Attribute(const enXml* node, const char* name)
    {
        std::string value = "<missing>";
        if (node)
            node->GetStringAttribute(name, value);
        return value;
    }
    static int BrokerInt(const std::string& key, int missing = -99)
    {
        int value = missing;
        Broker()->GetIntSubParameter(key, value);
        return value;
    }
    // A game in progress at `level`: score, lives, one building and a bonus.
    static void Playing(int level, int score = 100)
    {
        Game()->m_iLevel = level;
        Broker()->SetIntSubParameter("Game\\Score\\iScore", score);
        Broker()->SetIntSubParameter("Game\\iLives", 3);
        Broker()->SetBoolSubParameter("Game\\Buildings\\bBuilding1", true);
        Broker()->SetIntSubParameter("Bonuses\\Bonus1\\iAmount", 2);
    }
    // Forgets the list and reads the per-user file again as the start-up does.
    void Reload()
    {
        CXmlCache::DestroyInstance();
        Game()->m_sLastActiveProfile = "<unset>";
        Game()->LoadProfiles();
    }
    // A level document of the Levels folder a player can move on.
    void PlayableLevel(const std::string& file) { Document("Levels/" + file, PlayableLevelText()); }
    static constexpr const char* kUserFile = "Z:\\User\\Profiles\\Profiles.xml";
    static constexpr const char* kStored = "User/Profiles/Profiles.lbm";
    static constexpr const char* kScoresStored = "User/HighScores/HighScores.lbm";
};

} // namespace

TEST_F(ProfileTest, SixNamesSavedInTurnKeepTheLastFiveNewestFirst)
{
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        Game()->SaveProfile(name);
    EXPECT_EQ(Names(), (std::vector<std::string>{"F", "E", "D", "C", "B"}));
    EXPECT_EQ(log.Count("The oldest profile \"A\" is dropped to keep 5 profiles."), 1);

    // A re-save replaces the profile and moves it to the front; the others keep their order.
    Game()->SaveProfile("C");
    EXPECT_EQ(Names(), (std::vector<std::string>{"C", "F", "E", "D", "B"}));

    // Names are compared exactly: a case variant is another profile.
    Game()->SaveProfile("c");
    EXPECT_EQ(Names(), (std::vector<std::string>{"c", "C", "F", "E", "D"}));

    ASSERT_TRUE(Game()->SaveProfiles());
    Reload();
    EXPECT_EQ(Names(), (std::vector<std::string>{"c", "C", "F", "E", "D"}));
    EXPECT_EQ(Game()->m_sLastActiveProfile, "");
}

TEST_F(ProfileTest, ASaveStoresTheGameInProgressOnlyWhenOneRuns)
{
    // No game: level 1, the date, no saved-game children.
    Game()->m_iLevel = -1;
    Broker()->SetIntSubParameter("Game\\iLives", 3);
    Game()->SaveProfile("Ann");
    const enXml* ann = Profile("Ann");
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(Attribute(ann, "iLevel"), "1");
    EXPECT_EQ(Attribute(ann, "sTime"), "05/01/04");
    EXPECT_EQ(ann->m_pFirstChild, nullptr);

    // A game at level 7: Game, Bonuses and the balloons, in this order, copied whole.
    Playing(7);
    CBaloonHelp::Instance()->MarkDone(3);
    Game()->SaveProfile("Ann");
    ann = Profile("Ann");
    EXPECT_EQ(Attribute(ann, "iLevel"), "7");
    std::vector<std::string> children;
    for (const enXml* c = ann->m_pFirstChild; c; c = c->m_pNextSibling)
        children.push_back(c->m_Name.GetText());
    EXPECT_EQ(children, (std::vector<std::string>{"Game", "Bonuses", "BaloonHelp"}));
    int lives = 0, amount = 0;
    bool done = false;
    ASSERT_TRUE(ann->FindChild("Game")->GetIntValue("iLives", lives));
    ASSERT_TRUE(ann->FindChild("Bonuses")->FindChild("Bonus1")->GetIntValue("iAmount", amount));
    ASSERT_TRUE(ann->FindChild("BaloonHelp")->GetBoolValue("bHelp3Done", done));
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(amount, 2);
    EXPECT_TRUE(done);
    EXPECT_FALSE(Game()->HasNoSavedGame("Ann"));
}

TEST_F(ProfileTest, TheDateIsDayMonthAndYearOfTheCenturyInTwoDigits)
{
    struct Case
    {
        plat::LocalTime now;
        const char* text;
    };
    const Case cases[] = {
        {{2004, 1, 5, 0, 0, 0, 0}, "05/01/04"},
        {{1999, 12, 31, 0, 0, 0, 0}, "31/12/99"},
        {{2100, 2, 28, 0, 0, 0, 0}, "28/02/00"},
        {{2123, 10, 9, 0, 0, 0, 0}, "09/10/23"},
    };
    for (const Case& c : cases)
    {
        g_Now = c.now;
        Game()->CreateProfile("P");
        EXPECT_EQ(Attribute(Profile("P"), "sTime"), c.text);
        Game()->SaveProfile("P");
        EXPECT_EQ(Attribute(Profile("P"), "sTime"), c.text);
    }
}

TEST_F(ProfileTest, AutoSaveNamesTheGameAfterThePlayerOrAutosave)
{
    Playing(2);
    Game()->AutoSave(); // no player named
    EXPECT_EQ(Names(), (std::vector<std::string>{"autosave"}));
    EXPECT_TRUE(exe.Exists(kStored));

    Broker()->SetStringSubParameter("Profile\\sPlayerName", ""); // named, but empty
    Game()->AutoSave();
    EXPECT_EQ(Names(), (std::vector<std::string>{"", "autosave"}));

    // With no play field there is no level-complete phase: closing saves nothing.
    Game()->AutoSaveOnExit();
    EXPECT_EQ(Names(), (std::vector<std::string>{"", "autosave"}));
}

TEST_F(ProfileTest, CreateRecreateAndTheSavedGameQuestion)
{
    Game()->CreateProfile("Ann");
    EXPECT_EQ(Game()->m_sLastActiveProfile, "Ann"); // the first profile
    EXPECT_EQ(Attribute(Profile("Ann"), "iLevel"), "1");
    EXPECT_TRUE(Game()->HasNoSavedGame("Ann"));
    EXPECT_FALSE(Game()->HasNoSavedGame("Nobody"));
    EXPECT_EQ(Game()->GetPlayerName(), ""); // creating selects nothing

    Playing(5);
    Game()->SaveProfile("Bob");
    Game()->CreateProfile("Cy");
    EXPECT_EQ(Game()->m_sLastActiveProfile, "Ann");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Cy", "Bob", "Ann"}));
    EXPECT_FALSE(Game()->HasNoSavedGame("Bob"));
    EXPECT_TRUE(Game()->ProfileExists("Bob"));
    EXPECT_FALSE(Game()->ProfileExists("bob"));

    // A Game without lives is no saved game.
    delete Broker()->FindNode("Game\\iLives");
    Game()->SaveProfile("Dee");
    EXPECT_TRUE(Game()->HasNoSavedGame("Dee"));

    // Recreated: a fresh profile at the front that keeps only the buildings.
    ASSERT_TRUE(Game()->RecreateProfile("Bob"));
    EXPECT_EQ(Names().front(), "Bob");
    const enXml* bob = Profile("Bob");
    EXPECT_EQ(Attribute(bob, "iLevel"), "1");
    ASSERT_NE(bob->FindChild("Game"), nullptr);
    EXPECT_EQ(bob->FindChild("Bonuses"), nullptr);
    const enXml* game = bob->FindChild("Game");
    ASSERT_NE(game->m_pFirstChild, nullptr);
    EXPECT_EQ(std::string(game->m_pFirstChild->m_Name.GetText()), "Buildings");
    EXPECT_EQ(game->m_pFirstChild->m_pNextSibling, nullptr);
    EXPECT_TRUE(Game()->HasNoSavedGame("Bob"));

    // Without buildings: no Game at all. An unknown name: false, nothing changes.
    ASSERT_TRUE(Game()->RecreateProfile("Cy"));
    EXPECT_EQ(Profile("Cy")->m_pFirstChild, nullptr);
    const std::vector<std::string> before = Names();
    EXPECT_FALSE(Game()->RecreateProfile("Zed"));
    EXPECT_EQ(Names(), before);
}

// A new game recreates the player's profile (the start dialog's step) and then loads its level:
// a level that cannot be played starts nothing, and the profiles are as they were, the saved
// game it would have replaced there to continue; a level that loads makes the new game the
// player's.
TEST_F(ProfileTest, ANewGameWhoseLevelCannotBePlayedLeavesTheSavedGame)
{
    Playing(7);
    Game()->SaveProfile("Ann");
    Game()->SaveProfile("Bob");
    Game()->SelectProfile(1); // Ann, with her game at level 7
    Game()->SaveProfiles();
    const std::string saved = exe.ReadFile(kStored);
    for (const char* level : {"LoadLevel(1,1)", "LoadLevel(1,2)"})
    {
        SCOPED_TRACE(level);
        ASSERT_TRUE(Game()->RecreateProfile("Ann"));
        Game()->SelectLastActiveProfile();
        ASSERT_TRUE(Game()->HasNoSavedGame("Ann"));
        if (std::string(level) == "LoadLevel(1,2)")
            PlayableLevel("e1l2.xml");
        Current(level); // level 1 is not there
        Game()->HandleMessages();
    }
    // The first new game put the profiles back; the second, on a level there, is Ann's now.
    EXPECT_EQ(log.Count("The new game did not start: the profiles are as they were before it."), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(Attribute(Profile("Ann"), "iLevel"), "2");
    EXPECT_FALSE(exe.ReadFile(kStored) == saved);

    // Once more over a saved game, at the missing level: the file is untouched, and what a
    // close would write is what it holds.
    Playing(7);
    Game()->SaveProfile("Ann");
    Game()->SaveProfiles();
    const std::string again = exe.ReadFile(kStored);
    ASSERT_TRUE(Game()->RecreateProfile("Ann"));
    Game()->SelectLastActiveProfile();
    Current("LoadLevel(1,1)");
    Game()->HandleMessages();
    EXPECT_FALSE(Game()->HasNoSavedGame("Ann"));
    EXPECT_EQ(Game()->GetPlayerName(), "Ann");
    EXPECT_EQ(Game()->m_iLevel, 7);
    EXPECT_EQ(BrokerInt("Game\\iLives"), 3) << "the saved game is the player's again";
    EXPECT_TRUE(exe.ReadFile(kStored) == again);
    ASSERT_TRUE(Game()->SaveProfiles());
    EXPECT_TRUE(exe.ReadFile(kStored) == again);
}

// The profiles kept while a new game's level loads are the player's no longer once it has loaded:
// a level refused later in that game (here the replay of the last episode, its level damaged
// since) starts nothing, and what was played and saved since the new game stays.
TEST_F(ProfileTest, ALevelRefusedAfterTheNewGameLoadedPutsNoEarlierProfilesBack)
{
    Playing(7);
    Game()->SaveProfile("Ann");
    Game()->SaveProfile("Bob");
    Game()->SelectProfile(1); // Ann, with her game at level 7
    PlayableLevel("e1l1.xml");
    ASSERT_TRUE(Game()->RecreateProfile("Ann"));
    Game()->SelectLastActiveProfile();
    Current("LoadLevel(1,1)");
    Game()->HandleMessages();
    ASSERT_EQ(Attribute(Profile("Ann"), "iLevel"), "1") << "the new game started";

    // Played since: Ann's new game at level 3, and a player made meanwhile.
    Playing(3, 500);
    Game()->SaveProfile("Ann");
    Game()->CreateProfile("Cy");
    Game()->SelectProfile(Game()->FindProfile("Ann"));
    Game()->SaveProfiles();
    const std::string saved = exe.ReadFile(kStored);

    // The replay of the last episode, back at its first level, loads it again: now damaged.
    exe.WriteFile("Levels/e1l1.lbm", "damaged");
    CXmlCache::DestroyInstance();
    Game()->m_iEpisode = 1;
    Game()->m_iLevel = 1;
    Current("ReplayLastEpisode");
    Game()->HandleMessages();
    const std::list<CMessagesBroker::tMessage>& posted = CMessagesBroker::Instance()->m_PendingMessages;
    ASSERT_TRUE(std::any_of(posted.begin(), posted.end(),
                            [](const CMessagesBroker::tMessage& m)
                            { return m.m_Type == MT_LoadLevel && m.m_Argument == "1,1"; }));
    Current("LoadLevel(1,1)");
    Game()->HandleMessages();
    EXPECT_EQ(log.Count("Episode 1, level 1 did not load: no game is saved for it."), 1);
    EXPECT_EQ(log.Count("The new game did not start: the profiles are as they were before it."), 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Cy", "Ann", "Bob"}));
    EXPECT_EQ(Attribute(Profile("Ann"), "iLevel"), "3") << "what was played since is kept";
    EXPECT_EQ(Game()->GetPlayerName(), "Ann");
    ASSERT_TRUE(Game()->SaveProfiles());
    EXPECT_TRUE(exe.ReadFile(kStored) == saved) << "the close writes what was played since";
}

// The close's save over a new game started on Ann's saved game at level 7: until the new game's
// level has loaded, the new game was never played and the close writes the profiles as they were
// before it; once it has loaded, the close writes the new game; a close after a refused level
// writes what the refusal put back.
TEST_F(ProfileTest, TheCloseKeepsTheSavedGameOfANewGameWhoseLevelHasNotLoaded)
{
    const struct
    {
        const char* name;
        const char* level; // the LoadLevel handled before the close, none when empty
        bool newGameSaved;
    } cases[] = {
        {"closed during the fade", "", false},
        {"closed once the level loaded", "LoadLevel(1,2)", true},
        {"closed after a refused level", "LoadLevel(1,1)", false},
    };
    PlayableLevel("e1l2.xml"); // level 1 is not there
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const char* const kClosedLine = "The program closed before the new game's level loaded: the profiles "
                                        "are saved as they were before it.";
        const int linesBefore = log.Count(kClosedLine);
        Playing(7);
        Game()->SaveProfile("Bob");
        Game()->SaveProfile("Ann");
        Game()->SelectProfile(0); // Ann, with her game at level 7
        ASSERT_TRUE(Game()->SaveProfiles());
        const std::string saved = exe.ReadFile(kStored);

        ASSERT_TRUE(Game()->RecreateProfile("Ann"));
        Game()->SelectLastActiveProfile();
        if (*c.level)
        {
            Current(c.level);
            Game()->HandleMessages();
        }
        ASSERT_TRUE(Game()->SaveProfilesAtClose());
        EXPECT_EQ(exe.ReadFile(kStored) == saved, !c.newGameSaved);
        EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Bob"}));
        EXPECT_EQ(Attribute(Profile("Ann"), "iLevel"), c.newGameSaved ? "2" : "7");
        EXPECT_EQ(log.Count(kClosedLine) - linesBefore, *c.level ? 0 : 1);
        // Nothing is kept for a later close.
        const std::string closed = exe.ReadFile(kStored);
        ASSERT_TRUE(Game()->SaveProfilesAtClose());
        EXPECT_TRUE(exe.ReadFile(kStored) == closed);
    }
}

TEST_F(ProfileTest, CreatingANameTheListHoldsTwiceReplacesOnlyTheFirst)
{
    // An edited file may hold a name twice; a new profile of that name takes the place of one.
    for (const char* name : {"Eve", "Ann", "Eve"})
    {
        auto profile = std::make_unique<enXml>("Profile");
        profile->SetStringAttribute("Name", name);
        profile->SetIntAttribute("iLevel", 7);
        Game()->m_Profiles.push_back(profile.release());
    }
    Game()->CreateProfile("Eve");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Eve", "Ann", "Eve"}));
    EXPECT_EQ(Attribute(Game()->m_Profiles[0], "iLevel"), "1");
    EXPECT_EQ(Attribute(Game()->m_Profiles[2], "iLevel"), "7");
}

TEST_F(ProfileTest, SelectingReplacesTheBrokersGameAndLeavesTheBonuses)
{
    Playing(6, 900);
    Game()->SaveProfile("Ann");
    Game()->CreateProfile("Bob"); // no Game child
    Broker()->SetIntSubParameter("Bonuses\\Bonus1\\iAmount", 5);
    Broker()->SetIntSubParameter("Game\\iStray", 1);

    Game()->SelectProfile(1); // Ann
    EXPECT_EQ(Game()->GetPlayerName(), "Ann");
    EXPECT_EQ(Game()->m_sLastActiveProfile, "Ann");
    EXPECT_EQ(Game()->m_iLevel, 6);
    EXPECT_EQ(BrokerInt("Game\\Score\\iScore"), 900);
    EXPECT_EQ(BrokerInt("Game\\iStray"), -99);
    EXPECT_EQ(BrokerInt("Bonuses\\Bonus1\\iAmount"), 5);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Bob", "Ann"})); // selecting does not reorder

    Game()->SelectProfile(0); // Bob: level 1, an empty Game
    EXPECT_EQ(Game()->GetPlayerName(), "Bob");
    EXPECT_EQ(Game()->m_iLevel, 1);
    ASSERT_NE(Broker()->FindNode("Game"), nullptr);
    EXPECT_EQ(Broker()->FindNode("Game")->m_pFirstChild, nullptr);

    // Indices out of range change nothing and name nobody.
    for (int index : {-1, 2, 99})
    {
        Game()->SelectProfile(index);
        EXPECT_EQ(Game()->GetPlayerName(), "Bob");
        EXPECT_EQ(Game()->GetProfileName(index), "");
    }
    EXPECT_EQ(log.Count("there is no profile"), 6);
    EXPECT_EQ(Game()->GetProfileName(1), "Ann");

    // The last active one, else the newest.
    Game()->m_sLastActiveProfile = "Ann";
    Game()->SelectLastActiveProfile();
    EXPECT_EQ(Game()->GetPlayerName(), "Ann");
    Game()->m_sLastActiveProfile = "Gone";
    Game()->SelectLastActiveProfile();
    EXPECT_EQ(Game()->GetPlayerName(), "Bob");
}

TEST_F(ProfileTest, DeletingTheLastActiveProfileSelectsTheNewestLeft)
{
    for (const char* name : {"A", "B", "C"})
        Game()->CreateProfile(name);
    Game()->SelectProfile(1);   // B
    Game()->DeleteProfile("C"); // another one: nothing else changes
    EXPECT_EQ(Game()->GetPlayerName(), "B");
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "A"}));

    Game()->DeleteProfile("B");
    EXPECT_EQ(Names(), std::vector<std::string>{"A"});
    EXPECT_EQ(Game()->GetPlayerName(), "A");
    EXPECT_EQ(Game()->m_sLastActiveProfile, "A");

    Game()->DeleteProfile("Nobody");
    Game()->DeleteProfile("A");
    EXPECT_TRUE(Game()->m_Profiles.empty());
    EXPECT_EQ(Game()->m_sLastActiveProfile, "");
    std::string player = "<missing>";
    ASSERT_TRUE(Broker()->GetStringSubParameter("Profile\\sPlayerName", player));
    EXPECT_EQ(player, "");
}

TEST_F(ProfileTest, LoadGamePutsTheSavedGameBackInANewGameScene)
{
    Registry({});
    EntityFile("old.xml", "Old", AIList(""));
    EntityFile("field.xml", "Field", AIList(""));
    Scene("Old.xml", "<Entity FileName=\"old.xml\"/>");
    Scene("Game.xml", "<Entity FileName=\"field.xml\"/>");

    Playing(8, 1234);
    CBaloonHelp::Instance()->MarkDone(2);
    Game()->SaveProfile("Ann");
    Game()->m_Profiles.front()->SetIntAttribute("iDifficulty", 2);
    Game()->SaveProfile("Bob"); // a second profile without a difficulty

    // Everything changes before the load.
    CBroker::DestroyInstance();
    Broker()->SetIntSubParameter("Game\\iStray", 1);
    Broker()->SetIntSubParameter("Bonuses\\iStray", 1);
    CBaloonHelp::Instance()->ResetAll();
    CBaloonHelp::Instance()->MarkDone(5);
    Game()->m_iEpisode = 3;
    Game()->m_iLevel = -1;
    CFrontendManager::Instance()->m_bStarted = true;
    CSceneManager::Instance()->LoadScene("Old.xml");
    ASSERT_NE(Manager()->FindEntityByName("Old"), nullptr);

    Game()->LoadGame(1); // Ann
    EXPECT_EQ(Game()->m_iLevel, 8);
    EXPECT_EQ(Game()->m_iDifficulty, 2);
    EXPECT_EQ(Game()->m_iEpisode, 3); // a profile keeps no episode
    EXPECT_EQ(Game()->GetPlayerName(), "Ann");
    EXPECT_FALSE(CFrontendManager::Instance()->m_bStarted);
    EXPECT_EQ(Manager()->FindEntityByName("Old"), nullptr);   // the scene was reset...
    EXPECT_NE(Manager()->FindEntityByName("Field"), nullptr); // ...and the game scene loaded at once
    EXPECT_EQ(BrokerInt("Game\\Score\\iScore"), 1234);
    EXPECT_EQ(BrokerInt("Game\\iStray"), -99);
    EXPECT_EQ(BrokerInt("Bonuses\\Bonus1\\iAmount"), 2);
    EXPECT_EQ(BrokerInt("Bonuses\\iStray"), -99);
    EXPECT_TRUE(CBaloonHelp::Instance()->IsDone(2));
    EXPECT_FALSE(CBaloonHelp::Instance()->IsDone(5));

    // A profile without a difficulty or saved children leaves those as they are.
    Game()->CreateProfile("Cy");
    Broker()->SetIntSubParameter("Bonuses\\iKept", 7);
    Game()->LoadGame(0);
    EXPECT_EQ(Game()->m_iLevel, 1);
    EXPECT_EQ(Game()->m_iDifficulty, 2);
    EXPECT_EQ(BrokerInt("Bonuses\\iKept"), 7);
    EXPECT_EQ(BrokerInt("Game\\Score\\iScore"), 1234);
}

TEST_F(ProfileTest, LoadGameOfADeletedPlayerOnlyResetsTheBalloons)
{
    Registry({});
    EntityFile("old.xml", "Old", AIList(""));
    Scene("Old.xml", "<Entity FileName=\"old.xml\"/>");
    Playing(4);
    Game()->SaveProfile("Ann");
    Game()->SelectProfile(0);
    Game()->DeleteProfile("Ann");
    Game()->SaveProfile("Bob");
    Broker()->SetStringSubParameter("Profile\\sPlayerName", "Ann");
    CSceneManager::Instance()->LoadScene("Old.xml");
    CBaloonHelp::Instance()->MarkDone(1);
    Game()->m_iLevel = 9;

    for (int index : {-1, 1, 5})
    {
        Game()->LoadGame(index);
        EXPECT_FALSE(CBaloonHelp::Instance()->IsDone(1));
        EXPECT_EQ(Game()->m_iLevel, 9);
        EXPECT_NE(Manager()->FindEntityByName("Old"), nullptr);
        EXPECT_EQ(Game()->GetPlayerName(), "Ann");
        CBaloonHelp::Instance()->MarkDone(1);
    }
}

TEST_F(ProfileTest, TheMessagesThatSaveAndLoad)
{
    Registry({});
    EntityFile("field.xml", "Field", AIList(""));
    Scene("Game.xml", "<Entity FileName=\"field.xml\"/>");

    // LoadLevel of a level that cannot be played (here missing) saves nothing: no game starts.
    Playing(3);
    Broker()->SetStringSubParameter("Profile\\sPlayerName", "Ann");
    Current("LoadLevel(1,3)");
    Game()->HandleMessages();
    EXPECT_EQ(Names(), std::vector<std::string>{});
    EXPECT_FALSE(exe.Exists(kStored));
    EXPECT_EQ(log.Count("Episode 1, level 3 did not load: no game is saved for it."), 1);
    // One that loads saves under the player and writes the file.
    PlayableLevel("e1l3.xml");
    Game()->HandleMessages();
    EXPECT_EQ(Names(), std::vector<std::string>{"Ann"});
    EXPECT_TRUE(exe.Exists(kStored));
    // A wrong argument count saves nothing.
    Broker()->SetStringSubParameter("Profile\\sPlayerName", "Bob");
    Current("LoadLevel(1)");
    Game()->HandleMessages();
    EXPECT_EQ(Names(), std::vector<std::string>{"Ann"});

    // LoadGame: by number (not a number reads 0), or the current player's.
    Game()->m_iLevel = 5;
    Game()->SaveProfile("Bob");
    const std::pair<const char*, int> loads[] = {{"LoadGame(1)", 3}, {"LoadGame(x)", 5}, {"LoadGame", 5}};
    for (const auto& [message, level] : loads)
    {
        Game()->m_iLevel = -1;
        Current(message);
        Game()->HandleMessages();
        EXPECT_EQ(Game()->m_iLevel, level) << message;
        EXPECT_NE(Manager()->FindEntityByName("Field"), nullptr) << message;
    }
    Broker()->SetStringSubParameter("Profile\\sPlayerName", "Nobody");
    Game()->m_iLevel = -1;
    Current("LoadGame");
    Game()->HandleMessages();
    EXPECT_EQ(Game()->m_iLevel, -1);

    // ReplayLastEpisode away from episode 1 level 1 loads the first profile's game.
    Game()->m_iEpisode = 2;
    Game()->m_iLevel = 7;
    Current("ReplayLastEpisode");
    Game()->HandleMessages();
    EXPECT_EQ(Game()->m_iLevel, 5);
    EXPECT_EQ(Game()->GetPlayerName(), "Bob");

    // ConfirmReplaceProfile: a fresh profile of the new name, at the front and selected.
    Broker()->SetStringSubParameter("Profile\\sNewPlayerName", "Ann");
    Current("ConfirmReplaceProfile");
    Game()->HandleMessages();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_TRUE(Game()->HasNoSavedGame("Ann"));
    EXPECT_EQ(Game()->GetPlayerName(), "Ann");
    EXPECT_EQ(Game()->m_iLevel, 1);

    // ConfirmDeleteProfile: the chosen name goes; it was the last active one.
    Broker()->SetStringSubParameter("Profile\\sProfileToDelete", "Ann");
    Current("ConfirmDeleteProfile");
    Game()->HandleMessages();
    EXPECT_EQ(Names(), std::vector<std::string>{"Bob"});
    EXPECT_EQ(Game()->GetPlayerName(), "Bob");
}

// Once the run has failed, the players' files are written no more, whoever asks: here the
// failure comes after a game was set up (the field's lives and score in the broker), and the
// LoadLevel message of that game is handled after it, then the saves of the field, the dialogs
// and the close.
TEST_F(ProfileTest, NoSaveWritesThePlayersFilesOnceTheRunHasFailed)
{
    Playing(4);
    Broker()->SetStringSubParameter("Profile\\sPlayerName", "Ann");
    Game()->AutoSave();
    Game()->m_HighScores = {{"Ann", 4, 900}};
    ASSERT_TRUE(Game()->SaveHighScores());
    const std::string profiles = exe.ReadFile(kStored), scores = exe.ReadFile(kScoresStored);
    PlayableLevel("e1l3.xml");

    bool failed = false;
    Game()->m_pRunFailed = &failed;
    Playing(3, 0); // a new game set up at level 3
    failed = true;
    Current("LoadLevel(1,3)");
    Game()->HandleMessages();
    EXPECT_EQ(Game()->m_iLevel, 3) << "the level loaded";
    Broker()->SetIntSubParameter("Game\\Score\\iScore", 5000);
    Game()->AddHighScore();
    Game()->AutoSave();
    EXPECT_FALSE(Game()->SaveProfiles());
    EXPECT_FALSE(Game()->SaveHighScores());
    EXPECT_TRUE(exe.ReadFile(kStored) == profiles) << "the profiles were rewritten";
    EXPECT_TRUE(exe.ReadFile(kScoresStored) == scores) << "the high scores were rewritten";
    EXPECT_EQ(log.Count("The profiles file is not saved: the run has failed, and the file stays as it was."),
              3);
    EXPECT_EQ(
        log.Count("The high-score file is not saved: the run has failed, and the file stays as it was."), 2);
    EXPECT_FALSE(AnySaveFailed()) << "a refused save is no failed one";

    // The same saves write in a run that has not failed.
    failed = false;
    Game()->AutoSave();
    EXPECT_TRUE(Game()->SaveHighScores());
    EXPECT_FALSE(exe.ReadFile(kStored) == profiles);
    EXPECT_FALSE(exe.ReadFile(kScoresStored) == scores);
    Game()->m_pRunFailed = nullptr;
}

TEST_F(ProfileTest, TheFileRoundTripsWithTheExecutablesAsAFallback)
{
    Playing(4);
    Game()->SaveProfile("Ann");
    Game()->CreateProfile("Bob");
    Game()->SelectProfile(1);
    ASSERT_TRUE(Game()->SaveProfiles());
    const auto doc = std::make_unique<enXml>();
    ASSERT_TRUE(doc->LoadFromFile(kUserFile));
    EXPECT_EQ(std::string(doc->m_Name.GetText()), "Profiles");
    EXPECT_TRUE(CheckXmlVersion(*doc));
    EXPECT_EQ(Attribute(doc.get(), "sLastActiveProfile"), "Ann");

    Reload();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Bob", "Ann"}));
    EXPECT_EQ(Game()->m_sLastActiveProfile, "Ann");
    EXPECT_FALSE(Game()->HasNoSavedGame("Ann"));

    // Only beside the executable: read from there, never written there.
    std::filesystem::create_directories(exe.Path() / "Profiles");
    std::filesystem::rename(exe.Path() / kStored, exe.Path() / "Profiles/Profiles.lbm");
    Reload();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Bob", "Ann"}));
    EXPECT_FALSE(exe.Exists("User/Profiles/Profiles.lbm.bad"));

    // Neither: a warning and no profiles.
    std::filesystem::remove(exe.Path() / "Profiles/Profiles.lbm");
    Reload();
    EXPECT_TRUE(Game()->m_Profiles.empty());
    EXPECT_EQ(log.Count("Warning. Failed to load profiles."), 1);
}

TEST_F(ProfileTest, ARefusedUserFileIsKeptAsBadAndNeverOverwritten)
{
    const auto document = [](const char* root, int version)
    {
        return [=]
        {
            enXml doc(root);
            doc.AddChild("Profile")->SetStringAttribute("Name", "Old");
            doc.SetIntAttribute("Version", version);
            CreateFolder("Z:\\User\\Profiles");
            ASSERT_TRUE(doc.SaveToFile(kUserFile));
        };
    };
    struct Case
    {
        const char* what;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"damaged", [this] { exe.WriteFile(kStored, "not a compact binary document"); }},
        {"version 2", document("Profiles", 2)},
        {"root in another case", document("profiles", 1)},
        {"foreign root", document("HighScores", 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(exe.Path() / "User/Profiles/Profiles.lbm.bad");
        c.write();
        const std::string original = exe.ReadFile(kStored);
        ForgetSaidToUser(); // a new start
        Reload();
        EXPECT_TRUE(Game()->m_Profiles.empty());
        EXPECT_FALSE(exe.Exists(kStored));
        ASSERT_TRUE(exe.Exists("User/Profiles/Profiles.lbm.bad"));
        EXPECT_EQ(exe.ReadFile("User/Profiles/Profiles.lbm.bad"), original);

        Game()->AutoSave(); // the next save writes a new file beside the kept one
        EXPECT_EQ(exe.ReadFile("User/Profiles/Profiles.lbm.bad"), original);
        EXPECT_TRUE(exe.Exists(kStored));
        std::filesystem::remove(exe.Path() / kStored);
    }
    EXPECT_EQ(log.Count("the profiles file"), 4);
    EXPECT_EQ(log.Count("; it was kept as \"Profiles.lbm.bad\" and the game starts with no players."), 4);
    EXPECT_EQ(log.Count("\" is of another version; "), 1);
    EXPECT_EQ(log.Count("Profiles file has wrong format."), 2);
}

TEST_F(ProfileTest, AFailedSaveIsSaidOnceOnStandardErrorTrulyAndTheOldFileStaysWhole)
{
    ForgetFailedSaves();
    Game()->SaveProfile("Ann");
    ASSERT_TRUE(Game()->SaveProfiles());
    const std::string before = exe.ReadFile(kStored);
    const std::string host = (exe.Path() / kStored).string();

    // The disk full (a file size limit, which holds for the superuser too) while the file would
    // grow: nothing of it is written, and the file saved before stays.
    const auto limit = static_cast<rlim_t>(log.Text().size() + 8192); // room for the log's lines
    Playing(3);
    for (rlim_t size = 0; size <= limit; size += 30000)
        Broker()->SetStringSubParameter("Game\\sNotes" + std::to_string(size), std::string(30000, 'n'));
    Game()->SaveProfile("Bob");
    testing::internal::CaptureStderr();
    {
        FileSizeLimit full(limit);
        EXPECT_FALSE(Game()->SaveProfiles());
        EXPECT_FALSE(Game()->SaveProfiles()); // said again in the log, not on the terminal
    }
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exe.ReadFile(kStored), before);
    EXPECT_EQ(printed, "zephon: the profiles file \"" + host +
                           "\" could not be saved: File too large; the copy saved before is kept.\n");
    EXPECT_EQ(log.Count("Error: could not write the profiles file \"" + host +
                        "\": File too large; the old one is kept."),
              2);
    EXPECT_TRUE(AnySaveFailed());

    // A user folder below a file (as a file where the Profiles folder goes): nothing can be
    // written there, whoever runs, and there is no file of before to keep.
    exe.WriteFile("Blocked", "");
    SetUserFolder("Z:\\Blocked");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Game()->SaveProfiles());
    printed = testing::internal::GetCapturedStderr();
    SetUserFolder("Z:\\User");
    const std::string blocked = (exe.Path() / "Blocked/Profiles/Profiles.lbm").string();
    EXPECT_EQ(printed, "zephon: the profiles file \"" + blocked +
                           "\" could not be saved: Not a directory; no earlier copy of it exists.\n");
    EXPECT_EQ(log.Count("\"" + blocked + "\": Not a directory; there is no older one."), 1);
    EXPECT_EQ(log.Count("could not write the profiles file"), 3);
    EXPECT_EQ(exe.ReadFile(kStored), before);
    ForgetFailedSaves();
}

namespace
{

// The int value of a saved profile at a broker-style key ("Game\Score\iScore"), -99 when missing.
int SavedInt(const enXml* profile, const std::string& key)
{
    std::vector<std::string> path;
    for (std::size_t start = 0, end; start <= key.size(); start = end + 1)
    {
        end = std::min(key.find('\\', start), key.size());
        path.push_back(key.substr(start, end - start));
    }
    const enXml* node = profile;
    for (std::size_t i = 0; node && i + 1 < path.size(); ++i)
        node = node->FindChild(path[i]);
    int value = -99;
    if (node)
        node->GetIntValue(path.back(), value);
    return value;
}

} // namespace

TEST_F(ProfileTest, SavedValuesOutOfTheGamesReachAreTakenIntoRangeAndWrittenCorrected)
{
    struct Case
    {
        const char* key;
        int saved;
        int taken; // == saved: in range, taken as it is
    };
    const Case cases[] = {
        {"Game\\iLives", INT_MIN, -1},
        {"Game\\iLives", -2, -1},
        {"Game\\iLives", INT_MAX, 99},
        {"Game\\iLives", -1, -1},
        {"Game\\iLives", 99, 99},
        {"Game\\Score\\iScore", INT_MAX, 99'999'999},
        {"Game\\Score\\iScore", INT_MIN, 0},
        {"Game\\Score\\iScore", 99'999'999, 99'999'999},
        {"Game\\Crystal\\iLevel", INT_MAX, 20},
        {"Game\\Crystal\\iLevel", -1, 0},
        {"Bonuses\\Bonus1\\iAmount", INT_MIN, 0},
        {"Bonuses\\Bonus5\\iAmount", INT_MAX, 3},
        {"Bonuses\\Bonus3\\iAmount", 3, 3},
        {"GameLogic\\iBonus0Progresses", INT_MAX, 1 << 24},
        {"GameLogic\\iBonus4Progresses", INT_MIN, 0},
        {"GameLogic\\iBonus2Progresses", 99, 99},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.saved));
        for (const enXml* profile : Game()->m_Profiles)
            delete profile;
        Game()->m_Profiles.clear();
        Playing(4);
        const bool field = std::string(c.key).rfind("GameLogic\\", 0) == 0;
        if (!field)
            Broker()->SetIntSubParameter(c.key, c.saved);
        Game()->SaveProfile("Ann");
        if (field) // the play field's part, here without a field
            Game()->m_Profiles[0]->AddChild("GameLogic")->SetIntValue(std::string(c.key).substr(10), c.saved);
        ASSERT_TRUE(Game()->SaveProfiles());
        const int linesBefore = log.Count("is taken instead");

        Reload();
        ASSERT_EQ(Names(), (std::vector<std::string>{"Ann"}));
        EXPECT_EQ(SavedInt(Profile("Ann"), c.key), c.taken);
        EXPECT_FALSE(exe.Exists("User/Profiles/Profiles.lbm.bad")); // sound, only out of range
        const std::string line =
            std::string(c.key) + " of the profile \"Ann\" is " + std::to_string(c.saved) + ",";
        EXPECT_EQ(log.Count(line), c.taken == c.saved ? 0 : 1);
        EXPECT_EQ(log.Count("is taken instead"), linesBefore + (c.taken == c.saved ? 0 : 1));
        // What the game goes on with, and what the next save writes.
        Game()->SelectProfile(0);
        if (std::string(c.key).rfind("Game\\", 0) == 0)
        {
            EXPECT_EQ(BrokerInt(c.key), c.taken);
        }
        ASSERT_TRUE(Game()->SaveProfiles());
        enXml written;
        ASSERT_TRUE(written.LoadFromFile(kUserFile));
        EXPECT_EQ(SavedInt(written.m_pFirstChild, c.key), c.taken);
        CBroker::DestroyInstance();
    }
}

TEST_F(ProfileTest, LongNamesFromTheFileAreCutToWhatTheNameBoxTakes)
{
    const std::string sixteen = "Abcdefghijklmnop";
    const std::string huge(4000, 'x');
    CreateFolder("Z:\\User\\Profiles");
    enXml doc("Profiles");
    doc.SetStringAttribute("sLastActiveProfile", sixteen + "qrst");
    doc.AddChild("Profile")->SetStringAttribute("Name", sixteen + "qrst");
    doc.AddChild("Profile")->SetStringAttribute("Name", huge);
    doc.AddChild("Profile")->SetStringAttribute("Name", sixteen);
    doc.AddChild("Profile")->SetStringAttribute("Name", "Ann");
    doc.SetIntAttribute("Version", 1);
    ASSERT_TRUE(doc.SaveToFile(kUserFile));

    // The cut that meets the name of 16 that stands in the file ends in a number instead.
    const std::string apart = "Abcdefghijklmn~2";
    Reload();
    EXPECT_EQ(Names(), (std::vector<std::string>{apart, std::string(16, 'x'), sixteen, "Ann"}));
    EXPECT_EQ(Game()->m_sLastActiveProfile, apart);
    EXPECT_FALSE(exe.Exists("User/Profiles/Profiles.lbm.bad"));
    EXPECT_EQ(log.Count("has 20 characters, more than 16; \"" + apart + "\" is taken instead."), 2);
    EXPECT_EQ(log.Count("has 4000 characters, more than 16"), 1);
    Game()->SelectLastActiveProfile();
    EXPECT_EQ(Game()->GetPlayerName(), apart);
    ASSERT_TRUE(Game()->SaveProfiles());
    Reload();
    EXPECT_EQ(Names(), (std::vector<std::string>{apart, std::string(16, 'x'), sixteen, "Ann"}));
    EXPECT_EQ(log.Count("more than 16"), 3); // the corrected file reads without a word
}

TEST_F(ProfileTest, CutNamesStayApartSoEachSelectsAndDeletesItsOwnProfile)
{
    // Three long names that share their first 16 characters (one of 17), and one of exactly 16.
    const std::vector<std::pair<std::string, int>> saved = {{"Abcdefghijklmnopqr", 3},
                                                            {"Abcdefghijklmnopxy", 7},
                                                            {"Abcdefghijklmnopz", 9},
                                                            {"Bcdefghijklmnopq", 2}};
    CreateFolder("Z:\\User\\Profiles");
    enXml doc("Profiles");
    doc.SetStringAttribute("sLastActiveProfile", "Abcdefghijklmnopxy");
    for (const auto& [name, level] : saved)
    {
        enXml* profile = doc.AddChild("Profile");
        profile->SetStringAttribute("Name", name);
        profile->SetIntAttribute("iLevel", level);
    }
    doc.SetIntAttribute("Version", 1);
    ASSERT_TRUE(doc.SaveToFile(kUserFile));

    Reload();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Abcdefghijklmnop", "Abcdefghijklmn~2", "Abcdefghijklmn~3",
                                                 "Bcdefghijklmnopq"}));
    EXPECT_EQ(log.Count("has 17 characters, more than 16; \"Abcdefghijklmn~3\" is taken instead."), 1);
    EXPECT_EQ(log.Count("Bcdefghijklmnopq"), 0); // 16 characters fit
    EXPECT_EQ(Game()->m_sLastActiveProfile, "Abcdefghijklmn~2");

    // The last active profile is the second, with its own level; selecting it by name finds it.
    Game()->SelectLastActiveProfile();
    EXPECT_EQ(Game()->GetPlayerName(), "Abcdefghijklmn~2");
    EXPECT_EQ(Game()->m_iLevel, 7);
    Game()->SelectProfile(Game()->FindProfile("Abcdefghijklmn~3"));
    EXPECT_EQ(Game()->m_iLevel, 9);

    // Deleting the second leaves the first.
    Game()->DeleteProfile("Abcdefghijklmn~2");
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"Abcdefghijklmnop", "Abcdefghijklmn~3", "Bcdefghijklmnopq"}));
    Game()->SelectProfile(Game()->FindProfile("Abcdefghijklmnop"));
    EXPECT_EQ(Game()->m_iLevel, 3);
}

TEST_F(ProfileTest, ALastActiveNameOfSeventeenCharactersIsCutAndOneOfSixteenKept)
{
    struct Case
    {
        std::string stored, read;
        int lines;
    };
    const Case cases[] = {
        {"Abcdefghijklmnop", "Abcdefghijklmnop", 0},
        {"Abcdefghijklmnopq", "Abcdefghijklmnop", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        CreateFolder("Z:\\User\\Profiles");
        enXml doc("Profiles");
        doc.SetStringAttribute("sLastActiveProfile", c.stored);
        doc.AddChild("Profile")->SetStringAttribute("Name", "Ann");
        doc.SetIntAttribute("Version", 1);
        ASSERT_TRUE(doc.SaveToFile(kUserFile));
        const int before = log.Count("sLastActiveProfile has");
        Reload();
        EXPECT_EQ(Game()->m_sLastActiveProfile, c.read);
        EXPECT_EQ(log.Count("sLastActiveProfile has"), before + c.lines);
    }
}
