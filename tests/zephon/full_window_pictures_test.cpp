// The pictures that fill the whole screen (the menu's background, the intro's logo and title
// card, the world map's and the puzzle's backdrops, the four skies), each alone in a scene of the
// built data, drawn by the real application object over the GL device under the headless driver:
// the outermost pixel rows and columns show the picture's own edge, as the next row or column
// in does, never a blend with the opposite edge.
#include "platform/gfx/display_system.h"
#include "platform/random.h"
#include "tests/entities/entity_fixture.h"
#include "tests/zephon/game_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace full_window_pictures
{

constexpr int kWidth = 800, kHeight = 600;

class FullWindowPicturesTest : public testing::Test
{
  protected:
    FullWindowPicturesTest()
    {
        const std::filesystem::path build = ZEPHON_BUILD_DIR;
        for (const char* data : {"Localisation.lbm", "ZephonPuzzle.grp"})
            std::filesystem::copy_file(build / data, exe.Path() / data);
        config.WriteFile("Tarvik Games/Zephon Puzzle/settings.ini", "FullScreen=0\n");
    }
    void SetUp() override { setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1); }
    void TearDown() override { ResetProgramServices(); }

    // The back buffer after a few steps of a scene that holds the one entity file `entity`.
    std::vector<std::uint32_t> Draw(const std::string& entity)
    {
        exe.WriteFile("Scenes/Edges.lbm",
                      LbmFromText("<Scene><AllEntities><Entity FileName=\"" + entity + "\"/></AllEntities></Scene>"));
        std::vector<std::uint32_t> argb;
        ResetProgramServices();
        g_Clock = 1'000'000;
        g_Drift = 0;
        SetAppTimerClock(TestCounter, kClockFrequency);
        auto game = std::make_unique<ProbeGame>();
        game->m_Platform.sleep = [](int ms, float) { g_Clock += ms * (kClockFrequency / 1000); };
        EXPECT_EQ(game->Create(), 0);
        if (!game->m_pd3dDevice)
            return argb;
        game->ParseCommandLine({"/scene", "Edges.xml"});
        plat::SeedRandom(7);
        for (int step = 0; step < 4; ++step)
        {
            g_Clock += kClockFrequency / 60 + 1;
            EXPECT_EQ(game->Render3DEnvironment(), 0);
        }
        argb.resize(static_cast<std::size_t>(kWidth) * kHeight);
        EXPECT_EQ(game->m_pd3dDevice->ReadBackBuffer(0, 0, kWidth, kHeight, argb.data()), 0);
        EXPECT_TRUE(game->Cleanup3DEnvironment());
        return argb;
    }

    TempExeFolder exe;
    TempFolder config;
};

// The largest difference of one colour channel between two pixels.
int ChannelDistance(std::uint32_t a, std::uint32_t b)
{
    int most = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        most = std::max(most, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
    return most;
}

TEST_F(FullWindowPicturesTest, TheOutermostPixelsShowThePicturesOwnEdge)
{
    // Each picture shades smoothly: from the second row (or column) to the outermost one its
    // colour moves about as much as from the third to the second, where a blend with the
    // opposite edge (the sky's top row half the hills' green) moves it by dozens of levels.
    constexpr double kMargin = 3.0;
    for (const char* entity : {"Menu\\Background.xml", "Intro\\Presents.xml", "Intro\\Title.xml", "Map\\Backdrop.xml",
                               "Puzzle\\Backdrop.xml", "Backgrounds\\1\\Background.xml",
                               "Backgrounds\\2\\Background.xml", "Backgrounds\\3\\Background.xml",
                               "Backgrounds\\4\\Background.xml"})
    {
        SCOPED_TRACE(entity);
        const std::vector<std::uint32_t> argb = Draw(entity);
        ASSERT_EQ(argb.size(), static_cast<std::size_t>(kWidth) * kHeight);
        auto at = [&](int x, int y) { return argb[static_cast<std::size_t>(y) * kWidth + x]; };
        // The mean channel distance between two rows, and between two columns.
        auto rows = [&](int a, int b)
        {
            double sum = 0;
            for (int x = 0; x < kWidth; ++x)
                sum += ChannelDistance(at(x, a), at(x, b));
            return sum / kWidth;
        };
        auto columns = [&](int a, int b)
        {
            double sum = 0;
            for (int y = 0; y < kHeight; ++y)
                sum += ChannelDistance(at(a, y), at(b, y));
            return sum / kHeight;
        };
        EXPECT_LE(rows(0, 1), rows(1, 2) + kMargin) << "top";
        EXPECT_LE(rows(kHeight - 1, kHeight - 2), rows(kHeight - 2, kHeight - 3) + kMargin) << "bottom";
        EXPECT_LE(columns(0, 1), columns(1, 2) + kMargin) << "left";
        EXPECT_LE(columns(kWidth - 1, kWidth - 2), columns(kWidth - 2, kWidth - 3) + kMargin) << "right";
    }
}

} // namespace full_window_pictures
