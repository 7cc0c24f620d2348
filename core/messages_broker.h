// The message queue through which parts of the program ask each other for work: a message is a
// type number and one argument text ("LoadScene(Game.xml)"). Posts join the pending list; once
// per tick, at the start of the entity manager's update, Update empties the current list and
// moves the single oldest pending message into it. Readers walk m_CurrentMessages during their
// own tick and act on the types they own, so every reader sees each message exactly once and a
// burst of k posts takes k ticks to pass.
#pragma once

#include "core/name_atom.h"
#include "core/singleton.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class enXml;

// Message types. The numbers are fixed: 1000 and up belong to the game's dialogs.
enum eMessageType : std::int32_t
{
    MT_Unknown = 0,
    MT_ResetScene = 1,
    MT_LoadScene = 2,
    MT_LoadLevel = 3,
    MT_ClearLevel = 4,
    MT_StopGame = 5,
    MT_LoadGame = 6,
    MT_PauseGame = 7,
    MT_ReplayLastEpisode = 8,
    MT_ExitApplication = 9,
    MT_FrontendStart = 10,
    MT_FrontendStop = 11,
    MT_FrontendSwitchDialog = 12,
    MT_ButtonPressed = 13,
    MT_OpenAffiliateLink = 14,
    MT_OpenHighScoreLink = 15,
    MT_OpenLocalLink = 16,
    MT_OpenWebLink = 17,
    MT_MusicStart = 18,
    MT_MusicStop = 19,
    MT_TextMessage = 20,
    MT_ConfirmReplaceProfile = 1000,
    MT_ConfirmDeleteProfile = 1001,
    MT_FadingFinished = 1002,
};

struct tMessageName
{
    const char* m_Name;
    std::int32_t m_Number;
};

// The names a message text may use, searched in this order ignoring ASCII case; ends with a
// null name.
extern const tMessageName g_MessageNames[];

class CMessagesBroker : public tmSingleton<CMessagesBroker>
{
  public:
    struct tMessage
    {
        tMessage() = default;
        tMessage(std::int32_t type, const std::string& argument) : m_Type(type), m_Argument(argument) {}

        std::int32_t m_Type = MT_Unknown;
        std::string m_Argument;
    };

    virtual ~CMessagesBroker() = default;

    // "Name" or "Name(argument)", the name matched ignoring case. An empty text gives type 0
    // quietly; anything else that does not parse gives type 0 with a warning in the log.
    static tMessage ParseMessage(const std::string& text);

    void Post(const std::string& text);
    void PostParsed(const tMessage& message);
    void PostList(const std::vector<tMessage>& messages);
    // For every child of `element` named exactly `tag` (the same interned name, case included),
    // in order, parses the child's own "Value" text and appends the message to `out`.
    static void ReadMessageList(const enXml* element, const CNameAtom& tag, std::vector<tMessage>& out);

    // The once-per-tick advance: the current list is emptied and the oldest pending message,
    // if any, becomes the only current one.
    void Update();

    std::list<tMessage> m_CurrentMessages;
    std::list<tMessage> m_PendingMessages; // oldest first
};
