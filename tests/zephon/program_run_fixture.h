// Whole-game runs of the real application object on the built data (pack, localisation, intro
// film): its own loop, its input layer fed by a scripted keyboard and mouse (a FakeInputBackend
// put in after start-up, the pointer over a detached 800 by 600 window), the test's clock, and
// either the GL device under the headless driver or a recording device that forgets each frame
// at its present (fast enough for many thousands of steps under the sanitizers). Several runs
// may follow each other in one test, sharing the per-user and settings folders, as a player's
// runs share them. Also the log lines that tell of something the data names but the program
// could not find.
#pragma once

#include "app/global_options.h"
#include "app/input/input_controller_set.h"
#include "app/input/input_manager.h"
#include "core/broker.h"
#include "entities/entity_manager.h"
#include "frontend/frontend_control.h"
#include "frontend/frontend_manager.h"
#include "frontend/mouse_abs.h"
#include "game/field/ai_game_logic.h"
#include "game/field/field_ball.h"
#include "game/field/mouse.h"
#include "game/map/ai_puzzle_game_logic.h"
#include "game/progress/game_game_manager.h"
#include "platform/window.h"
#include "render/deferral_buffer.h"
#include "render/draw_queue.h"
#include "render/light_manager.h"
#include "tests/entities/entity_fixture.h"
#include "tests/support/fake_input_backend.h"
#include "tests/zephon/game_fixture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The recording device without its memory: a long run would otherwise keep every draw.
class ForgetfulDevice : public ScriptedDevice
{
  public:
    using ScriptedDevice::ScriptedDevice;
    gfx::Result Present() override
    {
        ClearRecords();
        return ScriptedDevice::Present();
    }
};

class ForgetfulDisplay : public FakeDisplaySystem
{
  public:
    ForgetfulDisplay()
    {
        Adapter a;
        a.desktop = Mode(1024, 768, 60);
        a.modes = {Mode(800, 600, 75), a.desktop};
        a.devices[gfx::DevType::Hal] = HardwareCaps();
        adapters = {a};
    }
    gfx::Result CreateDevice(std::uint32_t a, gfx::DevType type, plat::Window*, std::uint32_t,
                             gfx::PresentParameters* params, gfx::Device** device) override
    {
        gfx::DeviceCaps caps;
        GetDeviceCaps(a, type, &caps);
        *device = new ForgetfulDevice(caps, *params, 0);
        return 0;
    }
};

// The lines of a log that report something the data names but the program could not find, or
// any other warning or failure; `allowed` names texts that may stand in such a line.
inline std::vector<std::string> ProblemLines(const std::vector<std::string>& lines,
                                             const std::vector<std::string>& allowed = {})
{
    // Start-up reads these optional files before any exist: a first run has none of them.
    // Also lines the program writes by design: the profiles a first start lacks; the input
    // system the scripted input stands in for; the field's first balloon message, which looks
    // for a shown one to replace before any was shown.
    static const char* const kOptional[] = {"Options.xml",
                                            "Profiles.xml",
                                            "HighScores.xml",
                                            "XFilesMetrics.xml",
                                            "Failed to load profiles.",
                                            "Could not start the input system",
                                            "Unable to find control by the following ID \"BaloonMessage\"."};
    static const char* const kPatterns[] = {"warning", "fail", "missing", "not found", "unknown",
                                            "can't",   "cannot", "no such", "could not"};
    std::vector<std::string> out;
    for (const std::string& line : lines)
    {
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        const bool bad = std::any_of(std::begin(kPatterns), std::end(kPatterns),
                                     [&](const char* p) { return lower.find(p) != std::string::npos; });
        const bool optional = std::any_of(std::begin(kOptional), std::end(kOptional),
                                          [&](const char* f) { return line.find(f) != std::string::npos; });
        const bool fine = std::any_of(allowed.begin(), allowed.end(),
                                      [&](const std::string& a) { return line.find(a) != std::string::npos; });
        if (bad && !optional && !fine)
            out.push_back(line);
    }
    return out;
}

// An integer of the broker's tree, or `otherwise` without it.
inline int BrokerInt(const char* key, int otherwise = -100)
{
    int value = otherwise;
    CBroker::Instance()->GetIntSubParameter(key, value);
    return value;
}

// The name of the world map's building entity `i` ("Building07").
inline std::string BuildingName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "Building%02i", i);
    return name;
}

// The field's own removal of every tile and lock still on the board.
inline void ClearTilesAndLocks(CAIGameLogic& field)
{
    for (int row = 0; row < CAIGameLogic::kSize; ++row)
        for (int column = 0; column < CAIGameLogic::kSize; ++column)
            field.DestroyTile(field.Cell(row, column), row, column);
    std::vector<CFieldBall*> locked;
    for (CFieldBall* ball : field.m_Balls)
        if (ball->m_bLocked)
            locked.push_back(ball);
    if (!locked.empty())
        field.RemoveBalls(locked, false, false, true);
}

// The field has had its first step and waits for a move: nothing falls, swaps or ends.
inline bool FieldAtRest(const CAIGameLogic& field)
{
    return !field.m_bFirstTick && field.m_iFieldState == 0 && field.m_iSwapState == 0 && field.m_bSlideInDone &&
           !field.m_bLevelComplete && !field.m_bLevelFailed;
}

class ProgramRunTest : public testing::Test
{
  public:
    ProgramRunTest()
    {
        const std::filesystem::path build = ZEPHON_BUILD_DIR;
        for (const char* data : {"Localisation.lbm", "ZephonPuzzle.grp"})
            std::filesystem::copy_file(build / data, exe.Path() / data);
        // The films (the intro, the help pages' how-to-play) are loose files beside the program.
        std::filesystem::create_directories(exe.Path() / "Video");
        for (const std::filesystem::directory_entry& film : std::filesystem::directory_iterator(build / "Video"))
            if (film.path().extension() == ".avi")
                std::filesystem::copy_file(film.path(), exe.Path() / "Video" / film.path().filename());
        config.WriteFile("Tarvik Games/Zephon Puzzle/settings.ini", "FullScreen=0\n");
        // The options beside the program ask for warnings in the log (a player's own options,
        // none before the first close, come first and keep the level they were saved with), so
        // that a run's log tells of everything the program could not find.
        exe.WriteFile("Options.lbm",
                      LbmFromText("<Options Version=\"1\"><iDebugInfoLevel Value=\"2\"/></Options>"));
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
        ResetAll();
    }

    // What a run leaves behind, so that another run can start in the same process.
    static void ResetAll() { ResetProgramServices(); }

    static std::string CurrentDialog() { return CFrontendManager::Instance()->m_sCurrentDialogID; }
    static bool Fading() { return CFrontendManager::Instance()->m_bFading; }
    static bool Exists(const char* name) { return enEntityManager::Instance()->FindEntityByName(name) != nullptr; }
    // The text a control's entity shows ("<none>" without the control).
    static std::string ControlText(const std::string& id)
    {
        const CAIFrontendControl* control = CFrontendManager::Instance()->FindControl(id);
        return control && control->m_pOwner ? control->m_pOwner->m_sText : "<none>";
    }

    // Puts the pointer on a point of the 640 by 480 screen (the detached window fills 800 by 600).
    void PointAt(float x, float y)
    {
        pointer->SetDetachedCursorPosition(static_cast<int>(x * 1.25f), static_cast<int>(y * 1.25f));
    }

    // The game scene's cursor moves by the mouse's relative movement: one step of movement
    // toward a point of the 640 by 480 screen, learning how far a count moves it. True once
    // the cursor is there.
    bool SteerGameCursor(FakeInputBackend& in, float x, float y)
    {
        float atX = -1, atY = -1;
        CBroker::Instance()->GetFloatSubParameter("Mouse\\fXPosition", atX);
        CBroker::Instance()->GetFloatSubParameter("Mouse\\fYPosition", atY);
        if (m_LastCountX != 0 && atX != m_LastX)
            m_PixelsPerCount = std::clamp((atX - m_LastX) / static_cast<float>(m_LastCountX), 0.05f, 20.0f);
        else if (m_LastCountY != 0 && atY != m_LastY)
            m_PixelsPerCount = std::clamp((atY - m_LastY) / static_cast<float>(m_LastCountY), 0.05f, 20.0f);
        m_LastX = atX;
        m_LastY = atY;
        const float dx = x - atX, dy = y - atY;
        if (std::abs(dx) < 2.0f && std::abs(dy) < 2.0f)
        {
            m_LastCountX = m_LastCountY = 0;
            return true;
        }
        auto counts = [&](float d)
        {
            const int n = static_cast<int>(std::lround(d / m_PixelsPerCount));
            return n != 0 ? n : (d > 0 ? 1 : -1);
        };
        m_LastCountX = std::abs(dx) < 2.0f ? 0 : counts(dx);
        m_LastCountY = std::abs(dy) < 2.0f ? 0 : counts(dy);
        in.mouse.lX = m_LastCountX;
        in.mouse.lY = m_LastCountY;
        return false;
    }

    // A key as the window reports it (what the intro listens for), and as the keyboard reads it.
    static void PressSpace(ProbeGame& game, FakeInputBackend& input)
    {
        game.m_hWnd->PostMessage(plat::wm::KeyDown, 0x20, 0);
        input.Press(0x39);
    }

    // A player who has played before: the program then passes straight on to the menu.
    void KnownPlayer(const std::string& name)
    {
        userData.WriteFile("Tarvik Games/Zephon Puzzle/Profiles/Profiles.lbm",
                           LbmFromText("<Profiles sLastActiveProfile=\"" + name + "\" Version=\"1\"><Profile Name=\"" +
                                       name + "\" iLevel=\"1\" sTime=\"01/01/26\"/></Profiles>"));
    }

    // Starts the program (the test's clock set back), puts the scripted input in and calls
    // `onTick` after every step with the step number, until the program ends; its exit code.
    int RunProgram(const std::function<void(ProbeGame&, FakeInputBackend&, int tick)>& onTick)
    {
        g_Clock = 1'000'000;
        g_Drift = 0;
        SetAppTimerClock(TestCounter, kClockFrequency);
        game = std::make_unique<ProbeGame>();
        game->m_Platform.sleep = [](int ms, float) { g_Clock += ms * (kClockFrequency / 1000); };
        if (!glDevice)
        {
            game->m_Platform.createDisplaySystem = [](std::string*) -> gfx::DisplaySystem*
            { return new ForgetfulDisplay; };
            game->m_Platform.createWindow = [](const std::string&, int w, int h, std::string*)
            { return plat::Window::CreateDetached(w, h); };
        }
        if (game->Create() != 0)
        {
            game.reset();
            return -1;
        }
        auto backend = std::make_unique<FakeInputBackend>();
        input = backend.get();
        CInputManager::Instance()->Init(std::move(backend), game->m_hWnd);
        // The action block's controllers read the devices of the scripted input.
        CInputControllerSet::Instance()->Init();
        pointer->SetWindowRect({0, 0, 800, 600});
        pointer->SetBackBufferSize(800, 600);
        CAIMouseAbs::s_pWindow = pointer.get();
        game->onTick = [&](int tick) { onTick(*game, *input, tick); };
        g_Drift = 200;
        const int code = game->Run();
        ticks = game->ticks;
        game.reset();
        input = nullptr;
        // The whole log: a long run's lines go on in further files of a thousand lines each.
        log.clear();
        for (int k = 0;; ++k)
        {
            char name[32];
            std::snprintf(name, sizeof name, "DebugLogs/Debug%04d.log", k);
            if (!std::filesystem::exists(exe.Path() / name))
                break;
            const std::vector<std::string> part = LogMessages(exe.Path() / name);
            log.insert(log.end(), part.begin(), part.end());
        }
        // A later run starts afresh, as the next start of the program would.
        ResetAll();
        return code;
    }

    TempExeFolder exe;
    TempFolder config;   // $XDG_CONFIG_HOME: the saved settings
    TempFolder userData; // $XDG_DATA_HOME: the players' files
    std::string oldData;
    std::unique_ptr<plat::Window> pointer = plat::Window::CreateDetached(800, 600);
    bool glDevice = false; // the GL device under the headless driver, else the forgetful recorder
    std::unique_ptr<ProbeGame> game;
    FakeInputBackend* input = nullptr;
    int ticks = 0;                // steps of the last run
    float m_PixelsPerCount = 1.0f, m_LastX = -1, m_LastY = -1;
    int m_LastCountX = 0, m_LastCountY = 0;
    std::vector<std::string> log; // the last run's log

    // --- a scripted player's hand: clicks where things stand, and the picture puzzle put
    // together piece by piece (for runs that must get somewhere before they play) ---

    // Brings the pointer toward a point of the 640 by 480 screen the way the scene reads it: the
    // game's own cursor by the mouse's movement, the menu's pointer at once. True once it is there.
    bool MoveTo(FakeInputBackend& in, float x, float y)
    {
        for (const CEntity* entity : enEntityManager::Instance()->GetActiveEntities())
            if (Behaviour<CAIMouse>(entity))
                return SteerGameCursor(in, x, y);
        PointAt(x, y);
        float atX = -1, atY = -1;
        CBroker::Instance()->GetFloatSubParameter("Mouse\\fXPosition", atX);
        CBroker::Instance()->GetFloatSubParameter("Mouse\\fYPosition", atY);
        return std::abs(atX - x) < 2.0f && std::abs(atY - y) < 2.0f;
    }

    // A click on a point: the pointer brought there, the button held for three steps and let
    // go; true on the step the click is over. The caller lets the button go on every other step.
    bool Click(FakeInputBackend& in, float x, float y)
    {
        if (m_iPressTicks == 0 && !MoveTo(in, x, y))
            return false;
        if (++m_iPressTicks <= 3)
            in.mouse.rgbButtons[0] = 0x80;
        if (m_iPressTicks < 5)
            return false;
        m_iPressTicks = 0;
        return true;
    }

    // A click on the middle of an enabled, visible control, where it stands now.
    bool ClickControl(FakeInputBackend& in, const char* id)
    {
        const CAIFrontendControl* control = CFrontendManager::Instance()->FindControl(id);
        if (!control || !control->m_pOwner || !control->m_bEnabled || !control->m_pOwner->m_bEffectivelyVisible)
            return false;
        return Click(in, control->m_pOwner->m_mWorld.m[3][0], control->m_pOwner->m_mWorld.m[3][1]);
    }

    // The picture puzzle of the running level, if one runs.
    static CAIPuzzleGameLogic* Puzzle()
    {
        const CAIGameLogic* field = CAIGameLogic::s_pInstance;
        return field && field->m_iPuzzleEntityID >= 0
                   ? Behaviour<CAIPuzzleGameLogic>(
                         enEntityManager::Instance()->GetEntityByID(field->m_iPuzzleEntityID))
                   : nullptr;
    }

    // One step of the picture puzzle: a piece that is not home is clicked, then the place where
    // it belongs (in the upper part of each cell, clear of the panel at the bottom); true once
    // the picture is whole.
    bool PutPuzzleTogether(FakeInputBackend& in)
    {
        CAIPuzzleGameLogic* puzzle = Puzzle();
        if (!puzzle)
            return false;
        if (puzzle->m_bComplete)
            return true;
        if (m_iPieceClicked < 0)
        {
            if (puzzle->m_iState != 1)
                return false;
            for (int r = 0; r < puzzle->m_iNumRows && m_iPieceClicked < 0; ++r)
                for (int c = 0; c < puzzle->m_iNumCols && m_iPieceClicked < 0; ++c)
                    if (const CAIPuzzleGameLogic::tCell& cell = puzzle->m_Cells[r][c]; !cell.m_bPlaced)
                    {
                        m_Piece[0] = {r, c};
                        m_Piece[1] = {cell.m_iHomeRow, cell.m_iHomeCol};
                        m_iPieceClicked = 0;
                    }
            if (m_iPieceClicked < 0)
                return false;
        }
        const float w = float(CAIPuzzleGameLogic::kBoardWidth) / float(puzzle->m_iNumCols);
        const float h = float(CAIPuzzleGameLogic::kBoardHeight) / float(puzzle->m_iNumRows);
        const auto [r, c] = m_Piece[m_iPieceClicked];
        // Near the piece's top: the panel at the bottom covers most of the lowest row, and a click
        // on the panel is not the board's.
        if (Click(in, (float(c) + 0.5f) * w, (float(r) + 0.1f) * h) && ++m_iPieceClicked == 2)
        {
            m_iPieceClicked = -1;
            ++puzzleSwaps;
        }
        return false;
    }

    int m_iPressTicks = 0;
    int m_iPieceClicked = -1;
    std::pair<int, int> m_Piece[2];
    int puzzleSwaps = 0; // swaps the puzzle was asked for
};

// The real program stepped by hand on the GL device under the headless driver, for a player who
// has played before (the menu follows the intro): the built data in a program folder of its own,
// a window's settings, and the test's clock. `StartProgram` creates it; each `Step` is one fixed
// step of its loop with its frame.
class SteppedProgramTest : public testing::Test
{
  protected:
    SteppedProgramTest()
    {
        const std::filesystem::path build = ZEPHON_BUILD_DIR;
        for (const char* data : {"Localisation.lbm", "ZephonPuzzle.grp"})
            std::filesystem::copy_file(build / data, exe.Path() / data);
        config.WriteFile("Tarvik Games/Zephon Puzzle/settings.ini", "FullScreen=0\n");
        userData.WriteFile("Tarvik Games/Zephon Puzzle/Profiles/Profiles.lbm",
                           LbmFromText("<Profiles sLastActiveProfile=\"Tester\" Version=\"1\"><Profile "
                                       "Name=\"Tester\" iLevel=\"1\" sTime=\"01/01/26\"/></Profiles>"));
    }
    // Creates the program; a failure ends the test (call it through ASSERT_NO_FATAL_FAILURE).
    void StartProgram()
    {
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        const char* data = getenv("XDG_DATA_HOME");
        oldData = data ? data : "";
        setenv("XDG_DATA_HOME", userData.Path().c_str(), 1);
        g_Clock = 1'000'000;
        g_Drift = 0;
        SetAppTimerClock(TestCounter, kClockFrequency);
        game = std::make_unique<ProbeGame>();
        game->m_Platform.sleep = [](int ms, float) { g_Clock += ms * (kClockFrequency / 1000); };
        ASSERT_EQ(game->Create(), 0);
        ASSERT_NE(game->m_pd3dDevice, nullptr);
    }
    void TearDown() override
    {
        if (game)
            game->Cleanup3DEnvironment();
        game.reset();
        setenv("XDG_DATA_HOME", oldData.c_str(), 1);
        ProgramRunTest::ResetAll(); // what a run of the program leaves behind
    }

    // One fixed step of the program with its frame.
    void Step()
    {
        g_Clock += kClockFrequency / 60 + 1;
        ASSERT_EQ(game->Render3DEnvironment(), 0);
        ++steps;
    }
    // Steps until `done` answers true, at most `limit` steps; whether it did.
    bool StepUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (done())
                return true;
            Step();
        }
        return done();
    }

    TempExeFolder exe;
    TempFolder config;
    TempFolder userData;
    std::string oldData;
    std::unique_ptr<ProbeGame> game;
    int steps = 0; // the steps taken
};
