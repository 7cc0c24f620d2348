// The particle generator: its spawn schedule and the particles alive after each tick, the
// order of files in turn and at random, where the file list comes from, and the placement of
// particles (the spawner's frame inherited or not, as children, fixed and random orientation).
#include "entities/ai_matrix.h"
#include "entities/ai_particle_generator.h"
#include "platform/gfx/math.h"
#include "tests/entities/motion_fixture.h"

#include <set>

namespace
{

class ParticleGeneratorTest : public MotionTest
{
  protected:
    ParticleGeneratorTest()
    {
        // Particles that live three ticks; A, B and C for the file order.
        EntityFile("p.xml", "P", AIList(AI("CAITestKill", Key("iTick", "3"))));
        for (const char* name : {"A", "B", "C"})
            EntityFile(std::string(name) + ".xml", name, AIList(""));
        Registry({{"P", "p.xml"}, {"A", "A.xml"}, {"B", "B.xml"}, {"C", "C.xml"}});
    }

    // A generator entity (no physics, so its own placement stays) with the generator's keys.
    CEntity* Generator(const std::string& keys, const std::string& placement = "")
    {
        return Make(AI("CAIParticleGenerator", keys), "CAINoPhysics", placement, "Generator");
    }
    static const CAIParticleGenerator* Of(const CEntity* generator)
    {
        return static_cast<const CAIParticleGenerator*>(generator->m_PrefixAIs.front());
    }
    // The entities of that name in the manager's lists.
    std::vector<CEntity*> Named(const std::string& name)
    {
        std::vector<CEntity*> found;
        for (const auto* list : {&Manager()->GetActiveEntities(), &Manager()->GetNewEntities()})
            for (CEntity* e : *list)
                if (e->m_sName == name)
                    found.push_back(e);
        return found;
    }
    // The newest entity among A, B and C (spawned in the last tick, still new).
    std::string NewestLetter()
    {
        for (auto it = Manager()->GetNewEntities().rbegin(); it != Manager()->GetNewEntities().rend(); ++it)
            if ((*it)->m_sName.size() == 1 && (*it)->m_sName != "P")
                return (*it)->m_sName;
        return "";
    }
};

TEST_F(ParticleGeneratorTest, SpawnScheduleAndLiveParticlesPerTickWithAThreeTickLife)
{
    struct Case
    {
        const char* delay;
        std::set<int> spawnTicks; // within ticks 1..20
    };
    const Case cases[] = {
        {"5", {1, 2, 7, 12, 17}},
        {"1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"0", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"-3", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"3", {1, 2, 5, 8, 11, 14, 17, 20}},
    };
    for (const Case& c : cases)
    {
        CEntity* generator = Generator(Key("sParticleName", "P") + Key("iDelay", c.delay));
        for (int tick = 1; tick <= 20; ++tick)
        {
            Tick();
            // A particle made in this tick waits in the new list until the next.
            const bool spawned = Manager()->GetNewCount() > 0;
            EXPECT_EQ(spawned, c.spawnTicks.count(tick) == 1) << "iDelay " << c.delay << ", tick " << tick;
            // Alive: spawned in this tick or one of the two before it (each lives three ticks of
            // its own, starting with the tick after its spawn).
            int alive = 0;
            for (int s : c.spawnTicks)
                alive += s <= tick && tick < s + 3;
            EXPECT_EQ(int(Named("P").size()), alive) << "iDelay " << c.delay << ", tick " << tick;
        }
        EXPECT_EQ(Of(generator)->m_iTickCount, 20);
        generator->Kill();
        for (CEntity* p : Named("P"))
            p->Kill();
        Tick();
    }
}

TEST_F(ParticleGeneratorTest, FilesInTurnAndAtRandom)
{
    CEntity* turn = Generator(Key("sParticlesNames", "A;B,,C") + Key("iDelay", "1"));
    ASSERT_EQ(Of(turn)->m_ParticleFiles.size(), 3u);
    std::string order;
    for (int tick = 0; tick < 5; ++tick)
    {
        Tick();
        order += NewestLetter();
    }
    EXPECT_EQ(order, "BCABC");
    turn->Kill();
    Tick();

    // At random: every file comes up.
    CEntity* random =
        Generator(Key("sParticlesNames", "A,B,C") + Key("iDelay", "1") + Key("bRandomSpawn", "true"));
    std::set<std::string> seen;
    for (int tick = 0; tick < 30; ++tick)
    {
        Tick();
        seen.insert(NewestLetter());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"A", "B", "C"}));
    random->Kill();
    Tick();

    // The draw 32767 picks the last file (the index is clamped to the list).
    std::uint32_t seed = 0;
    for (;; ++seed)
    {
        plat::SeedRandom(seed);
        if (plat::Random() == plat::kRandomMax)
            break;
    }
    CEntity* top = Generator(Key("sParticlesNames", "A,B,C") + Key("bRandomSpawn", "true"));
    plat::SeedRandom(seed);
    Tick();
    EXPECT_EQ(NewestLetter(), "C");
    EXPECT_EQ(Of(top)->m_iNextParticle, 2u);
}

TEST_F(ParticleGeneratorTest, TheFileListComesFromFilesThenNamesThenTheSingleName)
{
    const std::string self =
        EntityFile("list.xml", "Generator",
                   AIList(AI("CAIParticleGenerator",
                             "<sParticleFile Value=\"A.xml\"/><sparticlefile Value=\"B.xml\"/>" +
                                 Key("sParticlesNames", "A;B,,Nobody,C") + Key("sParticleName", "B")),
                          "CAINoPhysics"));
    CEntity* generator = Manager()->CreateEntityFromFile(self);
    ASSERT_NE(generator, nullptr);
    // Only the exact spelling names a file; the unregistered name is left out with a warning.
    EXPECT_EQ(Of(generator)->m_ParticleFiles,
              (std::vector<std::string>{"z:\\entities\\A.xml", "Z:\\Entities\\A.xml", "Z:\\Entities\\B.xml",
                                        "Z:\\Entities\\C.xml", "Z:\\Entities\\B.xml"}));
    generator->Kill();
    Tick();
    EXPECT_EQ(log.Count("Failed to Get FileName By EntityName: Nobody."), 1);

    // Without files the generator never spawns and never counts.
    CEntity* idle = Generator(Key("sParticleName", "Nobody"));
    // A file that cannot be made spawns nothing, but the tick counts.
    CEntity* broken = Generator("<sParticleFile Value=\"Missing.xml\"/>" + Key("iDelay", "1"));
    const std::size_t entities = Manager()->GetActiveCount() + Manager()->GetNewCount();
    for (int tick = 0; tick < 3; ++tick)
        Tick();
    EXPECT_EQ(Of(idle)->m_iTickCount, 0);
    EXPECT_EQ(Of(broken)->m_iTickCount, 3);
    EXPECT_EQ(Manager()->GetActiveCount() + Manager()->GetNewCount(), entities);
}

TEST_F(ParticleGeneratorTest, PlacementInTheSpawnersFrame)
{
    struct Case
    {
        const char* what;
        std::string keys;
        gfx::Matrix world; // the particle's world matrix after its first tick
        bool child;
    };
    // The generator stands at (10, 20, 30), turned 90 degrees about z and scaled by 2.
    const std::string placement =
        Key("p3Position", "10,20,30") + Key("p3Rotation", "0,0,90") + Key("p3Scale", "2,2,2");
    const gfx::Matrix spawner = gfx::MatrixMultiply(
        gfx::MatrixMultiply(gfx::MatrixScaling(2, 2, 2), gfx::MatrixRotationZ(1.5707964f)),
        gfx::MatrixTranslation(10, 20, 30));
    const Case cases[] = {
        {"inherited: turned and scaled", Key("p3Source", "1,0,0"),
         gfx::MatrixMultiply(gfx::MatrixTranslation(1, 0, 0), spawner), false},
        {"not inherited: the spawner's position only",
         Key("p3Source", "1,0,0") + Key("bInheritSpawnerMatrix", "false"), gfx::MatrixTranslation(11, 20, 30),
         false},
        {"a fixed orientation in radians",
         Key("p3Direction", "0,0,1.5707964") + Key("bInheritSpawnerMatrix", "false"),
         gfx::MatrixMultiply(gfx::MatrixRotationZ(1.5707964f), gfx::MatrixTranslation(10, 20, 30)), false},
        {"a child placed by the source alone, under its parent",
         Key("p3Source", "1,0,0") + Key("bInheritSpawnerMatrix", "false") + Key("bSpawnAsChild", "true"),
         gfx::MatrixMultiply(gfx::MatrixTranslation(1, 0, 0), spawner), true},
    };
    for (const Case& c : cases)
    {
        CEntity* generator = Generator(c.keys + Key("sParticleName", "A"), placement);
        Tick(); // spawns
        std::vector<CEntity*> particles = Named("A");
        ASSERT_EQ(particles.size(), 1u) << c.what;
        CEntity* particle = particles.front();
        EXPECT_EQ(particle->m_pParent, c.child ? generator : nullptr) << c.what;
        ExpectMatrixNear(particle->m_mWorld, c.world, 1e-5f, std::string(c.what) + ", at spawning");
        Tick(); // the particle's own first tick keeps it there
        ExpectMatrixNear(particle->m_mWorld, c.world, 1e-5f, std::string(c.what) + ", after its tick");
        ASSERT_FALSE(particle->m_SuffixAIs.empty());
        EXPECT_NE(dynamic_cast<CAIMatrix*>(particle->m_SuffixAIs.front()), nullptr);
        generator->Kill();
        for (CEntity* p : Named("A")) // the second spawn too
            p->Kill();
        Tick();
    }
}

TEST_F(ParticleGeneratorTest, AChildParticleTakesTheGeneratorsVisibility)
{
    CEntity* generator =
        Generator(Key("sParticleName", "A") + Key("bSpawnAsChild", "true"), Key("bVisible", "false"));
    Tick();
    CEntity* particle = generator->GetFirstChild();
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->m_sName, "A");
    EXPECT_FALSE(particle->m_bEffectivelyVisible);
    EXPECT_EQ(Named("A").size(), 1u);
}

TEST_F(ParticleGeneratorTest, RandomOrientationIsCarriedFirstAndDrawnFromTheSeed)
{
    auto spawnOne = [this](std::uint32_t seed)
    {
        CEntity* generator =
            Generator(Key("sParticleName", "A") + Key("bRandomDirection", "true") + Key("p3Source", "0,5,0"));
        plat::SeedRandom(seed);
        Tick();
        CEntity* particle = Named("A").front();
        const gfx::Matrix world = particle->m_mWorld;
        EXPECT_NE(dynamic_cast<CAIMatrix*>(particle->m_PrefixAIs.front()), nullptr);
        // The turn from three draws: about z by the first, y by the second, x by the third.
        plat::SeedRandom(seed);
        const float k = 9.5876727e-05f;
        const float a = float(plat::Random()) * k, b = float(plat::Random()) * k,
                    c = float(plat::Random()) * k;
        const gfx::Matrix turn = gfx::MatrixMultiply(
            gfx::MatrixMultiply(gfx::MatrixRotationX(c), gfx::MatrixRotationY(b)), gfx::MatrixRotationZ(a));
        ExpectMatrixNear(world, gfx::MatrixMultiply(turn, gfx::MatrixTranslation(0, 5, 0)), 1e-5f,
                         "random turn");
        generator->Kill();
        for (CEntity* p : Named("A"))
            p->Kill();
        Tick();
        return world;
    };
    const gfx::Matrix first = spawnOne(11);
    const gfx::Matrix again = spawnOne(11);
    ExpectMatrixNear(again, first, 0.0f, "same seed");
}

} // namespace
