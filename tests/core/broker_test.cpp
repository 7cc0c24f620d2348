#include "core/broker.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

class BrokerTest : public testing::Test
{
  protected:
    void SetUp() override { CBroker::DestroyInstance(); }
    void TearDown() override { CBroker::DestroyInstance(); }

    CBroker& B() { return *CBroker::Instance(); }

    static int CountNodes(const enXml* e)
    {
        int n = 1;
        for (const enXml* c = e->GetFirstChild(); c; c = c->GetNextSibling())
            n += CountNodes(c);
        return n;
    }

    static std::string LeafText(enXml* node)
    {
        std::string text;
        if (node)
            node->GetOwnStringValue(text);
        return text;
    }
};

} // namespace

TEST_F(BrokerTest, RootIsBrokerAndGetBrokerIsTheSameInstance)
{
    EXPECT_EQ(B().m_Name.GetText(), "Broker");
    EXPECT_EQ(GetBroker(), CBroker::Instance());
    EXPECT_EQ(B().GetNode("", false), &B());
    EXPECT_EQ(B().FindNode(""), &B());
}

TEST_F(BrokerTest, GetNeverCreates)
{
    int i = 42;
    float f = 1.5f;
    bool b = true;
    std::string s = "keep";
    EXPECT_FALSE(B().GetIntSubParameter("Game\\iLives", i));
    EXPECT_FALSE(B().GetFloatSubParameter("Game\\fSpeed", f));
    EXPECT_FALSE(B().GetBoolSubParameter("bFlag", b));
    EXPECT_FALSE(B().GetStringSubParameter("A/B/sName", s));
    EXPECT_EQ(i, 42);
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, "keep");
    EXPECT_EQ(CountNodes(&B()), 1);
    EXPECT_EQ(B().FindNode("Game"), nullptr);
    EXPECT_EQ(B().GetNode("Game\\Sub", false), nullptr);
    EXPECT_EQ(CountNodes(&B()), 1);

    // A leaf element without a "Value" is no value either.
    B().GetNode("Game\\iLives", true);
    EXPECT_FALSE(B().GetIntSubParameter("Game\\iLives", i));
    EXPECT_EQ(i, 42);
}

TEST_F(BrokerTest, EmptyPiecesOfANodePathAreSkipped)
{
    enXml* node = B().GetNode("A\\B", true);
    ASSERT_NE(node, nullptr);
    for (const char* path : {"\\A\\B", "A\\\\B", "A//B/", "/A\\/B\\"})
        EXPECT_EQ(B().GetNode(path, false), node) << path;
    EXPECT_EQ(B().GetNode("\\/", false), &B());
    EXPECT_EQ(CountNodes(&B()), 3);
}

TEST_F(BrokerTest, SetCreatesThePathAndKeysMatchAnySeparatorAndCase)
{
    ASSERT_TRUE(B().SetIntSubParameter("A\\B\\iX", 7));
    enXml* a = B().GetFirstChild();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_Name.GetText(), "A");
    enXml* bNode = a->GetFirstChild();
    ASSERT_NE(bNode, nullptr);
    EXPECT_EQ(bNode->m_Name.GetText(), "B");
    EXPECT_EQ(LeafText(bNode->FindChild("iX")), "7");

    for (const char* key : {"a/b/ix", "A\\B/iX", "A\\\\B//iX", "\\A\\B\\iX"})
    {
        int v = 0;
        EXPECT_TRUE(B().GetIntSubParameter(key, v)) << key;
        EXPECT_EQ(v, 7) << key;
    }
    // Setting through another spelling reuses the same elements.
    EXPECT_TRUE(B().SetIntSubParameter("a/B/IX", 9));
    EXPECT_EQ(CountNodes(&B()), 4);
    EXPECT_EQ(LeafText(B().FindNode("A\\B\\iX")), "9");

    // A key without a separator is a leaf of the root.
    EXPECT_TRUE(B().SetStringSubParameter("sTop", "top"));
    EXPECT_EQ(LeafText(B().FindChild("sTop")), "top");
}

TEST_F(BrokerTest, KeysThatDoNotSplitFailAndChangeNothing)
{
    B().SetIntSubParameter("Game\\iLives", 3);
    const int before = CountNodes(&B());
    for (const char* key : {"", "Game\\", "\\Game", "/", "Game/"})
    {
        std::string s = "keep";
        EXPECT_FALSE(B().SetStringSubParameter(key, "x")) << key;
        EXPECT_FALSE(B().SetIntSubParameter(key, 1)) << key;
        EXPECT_FALSE(B().AddIntSubParameter(key, 1)) << key;
        EXPECT_FALSE(B().GetStringSubParameter(key, s)) << key;
        EXPECT_EQ(s, "keep");
    }
    EXPECT_EQ(CountNodes(&B()), before);
    int lives = 0;
    EXPECT_TRUE(B().GetIntSubParameter("Game\\iLives", lives));
    EXPECT_EQ(lives, 3);

    std::string node, leaf;
    EXPECT_TRUE(CBroker::SplitPath("A\\\\B/iX", node, leaf));
    EXPECT_EQ(node, "A\\\\B");
    EXPECT_EQ(leaf, "iX");
}

TEST_F(BrokerTest, AddIntSubParameterCreatesAndSaturates)
{
    EXPECT_TRUE(B().AddIntSubParameter("Game\\iScore", 5));
    EXPECT_EQ(LeafText(B().FindNode("Game\\iScore")), "5");
    EXPECT_TRUE(B().AddIntSubParameter("game/iscore", -2));
    EXPECT_EQ(LeafText(B().FindNode("Game\\iScore")), "3");

    B().SetIntSubParameter("iBig", INT_MAX - 1);
    B().AddIntSubParameter("iBig", 10);
    int v = 0;
    B().GetIntSubParameter("iBig", v);
    EXPECT_EQ(v, INT_MAX);
    B().SetIntSubParameter("iSmall", INT_MIN + 1);
    B().AddIntSubParameter("iSmall", -10);
    B().GetIntSubParameter("iSmall", v);
    EXPECT_EQ(v, INT_MIN);
}

TEST_F(BrokerTest, TypedValuesReadTheLeafText)
{
    B().SetStringSubParameter("Game\\fSpeed", "abc");
    float f = 5.0f;
    EXPECT_TRUE(B().GetFloatSubParameter("Game\\fSpeed", f));
    EXPECT_EQ(f, 0.0f);

    B().SetFloatSubParameter("Game\\fSpeed", 0.1f);
    EXPECT_EQ(LeafText(B().FindNode("Game\\fSpeed")), "0.1");
    B().SetBoolSubParameter("Game\\bOn", false);
    EXPECT_EQ(LeafText(B().FindNode("Game\\bOn")), "false");

    struct
    {
        const char* text;
        bool expected;
    } bools[] = {{"false", false}, {"FaLsE", false}, {"true", true}, {"0", true}, {"", true}};
    for (const auto& c : bools)
    {
        B().SetStringSubParameter("Game\\bOn", c.text);
        bool b = !c.expected;
        EXPECT_TRUE(B().GetBoolSubParameter("Game\\bOn", b));
        EXPECT_EQ(b, c.expected) << c.text;
    }

    B().SetStringSubParameter("Game\\iLives", "12abc");
    int i = 0;
    EXPECT_TRUE(B().GetIntSubParameter("Game\\iLives", i));
    EXPECT_EQ(i, 12);
}

TEST_F(BrokerTest, DeletingANodeRemovesItsKeys)
{
    B().SetIntSubParameter("Game\\Sub\\iA", 1);
    B().SetIntSubParameter("Game\\iB", 2);
    delete B().GetNode("Game\\Sub", false);
    int v = 0;
    EXPECT_FALSE(B().GetIntSubParameter("Game\\Sub\\iA", v));
    EXPECT_TRUE(B().GetIntSubParameter("Game\\iB", v));
    EXPECT_EQ(v, 2);
}

TEST_F(BrokerTest, KeysKeepTheirValuesPastTheNumberOfKeysTheBrokerKeepsParsed)
{
    // More distinct keys and node paths than the broker keeps taken apart (100 groups of 50),
    // so that the first ones are parsed again after the parsed keys were let go.
    auto key = [](int group, int leaf, bool other)
    {
        return std::string(other ? "many/g" : "Many\\G") + std::to_string(group) + (other ? "/IKEY" : "\\iKey") +
               std::to_string(leaf);
    };
    for (int round = 0; round < 2; ++round)
        for (int g = 0; g < 100; ++g)
            for (int k = 0; k < 50; ++k)
            {
                ASSERT_TRUE(B().SetIntSubParameter(key(g, k, false), g * 50 + k + round));
                ASSERT_NE(B().FindNode(key(g, k, false)), nullptr);
            }
    for (int g = 0; g < 100; ++g)
        for (int k = 0; k < 50; ++k)
        {
            int v = -1;
            EXPECT_TRUE(B().GetIntSubParameter(key(g, k, true), v)) << key(g, k, true);
            EXPECT_EQ(v, g * 50 + k + 1) << key(g, k, true);
        }
    EXPECT_EQ(CountNodes(&B()), 1 + 1 + 100 + 100 * 50);
}
