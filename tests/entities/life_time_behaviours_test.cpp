// The lifetime behaviours (time to live, one tick, one animation loop) with the deletion of the
// owner's subtree, the timed light left by CAISpawnDynamicLight, and the physics slot.
#include "entities/ai_default_life_time.h"
#include "entities/ai_spawn_dynamic_light.h"
#include "render/d3d_file.h"
#include "render/light_manager.h"
#include "tests/entities/behaviour_fixture.h"

namespace
{

class LifeTimeTest : public BehaviourTest
{
  protected:
    LifeTimeTest()
    {
        CLightManager::DestroyInstance();
        EntityFile("child.xml", "Child", "<AIList/>");
    }
    ~LifeTimeTest() override { CLightManager::DestroyInstance(); }

    // An entity with a child and the lifetime element `lifeTime` (class and keys).
    CEntity* Mortal(const std::string& cls, const std::string& keys = "")
    {
        return ModelEntity("", "<AILifeTime Name=\"" + cls + "\">" + keys + "</AILifeTime>", "Mortal",
                           "<SubEntityList><SubEntity FileName=\"child.xml\"/></SubEntityList>");
    }
    // The tick (1-based) in which the entity and its child were deleted, or 0 within `ticks`.
    int DeathTick(CEntity* e, int ticks)
    {
        const std::int32_t id = e->m_iID;
        const CEntity* child = e->GetFirstChild();
        EXPECT_NE(child, nullptr);
        const std::int32_t childID = child ? child->m_iID : -1;
        for (int tick = 1; tick <= ticks; ++tick)
        {
            Tick();
            if (!Manager()->ContainsEntityID(id))
            {
                EXPECT_FALSE(Manager()->ContainsEntityID(childID)) << "the child outlived its parent";
                return tick;
            }
        }
        return 0;
    }
};

TEST_F(LifeTimeTest, LifetimesKillTheOwnerAndItsSubtreeOnTheirTick)
{
    struct Case
    {
        const char* cls;
        std::string keys;
        int deathTick; // 0: alive after 100 ticks
    };
    const Case cases[] = {
        {"CAIDefaultLifeTime", "", 0},
        {"CAIDefaultLifeTime", Key("fTimeToLive", "-1"), 0},
        {"CAIDefaultLifeTime", Key("fTimeToLive", "0.5"), 30},
        {"CAIDefaultLifeTime", Key("fTimeToLive", "1"), 60},
        {"CAIDefaultLifeTime", Key("fTimeToLive", "0.01"), 1},
        {"CAIDefaultLifeTime", Key("fTimeToLive", "0"), 1},
        {"CAIDefaultLifeTime", Key("fTimeToLive", "1e30"), 0},
        {"CAISingleTickLifeTime", "", 1},
        // A custom mesh has no X-file frames: the one loop ends at once.
        {"CAISingleLoopAnimationLifeTime", "", 1},
        {"CAISpawnDynamicLight", "", 1},
    };
    for (const Case& c : cases)
    {
        ResetServices();
        CEntity* e = Mortal(c.cls, c.keys);
        ASSERT_NE(e, nullptr) << c.cls << c.keys;
        EXPECT_EQ(DeathTick(e, 100), c.deathTick) << c.cls << " " << c.keys;
    }
}

TEST_F(LifeTimeTest, SingleLoopAnimationWithoutAModelDiesAtOnce)
{
    CEntity* e = Manager()->CreateEntityFromFile(
        EntityFile("bare.xml", "Bare",
                   "<SubEntityList><SubEntity FileName=\"child.xml\"/></SubEntityList>"
                   "<AIList><AILifeTime Name=\"CAISingleLoopAnimationLifeTime\"/></AIList>"));
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->m_pModel, nullptr);
    EXPECT_EQ(DeathTick(e, 3), 1);
}

TEST_F(LifeTimeTest, SingleLoopAnimationLastsTheMeshFramesPlusOneTick)
{
    exe.WriteFile("Models/Tri.x", R"(xof 0302txt 0032
Frame A {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
 Mesh Tri { 3; 0;0;0;, 1;0;0;, 0;2;0;; 1; 3;0,1,2;; }
}
)");
    Document("Models/Anim.xml",
             "<Model Name=\"Anim\">" + Key("FileName", "Tri.x") + Key("bCachable", "false") + "</Model>");
    CEntity* e = Manager()->CreateEntityFromFile(EntityFile(
        "anim.xml", "Anim",
        "<Model FileName=\"Anim.xml\"/><SubEntityList><SubEntity FileName=\"child.xml\"/></SubEntityList>"
        "<AIList><AILifeTime Name=\"CAISingleLoopAnimationLifeTime\"/></AIList>"));
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->m_pModel, nullptr);
    ASSERT_NE(e->m_pModel->m_pMesh, nullptr) << log.Text();
    e->m_pModel->m_pMesh->m_Thresholds = {4}; // an animation of four frames
    EXPECT_EQ(DeathTick(e, 10), 5);
}

TEST_F(LifeTimeTest, SpawnDynamicLightLeavesATimedLightWhereTheOwnerStands)
{
    // Without physics the authored position stays the local matrix.
    CEntity* e = ModelEntity("",
                             "<AIPhysics Name=\"CAINoPhysics\"/><AILifeTime Name=\"CAISpawnDynamicLight\">" +
                                 Key("p3Color", "0.5,0.2,0") + Key("fMultiplier", "2") + "</AILifeTime>",
                             "Flash", Key("p3Position", "3,4,5"));
    ASSERT_NE(e, nullptr);
    Tick();
    EXPECT_FALSE(Manager()->ContainsEntity(e));
    const auto& lights = CLightManager::Instance()->m_DynamicLights;
    ASSERT_EQ(lights.size(), 1u);
    const tDynamicLight& light = lights.front();
    EXPECT_FLOAT_EQ(light.m_BaseColour.r, 1.0f);
    EXPECT_FLOAT_EQ(light.m_BaseColour.g, 0.4f);
    EXPECT_FLOAT_EQ(light.m_BaseColour.b, 0.0f);
    EXPECT_FLOAT_EQ(light.m_BaseColour.a, 1.0f);
    EXPECT_EQ(light.m_iFadeIn, 2);
    EXPECT_EQ(light.m_iHold, 2);
    EXPECT_EQ(light.m_iFadeOut, 2);
    EXPECT_FLOAT_EQ(light.m_Light.Range, 30.0f);
    // Placed at the owner's world position, drawn with x negated.
    EXPECT_FLOAT_EQ(light.m_Light.Position.x, -3.0f);
    EXPECT_FLOAT_EQ(light.m_Light.Position.y, 4.0f);
    EXPECT_FLOAT_EQ(light.m_Light.Position.z, 5.0f);

    // Its own keys.
    ResetServices();
    CLightManager::DestroyInstance();
    e = ModelEntity("", "<AILifeTime Name=\"CAISpawnDynamicLight\">" + Key("fRange", "12") +
                            Key("iFadeInTime", "1") + Key("iDelay", "5") + Key("iFadeOutTime", "7") +
                            "</AILifeTime>");
    ASSERT_NE(e, nullptr);
    Tick();
    ASSERT_EQ(CLightManager::Instance()->m_DynamicLights.size(), 1u);
    const tDynamicLight& other = CLightManager::Instance()->m_DynamicLights.front();
    EXPECT_FLOAT_EQ(other.m_BaseColour.r, 1.0f);
    EXPECT_FLOAT_EQ(other.m_Light.Range, 12.0f);
    EXPECT_EQ(other.Lifetime(), 13);
}

TEST_F(LifeTimeTest, TheFactoryMakesEveryAppearanceLifetimeAndMessageBehaviour)
{
    for (const char* cls :
         {"CAITextureMove", "CAIAnimateTextureCoordinates", "CAISetTextureMatrixTRS", "CAIDefaultLifeTime",
          "CAISingleLoopAnimationLifeTime", "CAISingleTickLifeTime", "CAISpawnDynamicLight",
          "CAIShowBrokerText", "CAIBlinkAlpha", "CAIFadeByAlpha", "CAIShowOnIntEquals", "CAIShowOnBool",
          "CAIHUDMonitorValueRange", "CAITextMessagesStatic"})
    {
        enXml element("AI");
        element.SetStringAttribute("Name", cls);
        C_AI* ai = g_AIBoot.CreateAI(&element, nullptr);
        ASSERT_NE(ai, nullptr) << cls;
        EXPECT_EQ(ai->GetClassName(), cls);
        delete ai;
    }
}

} // namespace
