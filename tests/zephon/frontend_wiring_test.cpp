// The frontend inside the game's steps: the manager made with 10 fade steps at start-up and run
// in every step before the entities; the intro scene loaded with the device objects plays its
// screens and reaches its next scene on the expected step, sooner after a key press; the
// frontend starter of that scene turns the frontend on.
#include "core/xml_cache.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "frontend/frontend_manager.h"
#include "tests/zephon/game_fixture.h"
#include "tests/support/pack_fixture.h"

namespace
{

class FrontendWiringTest : public GameFixture
{
  protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        CXmlCache::DestroyInstance();
        if (enEntityManager::s_pInstance)
            enEntityManager::s_pInstance->DestroyInstance();
        CFrontendManager::DestroyInstance();
        // Two screens of 2 + 10 + 2 ticks, then "Next.xml" with a menu dialog and its starter.
        exe.WriteFile(
            "Entities/intro.lbm",
            LbmFromText(R"(<Entity Name="Intro"><AIList><PrefixAIList><AI Name="CAIIntroDialog">)"
                        R"(<sID Value="Intro"/><sScreen Value="ScreenA.xml"/><sScreen Value="ScreenB.xml"/>)"
                        R"(<iScreenDelay Value="10"/><iFadeTime Value="2"/><sSceneToStart Value="Next.xml"/>)"
                        R"(</AI></PrefixAIList></AIList></Entity>)"));
        for (const char* name : {"ScreenA", "ScreenB"})
            exe.WriteFile(std::string("Entities/") + name + ".lbm",
                          LbmFromText(std::string("<Entity Name=\"") + name + "\"><AIList/></Entity>"));
        exe.WriteFile("Entities/menu.lbm",
                      LbmFromText(R"(<Entity Name="Menu"><AIList><PrefixAIList>)"
                                  R"(<AI Name="CAIDialog"><sID Value="Main"/></AI>)"
                                  R"(<AI Name="CAIFrontendStarter"/></PrefixAIList></AIList></Entity>)"));
        exe.WriteFile("Scenes/Intro.lbm",
                      LbmFromText(R"(<S><AllEntities><Entity FileName="intro.xml"/></AllEntities></S>)"));
        exe.WriteFile("Scenes/Next.lbm",
                      LbmFromText(R"(<S><AllEntities><Entity FileName="menu.xml"/></AllEntities></S>)"));
    }
    void TearDown() override
    {
        GameFixture::TearDown();
        if (enEntityManager::s_pInstance)
            enEntityManager::s_pInstance->DestroyInstance();
        CFrontendManager::DestroyInstance();
        CXmlCache::DestroyInstance();
    }

    // Runs steps until the menu entity exists (or `limit` steps); the step it appeared in.
    int RunUntilMenu(int limit)
    {
        while (game->ticks < limit)
        {
            Advance(2);
            game->Render3DEnvironment();
            if (enEntityManager::Instance()->FindEntityByName("Menu"))
                return game->ticks;
        }
        return -1;
    }
};

TEST_F(FrontendWiringTest, TheIntroReachesItsNextSceneOnTheExpectedStep)
{
    Start();
    EXPECT_EQ(CFrontendManager::Instance()->m_iFadeSteps, 10);
    // Each screen lives 15 steps (t 0 to 14), the intro ends in step 31, the reset is handled
    // in step 32 and the load in step 33.
    EXPECT_EQ(RunUntilMenu(60), 33);
    EXPECT_EQ(enEntityManager::Instance()->FindEntityByName("Intro"), nullptr);

    // The starter runs in the menu's first step and the manager fades the menu in over the 10
    // steps that follow.
    Advance(2);
    game->Render3DEnvironment();
    EXPECT_TRUE(CFrontendManager::Instance()->m_bStarted);
    EXPECT_EQ(CFrontendManager::Instance()->m_sFadeInDialogID, "Main");
    for (int i = 0; i < 10; ++i)
    {
        Advance(2);
        game->Render3DEnvironment();
    }
    EXPECT_EQ(CFrontendManager::Instance()->m_sCurrentDialogID, "Main");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FrontendWiringTest, AKeyPressShortensTheIntro)
{
    Start();
    // A key between steps 5 and 6: the first screen is held at t 5 and goes to its fade-out
    // (t 12), so it ends 7 steps sooner.
    game->onTick = [this](int tick)
    {
        if (tick == 5)
            game->MsgProc(game->m_hWnd, plat::wm::KeyDown, 0x20, 0);
    };
    EXPECT_EQ(RunUntilMenu(60), 26);
}

} // namespace

// The system pointer: hidden over the picture, where the game draws its own cursor, and shown
// elsewhere in a window; in full screen the frame hides it everywhere while active.
TEST_F(GameFixture, TheSystemPointerIsHiddenOverThePictureAndShownElsewhere)
{
    Start();
    plat::Window* window = game->m_pWindow.get();
    window->SetWindowRect(plat::Rect{0, 0, 1000, 600});
    window->SetBackBufferSize(800, 600); // bars of 100 at the sides
    const struct
    {
        int x, y;
        bool shown;
    } cases[] = {{500, 300, false}, {50, 300, true}, {899, 10, false}, {1200, 300, true}, {500, 300, false}};
    for (const auto& c : cases)
    {
        window->SetDetachedCursorPosition(c.x, c.y);
        window->SendMessage(plat::wm::SetCursor);
        EXPECT_EQ(window->IsSystemCursorShown(), c.shown) << c.x << "," << c.y;
    }
    game->m_bWindowed = false;
    ASSERT_TRUE(game->m_bActive);
    window->SetDetachedCursorPosition(50, 300);
    EXPECT_EQ(window->SendMessage(plat::wm::SetCursor), 1);
    EXPECT_FALSE(window->IsSystemCursorShown());
    game->m_bWindowed = true;
}
