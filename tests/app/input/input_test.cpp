// The input devices, the controllers and the action block, driven by a scripted input backend;
// the bindings through the options file.
#include "app/input/action_states.h"
#include "app/game_global_options.h"
#include "app/input/input_controller_joystick.h"
#include "app/input/input_controller_keyboard.h"
#include "app/input/input_controller_mouse.h"
#include "app/input/input_controller_set.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_cursor.h"
#include "core/broker.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/xml.h"
#include "platform/window.h"
#include "platform/window_message.h"
#include "tests/support/fake_input_backend.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kLeft = 0xCB, kRight = 0xCD, kUp = 0xC8, kDown = 0xD0, kSpace = 0x39, kA = 0x1E,
              kLeftAlt = 0x38;

bool Is(const tButtonState& s, int down, int pressed, int released)
{
    return s.down == down && s.pressed == pressed && s.released == released;
}

class InputTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        CDebugLog::DestroyInstance();
        CDebugLog::Instance()->Init();
        CreateFolder("Z:\\User");
        SetUserFolder("Z:\\User");
        options = Options();
        options->iDebugInfoLevel = 2; // warnings reach the log
    }
    void TearDown() override
    {
        CInputControllerSet::DestroyInstance();
        CInputManager::DestroyInstance();
        CBroker::DestroyInstance();
        if (enGlobalOptions::s_pInstance)
            enGlobalOptions::s_pInstance->DestroyInstance();
        SetUserFolder("");
        CDebugLog::DestroyInstance();
    }
    static gaGlobalOptions* Options()
    {
        gaGlobalOptions::Register();
        return static_cast<gaGlobalOptions*>(enGlobalOptions::Instance());
    }
    // The input manager over a scripted backend; with `controllers`, the controller set too.
    FakeInputBackend& Start(bool controllers = true, bool joystick = true)
    {
        auto backend = std::make_unique<FakeInputBackend>();
        fake = backend.get();
        fake->joystickAttached = joystick;
        EXPECT_EQ(CInputManager::Instance()->Init(std::move(backend)), 0u);
        if (controllers)
        {
            EXPECT_TRUE(CInputControllerSet::Instance()->Init());
        }
        return *fake;
    }
    const tActionStates& Frame()
    {
        settingsRequested = InputFrameMove(block);
        return block;
    }
    std::string Log() const { return exe.ReadFile("DebugLogs/Debug0000.log"); }

    TempExeFolder exe;
    gaGlobalOptions* options = nullptr;
    FakeInputBackend* fake = nullptr;
    tActionStates block;
    bool settingsRequested = false;
};

} // namespace

TEST_F(InputTest, KeysAreDownPressedAndReleasedBetweenPolls)
{
    FakeInputBackend& in = Start(false);
    CInputManager* input = CInputManager::Instance();
    CInputDeviceKeyboard* kb = input->GetKeyboard();

    in.Press(kA);
    input->Update();
    EXPECT_TRUE(kb->IsKeyDown(kA));
    EXPECT_TRUE(kb->IsKeyPressed(kA));
    EXPECT_EQ(kb->GetFirstPressed(), kA);
    input->Update();
    EXPECT_TRUE(kb->IsKeyDown(kA));
    EXPECT_FALSE(kb->IsKeyPressed(kA));
    EXPECT_EQ(kb->GetFirstPressed(), -1);
    in.Release(kA);
    input->Update();
    EXPECT_FALSE(kb->IsKeyDown(kA));
    EXPECT_TRUE(kb->IsKeyReleased(kA));
    input->Update();
    EXPECT_FALSE(kb->IsKeyReleased(kA));

    // The edit box takes Space's press for itself.
    in.Press(kSpace);
    input->Update();
    kb->ConsumeKey(kSpace);
    EXPECT_FALSE(kb->IsKeyPressed(kSpace));
    EXPECT_TRUE(kb->IsKeyDown(kSpace));

    for (int code : {-1, 256, 0x13C, 100000})
    {
        EXPECT_FALSE(kb->IsKeyDown(code));
        EXPECT_FALSE(kb->IsKeyPressed(code));
        kb->ConsumeKey(code);
    }

    in.names[kA] = "A";
    in.names[kSpace] = "A name much longer than twenty";
    in.names[kLeft] = "Left?";
    EXPECT_EQ(kb->GetKeyName(kA), "A");
    EXPECT_EQ(kb->GetKeyName(kSpace), "");
    EXPECT_EQ(kb->GetDefaultKeyName(kLeft), "");
    EXPECT_EQ(input->GetMouse()->GetDefaultKeyName(13), "Button 2");
    EXPECT_EQ(input->GetJoystick()->GetDefaultKeyName(48), "Button 1");
}

TEST_F(InputTest, ScriptedKeysFillTheActionBlockWithTheDefaultBindings)
{
    FakeInputBackend& in = Start();

    in.Press(kLeft);
    EXPECT_TRUE(Is(Frame().Left, 1, 1, 0));
    EXPECT_EQ(block.fAxisX, 1.0f);
    EXPECT_TRUE(Is(Frame().Left, 1, 0, 0));
    in.Press(kRight);
    EXPECT_EQ(Frame().fAxisX, 0.0f);
    EXPECT_TRUE(Is(block.Right, 1, 1, 0));
    in.Release(kLeft);
    in.Release(kRight);
    EXPECT_TRUE(Is(Frame().Left, 0, 0, 1));
    EXPECT_EQ(block.fAxisX, 0.0f);

    in.Press(kUp);
    EXPECT_EQ(Frame().fAxisY, 1.0f);
    in.Release(kUp);
    in.Press(kDown);
    EXPECT_EQ(Frame().fAxisY, -1.0f);
    in.Release(kDown);
    Frame();

    // Space is bound twice.
    in.Press(kSpace);
    Frame();
    EXPECT_TRUE(Is(block.ShootRocket, 1, 1, 0));
    EXPECT_TRUE(Is(block.Space, 1, 1, 0));
    in.Release(kSpace);
    Frame();

    using Field = tButtonState tActionStates::*;
    struct Case
    {
        int key;
        Field field;
    } cases[] = {
        {0x1D, &tActionStates::Shoot},       {0x0F, &tActionStates::Tab},
        {0x2A, &tActionStates::LeftShift},   {0x36, &tActionStates::RightShift},
        {0x1C, &tActionStates::Enter},       {0xC5, &tActionStates::Pause},
        {0x01, &tActionStates::Escape},      {0x58, &tActionStates::F12},
        {0x57, &tActionStates::F11},         {0x02, &tActionStates::Digit1},
        {0x0A, &tActionStates::Digit9},      {0x0B, &tActionStates::Digit0},
        {0x2D, &tActionStates::ChangeLaser}, {0x2C, &tActionStates::ChangeRocket},
    };
    for (const Case& c : cases)
    {
        in.Press(c.key);
        EXPECT_TRUE(Is(Frame().*c.field, 1, 1, 0)) << "key " << c.key;
        in.Release(c.key);
        EXPECT_TRUE(Is(Frame().*c.field, 0, 0, 1)) << "key " << c.key;
    }

    // F2 and the keypad are bound to actions without a state: nothing, and no settings request.
    in.Press(0x3C);
    in.Press(0x4B);
    Frame();
    EXPECT_FALSE(settingsRequested);
    EXPECT_EQ(block.fAxisX, 0.0f);
}

TEST_F(InputTest, LeftAltAndTheFullScreenSwitchKeepTheBlockClear)
{
    FakeInputBackend& in = Start();
    in.Press(kLeft);
    in.Press(kLeftAlt);
    Frame();
    EXPECT_TRUE(Is(block.Left, 0, 0, 0));
    EXPECT_EQ(block.fAxisX, 0.0f);

    in.Release(kLeftAlt);
    Frame();
    block.bDisplayToggle = true; // as the window procedure sets it
    block.bExtraFlags[1] = 7;
    Frame();
    EXPECT_TRUE(Is(block.Left, 0, 0, 0));
    EXPECT_EQ(block.fAxisX, 0.0f);
    EXPECT_FALSE(block.bDisplayToggle);
    EXPECT_EQ(block.bExtraFlags[1], 7); // the flag bytes outlive the clearing
    EXPECT_TRUE(Is(Frame().Left, 1, 0, 0));
    EXPECT_EQ(block.fAxisX, 1.0f);
}

TEST_F(InputTest, MouseMovementButtonsAndWheel)
{
    FakeInputBackend& in = Start();
    in.mouse.lX = 14;
    in.mouse.lY = -7;
    in.mouse.rgbButtons[1] = 0x80; // the right button
    Frame();
    EXPECT_NEAR(block.fMouseX, 2.0f, 1e-5f);
    EXPECT_NEAR(block.fMouseY, -1.0f, 1e-5f);
    EXPECT_TRUE(Is(block.MouseShootRocket, 1, 1, 0));
    EXPECT_TRUE(Is(block.MouseShoot, 0, 0, 0));
    EXPECT_EQ(Frame().fMouseX, 0.0f); // movement is per poll

    in.mouse.rgbButtons[1] = 0;
    in.mouse.rgbButtons[0] = 0x80;
    Frame();
    EXPECT_TRUE(Is(block.MouseShoot, 1, 1, 0));
    EXPECT_TRUE(Is(block.MouseShootRocket, 0, 0, 1));

    in.mouse.lZ = -120; // towards the user
    Frame();
    EXPECT_TRUE(Is(block.ChangeRocket, 1, 1, 0));
    EXPECT_TRUE(Is(block.WheelUp, 0, 0, 0));
    EXPECT_TRUE(Is(Frame().ChangeRocket, 0, 0, 0)); // the wheel never reports a release
    in.mouse.lZ = 240;
    Frame();
    EXPECT_TRUE(Is(block.WheelUp, 1, 1, 0));
    EXPECT_TRUE(Is(block.ChangeRocket, 0, 0, 0));
}

TEST_F(InputTest, TheJoystickCountsOnlyWhileTheOptionsActivateIt)
{
    FakeInputBackend& in = Start();
    in.joystick.lX = 100;
    in.joystick.lY = -70;
    in.joystick.rgbButtons[0] = 0x80;
    in.joystick.rgbButtons[2] = 0x80;

    options->bActivateJoystick = false;
    Frame();
    EXPECT_EQ(block.fJoystickX, 0.0f);
    EXPECT_TRUE(Is(block.JoystickShoot, 0, 0, 0));
    EXPECT_TRUE(CInputManager::Instance()->GetJoystick()->IsButtonDown(0));
    EXPECT_TRUE(CInputManager::Instance()->AnyKeyPressed());

    options->bActivateJoystick = true;
    Frame();
    EXPECT_NEAR(block.fJoystickX, 100.0f / 7.0f, 1e-4f);
    EXPECT_NEAR(block.fJoystickY, -10.0f, 1e-4f);
    EXPECT_TRUE(Is(block.JoystickShoot, 1, 0, 0));
    EXPECT_TRUE(Is(block.ChangeRocket, 1, 0, 0));
    EXPECT_TRUE(Is(block.JoystickShootRocket, 0, 0, 0));
}

TEST_F(InputTest, ALostDeviceReportsEverythingUpAndIsTakenAgain)
{
    FakeInputBackend& in = Start();
    in.Press(kLeft);
    in.mouse.rgbButtons[0] = 0x80;
    Frame();
    in.focus = false;
    Frame();
    EXPECT_TRUE(Is(block.Left, 0, 0, 1));
    EXPECT_TRUE(Is(block.MouseShoot, 0, 0, 1));
    EXPECT_EQ(in.acquireCalls, 6); // two tries for each of the three devices
    Frame();
    EXPECT_TRUE(Is(block.Left, 0, 0, 0));
    in.focus = true;
    EXPECT_TRUE(Is(Frame().Left, 1, 1, 0));
}

TEST_F(InputTest, MissingDevicesAnswerNotPressed)
{
    FakeInputBackend& in = Start(true, false);
    CInputManager* input = CInputManager::Instance();
    ASSERT_NE(input->GetJoystick(), nullptr);
    EXPECT_FALSE(input->GetJoystick()->HasDevice());
    options->bActivateJoystick = true;
    in.joystick.rgbButtons[0] = 0x80;
    Frame();
    EXPECT_FALSE(input->GetJoystick()->IsButtonDown(0));
    EXPECT_TRUE(Is(block.JoystickShoot, 0, 0, 0));
    EXPECT_FALSE(input->AnyKeyPressed());

    // The window procedure's key flag and typed text, emptied at the end of the tick.
    input->OnWindowMessage(plat::wm::Char, 'a');
    input->OnWindowMessage(plat::wm::Char, 8);
    input->OnWindowMessage(plat::wm::Char, 0xE9);
    input->OnWindowMessage(plat::wm::KeyUp, plat::vk::Space);
    EXPECT_FALSE(input->AnyKeyPressed());
    input->OnWindowMessage(plat::wm::SysKeyDown, plat::vk::Space);
    EXPECT_TRUE(input->AnyKeyPressed());
    EXPECT_EQ(input->GetKeyboard()->GetTypedText(), "a\b\xE9");
    input->EndTick();
    EXPECT_EQ(input->GetKeyboard()->GetTypedText(), "");
    EXPECT_FALSE(input->AnyKeyPressed());
    in.mouse.rgbButtons[4] = 0x80;
    input->Update();
    EXPECT_TRUE(input->AnyKeyPressed());
}

TEST_F(InputTest, WithoutAnInputSystemTheDevicesAreEmptyAndFramesRun)
{
    CInputManager* input = CInputManager::Instance();
    EXPECT_EQ(input->Init(nullptr), CInputManager::kInitFailed);
    for (CInputDevice* device :
         std::vector<CInputDevice*>{input->GetKeyboard(), input->GetMouse(), input->GetJoystick()})
    {
        ASSERT_NE(device, nullptr);
        EXPECT_FALSE(device->HasDevice());
        EXPECT_EQ(device->GetFirstPressed(), -1);
    }
    EXPECT_FALSE(input->GetKeyboard()->IsKeyDown(kLeft));
    EXPECT_FALSE(input->GetMouse()->IsButtonDown(0));
    EXPECT_FALSE(input->IsLeftAltDown());
    Frame(); // no controllers: nothing to fill
    EXPECT_EQ(block.fAxisX, 0.0f);
    EXPECT_TRUE(Log().find("Could not start the input system") != std::string::npos);
}

TEST_F(InputTest, TheSystemsInputStartsOverTheWindow)
{
    auto window = plat::Window::Create("input", 64, 64);
    ASSERT_TRUE(window);
    CInputManager* input = CInputManager::Instance();
    ASSERT_EQ(input->Init(window.get()), 0u);
    EXPECT_TRUE(input->GetKeyboard()->HasDevice());
    EXPECT_TRUE(input->GetMouse()->HasDevice());
    ASSERT_TRUE(CInputControllerSet::Instance()->Init());
    plat::WindowMessage msg;
    while (window->PeekMessage(msg))
    {
    }
    Frame(); // nothing is held on a machine without a user
    EXPECT_EQ(block.fAxisX, 0.0f);
    EXPECT_FALSE(input->GetKeyboard()->IsKeyDown(kLeft));
    CInputControllerSet::DestroyInstance();
    CInputManager::DestroyInstance(); // before the window goes
}

// A click or key stroke whose press and release both fall between two polls (a touchpad tap)
// is one whole press: pressed in the first poll, released in the next. The system's backend
// reports such a tap as down once, then up (its own test feeds it the window's events); here the
// devices and the action block take it from there, thirty times in a row.
TEST_F(InputTest, AClickBetweenTwoPollsIsPressedOnceThenReleased)
{
    FakeInputBackend& input = Start();
    Frame();
    int clicks = 0, releases = 0, strokes = 0, keyReleases = 0, spaces = 0, shots = 0;
    CInputManager* manager = CInputManager::Instance();
    for (int round = 0; round < 30; ++round)
    {
        input.TapButton(0);
        input.TapKey(kSpace);
        for (int poll = 0; poll < 2; ++poll)
        {
            const tActionStates& states = Frame();
            clicks += manager->GetMouse()->IsButtonPressed(0);
            releases += manager->GetMouse()->IsButtonReleased(0);
            strokes += manager->GetKeyboard()->IsKeyPressed(kSpace);
            keyReleases += manager->GetKeyboard()->IsKeyReleased(kSpace);
            spaces += states.Space.pressed;
            shots += states.MouseShoot.pressed;
        }
    }
    EXPECT_EQ(clicks, 30);
    EXPECT_EQ(releases, 30);
    EXPECT_EQ(strokes, 30);
    EXPECT_EQ(keyReleases, 30);
    EXPECT_EQ(spaces, 30); // and the actions bound to them see every one
    EXPECT_EQ(shots, 30);
}

TEST_F(InputTest, BindingsRoundTripThroughTheOptionsFile)
{
    options->m_pControls = std::make_unique<enXml>("Controls");
    enXml* keyboard = options->m_pControls->AddChild("Keyboard");
    keyboard->SetStringValue("dwLeft", "1e");
    FakeInputBackend& in = Start();

    in.Press(kA);
    EXPECT_TRUE(Is(Frame().Left, 1, 1, 0));
    in.Release(kA);
    in.Press(kLeft);
    EXPECT_TRUE(Is(Frame().Left, 0, 0, 1));

    CInputControllerSet* set = CInputControllerSet::Instance();
    EXPECT_EQ(set->GetKeyboard()->GetBinding("dwLeft"), 0x1E);
    EXPECT_EQ(set->GetKeyboard()->GetBinding("DWLEFT"), -1); // exact names only
    EXPECT_EQ(set->GetKeyboard()->GetBinding(""), -1);
    EXPECT_FALSE(set->GetKeyboard()->SetBinding("dwNothing", 5));
    EXPECT_FALSE(set->GetKeyboard()->SetBinding("dwUp", 0x100));
    EXPECT_TRUE(set->GetMouse()->SetBinding("dwShootRocket", -1));

    CInputControllerSet::DestroyInstance(); // saves into the options
    options->Save();
    options->DestroyInstance();
    options = Options();
    options->Load();

    ASSERT_TRUE(options->m_pControls);
    std::vector<std::string> written;
    for (const enXml* device = options->m_pControls->m_pFirstChild; device; device = device->m_pNextSibling)
        for (const enXml* binding = device->m_pFirstChild; binding; binding = binding->m_pNextSibling)
        {
            std::string value;
            binding->GetStringAttribute("Value", value);
            written.push_back(device->m_Name.GetText() + "/" + binding->m_Name.GetText() + "=" + value);
        }
    EXPECT_EQ(written,
              (std::vector<std::string>{
                  "Keyboard/dwLeft=1e", "Keyboard/dwRight=cd", "Keyboard/dwUp=c8", "Keyboard/dwDown=d0",
                  "Keyboard/dwShoot=1d", "Keyboard/dwShootRocket=39", "Keyboard/dwChangeLaser=2d",
                  "Keyboard/dwChangeRocket=2c", "Mouse/dwShoot=c", "Mouse/dwShootRocket=ffffffff",
                  "Joystick/dwShoot=30", "Joystick/dwShootRocket=31", "Joystick/dwChangeRocket=32"}));

    CInputControllerSet::Instance()->Init();
    set = CInputControllerSet::Instance();
    EXPECT_EQ(set->GetKeyboard()->GetBindings()[0], 0x1E);
    EXPECT_EQ(set->GetMouse()->GetBindings()[3], -1);
    EXPECT_EQ(set->GetKeyboard()->GetBindings()[10], 0x13C); // unnamed rows keep their defaults
}

TEST_F(InputTest, BadBindingsKeepTheirDefaultsWithAWarning)
{
    options->m_pControls = std::make_unique<enXml>("Controls");
    enXml* keyboard = options->m_pControls->AddChild("Keyboard");
    keyboard->SetStringValue("dwLeft", "1ff");      // beyond the 256 keys
    keyboard->SetStringValue("dwRight", "zz");      // not hexadecimal
    keyboard->SetStringValue("dwUp", "-2");         // negative, and not "none"
    keyboard->SetStringValue("dwDown", "ffffffff"); // none: allowed
    enXml* mouse = options->m_pControls->AddChild("Mouse");
    mouse->SetStringValue("dwShoot", "40");      // beyond the mouse state
    mouse->SetStringValue("dwShootRocket", "8"); // the wheel, not a button
    enXml* joystick = options->m_pControls->AddChild("Joystick");
    joystick->SetStringValue("dwShoot", "500");
    joystick->SetStringValue("dwShootRocket", "af");  // button 127: allowed
    joystick->SetStringValue("dwChangeRocket", "b0"); // one past the last button

    FakeInputBackend& in = Start();
    CInputControllerSet* set = CInputControllerSet::Instance();
    EXPECT_EQ(set->GetKeyboard()->GetBindings()[0], 0xCB);
    EXPECT_EQ(set->GetKeyboard()->GetBindings()[1], 0xCD);
    EXPECT_EQ(set->GetKeyboard()->GetBindings()[2], 0xC8);
    EXPECT_EQ(set->GetKeyboard()->GetBindings()[3], -1);
    EXPECT_EQ(set->GetMouse()->GetBindings()[2], 0x0C);
    EXPECT_EQ(set->GetMouse()->GetBindings()[3], 0x0D);
    EXPECT_EQ(set->GetJoystick()->GetBindings()[2], 0x30);
    EXPECT_EQ(set->GetJoystick()->GetBindings()[3], 0xAF);
    EXPECT_EQ(set->GetJoystick()->GetBindings()[4], 0x32);

    std::string log = Log();
    EXPECT_NE(
        log.find(
            "Warning: Controls Keyboard dwLeft has the value \"1ff\", which is no usable code; keeping cb."),
        std::string::npos)
        << log;
    for (const char* name : {"Keyboard dwRight", "Keyboard dwUp", "Mouse dwShoot", "Mouse dwShootRocket",
                             "Joystick dwShoot", "Joystick dwChangeRocket"})
        EXPECT_NE(log.find(std::string("Controls ") + name + " has"), std::string::npos) << name;
    EXPECT_EQ(log.find("Keyboard dwDown"), std::string::npos);
    EXPECT_EQ(log.find("Joystick dwShootRocket"), std::string::npos);

    options->bActivateJoystick = true;
    in.joystick.rgbButtons[127] = 0x80;
    in.Press(kDown);
    Frame();
    EXPECT_TRUE(Is(block.JoystickShootRocket, 1, 1, 0));
    EXPECT_EQ(block.fAxisY, 0.0f); // Down is unbound
}

TEST_F(InputTest, TheCursorIsReadFromTheBrokerWithoutCreatingIt)
{
    EXPECT_EQ(GetMousePosition().x, 0.0f);
    EXPECT_FALSE(IsMouseVisible());
    EXPECT_EQ(GetBroker()->FindNode("Mouse"), nullptr);

    GetBroker()->SetFloatSubParameter("Mouse\\fXPosition", 320);
    EXPECT_EQ(GetMousePosition().x, 0.0f); // y is missing
    GetBroker()->SetFloatSubParameter("Mouse\\fYPosition", 240);
    GetBroker()->SetBoolSubParameter("Mouse\\bVisible", true);
    EXPECT_EQ(GetMousePosition().x, 320.0f);
    EXPECT_EQ(GetMousePosition().y, 240.0f);
    EXPECT_TRUE(IsMouseVisible());
}
