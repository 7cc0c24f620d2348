// The flying card's flight, arrival and crystal count, and the relax mover's slide between its
// two positions as the broker bool flips.
#include "core/broker.h"
#include "game/effects/ai_flying_card_physics.h"
#include "game/effects/ai_relax_mover_physics.h"
#include "tests/game/effects/effects_fixture.h"

#include <gtest/gtest.h>

namespace
{

class PhysicsTest : public EffectsTest
{
  public:
    CEntity* Card(const std::string& keys, const std::string& position)
    {
        return Carrier("", Physics("CAIFlyingCardPhysics", keys), "Card", Key("p3Position", position));
    }
    static int Crystals() { return Int("Game\\Crystal\\iLevel"); }
};

TEST_F(PhysicsTest, AFlyingCardFliesStraightToItsTargetAndCountsItsCrystalOnArrival)
{
    struct Case
    {
        const char* name;
        std::string keys;
        const char* start;
        int crystalsBefore; // -1: missing
        int ticksToArrive;  // -1: never within the run
        int crystalsAfter;
    };
    const Case cases[] = {
        {"within one step: arrives on its first tick", Key("p3Target", "10,0,0"), "9.95,0,0", 3, 1, 4},
        {"a missing count starts at 0", Key("p3Target", "10,0,0"), "9.95,0,0", -1, 1, 1},
        {"one unit a tick over ten units", Key("p3Target", "10,0,0") + Key("fMoveSpeed", "60"), "0,0,0", 0, 10, 1},
        {"the 20th crystal still counts", Key("p3Target", "1,1,1"), "1,1,1", 19, 1, 20},
        {"the 21st crystal wraps to 0", Key("p3Target", "1,1,1"), "1,1,1", 20, 1, 0},
        {"no crystal: nothing counted", Key("p3Target", "1,1,1") + Key("bTargetIsACristal", "false"), "1,1,1", 5, 1, 5},
        {"a speed of 0 never moves", Key("p3Target", "5,0,0") + Key("fMoveSpeed", "0"), "0,0,0", 0, -1, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CBroker::DestroyInstance();
        if (test.crystalsBefore >= 0)
            CBroker::Instance()->SetIntSubParameter("Game\\Crystal\\iLevel", test.crystalsBefore);
        CEntity* card = Card(test.keys, test.start);
        ASSERT_NE(card, nullptr);
        const plat::Vec3 start = Position(card);
        const std::int32_t id = card->m_iID;
        int arrived = -1;
        for (int tick = 1; tick <= 30 && arrived < 0; ++tick)
        {
            Tick(); // a card killed on arrival is deleted at the end of the update
            const CEntity* alive = Manager()->GetEntityByID(id);
            if (!alive || alive->m_bKilled)
                arrived = tick;
            else if (tick == 1 && test.ticksToArrive > 1)
            {
                EXPECT_NEAR(Position(card).x, start.x + 1.0f, 1e-5);
            }
        }
        EXPECT_EQ(arrived, test.ticksToArrive);
        if (arrived < 0)
        {
            EXPECT_EQ(Position(card).x, start.x);
        }
        EXPECT_EQ(Crystals(), test.crystalsAfter);
        delete Manager()->GetEntityByID(id);
    }
    EXPECT_EQ(log.Count("!!!!!!! More than 20 crystals collected !!!!!!!"), 1);
}

TEST_F(PhysicsTest, AFlyingCardTakesItsTurnFromTheTrajectoryAndANewTargetFromTheNextTick)
{
    // A rotator before the physics turns the trajectory each tick.
    CEntity* card = Carrier(AI("CAIRotateZ", Key("fRotateSpeed", "600")), Physics("CAIFlyingCardPhysics",
                                                                            Key("p3Target", "100,0,0") +
                                                                                Key("fMoveSpeed", "60")),
                            "Card");
    ASSERT_NE(card, nullptr);
    Tick();
    EXPECT_NE(card->m_mLocal.m[0][1], 0.0f); // turned
    EXPECT_NEAR(Position(card).x, 1.0f, 1e-5);
    Find<CAIFlyingCardPhysics>(card)->SetTarget({1.0f, 5.0f, 0.0f}, false);
    Tick();
    EXPECT_NEAR(Position(card).x, 1.0f, 1e-5);
    EXPECT_NEAR(Position(card).y, 1.0f, 1e-5);
}

TEST_F(PhysicsTest, TheRelaxMoverSlidesTowardThePositionTheBrokerBoolChooses)
{
    CEntity* mover = Carrier("",
                             Physics("CAIRelaxMoverPhysics", Key("p3NormalPosition", "0,0,0") +
                                                                 Key("p3RelaxPosition", "0,10,0") +
                                                                 Key("fMoveSpeed", "240") +
                                                                 Key("sBrokerPath", "Frontend\\bRelaxModeOn")),
                             "Mover");
    ASSERT_NE(mover, nullptr);
    Tick();
    EXPECT_EQ(Position(mover).y, 0.0f); // missing bool: normal, where it stands
    CBroker::Instance()->SetBoolSubParameter("Frontend\\bRelaxModeOn", true);
    const float expected[] = {4.0f, 8.0f, 10.0f, 10.0f};
    for (float y : expected)
    {
        Tick();
        EXPECT_FLOAT_EQ(Position(mover).y, y);
    }
    EXPECT_FLOAT_EQ(mover->m_mWorld.m[3][1], 10.0f);
    CBroker::Instance()->SetBoolSubParameter("Frontend\\bRelaxModeOn", false);
    Tick();
    EXPECT_FLOAT_EQ(Position(mover).y, 6.0f);

    CEntity* still = Carrier("", Physics("CAIRelaxMoverPhysics", Key("p3NormalPosition", "5,0,0") + Key("fMoveSpeed", "0")),
                             "Still");
    Tick();
    EXPECT_EQ(Position(still).x, 0.0f);
}

} // namespace
