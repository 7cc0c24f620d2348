// On-screen text messages: "TextMessage(key,lifetime)" shown translated in every text label
// with CAITextMessagesStatic, newest line on top, for lifetime - 1 frames.
#include "core/localisation.h"
#include "entities/ai_text_messages_static.h"
#include "tests/entities/behaviour_fixture.h"

#include <string>
#include <vector>

namespace
{

class TextMessagesTest : public BehaviourTest
{
  protected:
    TextMessagesTest()
    {
        CLocalisation::DestroyInstance();
        enXml root("Localisation");
        enXml* hello = root.AddChild("Translator");
        hello->SetStringAttribute("String", "HELLO");
        hello->SetStringAttribute("LocalString", "Bonjour");
        CLocalisation::Instance()->LoadFromTree(root);
    }
    ~TextMessagesTest() override { CLocalisation::DestroyInstance(); }

    CEntity* Board(const std::string& name = "Board")
    {
        return LabelEntity(AI("CAITextMessagesStatic"), name);
    }
    static void Post(const std::string& text) { CMessagesBroker::Instance()->Post(text); }

    // The label's text after each of `ticks` ticks.
    std::vector<std::string> Texts(const CEntity* e, int ticks)
    {
        std::vector<std::string> out;
        for (int i = 0; i < ticks; ++i)
        {
            Tick();
            out.push_back(e->m_sText);
        }
        return out;
    }
};

TEST_F(TextMessagesTest, AMessageShowsForOneFrameLessThanItsLifetime)
{
    CEntity* board = Board();
    ASSERT_NE(board, nullptr);
    Post("TextMessage(HELLO,3)");
    EXPECT_EQ(Texts(board, 4), (std::vector<std::string>{"Bonjour", "Bonjour", "", ""}));
}

TEST_F(TextMessagesTest, ArgumentsThatNeverShow)
{
    struct Case
    {
        const char* text;
        bool entry; // an entry comes and goes in the same tick, rewriting the label
    };
    const Case cases[] = {
        {"TextMessage(HELLO)", true},   {"TextMessage(HELLO,soon)", true}, {"TextMessage(,,5)", true},
        {"TextMessage(HELLO;1)", true}, {"TextMessage(HELLO,-4)", true},   {"TextMessage(,;)", false},
        {"TextMessage", false},
    };
    for (const Case& c : cases)
    {
        ResetServices();
        CEntity* board = Board();
        ASSERT_NE(board, nullptr);
        board->m_sText = "untouched";
        Post(c.text);
        const std::string expected = c.entry ? "" : "untouched";
        EXPECT_EQ(Texts(board, 2), (std::vector<std::string>{expected, expected})) << c.text;
    }
}

TEST_F(TextMessagesTest, NewestLineOnTopAndEveryBoardShowsEveryMessage)
{
    CEntity* first = Board("First");
    CEntity* second = Board("Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Post("TextMessage(HELLO,4)");
    Post("TextMessage(Untranslated;3)");
    Post("TextMessage(Third,100,ignored)");
    const std::vector<std::string> expected = {"Bonjour", "Untranslated\nBonjour",
                                               "Third\nUntranslated\nBonjour", "Third"};
    EXPECT_EQ(Texts(first, 4), expected);
    EXPECT_EQ(second->m_sText, "Third");

    // The label is rewritten only when an entry comes or goes.
    first->m_sText = "other";
    Tick();
    EXPECT_EQ(first->m_sText, "other");
}

TEST_F(TextMessagesTest, LongJoinedTextsAreKeptWhole)
{
    CEntity* board = Board();
    ASSERT_NE(board, nullptr);
    const std::string longKey(1500, 'x');
    Post("TextMessage(" + longKey + ",50)");
    Post("TextMessage(" + longKey + ",50)");
    Tick();
    Tick();
    EXPECT_EQ(board->m_sText, longKey + "\n" + longKey);
}

} // namespace
