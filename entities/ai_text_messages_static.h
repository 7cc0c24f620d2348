// The behaviour of a text label that shows short-lived messages: every "TextMessage" message
// (a localisation key and a lifetime in ticks, separated by ',' or ';') is translated and kept
// for its lifetime, and the label shows the live messages, newest on top, one per line.
#pragma once

#include "entities/ai.h"

#include <cstdint>
#include <string>
#include <vector>

class enXml;

class CAITextMessagesStatic : public C_AI
{
  public:
    struct tEntry
    {
        std::string m_sMessageText; // translated
        std::int32_t m_iTicksLeft = 0;
    };

    explicit CAITextMessagesStatic(const enXml* element);
    void Tick() override;
    // The owner's label text := the entries' texts, newest first, joined by line breaks.
    void UpdateText();

    std::vector<tEntry> m_Messages; // newest first
};
