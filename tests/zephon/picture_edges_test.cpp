// Pictures at their edges, each in a small scene of the built data drawn by the real application
// object over the GL device under the headless driver: the pictures that fill the whole screen
// (the menu's background, the intro's logo and title card, the world map's and the puzzle's
// backdrops, the four skies) show their own edge in the outermost pixel rows and columns, never a
// blend with the opposite edge; the HUD's bonus numerals stand between their grooves and the
// HUD's rim.
#include "core/broker.h"
#include "entities/entity_manager.h"
#include "platform/gfx/display_system.h"
#include "platform/random.h"
#include "tests/entities/entity_fixture.h"
#include "tests/zephon/game_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace picture_edges
{

constexpr int kWidth = 800, kHeight = 600;

class PictureEdgesTest : public testing::Test
{
  protected:
    PictureEdgesTest()
    {
        const std::filesystem::path build = ZEPHON_BUILD_DIR;
        for (const char* data : {"Localisation.lbm", "ZephonPuzzle.grp"})
            std::filesystem::copy_file(build / data, exe.Path() / data);
        config.WriteFile("Tarvik Games/Zephon Puzzle/settings.ini", "FullScreen=0\n");
    }
    void SetUp() override { setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1); }
    void TearDown() override { ResetProgramServices(); }

    // The back buffer after `steps` steps of a scene that holds the entity files `entities`
    // (`start`, when given, runs once the scene is asked for); `again`, when given, changes the
    // scene after that and the back buffer is read a second time a few steps later, into `second`.
    std::vector<std::uint32_t> Draw(const std::vector<std::string>& entities, int steps = 4,
                                    const std::function<void()>& start = nullptr,
                                    const std::function<void()>& again = nullptr,
                                    std::vector<std::uint32_t>* second = nullptr)
    {
        std::string scene = "<Scene><AllEntities>";
        for (const std::string& entity : entities)
            scene += "<Entity FileName=\"" + entity + "\"/>";
        exe.WriteFile("Scenes/Edges.lbm", LbmFromText(scene + "</AllEntities></Scene>"));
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
        if (start)
            start();
        auto read = [&](int count, std::vector<std::uint32_t>& into)
        {
            for (int step = 0; step < count; ++step)
            {
                g_Clock += kClockFrequency / 60 + 1;
                EXPECT_EQ(game->Render3DEnvironment(), 0);
            }
            into.resize(static_cast<std::size_t>(kWidth) * kHeight);
            EXPECT_EQ(game->m_pd3dDevice->ReadBackBuffer(0, 0, kWidth, kHeight, into.data()), 0);
        };
        read(steps, argb);
        if (again && second)
        {
            again();
            read(4, *second);
        }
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

TEST_F(PictureEdgesTest, TheOutermostPixelsShowThePicturesOwnEdge)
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
        const std::vector<std::uint32_t> argb = Draw({entity});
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

TEST_F(PictureEdgesTest, TheBonusNumeralsStandBetweenTheirGroovesAndTheHudsRim)
{
    // The HUD's rim: its inner line starts at x 145 of the 640 by 480 screen (the panel's picture
    // of 160 texels drawn 156 wide, the line from texel 149).
    constexpr float kRimLine = 145.0f, kScale = kWidth / 640.0f;
    // Every slot holds three of its bonus, so each shows the widest numeral, "III"; the picture
    // is read once the slots have stopped blinking at the rise, and again with the numerals
    // hidden: what differs is the numerals.
    float grooveEnd = 0;
    std::vector<std::string> numerals;
    std::vector<std::uint32_t> without;
    const std::vector<std::uint32_t> withNumerals = Draw(
        {"Game\\HUD\\Panel.xml", "Game\\HUD\\Bonus1.xml", "Game\\HUD\\Bonus2.xml", "Game\\HUD\\Bonus3.xml",
         "Game\\HUD\\Bonus4.xml", "Game\\HUD\\Bonus5.xml"},
        180,
        []
        {
            for (int n = 1; n <= 5; ++n)
                CBroker::Instance()->SetIntSubParameter("Bonuses\\Bonus" + std::to_string(n) + "\\iAmount", 3);
        },
        [&]
        {
            for (CEntity* entity : enEntityManager::Instance()->GetActiveEntities())
            {
                if (entity->m_sName == "Numeral")
                {
                    numerals.push_back(entity->m_sText);
                    entity->m_bVisible = false;
                    entity->UpdateVisibility();
                }
                if (entity->m_sName == "Groove") // 80 wide
                    grooveEnd = std::max(grooveEnd, entity->m_mWorld.m[3][0] + 40.0f);
            }
        },
        &without);
    EXPECT_EQ(numerals, std::vector<std::string>(5, "III"));
    ASSERT_EQ(without.size(), withNumerals.size());
    ASSERT_GT(grooveEnd, 0.0f);
    int left = kWidth, right = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth / 3; ++x)
            if (ChannelDistance(without[y * kWidth + x], withNumerals[y * kWidth + x]) > 0)
            {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0) << "no numeral drawn";
    EXPECT_GT(static_cast<float>(left), grooveEnd * kScale) << "a numeral touches its groove";
    EXPECT_LT(static_cast<float>(right), kRimLine * kScale) << "a numeral touches the rim";
}

TEST_F(PictureEdgesTest, ThePuzzlesPressAnyKeyLineStandsOnADarkPlate)
{
    // Over a bright picture behind it, the line's ground is dark all round its letters (the
    // line is centred on x 320, y 452 of the 640 by 480 screen, some 240 wide).
    std::vector<std::uint32_t> argb;
    Draw({"Menu\\Background.xml", "Puzzle\\PressAnyKey.xml"}, 4, nullptr,
         []
         {
             for (CEntity* entity : enEntityManager::Instance()->GetActiveEntities())
                 if (entity->m_sName == "PressAnyKeyMessage")
                 {
                     entity->m_bVisible = true;
                     entity->UpdateVisibility();
                 }
         },
         &argb);
    ASSERT_EQ(argb.size(), static_cast<std::size_t>(kWidth) * kHeight);
    constexpr float kScale = kWidth / 640.0f;
    for (const auto& [x, y] : {std::pair{180.0f, 452.0f}, {460.0f, 452.0f}, {180.0f, 441.0f}, {460.0f, 465.0f}})
    {
        const std::uint32_t p = argb[static_cast<std::size_t>(y * kScale) * kWidth + static_cast<std::size_t>(x * kScale)];
        const int light = (static_cast<int>(p >> 16 & 0xFF) + static_cast<int>(p >> 8 & 0xFF) + static_cast<int>(p & 0xFF)) / 3;
        EXPECT_LT(light, 90) << x << ", " << y;
    }
}

} // namespace picture_edges
