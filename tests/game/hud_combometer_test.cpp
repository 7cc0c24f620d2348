// The combo meter: the worked example tick by tick, the fall-off and its delay, the tuning from
// the broker, the rain wave started once with its effect and time-out phases, combos lost while
// busy, the lagging lamp, the time-out digits and the resets.
#include "game/hud/combometer3.h"
#include "tests/game/hud_fixture.h"

#include <gtest/gtest.h>

namespace
{

const std::string kPaths = Key("sIndicatorBrokerPath", "Combometer\\fIndicator") +
                           Key("sCombosBrokerPath", "Game\\iCombos") + Key("sLampBrokerPath", "Game\\bLamp");

class CombometerTest : public HudTest
{
  public:
    CAICombometer3* Meter(const std::string& keys = "")
    {
        // A file of its own for each meter: the cache keeps a document once read.
        meter = Make("Meter" + std::to_string(++meters), "CAICombometer3", kPaths + keys);
        return dynamic_cast<CAICombometer3*>(meter->m_PrefixAIs.front());
    }
    static void Combos(int n) { Broker()->SetIntSubParameter("Game\\iCombos", n); }
    static float Indicator() { return Float("Combometer\\fIndicator"); }
    CEntity* meter = nullptr;
    int meters = 0;
};

TEST_F(CombometerTest, TheWorkedExampleClimbsOnePerTickUntilItMeetsTheFallingTarget)
{
    CAICombometer3* m = Meter();
    Combos(3);
    struct Row
    {
        int tick;
        float shown, target;
    };
    const Row rows[] = {{1, 1, 14.9f},      {2, 2, 14.8f},      {12, 12, 13.8f},    {13, 13, 13.7f},
                        {14, 13.6f, 13.6f}, {15, 13.5f, 13.5f}, {20, 13.0f, 13.0f}, {40, 11.0f, 11.0f}};
    int tick = 0;
    for (const Row& row : rows)
    {
        while (tick < row.tick)
        {
            Step();
            ++tick;
            if (tick == 1)
            {
                EXPECT_EQ(Int("Game\\iCombos"), 0); // consumed
            }
        }
        EXPECT_NEAR(m->m_fShown, row.shown, 1e-4f) << "tick " << row.tick;
        EXPECT_NEAR(m->m_fTarget, row.target, 1e-4f) << "tick " << row.tick;
        EXPECT_NEAR(Indicator(), row.shown, 1e-3f) << "tick " << row.tick;
    }
}

TEST_F(CombometerTest, TheFallOffWaitsForItsDelayThenTakesItsShareAndNeverGoesBelowZero)
{
    struct Case
    {
        const char* name;
        std::string keys;
        int combos;
        std::vector<float> targets; // after ticks 1, 2, ...
    };
    const Case cases[] = {
        // 1 % of the level per tick and nothing fixed.
        {"proportional", Key("fFalloffSpeedB", "0") + Key("fFalloffSpeedK", "60"), 10, {49.5f, 49.005f}},
        // Three ticks of delay after the combo, then 0.5 per tick.
        {"delayed",
         Key("fFalloffSpeedB", "30") + Key("fFaloffComboDelay", "0.05"),
         2,
         {10, 10, 10, 9.5f, 9.0f}},
        {"held", Key("fFalloffSpeedB", "0"), 4, {20, 20, 20}},
        {"floored", Key("fFalloffSpeedB", "360"), 1, {0, 0}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CAICombometer3* m = Meter(test.keys);
        Combos(test.combos);
        for (std::size_t i = 0; i < test.targets.size(); ++i)
        {
            Step();
            EXPECT_NEAR(m->m_fTarget, test.targets[i], 1e-4f) << "tick " << i + 1;
        }
        delete meter;
    }
}

TEST_F(CombometerTest, TheLevelsTuningIsTakenFromTheBrokerEveryTwentiethTick)
{
    CAICombometer3* m = Meter(Key("fFalloffSpeedB", "0"));
    Broker()->SetFloatSubParameter("Combometer\\fFalloffSpeedB", 0.5f);
    Broker()->SetIntSubParameter("Combometer\\iTimeOutTime", 7);
    Combos(10);
    Run(19);
    EXPECT_EQ(m->m_fTarget, 50.0f);
    EXPECT_EQ(m->m_iTimeOutTicks, 100);
    Step(); // the shared counter reaches 20: the values are taken as they stand, per tick
    EXPECT_EQ(m->m_fFalloffB, 0.5f);
    EXPECT_EQ(m->m_iTimeOutTicks, 7);
    EXPECT_EQ(m->m_fTarget, 49.5f);
    EXPECT_EQ(m->m_fFalloffK, 0.0f); // a missing key keeps the field
}

TEST_F(CombometerTest, CrossingAHundredStartsTheRainOnceThenTheEffectAndTheTimeOutRunOut)
{
    // The shown level jumps to the target; an effect of 10 ticks and a time-out of 2 seconds.
    CAICombometer3* m = Meter(Key("fInertialMoveSpeed", "60000") + Key("fSpecialEffectTime", "0.1666667") +
                              Key("fTimeOutTime", "2") + Key("p3RainWaveSourcePos", "5,6,7"));
    ASSERT_EQ(m->m_iSpecialEffectTicks, 10);
    Combos(21); // 105 at once, above 100
    Step();
    EXPECT_EQ(m->m_iEffectCountdown, 10);
    EXPECT_EQ(m->m_iTimeOutCountdown, 120);
    EXPECT_EQ(m->m_fTarget, 0.0f);
    EXPECT_EQ(Count("Rain Bonus"), 1);
    EXPECT_EQ(Count("Wave White"), 1);
    EXPECT_FALSE(Bool("Game\\bLamp")); // the lamp follows last tick's level
    Step();
    EXPECT_TRUE(Bool("Game\\bLamp"));
    EXPECT_TRUE(Bool("Combometer\\bFallOffActive"));

    // Combos during the effect are consumed and lost; the meter drains 10 per tick.
    Combos(30);
    Step();
    EXPECT_EQ(Int("Game\\iCombos"), 0);
    EXPECT_EQ(m->m_fTarget, 0.0f);
    Run(8);
    EXPECT_EQ(m->m_iEffectCountdown, 0);
    EXPECT_EQ(m->m_fShown, 0.0f);
    EXPECT_EQ(Count("Rain Bonus"), 1);

    // The time-out: its seconds on screen, combos still lost.
    CDrawQueue::Instance()->Clear();
    Step();
    EXPECT_TRUE(Bool("Combometer\\bTimeOutActive"));
    EXPECT_FALSE(Bool("Combometer\\bFallOffActive"));
    ASSERT_EQ(CDrawQueue::Instance()->m_Texts.size(), 1u);
    const CDrawQueue::tTextItem& digits = CDrawQueue::Instance()->m_Texts.front();
    EXPECT_EQ(digits.strText, "2");
    EXPECT_EQ(digits.strFont, "Digits");
    EXPECT_EQ(digits.dwFlags, 37u);
    EXPECT_EQ(digits.x, 44.0f);
    EXPECT_EQ(digits.y, 104.0f);
    Combos(5);
    Step();
    EXPECT_EQ(m->m_fTarget, 0.0f);
    Run(200);
    EXPECT_EQ(m->m_iTimeOutCountdown, 0);
    EXPECT_FALSE(Bool("Combometer\\bTimeOutActive"));
    EXPECT_EQ(Count("Rain Bonus"), 0); // killed at the end of the time-out
    EXPECT_EQ(m->m_iRainBonusEntityID, -1);
    EXPECT_EQ(Count("Wave White"), 1); // not tracked

    // Idle again: combos count.
    Combos(1);
    Step();
    EXPECT_FLOAT_EQ(m->m_fTarget, 4.9f);
}

TEST_F(CombometerTest, ALevelAboveAHundredStartsNoSecondRainUntilItCrossesAgain)
{
    // Climbing one per tick from 99: the crossing starts the rain, the level above does not.
    CAICombometer3* m = Meter(Key("fFalloffSpeedB", "0") + Key("fSpecialEffectTime", "10"));
    m->m_fShown = m->m_fTarget = 99.5f;
    Combos(4);
    Run(3);
    EXPECT_EQ(Count("Rain Bonus"), 1);
    EXPECT_EQ(m->m_iEffectCountdown, 598);
    EXPECT_GT(m->m_fShown, 100.0f); // draining slowly from above 100
}

TEST_F(CombometerTest, ANegativeReportResetsFromAnyPhaseAndATimeOutOfZeroNeverDoes)
{
    CAICombometer3* m = Meter(Key("fInertialMoveSpeed", "60000") + Key("fSpecialEffectTime", "0.05") +
                              Key("fTimeOutTime", "0"));
    Combos(25);
    Step();
    ASSERT_EQ(Count("Rain Bonus"), 1);
    Run(50);
    // The effect is over and there is no time-out: the meter idles with the rain still there.
    EXPECT_EQ(m->m_iEffectCountdown, 0);
    EXPECT_EQ(m->m_iTimeOutCountdown, 0);
    EXPECT_EQ(Count("Rain Bonus"), 1);
    Combos(3);
    Step();
    EXPECT_GT(m->m_fTarget, 0.0f);

    Combos(-1);
    Step();
    EXPECT_EQ(m->m_fTarget, 0.0f);
    EXPECT_EQ(m->m_fShown, 0.0f);
    EXPECT_EQ(Indicator(), 0.0f);
    EXPECT_EQ(Count("Rain Bonus"), 0);
    EXPECT_EQ(m->m_iRainBonusEntityID, -1);
}

} // namespace

TEST_F(CombometerTest, ATimeOutNearTheEndOfTheIntShowsItsSecondsWithoutOverflowing)
{
    // From the meter's own file, or from the level through the broker key, whatever they hold.
    const struct
    {
        int ticks;
        const char* seconds; // shown on the first tick of the time-out, one tick gone
    } cases[] = {{2147483647, "35791395"}, {2147483520, "35791392"}, {122, "3"}, {121, "2"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ticks);
        CAICombometer3* m = Meter(Key("fInertialMoveSpeed", "60000") + Key("fSpecialEffectTime", "0"));
        m->m_iTimeOutTicks = c.ticks;
        Combos(21);
        Step();
        ASSERT_EQ(m->m_iTimeOutCountdown, c.ticks);
        CDrawQueue::Instance()->Clear();
        Step();
        ASSERT_EQ(CDrawQueue::Instance()->m_Texts.size(), 1u);
        EXPECT_EQ(CDrawQueue::Instance()->m_Texts.front().strText, c.seconds);
        Combos(-1);
        Step();
        meter->Kill();
    }
}
