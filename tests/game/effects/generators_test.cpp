// The sparks, stars and clouds generators: their rhythm, the choice of names, the sparks' table
// of positions and scale, the stars' circle, speed, colour and parent, and the clouds thinned
// out on devices without vertex shaders.
#include "app/game_global_options.h"
#include "entities/ai_move_by_vector.h"
#include "game/effects/ai_clouds_generator.h"
#include "game/effects/ai_sparks_generator.h"
#include "game/effects/ai_stars_generator.h"
#include "render/model.h"
#include "tests/game/effects/effects_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

class GeneratorsTest : public EffectsTest
{
  public:
    // The names of the root entities made since the last call, in order.
    std::vector<std::string> Spawned()
    {
        std::vector<std::string> names;
        for (const auto* list : {&Manager()->GetActiveEntities(), &Manager()->GetNewEntities()})
            for (CEntity* entity : *list)
                if (entity->m_iID >= nextID && entity->m_sName.rfind("S", 0) == 0)
                    names.push_back(entity->m_sName);
        nextID = CEntity::PeekNextID();
        std::sort(names.begin(), names.end());
        return names;
    }
    std::int32_t nextID = 0;
};

TEST_F(GeneratorsTest, SparksComeOnTheFirstTwoTicksThenEveryDelay)
{
    struct Case
    {
        const char* name;
        const char* delay;
        std::string spawnTicks; // 'x' a spark on that tick, '.' none
    };
    const Case cases[] = {
        {"a delay of 3", "3", "xx..x..x..x"},
        {"a delay of 0 acts as 1", "0", "xxxxxx"},
        {"a negative delay acts as 1", "-4", "xxxx"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CEntity* generator = Carrier(AI("CAISparksGenerator", Key("iDelay", test.delay) +
                                                                    Key("sParticlesNames", "Spark A")),
                                     "", "Generator");
        Spawned();
        std::string seen;
        for (std::size_t i = 0; i < test.spawnTicks.size(); ++i)
        {
            Tick();
            seen += Spawned().empty() ? '.' : 'x';
        }
        EXPECT_EQ(seen, test.spawnTicks);
        delete generator;
    }
}

TEST_F(GeneratorsTest, NamesInTurnStartWithTheSecondAndNoNamesMeansNoCount)
{
    CAISparksGenerator* sparks = Find<CAISparksGenerator>(
        Carrier(AI("CAISparksGenerator", Key("iDelay", "1") + Key("bRandomSpawn", "false") +
                                             Key("sParticlesNames", "Spark A;Spark B")),
                "", "Generator"));
    Spawned();
    std::vector<std::string> order;
    for (int i = 0; i < 3; ++i)
    {
        Tick();
        const std::vector<std::string> names = Spawned();
        ASSERT_EQ(names.size(), 1u);
        order.push_back(names[0]);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Spark B", "Spark A", "Spark B"}));
    EXPECT_EQ(sparks->m_iTickCounter, 3);

    CAISparksGenerator* empty = Find<CAISparksGenerator>(Carrier(AI("CAISparksGenerator"), "", "Empty"));
    Tick();
    Tick();
    EXPECT_EQ(empty->m_iTickCounter, 0);
}

TEST_F(GeneratorsTest, SparksStandAtATablePositionScaledBetweenTheBounds)
{
    Carrier(AI("CAISparksGenerator",
               Key("sParticlesNames", "Spark A") + Key("fScaleMin", "2.5") + Key("fScaleMax", "2.5") +
                   "<PositionsTable><P Value=\"10,20,0.5\"/><P Value=\"30,40,0.25\"/><P/></PositionsTable>"),
            "", "Generator", Key("p3Position", "300,300,0"));
    CAISparksGenerator* sparks = Find<CAISparksGenerator>(Named("Generator")[0]);
    ASSERT_EQ(sparks->m_aPositions.size(), 3u);
    EXPECT_EQ(sparks->m_aPositions[2].x, 0.0f); // a row without a value
    for (int i = 0; i < 6; ++i)
        Tick();
    const std::vector<CEntity*> made = Named("Spark A");
    ASSERT_EQ(made.size(), 2u); // ticks 1 and 2 (delay 60)
    for (const CEntity* spark : made)
    {
        const plat::Vec3 p{spark->m_mWorld.m[3][0], spark->m_mWorld.m[3][1], spark->m_mWorld.m[3][2]};
        const bool inTable = (p.x == 10 && p.y == 20) || (p.x == 30 && p.y == 40) || (p.x == 0 && p.y == 0);
        EXPECT_TRUE(inTable) << p.x << ", " << p.y; // absolute, not relative to the generator
        EXPECT_FLOAT_EQ(spark->m_mWorld.m[0][0], 2.5f);
        EXPECT_FLOAT_EQ(spark->m_mWorld.m[2][2], 2.5f);
    }
}

TEST_F(GeneratorsTest, ASparksGeneratorWithoutPositionsSpawnsAtTheOrigin)
{
    Carrier(AI("CAISparksGenerator", Key("sParticlesNames", "Spark A")), "", "Generator", Key("p3Position", "50,60,0"));
    Tick();
    const std::vector<CEntity*> made = Named("Spark A");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->m_mWorld.m[3][0], 0.0f);
    EXPECT_EQ(made[0]->m_mWorld.m[3][1], 0.0f);
}

TEST_F(GeneratorsTest, StarsStartOnTheCircleDriftOutwardAndTakeAColourAndAParent)
{
    CEntity* owner = Carrier(AI("CAIStarsGenerator", Key("sParticlesNames", "Star A") + Key("fSourceRadius", "20") +
                                                         Key("fMaxVelocity", "60") + Key("bSpawnAsChild", "true") +
                                                         "<VertexColorsTable><C Value=\"FF00FF00\"/></VertexColorsTable>"),
                             "", "Owner", Key("p3Position", "100,200,0.5"));
    Tick();
    CEntity* star = owner->FindChild("Star A");
    ASSERT_NE(star, nullptr);
    const float dx = star->m_mLocal.m[3][0] - 100.0f, dy = star->m_mLocal.m[3][1] - 200.0f;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 20.0f, 1e-3);
    EXPECT_FLOAT_EQ(star->m_mLocal.m[3][2], 0.506f);
    ASSERT_NE(star->m_pModel, nullptr);
    EXPECT_EQ(star->m_pModel->GetTextureFactor(), 0xFF00FF00u);
    const CAIMoveByVector* mover = Find<CAIMoveByVector>(star);
    ASSERT_NE(mover, nullptr);
    EXPECT_NEAR(std::sqrt(mover->m_vDirection.x * mover->m_vDirection.x + mover->m_vDirection.y * mover->m_vDirection.y),
                20.0f, 1e-3);
    EXPECT_GE(mover->m_fSpeed, 0.0f);
    EXPECT_LE(mover->m_fSpeed, 1.0f);
}

TEST_F(GeneratorsTest, ARadiusOfZeroKeepsStarsOnTheOwnerAndAHiddenOwnerPausesTheRhythm)
{
    CEntity* owner = Carrier(AI("CAIStarsGenerator", Key("sParticlesNames", "Star A") + Key("fMaxVelocity", "600") +
                                                         Key("iDelay", "2")),
                             "", "Owner", Key("p3Position", "40,30,0"));
    CAIStarsGenerator* stars = Find<CAIStarsGenerator>(owner);
    Tick();
    std::vector<CEntity*> made = Named("Star A");
    ASSERT_EQ(made.size(), 1u);
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_FLOAT_EQ(made[0]->m_mWorld.m[3][0], 40.0f); // a zero vector moves nowhere
    EXPECT_FLOAT_EQ(made[0]->m_mWorld.m[3][1], 30.0f);
    EXPECT_EQ(Named("Star A").size(), 3u); // ticks 1, 2 and 4

    owner->m_bVisible = false;
    owner->UpdateVisibility();
    // Counter 4: no spawn due, so it advances; at 5 a spawn is due and waits while hidden.
    const int counter = stars->m_iTickCounter;
    Tick();
    Tick();
    Tick();
    EXPECT_EQ(stars->m_iTickCounter, counter + 1);
    EXPECT_EQ(Named("Star A").size(), 3u);
    owner->m_bVisible = true;
    owner->UpdateVisibility();
    Tick();
    EXPECT_EQ(Named("Star A").size(), 4u);
}

TEST_F(GeneratorsTest, CloudsComeLessOftenWithoutVertexShaders)
{
    struct Case
    {
        const char* name;
        bool noShaders;
        const char* keys;
        int delay;
    };
    const Case cases[] = {
        {"with vertex shaders: the base's delay", false, "", 5},
        {"without: twice the default delay", true, "", 10},
        {"without: the given factor", true, "<iDelay Value=\"4\"/><fThinOutFactor Value=\"1.5\"/>", 6},
        {"a factor that rounds to nothing still spawns every tick", true, "<fThinOutFactor Value=\"0.1\"/>", 1},
    };
    gaGlobalOptions::Register();
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        static_cast<gaGlobalOptions*>(enGlobalOptions::Instance())->bNoVertexShaders = test.noShaders;
        CAICloudsGenerator* clouds =
            Find<CAICloudsGenerator>(Carrier(AI("CAICloudsGenerator", test.keys), "", "Clouds"));
        ASSERT_NE(clouds, nullptr);
        EXPECT_EQ(clouds->m_iDelay, test.delay);
    }
    enGlobalOptions::Instance()->DestroyInstance();
    tmSingletonGI<enGlobalOptions>::s_Creator = nullptr;
}

} // namespace
