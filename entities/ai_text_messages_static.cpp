#include "entities/ai_text_messages_static.h"

#include "core/localisation.h"
#include "core/messages_broker.h"
#include "core/split_string.h"
#include "entities/entity.h"

#include <algorithm>
#include <cstdlib>

CAITextMessagesStatic::CAITextMessagesStatic(const enXml*) {}

void CAITextMessagesStatic::Tick()
{
    if (!m_pOwner)
        return;
    std::vector<std::string> pieces;
    for (const CMessagesBroker::tMessage& message : CMessagesBroker::Instance()->m_CurrentMessages)
    {
        if (message.m_Type != MT_TextMessage)
            continue;
        SplitString(message.m_Argument, ",;", pieces);
        if (pieces.empty())
            continue;
        tEntry entry;
        entry.m_sMessageText = CLocalisation::Instance()->TranslateString(pieces[0]);
        // A lifetime that is no number, or none, counts as 0; negative ones go as soon as 0 does
        // and huge ones are held to the int range.
        const long ticks = pieces.size() > 1 ? std::strtol(pieces[1].c_str(), nullptr, 10) : 0;
        entry.m_iTicksLeft = static_cast<std::int32_t>(std::clamp<long>(ticks, 0, INT32_MAX));
        m_Messages.insert(m_Messages.begin(), std::move(entry));
        UpdateText();
    }

    // In the tick it arrives a message is already counted down once.
    const std::size_t before = m_Messages.size();
    for (auto it = m_Messages.begin(); it != m_Messages.end();)
    {
        if (--it->m_iTicksLeft <= 0)
            it = m_Messages.erase(it);
        else
            ++it;
    }
    if (m_Messages.size() != before)
        UpdateText();
}

void CAITextMessagesStatic::UpdateText()
{
    if (!m_pOwner)
        return;
    std::string text;
    for (std::size_t i = 0; i < m_Messages.size(); ++i)
    {
        if (i > 0)
            text += '\n';
        text += m_Messages[i].m_sMessageText;
    }
    m_pOwner->m_sText = std::move(text);
}
