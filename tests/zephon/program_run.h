// The real program run in the test process: the application object over the GL device under the
// headless video driver, with the built pack, localisation and intro film beside it, a windowed
// run's settings and a fresh players' folder; scripted keys, pointer and clicks; and the log
// lines that report missing content.
#pragma once

#include "app/input/input_manager.h"
#include "core/broker.h"
#include "entities/entity_manager.h"
#include "frontend/dialog.h"
#include "frontend/frontend_control.h"
#include "frontend/frontend_manager.h"
#include "frontend/mouse_abs.h"
#include "platform/window.h"
#include "render/deferral_buffer.h"
#include "render/draw_queue.h"
#include "render/light_manager.h"
#include "tests/entities/entity_fixture.h"
#include "tests/support/fake_input_backend.h"
#include "tests/zephon/game_fixture.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace program_run
{

namespace fs = std::filesystem;

constexpr int kEscape = 0x01, kSpace = 0x39; // keyboard scan codes

class ProgramRunTest : public testing::Test
{
  public:
    ProgramRunTest()
    {
        const fs::path build = ZEPHON_BUILD_DIR;
        for (const char* data : {"Localisation.lbm", "ZephonPuzzle.grp"})
            fs::copy_file(build / data, exe.Path() / data);
        // The intro film is a loose file beside the program.
        fs::create_directories(exe.Path() / "Video");
        fs::copy_file(build / "Video/Intro.avi", exe.Path() / "Video/Intro.avi");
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
        ResetAll();
    }
    // What a run leaves behind, so that another run can start in the same process.
    void ResetAll()
    {
        CAIMouseAbs::s_pWindow = nullptr;
        EntityTest::ResetServices();
        CLightManager::DestroyInstance();
        CCameraManager::DestroyInstance();
        CDeferralBuffer::DestroyInstance();
        CDrawQueue::DestroyInstance();
        CFrontendManager::DestroyInstance();
        CInputManager::DestroyInstance();
        CBroker::DestroyInstance();
        if (enGameManager::s_pInstance)
            enGameManager::s_pInstance->DestroyInstance();
        CD3DApplication::s_bFatalErrorShown = false;
        CDebugLog::DestroyInstance();
        SetAppTimerClock(nullptr, 0);
        plat::SetMessageBoxHook(nullptr);
    }

    static std::string CurrentDialog() { return CFrontendManager::Instance()->m_sCurrentDialogID; }
    static bool Exists(const char* name) { return enEntityManager::Instance()->FindEntityByName(name) != nullptr; }

    // Puts the pointer on a point of the 640 by 480 screen (the detached window fills 800 by 600).
    void PointAt(float x, float y)
    {
        pointer->SetDetachedCursorPosition(static_cast<int>(x * 1.25f), static_cast<int>(y * 1.25f));
    }

    // A key as the window reports it (what the intro listens for), and as the keyboard reads it.
    static void PressSpace(ProbeGame& game, FakeInputBackend& input)
    {
        game.m_hWnd->PostMessage(plat::wm::KeyDown, 0x20, 0);
        input.Press(kSpace);
    }

    // A player who has played before: the program then passes straight on to the menu.
    void KnownPlayer(const std::string& name)
    {
        userData.WriteFile("Tarvik Games/Zephon Puzzle/Profiles/Profiles.lbm",
                           LbmFromText("<Profiles sLastActiveProfile=\"" + name + "\" Version=\"1\"><Profile Name=\"" + name +
                                       "\" iLevel=\"1\" sTime=\"01/01/26\"/></Profiles>"));
    }
    // The greeting the menu shows.
    static std::string Greeting()
    {
        const CAIFrontendControl* control = CFrontendManager::Instance()->FindControl("Main\\WelcomeMessage");
        return control && control->m_pOwner ? control->m_pOwner->m_sText : "<none>";
    }

    TempExeFolder exe;
    TempFolder config;   // $XDG_CONFIG_HOME: a windowed run's saved settings
    TempFolder userData; // $XDG_DATA_HOME: the players' files
    std::string oldData;
    std::unique_ptr<plat::Window> pointer = plat::Window::CreateDetached(800, 600);
};

// The lines of a log that report something the data names but the program could not find.
inline std::vector<std::string> MissingThings(const std::vector<std::string>& lines)
{
    // Start-up reads these optional files before any exist: a first run has none of them.
    static const char* const kOptional[] = {"Options.xml", "Profiles.xml", "HighScores.xml", "XFilesMetrics.xml"};
    std::vector<std::string> out;
    for (const std::string& line : lines)
    {
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        const bool bad = lower.find("warning") != std::string::npos || lower.find("fail") != std::string::npos ||
                         lower.find("missing") != std::string::npos || lower.find("not found") != std::string::npos ||
                         lower.find("unknown") != std::string::npos || lower.find("can't") != std::string::npos ||
                         lower.find("cannot") != std::string::npos || lower.find("no such") != std::string::npos;
        const bool optional = std::any_of(std::begin(kOptional), std::end(kOptional),
                                          [&](const char* f) { return line.find(f) != std::string::npos; });
        if (bad && !optional)
            out.push_back(line);
    }
    return out;
}

// One run of the program: the intro shortened by keys, then `script` once per step with the step
// number and the current dialog, until it returns true (or the step limit); the run ends with
// the program's own close, which saves the players' files.
struct RunResult
{
    int code = -1;
    int ticks = 0;
    std::vector<std::string> messages; // every message as it became current: "Type:argument"
};

inline RunResult RunProgram(ProgramRunTest& test, const std::function<bool(ProbeGame&, FakeInputBackend&, int)>& script,
                            int tickLimit = 2500)
{
    RunResult result;
    g_Clock = 1'000'000;
    g_Drift = 0;
    SetAppTimerClock(TestCounter, kClockFrequency);
    auto game = std::make_unique<ProbeGame>();
    game->m_Platform.sleep = [](int ms, float) { g_Clock += ms * (kClockFrequency / 1000); };
    if (game->Create() != 0)
        return result;
    auto backend = std::make_unique<FakeInputBackend>();
    FakeInputBackend* input = backend.get();
    CInputManager::Instance()->Init(std::move(backend), game->m_hWnd);
    test.pointer->SetWindowRect({0, 0, 800, 600});
    test.pointer->SetBackBufferSize(800, 600);
    CAIMouseAbs::s_pWindow = test.pointer.get();
    bool finished = false;
    game->onTick = [&](int tick)
    {
        for (const CMessagesBroker::tMessage& m : CMessagesBroker::Instance()->m_CurrentMessages)
            result.messages.push_back(std::to_string(m.m_Type) + ":" + m.m_Argument);
        input->Release(kSpace);
        input->mouse.rgbButtons[0] = 0;
        if (finished)
            return;
        // Space shortens each intro screen.
        if (tick % 10 == 0 && enEntityManager::Instance()->FindEntityByName("Intro"))
        {
            game->m_hWnd->PostMessage(plat::wm::KeyDown, 0x20, 0);
            input->Press(kSpace);
        }
        if (tick > tickLimit || script(*game, *input, tick))
        {
            finished = true;
            CMessagesBroker::Instance()->Post("ExitApplication");
        }
    };
    g_Drift = 200;
    result.code = game->Run();
    result.ticks = game->ticks;
    game.reset();
    return result;
}

// A scripted player: waits for a dialog, then clicks a point of it (pointer there, the button
// held for three steps).
class Clicker
{
  public:
    explicit Clicker(ProgramRunTest& test) : m_Test(test) {}
    // True on the step the click is over.
    bool Click(FakeInputBackend& input, int tick, float x, float y)
    {
        if (m_Start < 0)
        {
            m_Start = tick;
            m_Test.PointAt(x, y);
        }
        if (tick >= m_Start + 3 && tick < m_Start + 6)
            input.mouse.rgbButtons[0] = 0x80;
        if (tick < m_Start + 7)
            return false;
        m_Start = -1;
        return true;
    }

  private:
    ProgramRunTest& m_Test;
    int m_Start = -1;
};

} // namespace program_run
