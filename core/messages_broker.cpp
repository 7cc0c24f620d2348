#include "core/messages_broker.h"
#include "platform/ascii.h"

#include "core/debug_log.h"
#include "core/split_string.h"
#include "core/xml.h"

const tMessageName g_MessageNames[] = {
    {"Unknown", MT_Unknown},
    {"ResetScene", MT_ResetScene},
    {"LoadScene", MT_LoadScene},
    {"LoadLevel", MT_LoadLevel},
    {"ClearLevel", MT_ClearLevel},
    {"StopGame", MT_StopGame},
    {"LoadGame", MT_LoadGame},
    {"PauseGame", MT_PauseGame},
    {"ReplayLastEpisode", MT_ReplayLastEpisode},
    {"ConfirmReplaceProfile", MT_ConfirmReplaceProfile},
    {"ConfirmDeleteProfile", MT_ConfirmDeleteProfile},
    {"ExitApplication", MT_ExitApplication},
    {"FrontendStart", MT_FrontendStart},
    {"FrontendStop", MT_FrontendStop},
    {"FrontendSwitchDialog", MT_FrontendSwitchDialog},
    {"ButtonPressed", MT_ButtonPressed},
    {"OpenAffiliateLink", MT_OpenAffiliateLink},
    {"OpenHighScoreLink", MT_OpenHighScoreLink},
    {"OpenLocalLink", MT_OpenLocalLink},
    {"OpenWebLink", MT_OpenWebLink},
    {"MusicStart", MT_MusicStart},
    {"MusicStop", MT_MusicStop},
    {"TextMessage", MT_TextMessage},
    {"FadingFinished", MT_FadingFinished},
    {nullptr, 0},
};

namespace
{
const tMessageName* FindMessageName(const std::string& name)
{
    for (const tMessageName* entry = g_MessageNames; entry->m_Name; ++entry)
        if (plat::EqualsNoCaseAscii(name, entry->m_Name))
            return entry;
    return nullptr;
}
} // namespace

CMessagesBroker::tMessage CMessagesBroker::ParseMessage(const std::string& text)
{
    if (text.empty())
        return tMessage();
    std::vector<std::string> pieces;
    SplitString(text, "()", pieces);
    if (pieces.size() == 1 || pieces.size() == 2)
    {
        if (const tMessageName* entry = FindMessageName(pieces[0]))
            return tMessage(entry->m_Number, pieces.size() == 2 ? pieces[1] : std::string());
    }
    CDebugLog::Instance()->Print(2, "WARNING! Failed to parse the following message: \"%s\"", text.c_str());
    return tMessage();
}

void CMessagesBroker::Post(const std::string& text)
{
    m_PendingMessages.push_back(ParseMessage(text));
}

void CMessagesBroker::PostParsed(const tMessage& message)
{
    m_PendingMessages.push_back(message);
}

void CMessagesBroker::PostList(const std::vector<tMessage>& messages)
{
    m_PendingMessages.insert(m_PendingMessages.end(), messages.begin(), messages.end());
}

void CMessagesBroker::ReadMessageList(const enXml* element, const CNameAtom& tag, std::vector<tMessage>& out)
{
    if (!element)
        return;
    for (const enXml* child = element->GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child->m_Name != tag)
            continue;
        std::string text;
        child->GetOwnStringValue(text);
        out.push_back(ParseMessage(text));
    }
}

void CMessagesBroker::Update()
{
    m_CurrentMessages.clear();
    if (!m_PendingMessages.empty())
        m_CurrentMessages.splice(m_CurrentMessages.end(), m_PendingMessages, m_PendingMessages.begin());
}
