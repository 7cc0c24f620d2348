// The game's side of the command line: the check of a line against what the game has, made
// before anything is created or written (`RefuseCommandLine`), and the second pass's actions on
// the game (`GameCommandLineActions`, run by `ParseCommandLine`).
#include "zephon/my_d3d_application.h"

#include "app/command_line.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/user_notice.h"
#include "core/xml_cache.h"
#include "entities/scene_manager.h"
#include "game/field/level_catalogue.h"
#include "game/field/level_manager.h"
#include "game/progress/game_game_manager.h"
#include "platform/ascii.h"
#include "platform/terminal_text.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The scene switches act through the scene loader at once; the test level, the episode, the
// level and the saved-game flag go to the game manager.
class GameCommandLineActions : public ICommandLineActions
{
  public:
    GameCommandLineActions(const bool& runFailed, std::vector<std::string> named,
                           std::function<void(const std::string&)> fail)
        : m_Named(std::move(named)), m_bRunFailed(runFailed), m_Fail(std::move(fail))
    {
    }

    void SetTestLevel() override { GetGameManager()->m_bTestLevel = true; }
    void ResetAndLoadScene(const std::string& scene) override
    {
        CSceneManager::Instance()->ResetScene();
        if (!CSceneManager::Instance()->LoadScene(scene))
            m_FailedScenes.push_back(scene);
    }
    void SetEpisode(int episode) override { GetGameManager()->m_iEpisode = episode; }
    void SetLevel(int level) override { GetGameManager()->m_iLevel = level; }
    void SaveAndSelectProfile() override
    {
        gaGameManager* game = GetGameManager();
        const std::string given = "/level " + std::to_string(game->m_iLevel);
        // A game is set up only on a level that can be played: one that cannot ends the run with
        // the reason, and no player is saved for it. The level-test mode plays its own file,
        // and waits for it to change while it is refused.
        std::string why;
        if (!game->m_bTestLevel &&
            !CLevelManager::Instance()->LoadLevel(game->m_iEpisode == -1 ? 1 : game->m_iEpisode,
                                                  game->m_iLevel, false, &why))
        {
            m_Fail(given + ": the level cannot be played: " + why + ".");
            return;
        }
        std::vector<std::string> before;
        for (int i = 0; i < static_cast<int>(game->m_Profiles.size()); ++i)
            before.push_back(game->GetProfileName(i));
        // The save is the newest profile: the game it holds is this player's. In a full list it
        // takes the place of the oldest player, whom the one who started the game is told of.
        game->AutoSave();
        const std::string saved = game->GetProfileName(0);
        for (const std::string& name : before)
            if (name != saved && game->FindProfile(name) < 0)
                SayToUserOnce("/level",
                              given + ": the game is saved as the player \"" + saved +
                                  "\", who takes the place of \"" + name + "\", the oldest of the " +
                                  std::to_string(gaGameManager::kMaxProfiles) + " players the game keeps.");
        game->SelectProfile(0);
    }
    void LoadAutoSave() override
    {
        GetGameManager()->m_bResumeGame = true;
        GetGameManager()->LoadGame(0);
    }
    // A fatal message, or a scene the line names that did not load (which ends the run).
    bool RunFailed() const override
    {
        return m_bRunFailed || std::any_of(m_FailedScenes.begin(), m_FailedScenes.end(),
                                           [this](const std::string& scene) { return Named(scene); });
    }
    bool Named(const std::string& scene) const
    {
        return std::find(m_Named.begin(), m_Named.end(), scene) != m_Named.end();
    }

    std::vector<std::string> m_FailedScenes;

  private:
    const std::vector<std::string> m_Named; // the scenes "/scene" loads
    const bool& m_bRunFailed;               // the application's: a fatal message sets it
    // The fatal message, with what failed: it ends the run.
    const std::function<void(const std::string&)> m_Fail;
};

} // namespace

std::string CMyD3DApplication::RefuseCommandLine(const std::vector<std::string>& words) const
{
    const tStartRequest request = ReadStartRequest(words);
    // The cache rebuild is a tool's run: it builds the levels' caches and ends, and what else the
    // line asked for would never be shown.
    if (request.m_bRebuildCache && !request.m_sFirstPlaySwitch.empty())
        return request.m_sFirstPlaySwitch +
               ": /autorebuildcache only builds the level caches and ends; it takes no scene, episode, level or "
               "saved game.";
    for (const std::string& scene : request.m_Scenes)
        if (const std::string path = GetExeFolder() + "Scenes\\" + scene; !CXmlCache::Instance()->Exists(path))
            return "/scene " + scene + ": " + CXmlCache::Places(path, {}) + ".";
    if (request.m_Numbers.empty() && request.m_sSwitchWithoutValue.empty())
        return {};

    const CLevelCatalogue levels = CLevelCatalogue::Read();
    // "its levels are 1 to 100", or with the episode named, "the levels of episode 1 are 1 to 100".
    const auto levelsOf = [&levels](int episode, bool named)
    {
        const std::string list = levels.DescribeLevels(episode);
        const bool one = list.find_first_of(", ") == std::string::npos;
        if (!named)
            return (one ? "its level is " : "its levels are ") + list;
        return (one ? "the level of episode " : "the levels of episode ") + std::to_string(episode) +
               (one ? " is " : " are ") + list;
    };
    // The numbers act in the order given, and the first tick plays the last level with the
    // last episode: after each, the episode and the level in force then are checked. A word the
    // second pass would skip is refused as well, so that nothing else is started in place of
    // what the line asks. The level-test mode plays its own file, whatever level it is given.
    const int current = GetGameManager()->m_iEpisode;
    int episode = current < 1 ? 1 : current; // 0: a number no episode can have
    std::string episodeGiven = std::to_string(episode);
    const tStartRequest::tNumber* level = nullptr; // the level in force
    // What there is in place of an episode, or of a level of the episode in force.
    const auto whatThereIs = [&](bool ofEpisodes)
    {
        return ofEpisodes || !levels.HasEpisode(episode) ? "the game has " + levels.DescribeEpisodes()
                                                          : levelsOf(episode, true);
    };
    for (const tStartRequest::tNumber& number : request.m_Numbers)
    {
        const std::string given = (number.bEpisode ? "/episode " : "/level ") + number.sText + ": ";
        if (!number.bNumber)
            return given + "\"" + number.sText + "\" is not a number; " + whatThereIs(number.bEpisode) + ".";
        if (number.bEpisode)
        {
            episode = number.iNumber;
            episodeGiven = number.sText;
        }
        else
            level = &number;
        if (request.m_bTestLevel && number.iNumber > 0)
            continue;
        if (!levels.HasEpisode(episode))
            return given + "the game has no episode " + episodeGiven + "; it has " + levels.DescribeEpisodes() + ".";
        if (level && !levels.HasLevel(episode, level->iNumber))
            return given + "episode " + std::to_string(episode) + " has no level " + level->sText + "; " +
                   levelsOf(episode, false) + ".";
    }
    const std::string& bare = request.m_sSwitchWithoutValue;
    if (bare.empty())
        return {};
    const std::string missing = bare + ": " + request.m_sMissingValue + " is missing";
    if (plat::EqualsNoCaseAscii(bare, "/episode") || plat::EqualsNoCaseAscii(bare, "/level"))
        return missing + "; " + whatThereIs(plat::EqualsNoCaseAscii(bare, "/episode")) + ".";
    return missing + "."; // a file name: there is nothing to list
}

void CMyD3DApplication::ParseCommandLine(const std::vector<std::string>& words)
{
    GameCommandLineActions actions(m_bRunFailed, ReadStartRequest(words).m_Scenes,
                                   [this](const std::string& text)
                                   { DisplayErrorMsg(D3DAPP_E_MEDIA_NOT_FOUND, MSG_FATAL, text); });
    ParseCommandLineSwitches(words, actions);
    // A scene the line names that does not load would leave an empty black window: the run
    // ends. The game's own scenes that other switches load are the data's matter, not the line's.
    bool failed = false;
    for (const std::string& scene : actions.m_FailedScenes)
    {
        // A scene the game needs has said why in its fatal message already.
        if (!actions.Named(scene) || m_bRunFailed)
            continue;
        CDebugLog::Instance()->Print(1, "Error: the scene \"%s\" of the command line could not be loaded.",
                                     scene.c_str());
        std::fprintf(stderr, "zephon: the scene \"%s\" could not be loaded (see the debug log).\n",
                     plat::TerminalText(scene).c_str());
        failed = true;
    }
    if (failed)
    {
        m_bRunFailed = true;
        Exit();
    }
}
