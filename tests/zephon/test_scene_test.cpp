// The test scene of the game's data end to end: the real application object over the GL device
// under the headless video driver, with the built pack and localisation beside it, loads
// "Test.xml" as "/scene" does, runs a fixed number of steps from a fixed random seed and reads
// the back buffer. Each element is looked for where its transform puts it; the picture is the
// same on a second run. Expectations leave room for the software rasteriser's rounding.
#include "core/broker.h"
#include "frontend/frontend_manager.h"
#include "platform/gfx/display_system.h"
#include "platform/gfx/math.h"
#include "platform/random.h"
#include "render/d3d_font.h"
#include "render/deferral_buffer.h"
#include "render/draw_queue.h"
#include "render/light_manager.h"
#include "tests/zephon/game_fixture.h"
#include "tests/entities/entity_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr int kWidth = 800, kHeight = 600;
constexpr float kScale2D = 800.0f / 640.0f; // the 640 by 480 screen of 2D entities on the back buffer
constexpr std::uint32_t kSeed = 2024;

struct Rgb
{
    int r = 0, g = 0, b = 0;
    int Sum() const { return r + g + b; }
};

// One back buffer read after a step.
struct Picture
{
    std::vector<std::uint32_t> argb;
    Rgb At(int x, int y) const
    {
        const std::uint32_t p = argb[static_cast<std::size_t>(y) * kWidth + x];
        return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                static_cast<int>(p & 0xFF)};
    }
    // The pixel under a point of the 2D screen.
    Rgb At2D(float x, float y) const
    {
        return At(static_cast<int>(x * kScale2D), static_cast<int>(y * kScale2D));
    }
};

// The backdrop's one colour (#141c30), give or take the rasteriser's rounding.
bool IsBackdrop(const Rgb& c)
{
    return std::abs(c.r - 0x14) <= 3 && std::abs(c.g - 0x1c) <= 3 && std::abs(c.b - 0x30) <= 3;
}

class TestSceneTest : public testing::Test
{
  protected:
    TestSceneTest()
    {
        const fs::path build = ZEPHON_BUILD_DIR;
        for (const char* data : {"Localisation.lbm", "ZephonPuzzle.grp"})
            fs::copy_file(build / data, exe.Path() / data);
        config.WriteFile("Tarvik Games/Zephon Puzzle/settings.ini", "FullScreen=0\n");
    }
    void SetUp() override { setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1); }
    void TearDown() override { ResetProgramServices(); }

    // Starts the program on the real display system and window, switches to the test scene as
    // the command line does, seeds the random generator and runs `steps` fixed steps (each with
    // its frame), reading the back buffer after the steps listed in `reads`. `atStep` runs after
    // each step, before its read.
    std::map<int, Picture> Run(int steps, const std::vector<int>& reads,
                               const std::function<void(int step)>& atStep = nullptr)
    {
        ResetProgramServices();
        g_Clock = 1'000'000;
        g_Drift = 0;
        SetAppTimerClock(TestCounter, kClockFrequency);
        plat::SetMessageBoxHook([this](const std::string&, const std::string& text, plat::MessageBoxIcon)
                                { boxes.push_back(text); });
        std::map<int, Picture> pictures;
        {
            auto game = std::make_unique<ProbeGame>();
            game->m_Platform.sleep = [](int ms, float) { g_Clock += ms * (kClockFrequency / 1000); };
            EXPECT_EQ(game->Create(), 0);
            if (!game->m_pd3dDevice)
                return pictures;
            EXPECT_EQ(game->m_d3dsdBackBuffer.Width, static_cast<std::uint32_t>(kWidth));
            EXPECT_EQ(game->m_d3dsdBackBuffer.Height, static_cast<std::uint32_t>(kHeight));
            game->ParseCommandLine({"/scene", "Test.xml"});
            plat::SeedRandom(kSeed);
            for (int step = 1; step <= steps; ++step)
            {
                g_Clock += kClockFrequency / 60 + 1;
                EXPECT_EQ(game->Render3DEnvironment(), 0);
                if (atStep)
                    atStep(step);
                if (std::find(reads.begin(), reads.end(), step) != reads.end())
                {
                    Picture& p = pictures[step];
                    p.argb.resize(static_cast<std::size_t>(kWidth) * kHeight);
                    EXPECT_EQ(game->m_pd3dDevice->ReadBackBuffer(0, 0, kWidth, kHeight, p.argb.data()), 0);
                }
            }
            EXPECT_EQ(game->ticks, steps);
            EXPECT_TRUE(game->Cleanup3DEnvironment());
        }
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        return pictures;
    }

    static const CEntity* Find(const char* name)
    {
        return enEntityManager::Instance()->FindEntityByName(name);
    }

    // The back-buffer point of a world point seen through camera 0 (x mirrored, as everything
    // the engine draws).
    static void Project(float x, float y, float z, float& sx, float& sy)
    {
        const CCamera& camera = CCameraManager::Instance()->GetCamera(0);
        const gfx::Matrix m = gfx::MatrixMultiply(camera.m_matView, camera.m_matProjection);
        float clip[4];
        gfx::Vec3Transform({-x, y, z}, m, clip);
        sx = (clip[0] / clip[3] * 0.5f + 0.5f) * static_cast<float>(kWidth);
        sy = (0.5f - clip[1] / clip[3] * 0.5f) * static_cast<float>(kHeight);
    }

    TempExeFolder exe;
    TempFolder config; // $XDG_CONFIG_HOME: a windowed run's saved settings
    std::vector<std::string> boxes;
};

// The pixels of a 2D rectangle (back-buffer pixels) that are not the backdrop.
int CountInk(const Picture& p, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x)
            n += !IsBackdrop(p.At(x, y));
    return n;
}

TEST_F(TestSceneTest, EachElementIsDrawnWhereItsTransformPutsItAndTheRunRepeats)
{
    constexpr int kSteps = 90;
    // What the program holds at the last step, besides the pictures.
    float cubeX = 0, cubeY = 0, lampX = 0, lampY = 0;
    CD3DFont::tExtent title, message;
    std::string messageText;
    bool mouseOnTarget = false, starFoundAtItsCentre = false, cornerFound = true;
    int particles = 0;
    float starX = 0, starY = 0;
    auto atStep = [&](int step)
    {
        if (step == kSteps - 1)
        {
            // The cursor over the target's centre for the last step's mouse test.
            CBroker::Instance()->SetBoolSubParameter("Mouse\\bVisible", true);
            CBroker::Instance()->SetFloatSubParameter("Mouse\\fXPosition", 150.0f);
            CBroker::Instance()->SetFloatSubParameter("Mouse\\fYPosition", 170.0f);
        }
        if (step != kSteps)
            return;
        Project(2, -10, 0, cubeX, cubeY);
        Project(-5, -10, 6, lampX, lampY);
        if (const CEntity* t = Find("TestTitle"); t && t->m_pFont)
            title = t->m_pFont->GetTextExtent(t->m_sText, 1, 1);
        if (const CEntity* m = Find("TestMessages"); m && m->m_pFont)
        {
            messageText = m->m_sText;
            message = m->m_pFont->GetTextExtent(m->m_sText, 1, 1);
        }
        if (const CEntity* star = Find("TestStar"))
            starX = star->m_mWorld.m[3][0], starY = star->m_mWorld.m[3][1];
        for (const CEntity* e : enEntityManager::Instance()->GetActiveEntities())
            particles += e->m_sName == "TestSpark" || e->m_sName == "TestEmber";
        auto* hits = static_cast<gaHitManager*>(enHitManager::Instance());
        const CEntity* target = Find("TestTarget");
        mouseOnTarget = target && hits->GetMouseHitEntity() == target;
        gaHitManager::tHit hit;
        starFoundAtItsCentre =
            hits->FindEntityAtPoint(150, 170, enHitManager::kMouseGroup, hit) && hit.first == target;
        // Inside the target's box, but on the transparent corner of its star.
        cornerFound = hits->FindEntityAtPoint(150 - 29, 170 - 29, enHitManager::kMouseGroup, hit);
    };
    std::map<int, Picture> run = Run(kSteps, {1, 30, 60, kSteps}, atStep);
    ASSERT_EQ(run.size(), 4u);
    const Picture& last = run[kSteps];

    // The backdrop covers what no element covers.
    for (auto [x, y] : {std::pair{200.0f, 420.0f}, {20.0f, 120.0f}, {620.0f, 300.0f}, {400.0f, 400.0f}})
        EXPECT_TRUE(IsBackdrop(last.At2D(x, y))) << x << ", " << y;

    // The title: its text pixels inside the box of its extent, centred on x 320 from y 16.
    ASSERT_GT(title.fWidth, 100.0f);
    const int tx0 = static_cast<int>((320 - title.fWidth / 2) * kScale2D),
              tx1 = static_cast<int>((320 + title.fWidth / 2) * kScale2D);
    const int ty0 = static_cast<int>(16 * kScale2D), ty1 = static_cast<int>((16 + title.fHeight) * kScale2D);
    EXPECT_GT(CountInk(last, tx0, ty0, tx1, ty1), 300);
    EXPECT_EQ(CountInk(last, tx0 - 40, ty0 - 10, tx0 - 3, ty1), 0);
    EXPECT_EQ(CountInk(last, tx1 + 3, ty0 - 10, tx1 + 40, ty1), 0);
    EXPECT_EQ(CountInk(last, 0, 0, kWidth, ty0 - 3), 0);

    // The message posted on the first step is still shown, in its label's extent below the title.
    EXPECT_EQ(messageText, "A message for four seconds");
    ASSERT_GT(message.fWidth, 50.0f);
    const int mx0 = static_cast<int>((320 - message.fWidth / 2) * kScale2D),
              mx1 = static_cast<int>((320 + message.fWidth / 2) * kScale2D);
    const int my0 = static_cast<int>(60 * kScale2D),
              my1 = static_cast<int>((60 + message.fHeight) * kScale2D);
    EXPECT_GT(CountInk(last, mx0, my0, mx1, my1), 100);
    EXPECT_EQ(CountInk(last, mx0 - 40, my0, mx0 - 3, my1), 0);
    EXPECT_EQ(CountInk(last, mx1 + 3, my0, mx1 + 40, my1), 0);

    // The sprite on its circle: 90 steps at 1.5 pixels a step on a radius of 40 about the point
    // 40 pixels right of (60, 330), from the circle's right-most point.
    const float angle = kSteps * 1.5f / 40.0f;
    const float ex = 60 + 40 + 40 * std::cos(angle), ey = 330 - 40 * std::sin(angle);
    EXPECT_NEAR(starX, ex, 0.05f);
    EXPECT_NEAR(starY, ey, 0.05f);
    const Rgb star = last.At2D(ex, ey);
    EXPECT_GT(star.r, 200) << star.r << " " << star.g << " " << star.b; // the star's golden middle
    EXPECT_GT(star.r, star.b + 80);
    EXPECT_TRUE(IsBackdrop(last.At2D(140, 330))) << "the sprite has left its starting point";
    // Thirty steps earlier it stood elsewhere on the same circle.
    const float a60 = 60 * 1.5f / 40.0f;
    EXPECT_GT(run[60].At2D(60 + 40 + 40 * std::cos(a60), 330 - 40 * std::sin(a60)).r, 200);

    // The cube, lit from its right: around its projected centre, the half towards the light is
    // brighter than the other, whose checker shows bare.
    ASSERT_GT(lampX, cubeX); // the light stands to the cube's right on the screen
    long lit = 0, unlit = 0;
    int litCount = 0, unlitCount = 0;
    for (int y = static_cast<int>(cubeY) - 30; y < static_cast<int>(cubeY) + 30; ++y)
        for (int d = 4; d < 40; ++d)
        {
            const Rgb right = last.At(static_cast<int>(cubeX) + d, y),
                      left = last.At(static_cast<int>(cubeX) - d, y);
            if (!IsBackdrop(right))
                lit += right.Sum(), ++litCount;
            if (!IsBackdrop(left))
                unlit += left.Sum(), ++unlitCount;
        }
    ASSERT_GT(litCount, 1000);
    ASSERT_GT(unlitCount, 1000);
    EXPECT_GT(lit / litCount, unlit / unlitCount + 40) << lit / litCount << " against " << unlit / unlitCount;
    // The light fades in over 30 steps: at the first step it gave almost nothing, and the cube's
    // top (below it, whatever the turn) was darker than now.
    float topX = 0, topY = 0;
    Project(2, -10, 2, topX, topY);
    auto topMean = [&](const Picture& p)
    {
        long sum = 0;
        int n = 0;
        for (int y = static_cast<int>(topY) - 8; y < static_cast<int>(topY) + 8; ++y)
            for (int x = static_cast<int>(topX) - 8; x < static_cast<int>(topX) + 8; ++x)
                sum += p.At(x, y).Sum(), ++n;
        return sum / n;
    };
    EXPECT_GT(topMean(last), topMean(run[1]) + 60) << topMean(last) << " against " << topMean(run[1]);
    // Well right of the cube there is only the backdrop (the light itself is not drawn).
    EXPECT_TRUE(IsBackdrop(last.At(static_cast<int>(cubeX) + 160, static_cast<int>(cubeY))));

    // The fountain: particles alive, drawn in the column above it.
    EXPECT_GE(particles, 5);
    EXPECT_GT(CountInk(last, static_cast<int>(480 * kScale2D), static_cast<int>(280 * kScale2D),
                       static_cast<int>(640 * kScale2D), static_cast<int>(425 * kScale2D)),
              200);

    // The fade: the glow half faded in at step 30, fully shown at step 90 (in its hold).
    const Rgb glowHalf = run[30].At2D(540, 172), glowFull = last.At2D(540, 172);
    EXPECT_GT(glowFull.r, 200);
    EXPECT_GT(glowHalf.r, 0x14 + 40);
    EXPECT_LT(glowHalf.r, glowFull.r - 40);

    // The banner's stripes slide right: 30 steps at a quarter of its 256-pixel width a second is
    // 32 pixels; the row at step 90 matches the row at step 60 moved by that.
    const int row = static_cast<int>(452 * kScale2D);
    const int bx0 = static_cast<int>((320 - 100) * kScale2D), bx1 = static_cast<int>((320 + 100) * kScale2D);
    int bestShift = 0;
    long bestError = -1;
    for (int shift = -70; shift <= 70; ++shift)
    {
        long error = 0;
        for (int x = bx0; x < bx1; ++x)
        {
            const Rgb a = run[60].At(x, row), b = last.At(x - shift, row);
            error += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
        if (bestError < 0 || error < bestError)
            bestError = error, bestShift = shift;
    }
    EXPECT_NEAR(bestShift, 32 * kScale2D, 3.0f);

    // The target under the mouse: its box puts it in the mouse's hits; its hit mask takes its
    // star's centre and leaves the transparent corner out. It is drawn there.
    EXPECT_TRUE(mouseOnTarget);
    EXPECT_TRUE(starFoundAtItsCentre);
    EXPECT_FALSE(cornerFound);
    EXPECT_GT(last.At2D(150, 172).r, 200);
    EXPECT_TRUE(IsBackdrop(last.At2D(150 - 30, 170 - 30)));

    // The same steps from the same seed draw the same picture (particles chosen at random
    // included).
    std::map<int, Picture> again = Run(30, {30});
    ASSERT_EQ(again.size(), 1u);
    int differing = 0;
    for (std::size_t i = 0; i < run[30].argb.size(); ++i)
    {
        const std::uint32_t a = run[30].argb[i], b = again[30].argb[i];
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 2)
            {
                ++differing;
                break;
            }
    }
    EXPECT_LE(differing, 20);
}

} // namespace
