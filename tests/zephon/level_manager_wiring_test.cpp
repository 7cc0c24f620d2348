// The play field inside the game's application: "CAIGameLogic" registered at start-up, the level
// manager stepped every tick after the scene loader (ResetScene clears the grid) and deleted with
// the device objects at the close.
#include "entities/ai_boot.h"
#include "game/field/ai_game_logic.h"
#include "game/field/level_manager.h"
#include "tests/zephon/game_fixture.h"
#include "tests/support/xml_text.h"

#include <memory>

TEST_F(GameFixture, TheLevelManagerLivesFromTheFirstTickToTheDeviceObjects)
{
    Start();
    auto element = XmlFromText(R"(<AI Name="CAIGameLogic"/>)");
    std::unique_ptr<C_AI> behaviour(g_AIBoot.CreateAI(element.get(), nullptr));
    EXPECT_NE(dynamic_cast<CAIGameLogic*>(behaviour.get()), nullptr);
    behaviour.reset();

    auto step = [this]
    {
        Advance(2);
        ASSERT_EQ(game->Render3DEnvironment(), 0);
    };
    step();
    ASSERT_NE(CLevelManager::s_pInstance, nullptr);
    CLevelManager::s_pInstance->m_Level.Cell(4, 4).iColor = 1;
    CMessagesBroker::Instance()->Post("ResetScene");
    step();
    EXPECT_EQ(CLevelManager::s_pInstance->m_Level.Cell(4, 4).iColor, 7);

    game->m_pWindow->PostMessage(plat::wm::Close);
    EXPECT_EQ(game->Run(), 0);
    EXPECT_EQ(CLevelManager::s_pInstance, nullptr);
}
