// A save that is cut off never costs the player's progress: a child process saves every file the
// game keeps (the profiles with their saved games, the options, the settings and the high-score
// table) in a loop, alternating two whole sets of content, and is ended by SIGKILL at spread-out
// moments; after each kill every file must load and hold one of its two contents whole (each
// file on its own: a kill between two files leaves one new and the next old), and a restart's
// clean-up leaves no temporary file of the cut-off save behind.
#include "app/game_global_options.h"
#include "app/registry_key.h"
#include "core/xml_cache.h"
#include "game/progress/user_file.h"
#include "platform/settings_store.h"
#include "tests/game/game_test_fixture.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>

namespace
{

constexpr int kStatValues = 40;
constexpr int kOffsetB = 1000; // the saved games of list B hold other numbers than list A's

// Five profiles with saved games (their own Game values), so that each write takes a moment.
void FillList(const char* prefix, int offset)
{
    gaGameManager* game = GetGameManager();
    for (enXml* p : game->m_Profiles)
        delete p;
    game->m_Profiles.clear();
    game->m_iLevel = 4;
    for (int i = 0; i < kStatValues; ++i)
        CBroker::Instance()->SetIntSubParameter("Game\\Stats\\iValue" + std::to_string(i), i + offset);
    for (int i = 0; i < gaGameManager::kMaxProfiles; ++i)
        game->SaveProfile(prefix + std::to_string(i));
    game->m_sLastActiveProfile = prefix;
}

// A full high-score table whose names and scores tell the two contents apart.
void FillHighScores(const char* prefix, int offset)
{
    gaGameManager* game = GetGameManager();
    game->m_HighScores.clear();
    for (int i = 0; i < gaGameManager::kMaxHighScores; ++i)
        game->m_HighScores.push_back({prefix + std::to_string(i), i + 1, 100000 - 100 * i + offset});
}

// The window and display settings, one content set at a time.
const char* const kSettingNames[] = {"Width", "Height", "FullScreen", "GameFinished"};
bool SaveSettings(std::uint32_t base)
{
    CRegistryKey key;
    if (!key.Open())
        return false;
    std::uint32_t i = 0;
    for (const char* name : kSettingNames)
        key.SetInt(name, base + i++);
    key.Close();
    return true;
}

// The temporary files beside the per-user files and the settings file.
std::vector<std::string> Temporaries(const std::filesystem::path& user)
{
    std::vector<std::string> found;
    for (const std::filesystem::path& folder :
         {user, user / "Profiles", user / "HighScores", std::filesystem::path(plat::SettingsFolderHost())})
        if (std::filesystem::is_directory(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                if (entry.path().filename().string().find(".tmp-") != std::string::npos)
                    found.push_back(entry.path().filename().string());
    return found;
}

// The files moved aside as unreadable (none may be: every file must load).
std::vector<std::string> KeptAside(const std::filesystem::path& user)
{
    std::vector<std::string> found;
    for (const std::filesystem::path& folder :
         {user, user / "Profiles", user / "HighScores", std::filesystem::path(plat::SettingsFolderHost())})
        if (std::filesystem::is_directory(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                if (entry.path().filename().string().find(".bad") != std::string::npos)
                    found.push_back(entry.path().filename().string());
    return found;
}

// The profile file as a list: the last active name, then the profiles' names, each followed by
// "=" and the saved game's offset when all its values agree on one (else "=?").
std::vector<std::string> ProfilesOnFile()
{
    CXmlCache::DestroyInstance();
    gaGameManager* game = GetGameManager();
    for (enXml* p : game->m_Profiles)
        delete p;
    game->m_Profiles.clear();
    if (!game->ReadProfiles("Z:\\User\\Profiles\\Profiles.xml"))
        return {"<unreadable>"};
    std::vector<std::string> out{game->m_sLastActiveProfile};
    for (int i = 0; i < static_cast<int>(game->m_Profiles.size()); ++i)
    {
        const enXml* stats = game->m_Profiles[i]->FindChild("Game");
        stats = stats ? stats->FindChild("Stats") : nullptr;
        int offset = -1;
        for (int v = 0; stats && v < kStatValues; ++v)
        {
            int value = -1;
            const int thisOffset = stats->GetIntValue("iValue" + std::to_string(v), value) ? value - v : -2;
            offset = v == 0 || thisOffset == offset ? thisOffset : -2;
        }
        out.push_back(game->GetProfileName(i) + "=" + (offset >= 0 ? std::to_string(offset) : "?"));
    }
    return out;
}

std::vector<std::string> HighScoresOnFile()
{
    CXmlCache::DestroyInstance();
    gaGameManager* game = GetGameManager();
    game->LoadHighScores();
    std::vector<std::string> out;
    for (const CHighScoreEntry& e : game->m_HighScores)
        out.push_back(e.sName + ":" + std::to_string(e.iLevel) + ":" + std::to_string(e.iScore));
    return out;
}

std::vector<std::string> Expected(const char* prefix, int offset)
{
    FillHighScores(prefix, offset);
    std::vector<std::string> out;
    for (const CHighScoreEntry& e : GetGameManager()->m_HighScores)
        out.push_back(e.sName + ":" + std::to_string(e.iLevel) + ":" + std::to_string(e.iScore));
    return out;
}

std::vector<std::uint32_t> SettingsOnFile()
{
    CRegistryKey key;
    std::vector<std::uint32_t> out;
    if (!key.Open())
        return out;
    for (const char* name : kSettingNames)
    {
        std::uint32_t value = 0;
        out.push_back(key.GetInt(name, value) ? value : 0xFFFFFFFFu);
    }
    return out;
}

} // namespace

TEST_F(GameTest, ASaveKilledAtAnyMomentLeavesEveryFileOldOrNewAndWhole)
{
    const std::vector<std::string> listA = {"a", "a4=0", "a3=0", "a2=0", "a1=0", "a0=0"};
    const std::string b = "=" + std::to_string(kOffsetB);
    const std::vector<std::string> listB = {"b", "b4" + b, "b3" + b, "b2" + b, "b1" + b, "b0" + b};
    const std::vector<std::string> scoresA = Expected("A", 0), scoresB = Expected("B", kOffsetB);
    const std::vector<std::uint32_t> settingsA = {10, 11, 12, 13}, settingsB = {20, 21, 22, 23};
    FillList("a", 0);
    ASSERT_TRUE(Game()->SaveProfiles());
    FillHighScores("A", 0);
    ASSERT_TRUE(Game()->SaveHighScores());
    Options()->iMusicVolume = 10;
    Options()->Save();
    ASSERT_TRUE(SaveSettings(10));
    int temporariesSeen = 0;

    constexpr int kRounds = 30;
    for (int round = 0; round < kRounds; ++round)
    {
        SCOPED_TRACE(round);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // The child: save every file forever, telling the parent after each full set.
            close(ready[0]);
            for (unsigned n = 0;; ++n)
            {
                const bool a = n % 2 != 0;
                FillList(a ? "a" : "b", a ? 0 : kOffsetB);
                if (!Game()->SaveProfiles())
                    _exit(3);
                Options()->iMusicVolume = a ? 10 : 20;
                Options()->Save();
                if (!SaveSettings(a ? 10 : 20))
                    _exit(5);
                FillHighScores(a ? "A" : "B", a ? 0 : kOffsetB);
                if (!Game()->SaveHighScores())
                    _exit(6);
                const char byte = 1;
                if (write(ready[1], &byte, 1) != 1)
                    _exit(4);
            }
        }
        close(ready[1]);
        // Wait for the first full set, then kill at a moment spread over the next 20 ms.
        pollfd fd{ready[0], POLLIN, 0};
        const bool started = poll(&fd, 1, 10000) == 1;
        if (started)
            std::this_thread::sleep_for(std::chrono::microseconds((round * 7919) % 20000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(ready[0]);
        ASSERT_TRUE(started) << "the saving child never finished a save";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);

        // The restart: unfinished saves are cleared away first, then everything loads whole.
        temporariesSeen += static_cast<int>(Temporaries(exe.Path() / "User").size());
        RemoveUnfinishedSaves();
        EXPECT_TRUE(Temporaries(exe.Path() / "User").empty());
        const std::vector<std::string> profiles = ProfilesOnFile();
        EXPECT_TRUE(profiles == listA || profiles == listB) << testing::PrintToString(profiles);
        Options()->Load();
        EXPECT_TRUE(Options()->iMusicVolume == 10 || Options()->iMusicVolume == 20) << Options()->iMusicVolume;
        const std::vector<std::uint32_t> settings = SettingsOnFile();
        EXPECT_TRUE(settings == settingsA || settings == settingsB) << testing::PrintToString(settings);
        const std::vector<std::string> scores = HighScoresOnFile();
        EXPECT_TRUE(scores == scoresA || scores == scoresB) << testing::PrintToString(scores);
        const std::vector<std::string> aside = KeptAside(exe.Path() / "User");
        EXPECT_TRUE(aside.empty()) << aside.front();
    }
    RecordProperty("TemporariesLeftByKills", temporariesSeen);
    if (enGlobalOptions::s_pInstance)
        enGlobalOptions::s_pInstance->DestroyInstance();
}
