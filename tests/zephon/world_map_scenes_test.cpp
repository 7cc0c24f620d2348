// The world map and what stands around it, end to end with the game's own data: the real
// application object over the GL device under the headless video driver, with the built pack
// beside it, runs from the intro to the menu of a player who has won some buildings.
// - "ZAxis.xml", as a solved puzzle loads it: twenty buildings, each with its "Selection", and
//   their twenty tooltips; the won buildings stand, the others are hidden; the just-won one joins
//   them, shows its tooltip and is kept; "Continue" darkens the screen and ends the map.
// - Behind the menu: the won buildings stand on the hills; "Relax" slides the menu out of sight
//   and the balloon (a Lua state machine) glides to the middle of the sky; a key brings the menu
//   back and the balloon glides on; the victory then shows with its fireworks.
#include "app/input/input_manager.h"
#include "core/broker.h"
#include "core/file_functions.h"
#include "entities/entity_manager.h"
#include "frontend/frontend_manager.h"
#include "frontend/mouse_abs.h"
#include "game/map/ai_zaxis_dialog.h"
#include "game/progress/game_game_manager.h"
#include "platform/window.h"
#include "render/deferral_buffer.h"
#include "render/draw_queue.h"
#include "render/light_manager.h"
#include "tests/entities/entity_fixture.h"
#include "tests/support/fake_input_backend.h"
#include "tests/zephon/game_fixture.h"
#include "tests/zephon/program_run_fixture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr int kSpace = 0x39, kEscape = 0x01; // keyboard scan codes
constexpr int kBuildings = 20;

class WorldMapScenesTest : public testing::Test
{
  public:
    WorldMapScenesTest()
    {
        const fs::path build = ZEPHON_BUILD_DIR;
        for (const char* data : {"Localisation.lbm", "ZephonPuzzle.grp"})
            fs::copy_file(build / data, exe.Path() / data);
        fs::create_directories(exe.Path() / "Video");
        for (const fs::directory_entry& film : fs::directory_iterator(build / "Video"))
            if (film.path().extension() == ".avi")
                fs::copy_file(film.path(), exe.Path() / "Video" / film.path().filename());
        config.WriteFile("Tarvik Games/Zephon Puzzle/settings.ini", "FullScreen=0\n");
    }
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        const char* data = getenv("XDG_DATA_HOME");
        oldData = data ? data : "";
        setenv("XDG_DATA_HOME", userData.Path().c_str(), 1);
    }
    void TearDown() override
    {
        setenv("XDG_DATA_HOME", oldData.c_str(), 1);
        ProgramRunTest::ResetAll(); // what a run of the program leaves behind
    }

    // A returning player who has won the first `won` buildings and has no game going.
    void PlayerWithBuildings(int won)
    {
        std::string buildings;
        for (int i = 1; i <= won; ++i)
            buildings += "<b" + BuildingName(i) + "Unlocked Value=\"true\"/>";
        userData.WriteFile("Tarvik Games/Zephon Puzzle/Profiles/Profiles.lbm",
                           LbmFromText("<Profiles sLastActiveProfile=\"Ann\" Version=\"1\"><Profile Name=\"Ann\" "
                                       "iLevel=\"1\" sTime=\"01/01/26\"><Game><iLives Value=\"-1\"/><Buildings>" +
                                       buildings + "</Buildings></Game></Profile></Profiles>"));
    }

    // One run: the intro shortened by keys, then `script` once per step until it returns true (or
    // the step limit); the run ends with the program's own close.
    int Run(const std::function<bool(ProbeGame&, FakeInputBackend&, int)>& script)
    {
        g_Clock = 1'000'000;
        g_Drift = 0;
        SetAppTimerClock(TestCounter, kClockFrequency);
        auto game = std::make_unique<ProbeGame>();
        game->m_Platform.sleep = [](int ms, float) { g_Clock += ms * (kClockFrequency / 1000); };
        if (game->Create() != 0)
            return -1;
        auto backend = std::make_unique<FakeInputBackend>();
        FakeInputBackend* input = backend.get();
        CInputManager::Instance()->Init(std::move(backend), game->m_hWnd);
        pointer->SetWindowRect({0, 0, 800, 600});
        pointer->SetBackBufferSize(800, 600);
        CAIMouseAbs::s_pWindow = pointer.get();
        bool finished = false;
        game->onTick = [&](int tick)
        {
            input->Release(kSpace);
            input->Release(kEscape);
            input->mouse.rgbButtons[0] = 0;
            if (finished)
                return;
            if (shortenIntro && tick % 10 == 0 && enEntityManager::Instance()->FindEntityByName("Intro"))
            {
                game->m_hWnd->PostMessage(plat::wm::KeyDown, 0x20, 0);
                input->Press(kSpace);
            }
            if (tick > 3000 || script(*game, *input, tick))
            {
                finished = true;
                CMessagesBroker::Instance()->Post("ExitApplication");
            }
        };
        g_Drift = 200;
        const int code = game->Run();
        game.reset();
        return code;
    }

    // Puts the pointer on a point of the 640 by 480 screen and holds the button for a few steps
    // from `start` on; true once the click is over.
    bool Click(FakeInputBackend& input, int tick, int start, float x, float y)
    {
        pointer->SetDetachedCursorPosition(static_cast<int>(x * 1.25f), static_cast<int>(y * 1.25f));
        if (tick >= start + 3 && tick < start + 6)
            input.mouse.rgbButtons[0] = 0x80;
        return tick >= start + 7;
    }

    static bool MenuShown()
    {
        return CFrontendManager::Instance()->m_sCurrentDialogID == "Main" && !CFrontendManager::Instance()->m_bFading;
    }
    static CEntity* Find(const char* name) { return enEntityManager::Instance()->FindEntityByName(name); }

    TempExeFolder exe;
    TempFolder config, userData;
    std::string oldData;
    bool shortenIntro = true; // Space on each intro screen
    std::unique_ptr<plat::Window> pointer = plat::Window::CreateDetached(800, 600);
};

// Log lines that report something the data names but the program could not find. The files
// that are optional by design (the options, the caches) are not looked for when they are missing,
// so their absence writes nothing here; the players' first start alone says it has no profiles.
std::vector<std::string> Complaints(const std::vector<std::string>& lines)
{
    static const char* const kOptional[] = {"Failed to load profiles."};
    std::vector<std::string> out;
    for (const std::string& line : lines)
    {
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        const bool bad = lower.find("warning") != std::string::npos || lower.find("error") != std::string::npos ||
                         lower.find("fail") != std::string::npos || lower.find("missing") != std::string::npos ||
                         lower.find("not found") != std::string::npos || lower.find("unknown") != std::string::npos ||
                         lower.find("cannot") != std::string::npos || lower.find("can't") != std::string::npos;
        if (bad && std::none_of(std::begin(kOptional), std::end(kOptional),
                                [&](const char* f) { return line.find(f) != std::string::npos; }))
            out.push_back(line);
    }
    return out;
}

TEST_F(WorldMapScenesTest, TheMapAfterAPuzzleShowsTheWonBuildingsAddsTheNewOneAndContinueLeaves)
{
    PlayerWithBuildings(3);
    enum Phase
    {
        WaitMenu,
        LoadMap,
        WaitInteractive,
        PressContinue,
        WaitGone,
        Done,
    } phase = WaitMenu;
    int phaseStart = 0, mapID = -1, menuMapID = -1;
    int buildings = 0, selections = 0, tooltips = 0;
    std::vector<int> standing;
    bool tooltipShown = false, kept = false, fadeMade = false;
    const int code = Run(
        [&](ProbeGame&, FakeInputBackend& input, int tick)
        {
            auto next = [&](Phase p)
            {
                phase = p;
                phaseStart = tick;
            };
            enEntityManager* manager = enEntityManager::Instance();
            switch (phase)
            {
            case WaitMenu:
                if (MenuShown())
                    next(LoadMap);
                break;
            case LoadMap:
                if (const CEntity* menuMap = Find("ZAxis Dialog"))
                    menuMapID = menuMap->m_iID;
                // As the picture puzzle leaves it after winning building 4 (over the game scene,
                // whose cursor stays: here the menu's cursor is made again after the reset).
                CBroker::Instance()->SetIntSubParameter("Game\\Buildings\\iJustUnlocked", 4);
                CMessagesBroker::Instance()->Post("FrontendStop");
                CMessagesBroker::Instance()->Post("ResetScene");
                CMessagesBroker::Instance()->Post("LoadScene(ZAxis.xml)");
                next(WaitInteractive);
                break;
            case WaitInteractive:
            {
                CEntity* map = Find("ZAxis Dialog");
                const CAIZAxisDialog* ai = CAIZAxisDialog::s_pInstance;
                if (!map || map->m_iID == menuMapID || !ai || ai->m_iState != 3)
                    break;
                if (mapID < 0)
                    manager->CreateEntityFromFile(GetExeFolder() + "\\Entities\\Menu\\MouseCursor.xml");
                mapID = map->m_iID;
                buildings = selections = tooltips = 0;
                standing.clear();
                for (int i = 1; i <= kBuildings; ++i)
                    if (CEntity* building = map->FindChild(BuildingName(i)))
                    {
                        ++buildings;
                        selections += building->FindChild("Selection") != nullptr;
                        if (building->m_bVisible)
                            standing.push_back(i);
                        char tip[32];
                        std::snprintf(tip, sizeof tip, "ZAxis ToolTip %02i", i);
                        if (CEntity* made = manager->CreateEntityByName(tip))
                        {
                            ++tooltips;
                            made->Kill();
                        }
                    }
                tooltipShown = map->FindChild("ZAxis ToolTip 04") != nullptr;
                next(PressContinue);
                break;
            }
            case PressContinue:
                CBroker::Instance()->GetBoolSubParameter("Game\\Buildings\\bBuilding04Unlocked", kept);
                if (Click(input, tick, phaseStart, 320, 170))
                    next(WaitGone);
                break;
            case WaitGone:
                if (CEntity* map = manager->GetEntityByID(mapID))
                    fadeMade = fadeMade || map->FindChild("FadeOut Screen") != nullptr;
                if (!manager->ContainsEntityID(mapID))
                    next(Done);
                break;
            case Done:
                return true;
            }
            return false;
        });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(phase, Done) << "stopped in phase " << phase;
    EXPECT_EQ(buildings, kBuildings);
    EXPECT_EQ(selections, kBuildings);
    EXPECT_EQ(tooltips, kBuildings);
    EXPECT_EQ(standing, (std::vector<int>{1, 2, 3, 4})) << "the won buildings and the new one";
    EXPECT_TRUE(tooltipShown) << "the new building's tooltip";
    EXPECT_TRUE(kept) << "the new building is kept";
    EXPECT_TRUE(fadeMade) << "Continue darkens the screen first";
    const std::vector<std::string> complaints = Complaints(exe.LogMessages());
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

TEST_F(WorldMapScenesTest, BehindTheMenuTheWonBuildingsStandRelaxShowsThemAndTheVictoryThrowsFireworks)
{
    PlayerWithBuildings(5);
    enum Phase
    {
        WaitMenu,
        PressRelax,
        Relaxing,
        PressKey,
        Victory,
        Done,
    } phase = WaitMenu;
    int phaseStart = 0;
    std::vector<int> standing;
    float menuY = 0, balloonStartX = 0, balloonX = 0, balloonY = 0;
    std::optional<float> balloonLastY;
    int balloonID = -1;
    float balloonLargestStep = 0; // the balloon's largest change of height in one tick
    bool relaxed = false, relaxEnded = false, victoryShown = false;
    float hintYBefore = 0, hintYRelaxed = 0; // the relax-mode hint's height on the screen
    int fireworks = 0;
    const int code = Run(
        [&](ProbeGame& game, FakeInputBackend& input, int tick)
        {
            auto next = [&](Phase p)
            {
                phase = p;
                phaseStart = tick;
            };
            CBroker* broker = CBroker::Instance();
            if (CEntity* balloon = Find("MapBalloon"); balloon && phase != WaitMenu)
            {
                const float y = balloon->m_mLocal.m[3][1];
                if (balloonLastY && balloon->m_iID == balloonID)
                    balloonLargestStep = std::max(balloonLargestStep, std::fabs(y - *balloonLastY));
                balloonLastY = y;
                balloonID = balloon->m_iID;
            }
            switch (phase)
            {
            case WaitMenu:
                if (!MenuShown() || tick < 60)
                    break;
                if (CEntity* map = Find("ZAxis Dialog"))
                    for (int i = 1; i <= kBuildings; ++i)
                        if (CEntity* building = map->FindChild(BuildingName(i)); building && building->m_bVisible)
                            standing.push_back(i);
                if (CEntity* balloon = Find("MapBalloon"))
                    balloonStartX = balloon->m_mLocal.m[3][0];
                if (CEntity* hint = Find("RelaxHint"))
                    hintYBefore = hint->m_mWorld.m[3][1];
                next(PressRelax);
                break;
            case PressRelax:
                if (Click(input, tick, phaseStart, 530, 440))
                    next(Relaxing);
                break;
            case Relaxing:
                broker->GetBoolSubParameter("Frontend\\bRelaxModeOn", relaxed);
                if (tick < phaseStart + 240)
                    break;
                if (CEntity* menu = Find("MainDialog"))
                    menuY = menu->m_mLocal.m[3][1];
                if (CEntity* hint = Find("RelaxHint"); hint && hint->m_bEffectivelyVisible && !hint->m_sText.empty())
                    hintYRelaxed = hint->m_mWorld.m[3][1];
                if (CEntity* balloon = Find("MapBalloon"))
                {
                    balloonX = balloon->m_mLocal.m[3][0];
                    balloonY = balloon->m_mLocal.m[3][1];
                }
                game.m_hWnd->PostMessage(plat::wm::KeyDown, 0x20, 0);
                input.Press(kSpace);
                next(PressKey);
                break;
            case PressKey:
            {
                if (tick < phaseStart + 2)
                    break;
                bool on = true;
                broker->GetBoolSubParameter("Frontend\\bRelaxModeOn", on);
                relaxEnded = !on;
                broker->SetBoolSubParameter("Frontend\\bAutoActivateVictoryDialog", true);
                next(Victory);
                break;
            }
            case Victory:
                victoryShown = victoryShown || CFrontendManager::Instance()->m_sCurrentDialogID == "Victory";
                for (const CEntity* e : enEntityManager::Instance()->GetActiveEntities())
                    if (e->m_sName.rfind("Victory Firework", 0) == 0)
                        ++fireworks;
                if (tick < phaseStart + 180)
                    break;
                input.Press(kEscape);
                next(Done);
                break;
            case Done:
                return tick > phaseStart + 30 && MenuShown();
            }
            return false;
        });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(phase, Done) << "stopped in phase " << phase;
    EXPECT_EQ(standing, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_NE(balloonStartX, -40.0f) << "the balloon moves by its script";
    EXPECT_TRUE(relaxed);
    EXPECT_LT(menuY, -400.0f) << "the menu slid out of sight";
    EXPECT_GT(hintYBefore, 480.0f) << "the way back stays out of sight with the menu shown";
    EXPECT_GT(hintYRelaxed, 400.0f) << "relax mode says how to come back, at the screen's foot";
    EXPECT_LT(hintYRelaxed, 470.0f);
    EXPECT_NEAR(balloonX, 320.0f, 40.0f) << "the balloon came to the middle of the sky";
    EXPECT_NEAR(balloonY, 150.0f, 20.0f);
    EXPECT_TRUE(relaxEnded) << "a key ends relax mode";
    EXPECT_LT(balloonLargestStep, 2.0f) << "the balloon glides into relax mode and back out of it";
    EXPECT_TRUE(victoryShown);
    EXPECT_GT(fireworks, 0);
    const std::vector<std::string> complaints = Complaints(exe.LogMessages());
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

TEST_F(WorldMapScenesTest, WithoutTheIntroFilmTheIntroLogsItAndGoesOnToTheMenu)
{
    fs::remove(exe.Path() / "Video/Intro.avi");
    PlayerWithBuildings(0);
    shortenIntro = false; // the film's own failure must end it
    int menuTick = -1;
    const int code = Run(
        [&](ProbeGame&, FakeInputBackend&, int tick)
        {
            if (MenuShown())
                menuTick = tick;
            return menuTick >= 0;
        });
    EXPECT_EQ(code, 0);
    EXPECT_GT(menuTick, 0) << "the menu came";
    const std::vector<std::string> lines = exe.LogMessages();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("RenderFile") != std::string::npos; }))
        << "the film that could not be opened is logged";
}

} // namespace
