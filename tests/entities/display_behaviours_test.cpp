// The alpha and broker-driven display behaviours: blinking and fading on the texture factor's
// alpha, the alpha from a broker number, visibility from broker values, label text from the
// broker.
#include "core/broker.h"
#include "tests/entities/behaviour_fixture.h"

#include <vector>

namespace
{

class DisplayBehaviourTest : public BehaviourTest
{
  protected:
    DisplayBehaviourTest() { CBroker::DestroyInstance(); }
    ~DisplayBehaviourTest() override { CBroker::DestroyInstance(); }

    static int FactorAlpha(const CEntity* e) { return int(e->m_pModel->m_dwTextureFactor >> 24); }

    // The texture factor's alpha after each of `ticks` ticks.
    std::vector<int> Alphas(const CEntity* e, int ticks)
    {
        std::vector<int> out;
        for (int i = 0; i < ticks; ++i)
        {
            Tick();
            out.push_back(Manager()->ContainsEntity(e) ? FactorAlpha(e) : -1);
        }
        return out;
    }
};

TEST_F(DisplayBehaviourTest, BlinkAlphaBouncesWrapsOrRunsOnce)
{
    struct Case
    {
        const char* what;
        std::string keys;
        std::vector<int> alphas;
    };
    const std::string fast = Key("fSpeed", "600"); // 10 per tick
    const Case cases[] = {
        {"ping-pong", Key("fStartAlpha", "250") + fast, {255, 245, 235, 225}},
        {"wrapping", Key("fStartAlpha", "250") + fast + Key("bPingPong", "false"), {0, 10, 20, 30}},
        {"bounds exchanged",
         Key("fStartAlpha", "15") + Key("fSpeed", "-600") + Key("fMinAlpha", "200") + Key("fMaxAlpha", "10"),
         {10, 20, 30}},
        {"once", Key("fStartAlpha", "240") + fast + Key("bLooped", "false"), {250, 255, 255, 255}},
        {"initial wait of three ticks",
         Key("fStartAlpha", "100") + fast + Key("fInitialWaitTime", "0.05"),
         {100, 100, 100, 110, 120}},
        {"default speed", "", {254, 253, 252}},
    };
    for (const Case& c : cases)
    {
        ResetServices();
        CEntity* e = ModelEntity(AI("CAIBlinkAlpha", c.keys));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(Alphas(e, static_cast<int>(c.alphas.size())), c.alphas) << c.what;
    }
}

TEST_F(DisplayBehaviourTest, BlinkAlphaFinishesOncePostingAndKillingWhenAsked)
{
    CEntity* e = ModelEntity(AI("CAIBlinkAlpha", Key("fStartAlpha", "240") + Key("fSpeed", "600") +
                                                     Key("bLooped", "false") + Key("bKillOnFinish", "true") +
                                                     Key("sFinishMessage", "MusicStop") +
                                                     Key("sFinishMessage", "TextMessage(Done,9)")));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Alphas(e, 1), std::vector<int>{250});
    EXPECT_TRUE(CMessagesBroker::Instance()->m_PendingMessages.empty());
    EXPECT_EQ(Alphas(e, 1), std::vector<int>{-1}); // killed and deleted in its finishing tick
    const auto& pending = CMessagesBroker::Instance()->m_PendingMessages;
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending.front().m_Type, MT_MusicStop);
    EXPECT_EQ(pending.back().m_Type, MT_TextMessage);
    EXPECT_EQ(pending.back().m_Argument, "Done,9");
}

TEST_F(DisplayBehaviourTest, BlinkAlphaGateAndMultiply)
{
    CEntity* e =
        ModelEntity(AI("CAIBlinkAlpha", Key("sBrokerValue", "Hud\\bBlink") + Key("fStartAlpha", "240") +
                                            Key("fSpeed", "600") + Key("bLooped", "false")));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Alphas(e, 2), (std::vector<int>{240, 240})) << "a missing gate is shut";
    CBroker::Instance()->SetBoolSubParameter("Hud\\bBlink", true);
    EXPECT_EQ(Alphas(e, 3), (std::vector<int>{250, 255, 255}));
    CBroker::Instance()->SetBoolSubParameter("Hud\\bBlink", false);
    EXPECT_EQ(Alphas(e, 1), std::vector<int>{240}) << "a shut gate shows the start alpha after the end too";

    // Multiplied with the owner's alpha of the moment.
    ResetServices();
    e = ModelEntity(
        AI("CAIBlinkAlpha", Key("fStartAlpha", "200") + Key("fSpeed", "0") + Key("bMultiplyAlpha", "true")));
    ASSERT_NE(e, nullptr);
    e->SetAlpha(128, false);
    EXPECT_EQ(Alphas(e, 2), (std::vector<int>{100, 78}));
}

TEST_F(DisplayBehaviourTest, BlinkAlphaReachesTheSubentitiesWhenAsked)
{
    PlainModel();
    EntityFile("child.xml", "Child", "<Model FileName=\"Plain.xml\"/><AIList/>");
    for (const bool recursive : {false, true})
    {
        ResetServices();
        CEntity* e =
            ModelEntity(AI("CAIBlinkAlpha", Key("fStartAlpha", "100") + Key("fSpeed", "0") +
                                                Key("bApplyToSubentities", recursive ? "true" : "false")),
                        "", "E", "<SubEntityList><SubEntity FileName=\"child.xml\"/></SubEntityList>");
        ASSERT_NE(e, nullptr);
        Tick();
        EXPECT_EQ(FactorAlpha(e), 100);
        EXPECT_EQ(FactorAlpha(e->GetFirstChild()), recursive ? 100 : 255);
    }
}

TEST_F(DisplayBehaviourTest, FadeByAlphaRunsItsFivePhases)
{
    // Phase lengths 2, 4, 1, 2 and 1 ticks (a hair over, as seconds truncate to ticks).
    const std::string keys = Key("fAlpha1", "0") + Key("fAlpha2", "255") + Key("fAlpha3", "0") +
                             Key("fTime1", "0.0334") + Key("fTime12", "0.0667") + Key("fTime2", "0.0167") +
                             Key("fTime23", "0.0334") + Key("fTime3", "0.0167");
    const std::vector<int> once = {0, 0, 0, 63, 127, 191, 255, 255, 127, 0};

    CEntity* e = ModelEntity(AI("CAIFadeByAlpha", keys + Key("bLooped", "false")));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Alphas(e, 10), once);
    e->SetAlpha(77, false);
    EXPECT_EQ(Alphas(e, 2), (std::vector<int>{77, 77})) << "a finished fade does nothing";

    ResetServices();
    e = ModelEntity(AI("CAIFadeByAlpha", keys));
    ASSERT_NE(e, nullptr);
    std::vector<int> twice = once;
    twice.insert(twice.end(), once.begin(), once.begin() + 4);
    EXPECT_EQ(Alphas(e, 14), twice);

    ResetServices();
    e = ModelEntity(
        AI("CAIFadeByAlpha", Key("fAlpha1", "300") + Key("bLooped", "false") + Key("bKillOnFinish", "true")));
    ASSERT_NE(e, nullptr);
    // Every phase lasts at least a tick; the fades show their end value at once when they have no length.
    EXPECT_EQ(Alphas(e, 5), (std::vector<int>{255, 255, 255, 255, -1}));
}

TEST_F(DisplayBehaviourTest, FadeByAlphaPostsItsFadedMessageOnceWhenTheFirstFadeEnds)
{
    // A fade to black in 2 ticks, held 1 tick, looping: the message goes out once, as the screen
    // is covered, never again on later rounds.
    CEntity* e = ModelEntity(AI("CAIFadeByAlpha", Key("fAlpha1", "0") + Key("fAlpha2", "255") +
                                                      Key("fTime12", "0.0334") + Key("fAlpha3", "255") +
                                                      Key("sFadedMessage", "FadingFinished") +
                                                      Key("sFadedMessage", "TextMessage(Dark,5)")));
    ASSERT_NE(e, nullptr);
    const auto& pending = CMessagesBroker::Instance()->m_PendingMessages;
    EXPECT_EQ(Alphas(e, 2), (std::vector<int>{0, 0}));
    EXPECT_TRUE(pending.empty()) << "not before the fade has ended";
    EXPECT_EQ(Alphas(e, 1), std::vector<int>{127});
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending.front().m_Type, MT_FadingFinished);
    EXPECT_EQ(pending.back().m_Argument, "Dark,5");
    CMessagesBroker::Instance()->m_PendingMessages.clear();
    for (int i = 0; i < 20; ++i)
    {
        Alphas(e, 1);
        EXPECT_TRUE(pending.empty() && CMessagesBroker::Instance()->m_CurrentMessages.empty())
            << "once only, though the fade loops (tick " << i << ")";
    }
}

TEST_F(DisplayBehaviourTest, HudMonitorValueRangeMapsABrokerNumberOntoTheAlpha)
{
    struct Case
    {
        std::string keys;
        const char* value; // null: key missing
        int alpha;
    };
    const std::string range =
        Key("sBrokerValue", "Hud\\fValue") + Key("fRangeMin", "0") + Key("fRangeMax", "100");
    const Case cases[] = {
        {range, "25", 63},
        {range, "150", 255},
        {range, "-3", 0},
        {range, nullptr, 200},
        {range + Key("bMultiplyAlpha", "true"), "33.3", 66}, // 200 * 84.9 / 255
        {Key("sBrokerValue", "Hud\\fValue") + Key("fRangeMin", "100") + Key("fRangeMax", "100"), "25", 200},
        {Key("sBrokerValue", "Hud\\fValue") + Key("fRangeMax", "100"), "25", 200},
    };
    for (const Case& c : cases)
    {
        ResetServices();
        CBroker::DestroyInstance();
        if (c.value)
            CBroker::Instance()->SetStringSubParameter("Hud\\fValue", c.value);
        CEntity* e = ModelEntity(AI("CAIHUDMonitorValueRange", c.keys));
        ASSERT_NE(e, nullptr);
        e->SetAlpha(200, false);
        EXPECT_EQ(Alphas(e, 1), std::vector<int>{c.alpha})
            << c.keys << " " << (c.value ? c.value : "missing");
    }
}

TEST_F(DisplayBehaviourTest, BrokerValuesSwitchVisibilityFromTheNextTick)
{
    EntityFile("child.xml", "Child", "<AIList/>");
    CEntity* byInt =
        ModelEntity(AI("CAIShowOnIntEquals", Key("sBrokerValue", "Game\\iMode") + Key("iValue", "3")), "",
                    "ByInt", "<SubEntityList><SubEntity FileName=\"child.xml\"/></SubEntityList>");
    CEntity* byBool = ModelEntity(
        AI("CAIShowOnBool", Key("sBrokerValue", "Game\\bShown") + Key("bValue", "false")), "", "ByBool");
    ASSERT_NE(byInt, nullptr);
    ASSERT_NE(byBool, nullptr);
    CBroker* broker = CBroker::Instance();

    Tick(); // missing keys change nothing
    EXPECT_TRUE(byInt->m_bVisible && byBool->m_bVisible);

    broker->SetIntSubParameter("Game\\iMode", 2);
    broker->SetBoolSubParameter("Game\\bShown", true);
    EXPECT_TRUE(byInt->m_bVisible && byBool->m_bVisible);
    Tick();
    EXPECT_FALSE(byInt->m_bVisible || byInt->m_bEffectivelyVisible);
    EXPECT_FALSE(byInt->GetFirstChild()->m_bEffectivelyVisible);
    EXPECT_FALSE(byBool->m_bVisible);

    broker->SetIntSubParameter("Game\\iMode", 3);
    broker->SetBoolSubParameter("Game\\bShown", false);
    Tick();
    EXPECT_TRUE(byInt->m_bEffectivelyVisible && byInt->GetFirstChild()->m_bEffectivelyVisible);
    EXPECT_TRUE(byBool->m_bEffectivelyVisible);

    // Removing the keys leaves the last visibility.
    CBroker::DestroyInstance();
    broker = CBroker::Instance();
    broker->SetIntSubParameter("Game\\iMode", 7);
    Tick();
    EXPECT_FALSE(byInt->m_bVisible);
    CBroker::DestroyInstance();
    Tick();
    EXPECT_FALSE(byInt->m_bVisible);
    EXPECT_TRUE(byBool->m_bVisible);
}

TEST_F(DisplayBehaviourTest, ShowBrokerTextCopiesTheStringWhileVisible)
{
    CEntity* label = LabelEntity(AI("CAIShowBrokerText", Key("sBrokerPath", "Hud\\sScore")));
    CEntity* always = LabelEntity(
        AI("CAIShowBrokerText", Key("sBrokerPath", "Hud\\sScore") + Key("bIdleInvisible", "false")),
        "Always");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(always, nullptr);
    label->m_sText = always->m_sText = "start";
    Tick();
    EXPECT_EQ(label->m_sText, "start") << "a missing key leaves the text";

    CBroker::Instance()->SetStringSubParameter("Hud\\sScore", "1200");
    Tick();
    EXPECT_EQ(label->m_sText, "1200");

    label->m_bVisible = always->m_bVisible = false;
    label->UpdateVisibility();
    always->UpdateVisibility();
    CBroker::Instance()->SetStringSubParameter("Hud\\sScore", "1300");
    Tick();
    EXPECT_EQ(label->m_sText, "1200") << "idle while invisible";
    EXPECT_EQ(always->m_sText, "1300");
}

} // namespace
