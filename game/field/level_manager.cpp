// The level manager: level loading with its log lines, and the statistics document.
#include "game/field/level_manager.h"

#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/group_file.h"
#include "core/messages_broker.h"
#include "core/name_atom.h"
#include "core/xml.h"
#include "core/xml_cache.h"
#include "game/field/seconds_to_ticks.h"
#include "platform/ascii.h"

#include <cstdio>

namespace
{
bool NamedExactly(const enXml* node, const char* name)
{
    return CNameAtom::CompareText(node->m_Name, name) == 0;
}

// The least the game reads from the statistics: a level of an episode. Without one every level
// is played on the defaults (five colours from the first).
std::string HoldsNoLevel(const enXml& document)
{
    if (plat::EqualsNoCaseAscii(document.m_Name.GetText(), "LevelsStats"))
        for (const enXml* episode = document.GetFirstChild(); episode; episode = episode->GetNextSibling())
            for (const enXml* level = NamedExactly(episode, "Episode") ? episode->GetFirstChild() : nullptr;
                 level; level = level->GetNextSibling())
                if (NamedExactly(level, "Level"))
                    return {};
    return "it holds no level";
}

bool LogResult(bool loaded, bool quiet)
{
    if (!quiet)
        CDebugLog::Instance()->Print(1, "Load level: %s", loaded ? "Success" : "Failed!");
    return loaded;
}

// Holds a level's value to low..high, saying so when it was outside.
void HoldToRange(int& value, const char* name, int low, int high, int episode, int level,
                 const std::string& file)
{
    if (value >= low && value <= high)
        return;
    const int held = value < low ? low : high;
    CDebugLog::Instance()->Print(
        1, "Warning! %s %i of the level stats (Episode %i Level %i) is outside %i..%i; %i is used. (%s)",
        name, value, episode, level, low, high, held, file.c_str());
    value = held;
}

// A time in seconds that the field counts in ticks: read into 0 .. the longest time the ticks
// can count, so that neither a count of ticks nor a count rounded up to whole seconds leaves the
// int. Not a number keeps the key's default. False when the level does not hold the key.
bool ReadTicks(const enXml* level, const char* key, int& ticks, int episode, int number,
               const std::string& file)
{
    float seconds = 0.0f;
    if (!level->GetFloatValue(key, seconds))
        return false;
    const float longest = static_cast<float>(CLevelManager::kMaxTime);
    if (seconds >= 0.0f && seconds <= longest)
    {
        ticks = SecondsToTicks(seconds);
        return true;
    }
    if (seconds == seconds)
        ticks = SecondsToTicks(seconds < 0.0f ? 0.0f : longest);
    CDebugLog::Instance()->Print(
        1, "Warning! %s %g of the level stats (Episode %i Level %i) is outside 0..%i; %.9g is used. (%s)",
        key, static_cast<double>(seconds), episode, number, CLevelManager::kMaxTime,
        static_cast<double>(ticks) / 60.0, file.c_str());
    return true;
}

// Reads one value into `field`; false when the level does not hold it.
bool ReadInt(const enXml* level, const char* key, int& field)
{
    return level->GetIntValue(key, field);
}
} // namespace

CLevelManager::CLevelManager()
{
    m_Level.Reset();
    LoadStats(MakeFullPath("Levels\\Stats.xml"));
}

bool CLevelManager::LoadLevel(int episode, int level, bool quiet, std::string* why)
{
    if (!quiet)
        CDebugLog::Instance()->Print(1, "Load level: Episode %i, Level %i", episode, level);
    if (episode == -1 || level == -1)
        return LogResult(false, quiet);
    char name[64];
    std::snprintf(name, sizeof name, "e%il%i.xml", episode, level);
    return Load(name, quiet, why);
}

bool CLevelManager::LoadLevelFile(const std::string& name, bool quiet, std::string* why)
{
    if (!quiet)
        CDebugLog::Instance()->Print(1, "Load level: %s", name.c_str());
    return Load(name, quiet, why);
}

bool CLevelManager::Load(const std::string& name, bool quiet, std::string* why)
{
    // A quiet retry of a missing document reads nothing, so no failed read is logged again.
    if (quiet && !CLevel::FileExists(name))
        return false;
    return LogResult(m_Level.LoadFile(name, quiet, why), quiet);
}

CLevelStats* CLevelManager::GetLevelStats(int episode, int level)
{
    const auto e = static_cast<unsigned>(episode);
    const auto l = static_cast<unsigned>(level);
    if (e >= m_Stats.size() || l >= m_Stats[e].size())
        return nullptr;
    return &m_Stats[e][l];
}

CLevelStats* CLevelManager::GetLevelStatsOrDefaults(int episode, int level)
{
    if (episode < 0 || level < 0)
        return nullptr;
    if (CLevelStats* stats = GetLevelStats(episode, level))
        return stats;
    const auto key = std::make_pair(episode, level);
    auto found = m_DefaultStats.find(key);
    if (found != m_DefaultStats.end())
        return &found->second;
    // Without statistics the level would start with no ball and end in "No more moves" again and
    // again until every life is gone.
    const int world = level / kLevelsPerWorld;
    CDebugLog::Instance()->Print(
        1,
        "Warning! The level stats hold no Episode %i Level %i; the defaults of a level of "
        "world %i are used. (%s)",
        episode + 1, level + 1, world + 1, m_sStatsPath.c_str());
    return &m_DefaultStats.emplace(key, WorldDefaults(world)).first->second;
}

CLevelStats CLevelManager::WorldDefaults(int world)
{
    CLevelStats stats;
    stats.iNumColors = 5;
    stats.iMaxCountersPerRing = 0;
    stats.iMaxCountersPerLevel = 0;
    stats.iNumStepsForNewCounter = 0;
    stats.iMaxBonusesPerLevel = 0;
    stats.iNumStepsForNewBonus = 0;
    stats.iTime = 240;
    stats.fFalloffSpeedB = 3.0f / 60.0f;
    stats.fFalloffSpeedK = 0.5f / 60.0f;
    stats.fFaloffComboDelay = SecondsToTicks(2.0f);
    stats.fTimeOutTime = SecondsToTicks(6.0f);
    // The world's music, or the first world's where the world has none of its own.
    for (int w : {world, 0})
    {
        const std::string name = "action_world" + std::to_string(w + 1) + ".ogg";
        const std::string path = GetExeFolder() + "Music\\" + name;
        std::uint32_t offset = 0, size = 0;
        if (PathExists(path) || CGroupFile::Instance()->GetFileLocation(path, offset, size))
        {
            stats.sLevelMusic = name;
            break;
        }
    }
    return stats;
}

void CLevelManager::HandleMessages()
{
    for (const CMessagesBroker::tMessage& message : CMessagesBroker::Instance()->m_CurrentMessages)
        if (message.m_Type == MT_ResetScene)
            m_Level.Reset();
}

void CLevelManager::LoadStats(const std::string& path)
{
    m_Stats.clear();
    m_DefaultStats.clear();
    m_sStatsPath = path;
    CXmlCache::tAsk ask;
    ask.m_Least = HoldsNoLevel;
    const enXml* tree = CXmlCache::Instance()->Load(path, ask);
    if (!tree)
        return; // the cache has said why
    const enXml& document = *tree;
    if (!plat::EqualsNoCaseAscii(document.m_Name.GetText(), "LevelsStats"))
    {
        CDebugLog::Instance()->Print(
            1, "Error! Levels stats xml has wrong format (name must be \"LevelsStats\".");
        return;
    }
    int expected = 0;
    for (const enXml* episode = document.GetFirstChild(); episode; episode = episode->GetNextSibling())
    {
        ++expected; // skipped children count too
        if (!NamedExactly(episode, "Episode"))
        {
            CDebugLog::Instance()->Print(1,
                                         "Error! Levels stats xml has wrong format (tag name must be "
                                         "\"Episode\" found \"%s\". Skipping.",
                                         episode->m_Name.c_str());
            continue;
        }
        int number = -1;
        episode->GetIntAttribute("Number", number);
        if (number != expected)
            CDebugLog::Instance()->Print(
                1,
                "Warning! Levels stats xml has wrong format Episode number must be %i "
                "found %i. This may cause problems! ",
                expected, number);
        m_Stats.emplace_back();
        ReadEpisode(episode, expected, path);
    }
}

void CLevelManager::ReadEpisode(const enXml* episode, int episodeNumber, const std::string& file)
{
    std::vector<CLevelStats>& levels = m_Stats.back();
    int expected = 0;
    for (const enXml* level = episode->GetFirstChild(); level; level = level->GetNextSibling())
    {
        ++expected;
        if (!NamedExactly(level, "Level"))
        {
            CDebugLog::Instance()->Print(1,
                                         "Error! Levels stats xml has wrong format (tag name must be "
                                         "\"Level\" found \"%s\". Skipping.",
                                         level->m_Name.c_str());
            continue;
        }
        int number = -1;
        level->GetIntAttribute("Number", number);
        if (number != expected)
            CDebugLog::Instance()->Print(1,
                                         "Warning! Levels stats xml has wrong format Level number must be %i "
                                         "found %i. This may cause problems! ",
                                         expected, number);
        CLevelStats stats;
        bool all = true;
        all &= ReadInt(level, "iNumColors", stats.iNumColors);
        all &= ReadInt(level, "iMaxCountersPerRing", stats.iMaxCountersPerRing);
        all &= ReadInt(level, "iMaxCountersPerLevel", stats.iMaxCountersPerLevel);
        all &= ReadInt(level, "iNumStepsForNewCounter", stats.iNumStepsForNewCounter);
        all &= ReadInt(level, "iMaxBonusesPerLevel", stats.iMaxBonusesPerLevel);
        all &= ReadInt(level, "iNumStepsForNewBonus", stats.iNumStepsForNewBonus);
        all &= ReadInt(level, "iTime", stats.iTime);
        float value = 0.0f;
        if (level->GetFloatValue("fFalloffSpeedB", value))
            stats.fFalloffSpeedB = value / 60.0f;
        else
            all = false;
        if (level->GetFloatValue("fFalloffSpeedK", value))
            stats.fFalloffSpeedK = value / 60.0f;
        else
            all = false;
        all &= ReadTicks(level, "fFaloffComboDelay", stats.fFaloffComboDelay, episodeNumber, expected, file);
        all &= ReadTicks(level, "fTimeOutTime", stats.fTimeOutTime, episodeNumber, expected, file);
        level->GetStringValue("sPuzzleName", stats.sPuzzleName); // may be missing freely
        all &= level->GetStringValue("sLevelMusic", stats.sLevelMusic);
        if (!all)
            CDebugLog::Instance()->Print(
                1,
                "Warning! Not enough actual parameters for the level stats (Episode %i "
                "Level %i). This may cause problems!",
                episodeNumber, expected);
        // The colour tables of the field have seven entries and colour 8 marks the field-bonus
        // balls: a count outside 1..7 would run past them.
        HoldToRange(stats.iNumColors, "iNumColors", 1, kMaxColors, episodeNumber, expected, file);
        HoldToRange(stats.iTime, "iTime", 0, kMaxTime, episodeNumber, expected, file);
        levels.push_back(stats);
    }
}
