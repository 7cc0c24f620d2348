// The roulette wheel: the outcome drawn from the seeded generator (and the early levels' win-only
// choice), the spin that rests the chosen sector where sector 0 started, the message, the fade,
// the hold of the game and each prize paid through the field's hooks.
#include "game/effects/ai_roulette.h"
#include "platform/random.h"
#include "tests/game/effects/effects_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

constexpr float kTwoPi = 6.2831853f;

class RouletteTest : public EffectsTest
{
  public:
    RouletteTest()
    {
        for (int code : {0, 3, 5, 6, 7})
            EntityFile("Color" + std::to_string(code) + ".xml", "Sector" + std::to_string(code),
                       "<Model FileName=\"Plain.xml\"/>" + AIList("", "CAINoPhysics"));
        Sounds({"Roulette Start", "Nothing Won", "Colour Won"});
    }
    CEntity* Wheel(const std::string& keys)
    {
        CEntity* wheel = Manager()->CreateEntityFromFile(EntityFile(
            UniqueFile("Wheel"), "Wheel", "<Model FileName=\"Plain.xml\"/>" + AIList(AI("CAIRoulette", keys), "CAINoPhysics")));
        wheelID = wheel ? wheel->m_iID : -1;
        return wheel;
    }
    CAIRoulette* Roulette() { return Find<CAIRoulette>(Manager()->GetEntityByID(wheelID)); }
    bool WheelAlive() const
    {
        const CEntity* wheel = Manager()->GetEntityByID(wheelID);
        return wheel && !wheel->m_bKilled;
    }
    // Steps until the wheel is killed, at most `limit`; the number of steps, or -1.
    int RunWheel(int limit = 400)
    {
        for (int i = 1; i <= limit; ++i)
        {
            Step();
            if (!WheelAlive())
                return i;
        }
        return -1;
    }
    static int LocksLeft()
    {
        int n = 0;
        for (const CFieldBall* ball : Logic()->m_Balls)
            n += ball->m_bLocked ? 1 : 0;
        return n;
    }
    static int TilesLeft()
    {
        int n = 0;
        for (const CFieldCell& cell : Logic()->m_Cells)
            n += cell.m_iTileKind != -1 && !cell.m_bHole ? 1 : 0;
        return n;
    }
    static int BallsOf(int colour)
    {
        int n = 0;
        for (const CFieldBall* ball : Logic()->m_Balls)
            n += ball->m_iColor == colour ? 1 : 0;
        return n;
    }
    static std::string Messages()
    {
        return "<Messages><sMessage Value=\"Nothing\"/><sMessage Value=\"Red\"/></Messages>"
               "<Sounds><sSound Value=\"Nothing Won\"/><sSound Value=\"Colour Won\"/></Sounds>";
    }
    std::int32_t wheelID = -1;
};

TEST_F(RouletteTest, EachSectorCodePaysItsPrizeWhenTheWheelHasFaded)
{
    struct Case
    {
        const char* name;
        int code;
        int tiles, locks, colour2; // left after the prize
        const char* text;          // the message shown, "" for none
    };
    const Case cases[] = {
        {"0: nothing, its message and sound", 0, 2, 1, 2, "Nothing"},
        {"6: every tile destroyed", 6, 0, 1, 2, ""},
        {"7: every lock opened", 7, 2, 0, 2, ""},
        {"3: the balls of colour 2 removed, no message beyond the list", 3, 2, 1, 0, ""},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        EmptyField();
        PutTile(10, 10);
        PutTile(20, 20);
        PutBall(10, 10, 0);
        PutBall(20, 20, 0);
        PutLocked(12, 12, 1);
        PutBall(14, 14, 2);
        PutBall(16, 16, 2);
        PutBall(18, 18, 0);
        // Every other cell a hole: the field has nothing to refill.
        for (CFieldCell& cell : Logic()->m_Cells)
            cell.m_bHole = !cell.m_pBall && cell.m_iTileKind == -1;
        MoveMouse(0, 0);
        audio->channels.clear();
        ASSERT_NE(Wheel(Key("aSectorsColors", std::to_string(test.code)) + Key("fFadeOffTime", "0.1") + Messages()),
                  nullptr);
        Step();
        EXPECT_TRUE(Logic()->m_bOnHold);
        EXPECT_EQ(Played().at(0), "Roulette Start");
        ASSERT_GT(RunWheel(), 0);
        EXPECT_FALSE(Logic()->m_bOnHold);
        EXPECT_EQ(TilesLeft(), test.tiles);
        EXPECT_EQ(LocksLeft(), test.locks);
        EXPECT_EQ(BallsOf(2), test.colour2);
        const std::vector<CEntity*> texts = Named("Scaling Text Message");
        std::vector<std::string> shown;
        for (const CEntity* text : texts)
            if (text->m_sText == "Nothing" || text->m_sText == "Red")
                shown.push_back(text->m_sText);
        EXPECT_EQ(shown, *test.text ? std::vector<std::string>{test.text} : std::vector<std::string>{});
        if (*test.text)
        {
            EXPECT_EQ(Played().back(), "Nothing Won");
        }
        for (CEntity* text : texts)
            delete text;
        Step();
    }
}

TEST_F(RouletteTest, TheOutcomeIsDrawnFromTheGeneratorAndTheChosenSectorRestsWhereSectorZeroStarted)
{
    EmptyField();
    ASSERT_NE(Wheel(Key("aSectorsColors", "0,3;5,6,,7,0,3,5")), nullptr);
    CAIRoulette* roulette = Roulette();
    ASSERT_EQ(roulette->m_aSectorCodes, (std::vector<int>{0, 3, 5, 6, 7, 0, 3, 5}));
    // Drawn directly: index = 8 x rand() / 32768. The last seed's next value is the generator's
    // highest, 32767, which still picks the last sector.
    for (std::uint32_t seed : {1u, 2u, 99u, 12345u, 4028364353u})
    {
        plat::SeedRandom(seed);
        const int index = 8 * plat::Random() / 32768;
        plat::SeedRandom(seed);
        roulette->ChooseOutcome();
        EXPECT_EQ(roulette->m_iOutcome, roulette->m_aSectorCodes[index]) << seed;
        EXPECT_FLOAT_EQ(roulette->m_fTargetAngle, index * kTwoPi / 8 + 3 * kTwoPi) << seed;
    }

    // The spin: the chosen sector comes to rest with its x axis where sector 0's started.
    Step();
    ASSERT_EQ(roulette->m_aSectorEntities.size(), 8u);
    const int index = static_cast<int>(std::lround((roulette->m_fTargetAngle - 3 * kTwoPi) * 8 / kTwoPi));
    // A sector deleted by someone else is passed over by the spin.
    delete Manager()->GetEntityByID(roulette->m_aSectorEntities[(index + 4) % 8]);
    int steps = 0;
    while (!roulette->m_bStopped && steps < 300)
    {
        Step();
        ++steps;
    }
    EXPECT_GT(steps, 60);
    EXPECT_LT(steps, 150);
    const CEntity* chosen = Manager()->GetEntityByID(roulette->m_aSectorEntities[index]);
    ASSERT_NE(chosen, nullptr);
    EXPECT_NEAR(chosen->m_mLocal.m[0][0], 1.0f, 1e-3);
    EXPECT_NEAR(chosen->m_mLocal.m[0][1], 0.0f, 2e-3);
    EXPECT_EQ(chosen->m_mLocal.m[3][0], 0.0f); // no translation
}

TEST_F(RouletteTest, TheWinOnlyOptionPicksWinningSectorsUpToItsLevel)
{
    struct Case
    {
        const char* name;
        const char* codes;
        bool enable;
        int maxLevel;
        bool alwaysWins;
    };
    const Case cases[] = {
        {"applies up to its level", "0,0,0,0,0,0,0,5", true, 1, true},
        {"level 0 never applies", "0,0,0,0,0,0,0,5", true, 0, false},
        {"disabled", "0,0,0,0,0,0,0,5", false, 5, false},
        {"all sectors empty: still a random empty one", "0,0,0", true, 5, false},
    };
    EmptyField();
    Game()->m_iLevel = 1;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        ASSERT_NE(Wheel(Key("aSectorsColors", test.codes) + Key("bCheatWinOnlyEnable", test.enable ? "true" : "false") +
                        Key("iCheatWinOnlyLevel", std::to_string(test.maxLevel))),
                  nullptr);
        CAIRoulette* roulette = Roulette();
        int wins = 0;
        for (std::uint32_t seed = 1; seed <= 40; ++seed)
        {
            plat::SeedRandom(seed);
            roulette->ChooseOutcome();
            wins += roulette->m_iOutcome != 0 ? 1 : 0;
        }
        if (test.alwaysWins)
            EXPECT_EQ(wins, 40);
        else
            EXPECT_LT(wins, 40);
        delete Manager()->GetEntityByID(wheelID);
    }
}

TEST_F(RouletteTest, ASpeedOfZeroStopsAtOnceAndStillPaysTheChosenPrize)
{
    EmptyField();
    PutLocked(12, 12, 1);
    MoveMouse(0, 0);
    ASSERT_NE(Wheel(Key("aSectorsColors", "7,7") + Key("fSpeedFactor", "0") + Key("fFadeOffTime", "0.05")), nullptr);
    Step();
    CAIRoulette* roulette = Roulette();
    EXPECT_TRUE(roulette->m_bStopped);
    EXPECT_EQ(roulette->m_fAngle, 0.0f);
    // The sectors never turned: the second still points the other way.
    const CEntity* second = Manager()->GetEntityByID(roulette->m_aSectorEntities[1]);
    EXPECT_NEAR(second->m_mLocal.m[0][0], -1.0f, 1e-6);
    // Three fade ticks: alpha 2 x 255 / 3, then 255 / 3, then the kill with the prize.
    Step();
    EXPECT_EQ(Manager()->GetEntityByID(wheelID)->GetAlpha(), 170);
    Step();
    EXPECT_EQ(Manager()->GetEntityByID(wheelID)->GetAlpha(), 85);
    EXPECT_EQ(LocksLeft(), 1);
    Step();
    EXPECT_FALSE(WheelAlive());
    EXPECT_EQ(LocksLeft(), 0);

}

TEST_F(RouletteTest, AFadeBelowOneTickKillsOnTheTickAfterTheStop)
{
    EmptyField();
    ASSERT_NE(Wheel(Key("aSectorsColors", "0") + Key("fSpeedFactor", "0") + Key("fFadeOffTime", "0.01")), nullptr);
    EXPECT_EQ(Roulette()->m_iFadeTicks, 0);
    EXPECT_EQ(RunWheel(), 2);
}

TEST_F(RouletteTest, AWheelWithoutSectorsEndsAtOnceWithoutPrizeOrHold)
{
    EmptyField();
    PutLocked(12, 12, 1);
    audio->channels.clear();
    ASSERT_NE(Wheel(Key("aSectorsColors", ",;")), nullptr);
    EXPECT_TRUE(Roulette()->m_aSectorCodes.empty());
    EXPECT_EQ(RunWheel(), 1);
    EXPECT_FALSE(Logic()->m_bOnHold);
    EXPECT_TRUE(Played().empty());
    Step();
    EXPECT_EQ(LocksLeft(), 1);
}

TEST_F(RouletteTest, WithoutAFieldItWarnsAndStillSpinsAndFades)
{
    ASSERT_NE(Wheel(Key("aSectorsColors", "7") + Key("fSpeedFactor", "0") + Key("fFadeOffTime", "0")), nullptr);
    EXPECT_EQ(RunWheel(), 2);
    // At the hold and at the release.
    EXPECT_EQ(log.Count("Warning! CAIRoulette:: Failed to get game logic instance."), 2);
}

TEST_F(RouletteTest, WrongMessageAndSoundTagsAreSkippedWithAWarning)
{
    ASSERT_NE(Wheel(Key("aSectorsColors", "0") +
                    "<Messages><sMessage Value=\"A\"/><sText Value=\"B\"/><sMessage/><sMessage Value=\"C\"/></Messages>"
                    "<Sounds><sSound Value=\"S\"/><Sound Value=\"T\"/></Sounds>"),
              nullptr);
    CAIRoulette* roulette = Roulette();
    EXPECT_EQ(roulette->m_aMessages, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(roulette->m_aSounds, (std::vector<std::string>{"S"}));
    EXPECT_EQ(log.Count("Warning! CAIRoulette: wrong message tag met. skipping. (File: \""), 2);
    EXPECT_EQ(log.Count("Warning! CAIRoulette: wrong sound tag met. skipping."), 1);
}

} // namespace
