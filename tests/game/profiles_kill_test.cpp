// A save that is cut off never costs the player's progress: a child process saves the profiles
// and the options in a loop, alternating two lists and two volumes, and is ended by SIGKILL at
// spread-out moments; after each kill both files must load and hold one of the two whole, and a
// restart's clean-up leaves no temporary file of the cut-off save behind.
#include "app/game_global_options.h"
#include "core/xml_cache.h"
#include "game/progress/user_file.h"
#include "tests/game/game_test_fixture.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace
{

// Five profiles with saved games, so that each write takes a moment.
void FillList(const char* prefix)
{
    gaGameManager* game = GetGameManager();
    for (enXml* p : game->m_Profiles)
        delete p;
    game->m_Profiles.clear();
    game->m_iLevel = 4;
    for (int i = 0; i < 40; ++i)
        CBroker::Instance()->SetIntSubParameter("Game\\Stats\\iValue" + std::to_string(i), i);
    for (int i = 0; i < gaGameManager::kMaxProfiles; ++i)
        game->SaveProfile(prefix + std::to_string(i));
    game->m_sLastActiveProfile = prefix;
}

gaGlobalOptions* Options()
{
    gaGlobalOptions::Register();
    return static_cast<gaGlobalOptions*>(enGlobalOptions::Instance());
}

// The temporary files beside the per-user files.
std::vector<std::string> Temporaries(const std::filesystem::path& user)
{
    std::vector<std::string> found;
    for (const auto& folder : {user, user / "Profiles"})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().find(".tmp-") != std::string::npos)
                found.push_back(entry.path().filename().string());
    return found;
}

std::vector<std::string> NamesOnFile()
{
    CXmlCache::DestroyInstance();
    gaGameManager* game = GetGameManager();
    for (enXml* p : game->m_Profiles)
        delete p;
    game->m_Profiles.clear();
    if (!game->ReadProfiles("Z:\\User\\Profiles\\Profiles.xml"))
        return {"<unreadable>"};
    std::vector<std::string> names{game->m_sLastActiveProfile};
    for (int i = 0; i < static_cast<int>(game->m_Profiles.size()); ++i)
        names.push_back(game->GetProfileName(i));
    return names;
}

} // namespace

TEST_F(GameTest, ASaveKilledAtAnyMomentLeavesTheOldListOrTheNewOne)
{
    const std::vector<std::string> listA = {"a", "a4", "a3", "a2", "a1", "a0"};
    const std::vector<std::string> listB = {"b", "b4", "b3", "b2", "b1", "b0"};
    FillList("a");
    ASSERT_TRUE(Game()->SaveProfiles());
    Options()->iMusicVolume = 10;
    Options()->Save();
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
            // The child: save forever, telling the parent after each save.
            close(ready[0]);
            for (unsigned n = 0;; ++n)
            {
                FillList(n % 2 ? "a" : "b");
                if (!Game()->SaveProfiles())
                    _exit(3);
                Options()->iMusicVolume = n % 2 ? 10 : 20;
                Options()->Save();
                const char byte = 1;
                if (write(ready[1], &byte, 1) != 1)
                    _exit(4);
            }
        }
        close(ready[1]);
        // Wait for the first save, then kill at a moment spread over the next 10 ms.
        pollfd fd{ready[0], POLLIN, 0};
        const bool started = poll(&fd, 1, 5000) == 1;
        if (started)
            std::this_thread::sleep_for(std::chrono::microseconds((round * 7919) % 10000));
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
        const std::vector<std::string> names = NamesOnFile();
        EXPECT_TRUE(names == listA || names == listB) << names.front();
        Options()->Load();
        EXPECT_TRUE(Options()->iMusicVolume == 10 || Options()->iMusicVolume == 20) << Options()->iMusicVolume;
        EXPECT_FALSE(exe.Exists("User/Options.lbm.bad"));
        EXPECT_FALSE(exe.Exists("User/Profiles/Profiles.lbm.bad"));
    }
    RecordProperty("TemporariesLeftByKills", temporariesSeen);
    if (enGlobalOptions::s_pInstance)
        enGlobalOptions::s_pInstance->DestroyInstance();
}
