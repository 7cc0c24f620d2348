// The whole-picture check: the real program plays a scene for some seconds on the GL device under
// the headless driver, each frame drawn only where it changed (straight into the window, whose
// buffer is the back buffer in the game's window), and every few frames the window's picture is
// compared with the same frame drawn whole (the game state left as it is, the frame drawn again
// with every command from scratch). Any pixel that differs fails it. The scenes: the menu, level
// 1, level 100 played by the self-test player (matches, falls and cascades), the picture puzzle
// put together by hints, the world map behind the menu in relax mode and after a puzzle (scrolling
// to the new building), and the options dialog (F4) opened over the menu and closed.
#include "core/broker.h"
#include "core/messages_broker.h"
#include "entities/entity_manager.h"
#include "frontend/frontend_manager.h"
#include "game/field/ai_game_logic.h"
#include "game/map/ai_puzzle_game_logic.h"
#include "platform/gfx/gl_device.h"
#include "platform/random.h"
#include "platform/window.h"
#include "tests/entities/entity_fixture.h"
#include "tests/zephon/game_fixture.h"
#include "tests/zephon/program_run_fixture.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

class WholePictureTest : public SteppedProgramTest
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        device = dynamic_cast<gfx::GlDevice*>(game->m_pd3dDevice);
        ASSERT_NE(device, nullptr);
        width = static_cast<int>(game->m_d3dsdBackBuffer.Width);
        height = static_cast<int>(game->m_d3dsdBackBuffer.Height);
        plat::SeedRandom(81);
    }
    void TearDown() override
    {
        SteppedProgramTest::TearDown();
        EXPECT_TRUE(differences.empty()) << differences.size() << " pictures differ:\n" << differences.front();
    }

    // `count` steps, the window's picture compared with the frame drawn whole after every
    // `every`-th; `each` comes before each step.
    void Play(int count, int every, const std::function<void()>& each = nullptr)
    {
        for (int i = 1; i <= count; ++i)
        {
            if (each)
                each();
            Step();
            gfx::FrameStats stats;
            if (device->GetFrameStats(&stats) && !stats.drawnWhole && stats.drawnCommands > 0)
                ++partialFrames;
            if (i % every == 0)
                CompareWithWhole();
        }
    }

    // What the window shows (rows from the top, RGB).
    std::vector<std::uint32_t> WindowPicture()
    {
        std::vector<std::uint32_t> picture(static_cast<std::size_t>(width) * height);
        EXPECT_EQ(device->ReadWindow(width, height, picture.data()), 0);
        for (std::uint32_t& pixel : picture)
            pixel &= 0x00FFFFFF;
        return picture;
    }

    // The window's picture against the same frame drawn whole and shown; the differences are
    // noted with where they lie.
    void CompareWithWhole()
    {
        const std::vector<std::uint32_t> shown = WindowPicture();
        const std::string frame = device->DescribeLastFrame();
        device->DrawFrameWhole();
        ASSERT_EQ(game->Render(), 0);
        ASSERT_EQ(device->Present(), 0);
        const std::vector<std::uint32_t> whole = WindowPicture();
        ++checks;
        int count = 0, x1 = width, y1 = height, x2 = -1, y2 = -1;
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i] != whole[i])
            {
                const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
                ++count;
                x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
            }
        if (count == 0)
            return;
        char line[160];
        std::snprintf(line, sizeof line, "step %d: %d pixels differ within %d,%d to %d,%d\n", steps, count, x1, y1,
                      x2, y2);
        differences.push_back(line + (differences.empty() ? "the frame drawn in part:\n" + frame : ""));
    }

    static bool MenuShown()
    {
        return CFrontendManager::Instance()->m_sCurrentDialogID == "Main" && !CFrontendManager::Instance()->m_bFading;
    }
    static bool LevelStarted()
    {
        return CAIGameLogic::s_pInstance && !CAIGameLogic::s_pInstance->m_bFirstTick;
    }

    gfx::GlDevice* device = nullptr;
    int width = 0, height = 0;
    int checks = 0, partialFrames = 0;
    std::vector<std::string> differences;
};

TEST_F(WholePictureTest, TheMenu)
{
    ASSERT_TRUE(StepUntil(MenuShown, 2000));
    Play(240, 8);
    EXPECT_GE(checks, 30);
    EXPECT_GT(partialFrames, 100);
}

TEST_F(WholePictureTest, LevelOne)
{
    game->ParseCommandLine({"/level", "1"});
    ASSERT_TRUE(StepUntil([] { return CAIGameLogic::s_pInstance != nullptr; }, 600));
    Play(300, 10); // the board coming in, then the level at rest
    EXPECT_TRUE(LevelStarted());
    EXPECT_GT(partialFrames, 100);
}

TEST_F(WholePictureTest, LevelHundredWithCascades)
{
    game->ParseCommandLine({"/level", "100"});
    ASSERT_TRUE(StepUntil(LevelStarted, 600));
    CAIGameLogic* field = CAIGameLogic::s_pInstance;
    ASSERT_TRUE(StepUntil([&] { return FieldAtRest(*field); }, 600));
    // The self-test player: the moves its search finds, one after another.
    field->m_bMegaSelfTest = true;
    field->m_bMegaSelfTestPrecise = true;
    int fallingSteps = 0;
    Play(300, 6, [&] { fallingSteps += CAIGameLogic::s_pInstance == field && field->m_iFieldState == 1; });
    EXPECT_GT(fallingSteps, 0) << "balls fell" << (field->m_bOnHold ? ", on hold" : "") << " state "
                               << field->m_iSwapState << (field->m_bLevelFailed ? ", failed" : "");
    EXPECT_GT(partialFrames, 100);
}

TEST_F(WholePictureTest, ThePuzzlePutTogetherByHints)
{
    game->ParseCommandLine({"/level", "1"});
    ASSERT_TRUE(StepUntil(LevelStarted, 600));
    // What the level's end does when its statistics name a puzzle.
    CAIGameLogic* field = CAIGameLogic::s_pInstance;
    field->m_bLevelComplete = true;
    ASSERT_TRUE(field->StartPuzzle("Puzzle01"));
    const int puzzleID = field->m_iPuzzleEntityID;
    auto puzzle = [&] { return Behaviour<CAIPuzzleGameLogic>(enEntityManager::Instance()->GetEntityByID(puzzleID)); };
    int hints = 0;
    Play(360, 8,
         [&]
         {
             // A hint every half second while the puzzle waits for the player.
             if (puzzle() && puzzle()->m_iState == 1 && steps % 30 == 0 &&
                 CMessagesBroker::Instance()->m_CurrentMessages.empty())
             {
                 CMessagesBroker::Instance()->Post("ButtonPressed(Puzzle\\Hint)");
                 ++hints;
             }
         });
    EXPECT_GT(hints, 2);
    EXPECT_GT(partialFrames, 100);
}

TEST_F(WholePictureTest, TheWorldMapBehindTheMenuInRelaxMode)
{
    ASSERT_TRUE(StepUntil(MenuShown, 2000));
    // What the menu's Relax button does: the menu slides away and the map shows.
    CBroker::Instance()->SetBoolSubParameter("Frontend\\bAutoActivateRelaxMode", true);
    Play(300, 10);
    bool relaxing = false;
    CBroker::Instance()->GetBoolSubParameter("Frontend\\bRelaxModeOn", relaxing);
    EXPECT_TRUE(relaxing);
    EXPECT_GT(partialFrames, 100);
}

TEST_F(WholePictureTest, TheWorldMapAfterAPuzzleScrollingToTheNewBuilding)
{
    ASSERT_TRUE(StepUntil(MenuShown, 2000));
    // As the picture puzzle leaves it after winning the last building, at the map's far end.
    CBroker::Instance()->SetIntSubParameter("Game\\Buildings\\iJustUnlocked", 20);
    CMessagesBroker::Instance()->Post("FrontendStop");
    CMessagesBroker::Instance()->Post("ResetScene");
    CMessagesBroker::Instance()->Post("LoadScene(ZAxis.xml)");
    float first = -1000, last = -1000;
    int scrolled = 0;
    Play(360, 8,
         [&]
         {
             float x = -1000;
             CBroker::Instance()->GetFloatSubParameter("Game\\Buildings\\fLastPosition", x);
             scrolled += first != -1000 && x != last;
             if (first == -1000)
                 first = x;
             last = x;
         });
    EXPECT_GT(scrolled, 10) << "the map scrolled from " << first << " to " << last;
    EXPECT_GT(partialFrames, 100);
}

TEST_F(WholePictureTest, TheOptionsDialogOpenedOverTheMenuAndClosed)
{
    // The dialog draws into the window's buffer: the device must forget its picture, or the first
    // frame compared after the dialog closed still shows the dialog in the middle of the window.
    ASSERT_TRUE(StepUntil(MenuShown, 2000));
    Play(30, 10);
    // F4, then Escape while the dialog shows: it draws itself into the window once and ends.
    game->m_hWnd->SendMessage(plat::wm::KeyDown, CMyD3DApplication::kOptionsKey);
    plat::WindowMessage message;
    bool command = false;
    while (!command && game->m_hWnd->PeekMessage(message))
        if (!(command = message.message == plat::wm::Command))
            game->m_hWnd->DispatchMessage(message); // the window's own events before it
    ASSERT_TRUE(command);
    game->m_hWnd->SimulateKey(plat::Window::TestKey::Escape, true);
    game->m_hWnd->DispatchMessage(message);
    while (game->m_hWnd->PeekMessage(message))
        game->m_hWnd->DispatchMessage(message);
    EXPECT_TRUE(game->m_bActive);
    Play(120, 4);
    EXPECT_TRUE(MenuShown());
}

} // namespace
