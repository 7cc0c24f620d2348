// The options dialog (F4) over a level of the real program, its keyboard read through SDL's own
// state: Escape held down closes the dialog and nothing else. The pause menu neither opens nor
// closes on it, while it is held and repeats or when it is let go; pressed again afterwards,
// Escape is the game's. (F2's dialog runs inside a step, right after the keyboard's poll, where
// a test can put no key down between the two.)
#include "frontend/frontend_manager.h"
#include "game/dialogs/pause_dialog.h"
#include "game/field/ai_game_logic.h"
#include "platform/sdl_input_backend.h"
#include "platform/window.h"
#include "tests/zephon/program_run_fixture.h"

#include <memory>
#include <string>

namespace
{

// The program's own SDL input, its devices opened as background ones: the headless driver's
// window never has the keyboard focus that a foreground device waits for.
class BackgroundSdlInput : public plat::InputBackend
{
  public:
    explicit BackgroundSdlInput(plat::Window* window) : sdl(plat::CreateSdlInputBackend(window)) {}
    bool Open(plat::InputDeviceKind device, const plat::InputCooperation& cooperation) override
    {
        return sdl->Open(device, plat::InputCooperation{cooperation.exclusive, true});
    }
    void Close(plat::InputDeviceKind device) override { sdl->Close(device); }
    bool Acquire(plat::InputDeviceKind device) override { return sdl->Acquire(device); }
    bool ReadKeyboard(plat::KeyboardState& state) override { return sdl->ReadKeyboard(state); }
    bool ReadMouse(plat::MouseState& state) override { return sdl->ReadMouse(state); }
    bool ReadJoystick(plat::JoystickState& state) override { return sdl->ReadJoystick(state); }
    std::string ObjectName(plat::InputDeviceKind device, int offset) override
    {
        return sdl->ObjectName(device, offset);
    }
    bool IsLeftAltDown() override { return sdl->IsLeftAltDown(); }

  private:
    std::unique_ptr<plat::InputBackend> sdl;
};

class DialogKeysTest : public SteppedProgramTest
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_EQ(
            CInputManager::Instance()->Init(std::make_unique<BackgroundSdlInput>(game->m_hWnd), game->m_hWnd),
            0u);
        CInputControllerSet::Instance()->Init(); // the action block reads the new devices
        // Nor does it ever become the active window, which opens the pause menu by itself.
        CAIPauseDialog::s_IsWindowActive = [] { return true; };
    }
    void TearDown() override
    {
        CAIPauseDialog::s_IsWindowActive = nullptr;
        SteppedProgramTest::TearDown();
    }
    static bool LevelStarted()
    {
        return CAIGameLogic::s_pInstance && !CAIGameLogic::s_pInstance->m_bFirstTick;
    }
    // The window's messages, as the program's loop hands them on (a dialog runs inside).
    void Pump()
    {
        plat::WindowMessage message;
        while (game->m_hWnd->PeekMessage(message))
            game->m_hWnd->DispatchMessage(message);
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Pump();
            Step();
        }
    }
    static bool PauseShown()
    {
        return CFrontendManager::Instance()->m_sCurrentDialogID == "Pause" &&
               !CFrontendManager::Instance()->m_bFading;
    }
    // Escape tapped, then the steps until the pause menu has opened or closed, and a second for
    // its panel to come to rest.
    bool TapEscapeUntilPause(bool shown)
    {
        game->m_hWnd->SimulateKey(plat::Window::TestKey::Escape, true);
        Steps(2);
        game->m_hWnd->SimulateKey(plat::Window::TestKey::Escape, false);
        const bool done = StepUntil(
            [&]
            {
                Pump();
                return PauseShown() == shown;
            },
            300);
        Steps(60);
        return done;
    }
};

TEST_F(DialogKeysTest, AHeldEscapeClosesTheOptionsDialogAndReachesNothingElse)
{
    game->ParseCommandLine({"/level", "1"});
    ASSERT_TRUE(StepUntil(LevelStarted, 600));
    Steps(120); // the field slides in

    // In play, then with the pause menu that Escape opened after the first dialog.
    for (const bool paused : {false, true})
    {
        SCOPED_TRACE(paused ? "over the pause menu" : "in play");
        ASSERT_EQ(PauseShown(), paused);
        // F4, then Escape going down while the dialog shows (it runs as F4's command is taken
        // from the queue), still down as it closes.
        game->m_hWnd->SendMessage(plat::wm::KeyDown, CMyD3DApplication::kOptionsKey);
        game->m_hWnd->SimulateKey(plat::Window::TestKey::Escape, true);
        Steps(2);
        EXPECT_TRUE(game->m_bActive);
        for (int repeat = 0; repeat < 3; ++repeat)
        {
            game->m_hWnd->SimulateKey(plat::Window::TestKey::Escape, true); // held on: repeats
            Steps(10);
        }
        EXPECT_EQ(PauseShown(), paused) << "while Escape is held";
        game->m_hWnd->SimulateKey(plat::Window::TestKey::Escape, false);
        Steps(60);
        EXPECT_EQ(PauseShown(), paused) << "after Escape was let go";

        // Escape pressed anew is the game's: it opens or closes the pause menu.
        EXPECT_TRUE(TapEscapeUntilPause(!paused));
    }
}

} // namespace
