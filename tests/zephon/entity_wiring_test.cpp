// The entities inside the game's steps: the first scene loaded while the device objects are
// made, the entities updated by every step and drawn by every frame, "/scene" resetting and
// loading at once ("TmpLevel.xml" only marking the test level), and every entity dumped and
// deleted with the device objects.
#include "core/xml_cache.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "game/progress/game_game_manager.h"
#include "tests/zephon/game_fixture.h"
#include "tests/entities/test_behaviours.h"
#include "tests/support/pack_fixture.h"

namespace
{

class EntityWiringTest : public GameFixture
{
  protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        RegisterTestBehaviours();
        CXmlCache::DestroyInstance();
        if (enEntityManager::s_pInstance)
            enEntityManager::s_pInstance->DestroyInstance();
        exe.WriteFile(
            "Entities/mover.lbm",
            LbmFromText(
                R"(<Entity Name="Mover"><AIList><PrefixAIList><AI Name="CAITestMoveX"/></PrefixAIList></AIList></Entity>)"));
        exe.WriteFile("Entities/still.lbm", LbmFromText(R"(<Entity Name="Still"><AIList/></Entity>)"));
        exe.WriteFile("Scenes/Intro.lbm",
                      LbmFromText(R"(<S><AllEntities><Entity FileName="mover.xml"/></AllEntities></S>)"));
        exe.WriteFile("Scenes/Other.lbm",
                      LbmFromText(R"(<S><AllEntities><Entity FileName="still.xml"/></AllEntities></S>)"));
    }
    void TearDown() override
    {
        GameFixture::TearDown();
        if (enEntityManager::s_pInstance)
            enEntityManager::s_pInstance->DestroyInstance();
        CXmlCache::DestroyInstance();
    }
};

TEST_F(EntityWiringTest, ScenesLoadUpdateAndGoWithTheDeviceObjects)
{
    Start();
    enEntityManager* manager = enEntityManager::Instance();
    EXPECT_EQ(manager->GetNewCount(), 1u); // "Intro.xml", loaded while the device objects were made

    Advance(2);
    EXPECT_EQ(game->Render3DEnvironment(), 0);
    EXPECT_EQ(game->ticks, 1);
    const CEntity* mover = manager->FindEntityByName("Mover");
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(manager->GetActiveCount(), 1u);
    EXPECT_EQ(mover->m_mWorld.m[3][0], 1.0f);

    // "TmpLevel.xml" only marks the test level; another scene replaces the running one at once.
    game->ParseCommandLine({"/scene", "TmpLevel.xml"});
    EXPECT_TRUE(GetGameManager()->m_bTestLevel);
    EXPECT_NE(manager->FindEntityByName("Mover"), nullptr);
    game->ParseCommandLine({"/scene", "Other.xml"});
    EXPECT_EQ(manager->FindEntityByName("Mover"), nullptr);
    EXPECT_NE(manager->FindEntityByName("Still"), nullptr);

    // Scene messages are handled in the step, right after the entities' update.
    CMessagesBroker::Instance()->Post("LoadScene(Intro.xml)");
    Advance(2);
    EXPECT_EQ(game->Render3DEnvironment(), 0);
    EXPECT_NE(manager->FindEntityByName("Mover"), nullptr);
    EXPECT_EQ(manager->GetNewCount(), 1u);

    EXPECT_TRUE(game->Cleanup3DEnvironment());
    EXPECT_EQ(manager->GetActiveCount() + manager->GetNewCount(), 0u);
    EXPECT_EQ(CountLines("Active Entities:"), 1);
    EXPECT_EQ(CountLines("enEntityManager::DeleteDeviceObjects()"), 1);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
