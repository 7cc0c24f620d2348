// The level manager: level loading with its log lines, and the statistics document.
#include "game/field/level_manager.h"

#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/messages_broker.h"
#include "core/name_atom.h"
#include "core/xml.h"
#include "game/field/seconds_to_ticks.h"
#include "platform/ascii.h"

#include <cstdio>

namespace
{
bool NamedExactly(const enXml* node, const char* name)
{
    return CNameAtom::CompareText(node->m_Name, name) == 0;
}

bool LogResult(bool loaded, bool quiet)
{
    if (!quiet)
        CDebugLog::Instance()->Print(1, "Load level: %s", loaded ? "Success" : "Failed!");
    return loaded;
}

// Holds a level's value to low..high, saying so when it was outside.
void HoldToRange(int& value, const char* name, int low, int high, int episode, int level)
{
    if (value >= low && value <= high)
        return;
    const int held = value < low ? low : high;
    CDebugLog::Instance()->Print(
        1, "Warning! %s %i of the level stats (Episode %i Level %i) is outside %i..%i; %i is used.", name, value,
        episode, level, low, high, held);
    value = held;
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

bool CLevelManager::LoadLevel(int episode, int level, bool quiet)
{
    if (!quiet)
        CDebugLog::Instance()->Print(1, "Load level: Episode %i, Level %i", episode, level);
    if (episode == -1 || level == -1)
        return LogResult(false, quiet);
    char name[64];
    std::snprintf(name, sizeof name, "e%il%i.xml", episode, level);
    return Load(name, quiet);
}

bool CLevelManager::LoadLevelFile(const std::string& name, bool quiet)
{
    if (!quiet)
        CDebugLog::Instance()->Print(1, "Load level: %s", name.c_str());
    return Load(name, quiet);
}

bool CLevelManager::Load(const std::string& name, bool quiet)
{
    // A quiet retry of a missing document reads nothing, so no failed read is logged again.
    if (quiet && !CLevel::FileExists(name))
        return false;
    return LogResult(m_Level.LoadFile(name, quiet), quiet);
}

CLevelStats* CLevelManager::GetLevelStats(int episode, int level)
{
    const auto e = static_cast<unsigned>(episode);
    const auto l = static_cast<unsigned>(level);
    if (e >= m_Stats.size() || l >= m_Stats[e].size())
        return nullptr;
    return &m_Stats[e][l];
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
    enXml document;
    if (!document.LoadFromFile(path))
        return;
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
        ReadEpisode(episode, expected);
    }
}

void CLevelManager::ReadEpisode(const enXml* episode, int episodeNumber)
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
        if (level->GetFloatValue("fFaloffComboDelay", value))
            stats.fFaloffComboDelay = SecondsToTicks(value);
        else
            all = false;
        if (level->GetFloatValue("fTimeOutTime", value))
            stats.fTimeOutTime = SecondsToTicks(value);
        else
            all = false;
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
        HoldToRange(stats.iNumColors, "iNumColors", 1, kMaxColors, episodeNumber, expected);
        HoldToRange(stats.iTime, "iTime", 0, kMaxTime, episodeNumber, expected);
        levels.push_back(stats);
    }
}
