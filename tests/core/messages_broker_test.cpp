#include "core/debug_log.h"
#include "core/messages_broker.h"
#include "core/xml.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace
{

using tMessage = CMessagesBroker::tMessage;

class MessagesBrokerTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        CMessagesBroker::DestroyInstance();
        CDebugLog::DestroyInstance();
        CDebugLog::Instance()->Init();
        CDebugLog::Instance()->SetLevel(2);
    }
    void TearDown() override
    {
        CMessagesBroker::DestroyInstance();
        CDebugLog::DestroyInstance();
    }

    std::string Log() const { return exe.ReadFile("DebugLogs/Debug0000.log"); }
    static int CountOf(const std::string& text, const std::string& part)
    {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }

    CMessagesBroker& M() { return *CMessagesBroker::Instance(); }

    // The current list after one advance, as "type:argument" texts.
    std::vector<std::string> Tick()
    {
        M().Update();
        std::vector<std::string> out;
        for (const tMessage& m : M().m_CurrentMessages)
            out.push_back(std::to_string(m.m_Type) + ":" + m.m_Argument);
        return out;
    }

    TempExeFolder exe;
};

using Texts = std::vector<std::string>;

} // namespace

TEST_F(MessagesBrokerTest, ParseTable)
{
    struct
    {
        const char* text;
        int type;
        const char* argument;
        bool warns;
    } cases[] = {
        {"LoadScene(Game.xml)", MT_LoadScene, "Game.xml", false},
        {"LoadLevel(1,1)", MT_LoadLevel, "1,1", false},
        {"FrontendStop", MT_FrontendStop, "", false},
        {"FrontendStop()", MT_FrontendStop, "", false},
        {"frontendstop", MT_FrontendStop, "", false},
        {"MusicStart(Menu)", MT_MusicStart, "Menu", false},
        {"musicSTART(Menu)", MT_MusicStart, "Menu", false},
        {"ConfirmDeleteProfile(2)", MT_ConfirmDeleteProfile, "2", false},
        {"FadingFinished", MT_FadingFinished, "", false},
        {"TextMessage(HELLO;120)", MT_TextMessage, "HELLO;120", false},
        {"Unknown(x)", MT_Unknown, "x", false},
        {"", MT_Unknown, "", false},
        {"Bogus(1)", MT_Unknown, "", true},
        {"(Game.xml)", MT_Unknown, "", true},
        {"A(b)(c)", MT_Unknown, "", true},
        {"LoadScene (Game.xml)", MT_Unknown, "", true},
        {"()", MT_Unknown, "", true},
        {"LoadSceneX", MT_Unknown, "", true},
        {"%s%n%s(x)", MT_Unknown, "", true},
    };
    for (const auto& c : cases)
    {
        const std::string before = Log();
        const tMessage m = CMessagesBroker::ParseMessage(c.text);
        EXPECT_EQ(m.m_Type, c.type) << c.text;
        EXPECT_EQ(m.m_Argument, c.argument) << c.text;
        const std::string logged = Log().substr(before.size());
        const std::string warning =
            std::string("WARNING! Failed to parse the following message: \"") + c.text + "\"";
        EXPECT_EQ(logged.find(warning) != std::string::npos, c.warns) << c.text << "\n" << logged;
    }
}

TEST_F(MessagesBrokerTest, EveryNameOfTheTableParsesToItsNumber)
{
    std::set<int> numbers;
    int count = 0;
    for (const tMessageName* e = g_MessageNames; e->m_Name; ++e, ++count)
    {
        EXPECT_EQ(CMessagesBroker::ParseMessage(e->m_Name).m_Type, e->m_Number) << e->m_Name;
        numbers.insert(e->m_Number);
    }
    EXPECT_EQ(count, 24);
    EXPECT_EQ(numbers.size(), 24u);
    EXPECT_EQ(CMessagesBroker::ParseMessage("ExitApplication").m_Type, 9);
    EXPECT_EQ(CMessagesBroker::ParseMessage("ConfirmReplaceProfile").m_Type, 1000);
}

TEST_F(MessagesBrokerTest, OneMessagePerTickOldestFirst)
{
    EXPECT_EQ(Tick(), Texts{}); // nothing pending: the current list stays empty

    M().Post("LoadScene(Game.xml)");
    M().Post("MusicStart(Menu)");
    M().PostParsed(tMessage(MT_ButtonPressed, "Ok"));
    EXPECT_TRUE(M().m_CurrentMessages.empty()); // posts never reach readers in the same tick
    EXPECT_EQ(Tick(), Texts{"2:Game.xml"});
    EXPECT_EQ(Tick(), Texts{"18:Menu"});
    EXPECT_EQ(Tick(), Texts{"13:Ok"});
    EXPECT_EQ(Tick(), Texts{});

    // An unparsable text still takes its tick, as type 0.
    M().Post("Bogus(1)");
    M().PostList({tMessage(MT_StopGame, ""), tMessage(MT_LoadLevel, "1,2")});
    EXPECT_EQ(Tick(), Texts{"0:"});
    EXPECT_EQ(Tick(), Texts{"5:"});
    EXPECT_EQ(Tick(), Texts{"3:1,2"});
    EXPECT_EQ(Tick(), Texts{});
}

TEST_F(MessagesBrokerTest, APostMadeWhileReadingBecomesCurrentLater)
{
    M().Post("FrontendStart");
    M().Post("FrontendStop");
    M().Update();
    // A reader reacting to the current message posts a new one.
    for (const tMessage& m : M().m_CurrentMessages)
        if (m.m_Type == MT_FrontendStart)
            M().Post("FrontendSwitchDialog(Main)");
    ASSERT_EQ(M().m_CurrentMessages.size(), 1u);
    EXPECT_EQ(M().m_CurrentMessages.front().m_Type, MT_FrontendStart);
    EXPECT_EQ(Tick(), Texts{"11:"});
    EXPECT_EQ(Tick(), Texts{"12:Main"});
}

TEST_F(MessagesBrokerTest, ReadMessageListMatchesTheTagExactly)
{
    enXml element("CAIButton");
    element.AddChild("sMessage")->SetStringAttribute("Value", "LoadScene(Game.xml)");
    element.AddChild("SMESSAGE")->SetStringAttribute("Value", "StopGame");
    element.AddChild("sOther")->SetStringAttribute("Value", "StopGame");
    element.AddChild("sMessage"); // no Value: an empty text, type 0, no warning
    element.AddChild("sMessage")->SetStringAttribute("Value", "musicstop");

    std::vector<tMessage> list{tMessage(MT_PauseGame, "kept")};
    CMessagesBroker::ReadMessageList(&element, CNameAtom("sMessage"), list);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].m_Type, MT_PauseGame); // appended after what was there
    EXPECT_EQ(list[1].m_Type, MT_LoadScene);
    EXPECT_EQ(list[1].m_Argument, "Game.xml");
    EXPECT_EQ(list[2].m_Type, MT_Unknown);
    EXPECT_EQ(list[3].m_Type, MT_MusicStop);
    EXPECT_EQ(CountOf(Log(), "WARNING!"), 0);

    CMessagesBroker::ReadMessageList(nullptr, CNameAtom("sMessage"), list);
    EXPECT_EQ(list.size(), 4u);
}
