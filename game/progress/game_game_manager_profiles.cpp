// The player profiles and their saved games: "\Profiles\Profiles.xml", the list of at most five
// profiles (newest first) with the last selected name, saving the game in progress into a
// profile and resuming it in a new game scene.
#include "game/progress/game_game_manager.h"

#include "app/failed_save.h"
#include "app/xml_version.h"
#include "core/broker.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/xml.h"
#include "entities/scene_manager.h"
#include "frontend/frontend_manager.h"
#include "game/field/ai_game_logic.h"
#include "game/progress/baloon_help.h"
#include "game/progress/read_ranges.h"
#include "game/progress/user_file.h"
#include "platform/local_time.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

namespace
{

constexpr const char* kRelativePath = "\\Profiles\\Profiles.xml";
constexpr const char* kPlayerNameKey = "Profile\\sPlayerName";

// The date of a save, "day/month/year of the century".
std::string Today()
{
    const plat::LocalTime t = plat::GetLocalTime();
    const int century = ((t.year - 1900) % 100 + 100) % 100; // 2100 gives 00, never a third digit
    char text[32];
    std::snprintf(text, sizeof text, "%02i/%02i/%02i", t.day, t.month, century);
    return text;
}

// The profile's "Name"; false for a profile without one.
bool NameOf(const enXml* profile, std::string& name)
{
    return profile->GetStringAttribute("Name", name);
}

// The name the searches compare: a profile without "Name" reads as "".
std::string NameOrEmpty(const enXml* profile)
{
    std::string name;
    NameOf(profile, name);
    return name;
}

// The broker node `path` emptied of its children, made when missing.
enXml* EmptyBrokerNode(const char* path)
{
    enXml* node = CBroker::Instance()->GetNode(path, true);
    while (enXml* child = node->m_pFirstChild)
        delete child; // leaves the list as it goes
    return node;
}

// Deletes and removes the first profile named `name`; a profile without a name is never
// replaced.
void RemoveNamed(std::vector<enXml*>& profiles, const std::string& name)
{
    const auto same = std::find_if(profiles.begin(), profiles.end(),
                                   [&name](const enXml* p)
                                   {
                                       std::string other;
                                       return NameOf(p, other) && other == name;
                                   });
    if (same != profiles.end())
    {
        delete *same;
        profiles.erase(same);
    }
}

// Copies of the children of `from` appended under `to`.
void CopyChildren(const enXml& from, enXml* to)
{
    for (const enXml* child = from.m_pFirstChild; child; child = child->m_pNextSibling)
        to->AppendChild(child->Clone());
}

// The player the current game belongs to: the broker's name, "autosave" when none is set (an
// empty name is a name).
std::string SaveName()
{
    std::string name;
    if (!CBroker::Instance()->GetStringSubParameter(kPlayerNameKey, name))
        name = "autosave";
    return name;
}

} // namespace

void gaGameManager::LoadProfiles()
{
    for (enXml* profile : m_Profiles)
        delete profile;
    m_Profiles.clear();
    if (!ReadUserFile(kRelativePath, {"profiles file", "no players", true},
                      [this](const std::string& path) { return ReadProfiles(path); }))
        CDebugLog::Instance()->Print(2, "Warning. Failed to load profiles.");
}

bool gaGameManager::ReadProfiles(const std::string& path)
{
    enXml root;
    if (!root.LoadFromFile(path) || !CheckXmlVersion(root))
        return false;
    if (root.m_Name.GetText() != "Profiles") // exactly
    {
        CDebugLog::Instance()->Print(1, "Profiles file has wrong format.");
        return false;
    }
    // Values out of the game's reach are taken into range here, so that the next save writes
    // them corrected; the file itself is sound and stays.
    const std::string file = StoredXmlPath(path);
    // Profiles are told apart by name, so names cut to what the name box takes stay apart: from
    // the names that fit and from each other.
    std::set<std::string> taken;
    for (const enXml* child = root.m_pFirstChild; child; child = child->m_pNextSibling)
    {
        std::string name;
        if (NameOf(child, name) && name.size() <= static_cast<std::size_t>(kMaxPlayerNameLength))
            taken.insert(name);
    }
    std::map<std::string, std::string> cutTo; // a long name of the file and the name it became first
    for (const enXml* child = root.m_pFirstChild; child; child = child->m_pNextSibling)
    {
        enXml* profile = child->Clone();
        std::string name;
        if (NameOf(profile, name) && name.size() > static_cast<std::size_t>(kMaxPlayerNameLength))
        {
            const std::string whole = name;
            CutPlayerNameApart(file, "the name of profile " + std::to_string(m_Profiles.size() + 1), name,
                               taken);
            cutTo.emplace(whole, name);
            profile->SetStringAttribute("Name", name);
        }
        KeepSavedGameInRange(file, *profile);
        m_Profiles.push_back(profile);
    }
    // The last active profile goes on naming the profile it named.
    if (root.GetStringAttribute("sLastActiveProfile", m_sLastActiveProfile))
    {
        const auto cut = cutTo.find(m_sLastActiveProfile);
        if (cut == cutTo.end())
            CutPlayerNameApart(file, "sLastActiveProfile", m_sLastActiveProfile, taken);
        else
        {
            LogPlayerNameCut(file, "sLastActiveProfile", m_sLastActiveProfile.size(), cut->second);
            m_sLastActiveProfile = cut->second;
        }
    }
    return true;
}

bool gaGameManager::SaveProfiles()
{
    if (SaveRefused("profiles"))
        return false;
    const std::string path = JoinPath(GetUserFolder(), kRelativePath);
    if (SaveRefusedForKeptFile("profiles file", StoredXmlPath(path)))
        return false; // the file the run could not read holds players it never saw
    CreateFolder(JoinPath(GetUserFolder(), "Profiles"));
    enXml root("Profiles");
    root.SetStringAttribute("sLastActiveProfile", m_sLastActiveProfile);
    for (const enXml* profile : m_Profiles)
    {
        enXml* copy = profile->Clone();
        copy->m_Name = CNameAtom("Profile");
        root.AppendChild(copy);
    }
    WriteXmlVersion(root);
    std::string why;
    if (root.SaveToFile(path, &why))
        return true;
    ReportFailedSave("profiles file", StoredXmlPath(path), why);
    return false;
}

void gaGameManager::InsertProfile(enXml* profile)
{
    std::string name;
    NameOf(profile, name);
    RemoveNamed(m_Profiles, name);
    PushProfileFront(profile);
}

void gaGameManager::PushProfileFront(enXml* profile)
{
    m_Profiles.insert(m_Profiles.begin(), profile);
    while (m_Profiles.size() > kMaxProfiles)
    {
        CDebugLog::Instance()->Print(2, "The oldest profile \"%s\" is dropped to keep %i profiles.",
                                     NameOrEmpty(m_Profiles.back()).c_str(), kMaxProfiles);
        delete m_Profiles.back();
        m_Profiles.pop_back();
    }
}

void gaGameManager::CreateProfile(const std::string& name)
{
    auto profile = std::make_unique<enXml>("Profile");
    profile->SetStringAttribute("Name", name);
    profile->SetIntAttribute("iLevel", 1);
    profile->SetStringAttribute("sTime", Today());
    // Removed first, so a list that held only this name counts as empty; removed once only, so
    // a list that holds the name twice (an edited file) keeps the second.
    RemoveNamed(m_Profiles, name);
    if (m_Profiles.empty())
        m_sLastActiveProfile = name;
    PushProfileFront(profile.release());
}

bool gaGameManager::RecreateProfile(const std::string& name)
{
    const int index = FindProfile(name);
    if (index < 0)
        return false;
    m_ProfilesBeforeNewGame.clear();
    for (const enXml* profile : m_Profiles)
        m_ProfilesBeforeNewGame.emplace_back(profile->Clone());
    m_sLastActiveBeforeNewGame = m_sLastActiveProfile;
    std::unique_ptr<enXml> buildings;
    if (const enXml* game = m_Profiles[static_cast<std::size_t>(index)]->FindChild("Game"))
        if (const enXml* kept = game->FindChild("Buildings"))
            buildings.reset(kept->Clone());
    CreateProfile(name);
    if (buildings)
    {
        enXml* profile = m_Profiles[static_cast<std::size_t>(FindProfile(name))];
        profile->AddChild("Game")->AppendChild(buildings.release());
    }
    return true;
}

void gaGameManager::PutBackProfilesBeforeNewGame(const char* why)
{
    if (m_ProfilesBeforeNewGame.empty())
        return;
    for (enXml* profile : m_Profiles)
        delete profile;
    m_Profiles.clear();
    for (std::unique_ptr<enXml>& profile : m_ProfilesBeforeNewGame)
        m_Profiles.push_back(profile.release());
    m_ProfilesBeforeNewGame.clear();
    m_sLastActiveProfile = m_sLastActiveBeforeNewGame;
    CDebugLog::Instance()->Print(1, "%s", why);
    SelectLastActiveProfile();
}

bool gaGameManager::SaveProfilesAtClose()
{
    PutBackProfilesBeforeNewGame("The program closed before the new game's level loaded: the profiles are "
                                 "saved as they were before it.");
    return SaveProfiles();
}

void gaGameManager::SaveProfile(const std::string& name)
{
    auto profile = std::make_unique<enXml>("Profile");
    profile->SetStringAttribute("Name", name);
    int level = m_iLevel > 0 ? m_iLevel : 0;
    // Saved after a finished picture puzzle, the game resumes at the next level. The last
    // puzzle has already put the level past the episode's end when it finishes the game: it is
    // not moved on twice.
    CAIGameLogic::tUnfinishedWin win;
    if (const CAIGameLogic* field = CAIGameLogic::s_pInstance)
    {
        bool puzzleComplete = false, finished = false;
        CBroker::Instance()->GetBoolSubParameter("Puzzle\\bComplete", puzzleComplete);
        CBroker::Instance()->GetBoolSubParameter("Game\\bFinished", finished);
        if (field->m_bLevelComplete && field->m_iPuzzleEntityID != -1 && puzzleComplete && !finished)
            ++level;
        // Saved while a won level waits for its level-complete dialog's close (the window closed
        // over it, say), the game resumes as that close would go on: at the level's puzzle or at
        // the next level, with the time bonus the countdown had still to count.
        win = field->UnfinishedWin();
        if (win.bWon && level >= 1)
            level = win.iResumeLevel;
    }
    profile->SetIntAttribute("iLevel", std::max(level, 1));
    profile->SetStringAttribute("sTime", Today());
    if (level >= 1) // a game runs
    {
        CBroker* broker = CBroker::Instance();
        if (const enXml* game = broker->FindNode("Game"))
        {
            enXml* saved = game->Clone();
            profile->AppendChild(saved);
            if (win.bWon && win.iTimeBonus != 0)
            {
                enXml* score = saved->FindChild("Score");
                if (!score)
                    score = saved->AddChild("Score");
                int points = 0;
                score->GetIntValue("iScore", points);
                score->SetIntValue("iScore", points + ScaledScore(win.iTimeBonus));
            }
        }
        if (const enXml* bonuses = broker->FindNode("Bonuses"))
            profile->AppendChild(bonuses->Clone());
        if (const CAIGameLogic* field = CAIGameLogic::s_pInstance)
            field->SaveState(profile->AddChild("GameLogic"));
        CBaloonHelp::Instance()->Save(profile->AddChild("BaloonHelp"));
    }
    InsertProfile(profile.release());
}

void gaGameManager::AutoSave()
{
    SaveProfile(SaveName());
    SaveProfiles();
}

void gaGameManager::AutoSaveOnExit()
{
    // Only while the play field's level stands won: before and while its level-complete dialog
    // is up (the save goes on from the win) and during its picture puzzle. In the middle of a
    // level the save of the level's start stands.
    if (CAIGameLogic::s_pInstance && CAIGameLogic::s_pInstance->m_bLevelComplete)
        AutoSave();
}

void gaGameManager::SelectProfile(int index)
{
    if (index < 0 || index >= static_cast<int>(m_Profiles.size()))
    {
        CDebugLog::Instance()->Print(2, "Warning: there is no profile %i to select (%i profiles).", index,
                                     static_cast<int>(m_Profiles.size()));
        return;
    }
    const enXml* profile = m_Profiles[static_cast<std::size_t>(index)];
    const std::string name = NameOrEmpty(profile);
    CBroker::Instance()->SetStringSubParameter(kPlayerNameKey, name);
    m_sLastActiveProfile = name;
    int level = 0;
    profile->GetIntAttribute("iLevel", level);
    m_iLevel = level > 0 ? level : 1;
    enXml* game = EmptyBrokerNode("Game");
    if (const enXml* saved = profile->FindChild("Game"))
        CopyChildren(*saved, game);
}

void gaGameManager::SelectLastActiveProfile()
{
    if (m_Profiles.empty())
        return;
    const int index = FindProfile(m_sLastActiveProfile);
    SelectProfile(index >= 0 ? index : 0);
}

void gaGameManager::DeleteProfile(const std::string& name)
{
    const int index = FindProfile(name);
    if (index < 0)
        return;
    delete m_Profiles[static_cast<std::size_t>(index)];
    m_Profiles.erase(m_Profiles.begin() + index);
    if (name != m_sLastActiveProfile)
        return;
    m_sLastActiveProfile.clear();
    if (!m_Profiles.empty())
        SelectProfile(0);
    else
        CBroker::Instance()->SetStringSubParameter(kPlayerNameKey, "");
}

void gaGameManager::LoadGame(int index)
{
    CBaloonHelp::Instance()->ResetAll();
    if (index == -1)
        index = FindProfile(GetPlayerName());
    if (index < 0 || index >= static_cast<int>(m_Profiles.size()))
        return;
    // A copy: the new scene's entities may save or change profiles while they are made.
    const std::unique_ptr<enXml> profile(m_Profiles[static_cast<std::size_t>(index)]->Clone());
    const std::string name = NameOrEmpty(profile.get());
    // A level no level file belongs to would leave the field empty under the HUD for good.
    int level = m_iLevel;
    bool refused = false;
    if (profile->GetIntAttribute("iLevel", level) && (level < 1 || level > kLevelsPerEpisode))
    {
        CDebugLog::Instance()->Print(1, "Warning! The saved game of \"%s\" is at level %i, outside 1..%i; level 1 is played.",
                                     name.c_str(), level, kLevelsPerEpisode);
        level = 1;
        refused = true;
    }
    m_iLevel = level;
    profile->GetIntAttribute("iDifficulty", m_iDifficulty);
    CBroker::Instance()->SetStringSubParameter(kPlayerNameKey, name);

    if (CFrontendManager::s_pInstance && CFrontendManager::s_pInstance->m_bStarted)
        CFrontendManager::s_pInstance->Stop();
    // At once, not through messages: the game scene exists when the saved state goes back.
    CSceneManager::Instance()->ResetScene();
    CSceneManager::Instance()->LoadScene("Game.xml");

    for (const char* subtree : {"Game", "Bonuses"})
        if (const enXml* saved = profile->FindChild(subtree))
            CopyChildren(*saved, EmptyBrokerNode(subtree));
    if (const enXml* balloons = profile->FindChild("BaloonHelp"))
        CBaloonHelp::Instance()->Load(balloons);
    // The field's state (its puzzle phase) belongs to the refused level.
    if (CAIGameLogic* field = CAIGameLogic::s_pInstance)
        if (const enXml* state = profile->FindChild("GameLogic"); state && !refused)
            field->LoadState(state);
}

bool gaGameManager::ProfileExists(const std::string& name) const
{
    return FindProfile(name) >= 0;
}

int gaGameManager::FindProfile(const std::string& name) const
{
    for (std::size_t i = 0; i < m_Profiles.size(); ++i)
        if (NameOrEmpty(m_Profiles[i]) == name)
            return static_cast<int>(i);
    return -1;
}

std::string gaGameManager::GetProfileName(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_Profiles.size()))
    {
        CDebugLog::Instance()->Print(2, "Warning: there is no profile %i to name (%i profiles).", index,
                                     static_cast<int>(m_Profiles.size()));
        return "";
    }
    return NameOrEmpty(m_Profiles[static_cast<std::size_t>(index)]);
}

std::string gaGameManager::GetPlayerName() const
{
    std::string name;
    CBroker::Instance()->GetStringSubParameter(kPlayerNameKey, name);
    return name;
}

bool gaGameManager::HasNoSavedGame(const std::string& name) const
{
    const int index = FindProfile(name);
    if (index < 0)
        return false;
    const enXml* game = m_Profiles[static_cast<std::size_t>(index)]->FindChild("Game");
    std::string lives;
    return !game || !game->GetStringValue("iLives", lives);
}
