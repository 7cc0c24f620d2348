// The local high-score table: reading and writing "\HighScores\HighScores.xml", insertion of a
// finished game's score and the broker's description of the last insertion (LastHighScore).
#include "game/progress/game_game_manager.h"

#include "app/failed_save.h"
#include "app/xml_version.h"
#include "core/broker.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/xml.h"
#include "game/progress/read_ranges.h"
#include "game/progress/user_file.h"
#include "platform/ascii.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{

constexpr const char* kRelativePath = "\\HighScores\\HighScores.xml";

// The table is best first, equal scores in the order the file gives them: a file written in
// another order (by hand, or by another program) is read into that order, and a file with more
// entries than the table holds keeps its best ones; the panel has a row for each entry and no more.
void OrderHighScores(const std::string& file, std::vector<CHighScoreEntry>& entries)
{
    const auto better = [](const CHighScoreEntry& a, const CHighScoreEntry& b)
    { return a.iScore > b.iScore; };
    if (!std::is_sorted(entries.begin(), entries.end(), better))
    {
        std::stable_sort(entries.begin(), entries.end(), better);
        CDebugLog::Instance()->Print(
            1, "Note: \"%s\" lists its entries out of order; they are read best first.", file.c_str());
    }
    const auto size = static_cast<std::size_t>(gaGameManager::kMaxHighScores);
    if (entries.size() <= size)
        return;
    CDebugLog::Instance()->Print(
        1, "Warning! \"%s\": the table holds %zu entries, more than %i; its best %i are taken instead.",
        file.c_str(), entries.size(), gaGameManager::kMaxHighScores, gaGameManager::kMaxHighScores);
    entries.resize(size);
}

} // namespace

void gaGameManager::LoadHighScores()
{
    m_HighScores.clear();
    if (!ReadUserFile(kRelativePath, {"high-score file", "an empty high-score table", true},
                      [this](const std::string& path) { return ReadHighScores(path); }))
        CDebugLog::Instance()->Print(2, "Warning. Failed to load High Scores.");
}

bool gaGameManager::ReadHighScores(const std::string& path)
{
    enXml root;
    if (!root.LoadFromFile(path) || !CheckXmlVersion(root))
        return false;
    if (!plat::EqualsNoCaseAscii(root.m_Name.GetText(), "HighScores"))
    {
        CDebugLog::Instance()->Print(1, "High Scores file has wrong format.");
        return false;
    }
    const std::string file = StoredXmlPath(path);
    std::vector<CHighScoreEntry> entries;
    for (const enXml* child = root.m_pFirstChild; child; child = child->m_pNextSibling)
    {
        CHighScoreEntry entry;
        child->GetStringValue("sName", entry.sName);
        child->GetIntValue("iLevel", entry.iLevel);
        child->GetIntValue("iScore", entry.iScore);
        entries.push_back(entry);
    }
    OrderHighScores(file, entries);
    for (std::size_t i = 0; i < entries.size(); ++i)
        CutPlayerName(file, "the name of high score " + std::to_string(i + 1), entries[i].sName);
    m_HighScores.insert(m_HighScores.end(), entries.begin(), entries.end());
    return true;
}

bool gaGameManager::SaveHighScores()
{
    if (SaveRefused("high-score"))
        return false;
    const std::string path = JoinPath(GetUserFolder(), kRelativePath);
    if (SaveRefusedForKeptFile("high-score file", StoredXmlPath(path)))
        return false; // the file the run could not read holds scores it never saw
    CreateFolder(JoinPath(GetUserFolder(), "HighScores"));
    enXml root("HighScores");
    for (const CHighScoreEntry& entry : m_HighScores)
    {
        enXml* element = root.AddChild("HighScore");
        element->SetStringValue("sName", entry.sName);
        element->SetIntValue("iLevel", entry.iLevel);
        element->SetIntValue("iScore", entry.iScore);
    }
    WriteXmlVersion(root);
    std::string why;
    if (root.SaveToFile(path, &why))
        return true;
    ReportFailedSave("high-score file", StoredXmlPath(path), why);
    return false;
}

void gaGameManager::AddHighScore()
{
    CBroker* broker = CBroker::Instance();
    std::string name;
    int score = 0;
    broker->GetStringSubParameter("Profile\\sPlayerName", name);
    broker->GetIntSubParameter("Game\\Score\\iScore", score);
    const int level = m_iLevel;

    const int found = HighScorePosition(score);
    if (found < 0)
        return;
    const auto position = static_cast<std::size_t>(found);
    m_HighScores.insert(m_HighScores.begin() + static_cast<std::ptrdiff_t>(position), {name, level, score});
    while (m_HighScores.size() > kMaxHighScores)
        m_HighScores.pop_back();

    broker->SetStringSubParameter("LastHighScore\\sName", name);
    broker->SetIntSubParameter("LastHighScore\\iLevel", level);
    broker->SetIntSubParameter("LastHighScore\\iScore", score);
    broker->SetIntSubParameter("LastHighScore\\iScorePosition", static_cast<int>(position));
    SaveHighScores();
}

int gaGameManager::HighScorePosition(int score) const
{
    // Before the first entry that is not better: a new score goes ahead of equal ones.
    std::size_t position = 0;
    while (position < m_HighScores.size() && m_HighScores[position].iScore > score)
        ++position;
    if (m_HighScores.size() >= kMaxHighScores && position == m_HighScores.size())
        return -1;
    return static_cast<int>(position);
}

void gaGameManager::EnableScorePublishing(bool enable)
{
    CBroker::Instance()->SetBoolSubParameter("LastHighScore\\bEnablePublishing", enable);
}

int gaGameManager::GetLastScorePosition() const
{
    int position = 0;
    CBroker::Instance()->GetIntSubParameter("LastHighScore\\iScorePosition", position);
    return position;
}

void gaGameManager::ClearLastHighScore()
{
    if (enXml* node = CBroker::Instance()->FindNode("LastHighScore"))
        delete node; // leaves its parent's children as it goes
}

bool HasLastHighScore()
{
    int position = 0;
    return CBroker::Instance()->GetIntSubParameter("LastHighScore\\iScorePosition", position);
}

bool IsScorePublishingEnabled()
{
    bool enabled = false;
    CBroker::Instance()->GetBoolSubParameter("LastHighScore\\bEnablePublishing", enabled);
    return enabled;
}
