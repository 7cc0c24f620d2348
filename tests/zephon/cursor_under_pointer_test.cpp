// The game's own cursor and the system pointer in the game's application over a real window of
// the headless driver: the pointer goes where SDL's own pointer goes (so SDL's position and the
// window's agree), and the system's input layer turns its movement into the mouse's counts.
// Wherever the pointer lies over the picture, the cursor stands under it after every way the
// pointer comes elsewhere than its counted movement tells: when it comes back into the window,
// when the window gets the focus back, when the window moved under it, after a switch between
// window and full screen (which keeps the pointer's place in the picture), after a development
// dialog, after it was pushed past the picture's edge (as the world map's edge scrolling asks)
// and before the first move. Between those moments, and right after them, the cursor moves by
// the counts times the sensitivity.
#include "app/global_options.h"
#include "core/broker.h"
#include "platform/form_runner.h"
#include "platform/window.h"
#include "tests/support/pack_fixture.h"
#include "tests/zephon/game_fixture.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <string>

namespace
{

// The scripted device that, like the GL device, puts the window into the mode it is reset to
// and shows its back buffer there.
class ModeSwitchingDevice : public ScriptedDevice
{
  public:
    using ScriptedDevice::ScriptedDevice;
    gfx::Result Reset(gfx::PresentParameters* params) override
    {
        if (plat::Window* window = params->hDeviceWindow)
        {
            window->SetFullscreen(!params->Windowed);
            window->SetBackBufferSize(static_cast<int>(params->BackBufferWidth),
                                      static_cast<int>(params->BackBufferHeight));
        }
        return ScriptedDevice::Reset(params);
    }
};

class ModeSwitchingDisplay : public ScriptedDisplay
{
  public:
    gfx::Result CreateDevice(std::uint32_t a, gfx::DevType type, plat::Window*, std::uint32_t,
                             gfx::PresentParameters* params, gfx::Device** device) override
    {
        gfx::DeviceCaps caps;
        GetDeviceCaps(a, type, &caps);
        *device = device_ = new ModeSwitchingDevice(caps, *params, leakedDeviceReferences);
        return 0;
    }
};

class CursorUnderPointerTest : public GameFixture
{
  public:
    using GameFixture::Start;
    void SetUp() override
    {
        GameFixture::SetUp();
        auto* modes = new ModeSwitchingDisplay;
        modes->adapters = display->adapters;
        display->Release();
        display = modes;
        game->m_Platform.createWindow = [](const std::string& title, int w, int h, std::string* error)
        { return plat::Window::Create(title, w, h, error); };
        // The headless driver gives no window the input focus, which a foreground mouse needs.
        // The mouse takes its cooperation from the application's instance, as in the program.
        game->m_bBackgroundMouse = true;
        CD3DApplication::s_pInstance = game.get();
        // The intro scene holds nothing but the game's cursor.
        exe.WriteFile("Entities/cursor.lbm",
                      LbmFromText(R"(<Entity Name="Game Cursor"><AIList><PrefixAIList><AI Name="CAIMouse">)"
                                  R"(<p3Position Value="400,240,0"/></AI></PrefixAIList>)"
                                  R"(<AIPhysics Name="CAINoPhysics"/></AIList></Entity>)"));
        exe.WriteFile("Scenes/Intro.lbm",
                      LbmFromText(R"(<S><AllEntities><Entity FileName="cursor.xml"/></AllEntities></S>)"));
    }

    void TearDown() override
    {
        plat::SetModalFormHook(nullptr);
        CD3DApplication::s_pInstance = nullptr;
        GameFixture::TearDown();
    }

    plat::Window* Window() const { return game->m_pWindow.get(); }
    // One pass of the loop: the window's messages, then a step.
    void Frame(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            plat::WindowMessage msg;
            while (Window()->PeekMessage(msg))
                Window()->DispatchMessage(msg);
            Advance(2);
            game->Render3DEnvironment();
        }
    }
    // The player's hand moves the pointer to a client position; one pass.
    void Move(int x, int y)
    {
        Window()->SimulatePointerMove(x, y);
        Frame();
    }
    // The pointer leaves the window, and comes back in at a client position.
    void LeaveAndComeBackAt(int x, int y)
    {
        Window()->SimulatePointerCrossing(false);
        Frame();
        Window()->SimulatePointerCrossing(true);
        Window()->SimulatePointerMove(x, y, false);
        Frame(2);
    }
    static float Broker(const char* key)
    {
        float value = -1;
        CBroker::Instance()->GetFloatSubParameter(key, value);
        return value;
    }
    // The cursor's and the pointer's places on the 640 by 480 screen.
    struct Places
    {
        float cursorX, cursorY, pointerX = -1, pointerY = -1;
        bool pointerOverPicture;
    };
    Places Now() const
    {
        Places p{Broker("Mouse\\fXPosition"), Broker("Mouse\\fYPosition"), -1, -1, false};
        float u = 0, v = 0;
        p.pointerOverPicture = Window()->GetCursorPicturePlace(u, v);
        p.pointerX = u * 640.0f;
        p.pointerY = v * 480.0f;
        return p;
    }
    // The cursor stands under the pointer, to within 1.5 screen units: a window pixel is 0.8 of one
    // at 800 pixels, and a mouse count 6/7 of one, part of which may wait for the next read.
    static testing::AssertionResult Under(const Places& p)
    {
        if (!p.pointerOverPicture)
            return testing::AssertionFailure() << "the pointer is not over the picture";
        if (std::fabs(p.cursorX - p.pointerX) <= 1.5f && std::fabs(p.cursorY - p.pointerY) <= 1.5f)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "cursor (" << p.cursorX << ", " << p.cursorY << "), pointer ("
                                           << p.pointerX << ", " << p.pointerY << ")";
    }
    // Started in a window, the pointer over it, the cursor shown and moved along with it once.
    void StartTogether()
    {
        Start();
        Window()->SimulatePointerMove(300, 200, false);
        Frame(2);
        Move(540, 330);
        ASSERT_TRUE(Under(Now()));
    }
    void SwitchMode()
    {
        Window()->SendMessage(plat::wm::Command, plat::wm::CommandToggleFullscreen);
        Frame(2);
    }
};

// One way the pointer comes elsewhere than its counted movement tells.
struct PointerJump
{
    const char* id;
    bool startTogether; // StartTogether first; otherwise the case starts the game itself
    std::function<void(CursorUnderPointerTest&)> run;
};

const PointerJump kJumps[] = {
    // It leaves the window on the right and comes back in elsewhere.
    {"LeavesAndComesBackElsewhere", true, [](CursorUnderPointerTest& t) { t.LeaveAndComeBackAt(200, 450); }},
    {"SwitchToFullScreen", true,
     [](CursorUnderPointerTest& t)
     {
         t.SwitchMode();
         EXPECT_TRUE(t.Window()->IsFullscreen());
     }},
    {"SwitchBackToTheWindow", true,
     [](CursorUnderPointerTest& t)
     {
         t.SwitchMode();
         t.Move(700, 180);
         t.SwitchMode();
         EXPECT_FALSE(t.Window()->IsFullscreen());
     }},
    // Another window had the focus while the pointer went elsewhere over this one: a mouse that
    // reads only while the window has the focus saw none of its movement.
    {"FocusBackAfterMovementUnseen", true,
     [](CursorUnderPointerTest& t)
     {
         t.Window()->SimulateFocus(false);
         t.Frame();
         t.Window()->SimulatePointerMove(250, 420, false);
         t.Frame();
         t.Window()->SimulateFocus(true);
         t.Frame(2);
     }},
    // The window put elsewhere on the desktop under a still pointer: no motion and no window
    // event tells (SDL books the place it set), the pointer lies elsewhere in the window, and
    // SDL counts the next motion's movement from where it lay in the window before.
    {"WindowMovedUnderAStillPointer", true,
     [](CursorUnderPointerTest& t)
     {
         const plat::Rect bounds = t.Window()->GetWindowRect();
         t.Window()->SetWindowRect(
             plat::Rect{bounds.left + 60, bounds.top + 40, bounds.right + 60, bounds.bottom + 40});
         t.Window()->SimulateWindowSystemPointer(540 - 60, 330 - 40);
         t.Frame(2);
     }},
    // The pointer in the border beside the picture, and full screen shows the picture there:
    // nothing to keep before the switch, so the system pointer stays where the player left it
    // (not put on the picture's corner), and no motion after it.
    {"SwitchWithThePointerBesideThePicture", true,
     [](CursorUnderPointerTest& t)
     {
         t.Window()->SetWindowRect(plat::Rect{0, 0, 1000, 600});
         t.Frame();
         t.Move(500, 300); // the cursor catches up with the window's new size
         t.Move(60, 300);  // into the border of 100 on the left
         EXPECT_FALSE(t.Now().pointerOverPicture);
         t.SwitchMode();
         EXPECT_TRUE(t.Window()->IsFullscreen());
         // Where SDL has the pointer (the window at the desktop's corner both ways).
         int x = -1, y = -1;
         EXPECT_TRUE(t.Window()->GetCursorClientPosition(x, y));
         EXPECT_EQ(x, 60);
         EXPECT_EQ(y, 300);
     }},
    // F4 while the pointer went elsewhere: the dialog's loop has the pointer, and the game sees
    // none of its movement.
    {"AfterADevelopmentDialog", true,
     [](CursorUnderPointerTest& t)
     {
         plat::SetModalFormHook(
             [&t](plat::Form&, plat::FormHandler&)
             {
                 t.Window()->SimulatePointerMove(650, 120, false);
                 return 2;
             });
         t.Window()->SendMessage(plat::wm::KeyDown, CMyD3DApplication::kOptionsKey);
         t.Frame(3);
     }},
    // Pushed past the picture's edge into the border and back, as the map's edge scrolling asks.
    {"PushedPastThePicturesEdgeAndBack", true,
     [](CursorUnderPointerTest& t)
     {
         // A wider window that shows the 800 by 600 picture between borders of 100.
         t.Window()->SetWindowRect(plat::Rect{0, 0, 1000, 600});
         t.Frame();
         t.Move(880, 300);
         t.Move(960, 300); // into the right border: the cursor stops at the screen's edge
         EXPECT_FLOAT_EQ(t.Now().cursorX, 640.0f);
         t.Move(700, 300);
     }},
    // Before the first move the pointer over the window is put under the cursor.
    {"BeforeTheFirstMove", false,
     [](CursorUnderPointerTest& t)
     {
         t.Start();
         t.Window()->SimulatePointerMove(100, 500, false);
         t.Frame(2);
         EXPECT_FLOAT_EQ(t.Now().cursorX, 400.0f) << "the cursor starts where its document puts it";
         EXPECT_FLOAT_EQ(t.Now().cursorY, 240.0f);
     }},
    // Before the first move a pointer outside the window takes the cursor along when it comes in.
    {"BeforeTheFirstMoveFromOutside", false,
     [](CursorUnderPointerTest& t)
     {
         t.Start();
         t.Window()->SimulatePointerMove(100, 500, false);
         t.Window()->SimulatePointerCrossing(false);
         t.Frame(2);
         t.Window()->SimulatePointerCrossing(true);
         t.Window()->SimulatePointerMove(150, 80, false);
         t.Frame(2);
     }},
    // A higher sensitivity: the counts carry the cursor further, until the pointer jumps.
    {"AnotherSensitivityUntilAJump", true,
     [](CursorUnderPointerTest& t)
     {
         enGlobalOptions::Instance()->fMouseSensivity = 0.9f;
         t.Move(640, 330); // 100 pixels, 80 screen units: the cursor goes 1.5 times as far
         const CursorUnderPointerTest::Places p = t.Now();
         EXPECT_NEAR(p.cursorX - p.pointerX, 40.0f, 1.0f);
         t.LeaveAndComeBackAt(640, 330);
     }},
};

class CursorAfterJumpTest : public CursorUnderPointerTest, public testing::WithParamInterface<int>
{
};

TEST_P(CursorAfterJumpTest, TheCursorStandsUnderThePointer)
{
    const PointerJump& jump = kJumps[GetParam()];
    if (jump.startTogether)
        StartTogether();
    jump.run(*this);
    const Places after = Now();
    EXPECT_TRUE(Under(after));
    // Then the counts move it again, not the pointer's place: along with the pointer at the
    // default sensitivity, by the counts times the sensitivity at another.
    const plat::Rect picture = Window()->GetPictureRect();
    Move(picture.left + picture.Width() / 2, picture.top + picture.Height() / 3);
    const Places moved = Now();
    const float ratio = enGlobalOptions::Instance()->fMouseSensivity / 0.6f;
    EXPECT_NEAR(moved.cursorX - after.cursorX, ratio * (moved.pointerX - after.pointerX), 1.5f)
        << "after a move";
    EXPECT_NEAR(moved.cursorY - after.cursorY, ratio * (moved.pointerY - after.pointerY), 1.5f)
        << "after a move";
}

INSTANTIATE_TEST_SUITE_P(Jumps, CursorAfterJumpTest, testing::Range(0, static_cast<int>(std::size(kJumps))),
                         [](const testing::TestParamInfo<int>& info) { return kJumps[info.param].id; });

// Alt+Enter and the options' full-screen box: the pointer keeps its place in the picture, so it
// stays over the control it was on, both ways; the window system alone would keep its place in
// the window, which shows the picture at another size after the switch.
TEST_F(CursorUnderPointerTest, ASwitchKeepsThePointersPlaceInThePicture)
{
    StartTogether();
    Move(250, 450);
    float u = 0, v = 0;
    ASSERT_TRUE(Window()->GetCursorPicturePlace(u, v));
    for (bool fullscreen : {true, false, true})
    {
        SCOPED_TRACE(fullscreen ? "to full screen" : "to the window");
        SwitchMode();
        ASSERT_EQ(Window()->IsFullscreen(), fullscreen);
        float nowU = -1, nowV = -1;
        ASSERT_TRUE(Window()->GetCursorPicturePlace(nowU, nowV));
        // To within a pixel of the larger picture.
        EXPECT_NEAR(nowU, u, 1.0f / 800);
        EXPECT_NEAR(nowV, v, 1.0f / 600);
        EXPECT_TRUE(Under(Now()));
    }
}

} // namespace
