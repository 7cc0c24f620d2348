// The game's application and the device: the states it sets after every restore and on every
// frame, the options it takes from the device caps and from the window's activation, and the
// two development dialogs reached by F2 and F4 with the frame paused.
#include "app/d3d_settings_dialog.h"
#include "app/game_global_options.h"
#include "app/options_dlg.h"
#include "platform/form_runner.h"
#include "platform/gfx/math.h"
#include "tests/zephon/game_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

using Calls = std::vector<std::string>;

std::string Rs(gfx::RenderState state, std::uint32_t value)
{
    return "rs " + std::to_string(static_cast<std::uint32_t>(state)) + "=" + std::to_string(value);
}
std::string Tss(gfx::TextureStageState type, std::uint32_t value)
{
    return "tss0 " + std::to_string(static_cast<std::uint32_t>(type)) + "=" + std::to_string(value);
}
std::string Text(const gfx::ColorValue& c)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g,%g,%g,%g", c.r, c.g, c.b, c.a);
    return text;
}

// The scripted device with every state it is given written down in order. Like the real
// device, a reset puts the window into the mode it is asked for before it can fail.
class StateLogDevice : public ScriptedDevice
{
  public:
    using ScriptedDevice::ScriptedDevice;

    gfx::Result SetRenderState(gfx::RenderState state, std::uint32_t value) override
    {
        calls.push_back(Rs(state, value));
        return ScriptedDevice::SetRenderState(state, value);
    }
    gfx::Result SetTextureStageState(std::uint32_t stage, gfx::TextureStageState type,
                                     std::uint32_t value) override
    {
        calls.push_back(stage == 0 ? Tss(type, value) : "tss" + std::to_string(stage));
        return ScriptedDevice::SetTextureStageState(stage, type, value);
    }
    gfx::Result SetTransform(gfx::TransformType type, const gfx::Matrix* matrix) override
    {
        if (type == gfx::TransformType::World)
        {
            const gfx::Matrix identity = gfx::MatrixIdentity();
            calls.push_back(std::memcmp(matrix, &identity, sizeof identity) == 0 ? "world identity"
                                                                                 : "world other");
        }
        return ScriptedDevice::SetTransform(type, matrix);
    }
    gfx::Result SetMaterial(const gfx::Material* m) override
    {
        calls.push_back("material diffuse " + Text(m->Diffuse) + " ambient " + Text(m->Ambient) +
                        " specular " + Text(m->Specular) + " emissive " + Text(m->Emissive) + " power " +
                        std::to_string(m->Power));
        return ScriptedDevice::SetMaterial(m);
    }
    gfx::Result LightEnable(std::uint32_t index, bool enable) override
    {
        calls.push_back("light " + std::to_string(index) + (enable ? " on" : " off"));
        return ScriptedDevice::LightEnable(index, enable);
    }
    gfx::Result Reset(gfx::PresentParameters* params) override
    {
        if (params->hDeviceWindow)
            params->hDeviceWindow->SetFullscreen(!params->Windowed);
        return ScriptedDevice::Reset(params);
    }

    Calls calls;
};

class StateLogDisplay : public ScriptedDisplay
{
  public:
    gfx::Result CreateDevice(std::uint32_t a, gfx::DevType type, plat::Window*, std::uint32_t behaviour,
                             gfx::PresentParameters* params, gfx::Device** device) override
    {
        creates.push_back({a, type, behaviour, *params});
        gfx::DeviceCaps caps;
        GetDeviceCaps(a, type, &caps);
        *device = device_ = logDevice = new StateLogDevice(caps, *params, 0);
        return 0;
    }
    StateLogDevice* logDevice = nullptr;
};

class ApplicationStatesTest : public GameFixture
{
  protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        auto* logging = new StateLogDisplay;
        logging->adapters = display->adapters;
        display->Release();
        display = logging; // the game asks for its display system only in Create
    }
    void TearDown() override
    {
        plat::SetModalFormHook(nullptr);
        GameFixture::TearDown();
    }
    StateLogDevice* Device() { return static_cast<StateLogDisplay*>(display)->logDevice; }
    gaGlobalOptions* Options() { return static_cast<gaGlobalOptions*>(enGlobalOptions::Instance()); }
    // One loop pass that runs a step (FrameMove, Tick, Render).
    void Step()
    {
        Advance(2);
        ASSERT_EQ(game->Render3DEnvironment(), 0);
    }
};

} // namespace

TEST_F(ApplicationStatesTest, RestoreThenEveryFrameSetTheDeviceStatesInOrder)
{
    Start();
    using RS = gfx::RenderState;
    using TSS = gfx::TextureStageState;
    EXPECT_EQ(
        Device()->calls,
        (Calls{"material diffuse 1,1,1,1 ambient 1,1,1,1 specular 0,0,0,0 emissive 0,0,0,0 power 0.000000",
               Tss(TSS::ColorOp, gfx::top::Modulate), Tss(TSS::ColorArg1, gfx::ta::Texture),
               Tss(TSS::ColorArg2, gfx::ta::Diffuse), Tss(TSS::AlphaOp, gfx::top::Modulate),
               Tss(TSS::AlphaArg1, gfx::ta::Texture), Tss(TSS::AlphaArg2, gfx::ta::Diffuse),
               Tss(TSS::MagFilter, gfx::texf::Point), Tss(TSS::MinFilter, gfx::texf::Point),
               Tss(TSS::MipFilter, gfx::texf::None), Rs(RS::DitherEnable, 0), Rs(RS::SpecularEnable, 0),
               Rs(RS::SpecularMaterialSource, gfx::mcs::Material), Rs(RS::Ambient, 0x00FFFFFF),
               "world identity", "light 0 off", Rs(RS::Lighting, 0)}));

    // Every frame puts the world back to the identity and culls clockwise triangles; the draw
    // queue's flush follows with its own states, the last of them its 2D group's.
    Device()->calls.clear();
    Step();
    ASSERT_GE(Device()->calls.size(), 2u);
    EXPECT_EQ(Calls(Device()->calls.begin(), Device()->calls.begin() + 2),
              (Calls{"world identity", Rs(RS::CullMode, gfx::cull::Cw)}));
    EXPECT_EQ(Device()->calls.back(), Rs(RS::CullMode, gfx::cull::None));
    std::uint32_t lighting = 1;
    Device()->GetRenderState(RS::Lighting, &lighting);
    EXPECT_EQ(lighting, 0u);

    // A reset restores them all again.
    Device()->calls.clear();
    game->m_hWnd->SendMessage(plat::wm::Command, plat::wm::CommandToggleFullscreen);
    EXPECT_EQ(Device()->calls.size(), 17u);
}

TEST_F(ApplicationStatesTest, NoVertexShaderFlagComesFromTheDeviceCaps)
{
    Options()->bNoVertexShaders = false;
    Start();
    EXPECT_TRUE(Options()->bNoVertexShaders); // our device reports no vertex shaders

    // Version 1.0 and later have vertex shaders; the versions compare unsigned.
    const std::pair<std::uint32_t, bool> cases[] = {
        {0, true}, {0xFFFE0000, true}, {0xFFFE00FF, true}, {0xFFFE0100, false}, {0xFFFE0101, false}};
    for (const auto& [version, none] : cases)
    {
        game->m_d3dCaps.VertexShaderVersion = version;
        game->InitDeviceObjects();
        EXPECT_EQ(Options()->bNoVertexShaders, none) << std::hex << version;
    }
}

TEST_F(ApplicationStatesTest, MusicIsMutedExactlyWhileTheWindowIsInactive)
{
    Start();
    const struct
    {
        std::uintptr_t wParam;
        bool active;
    } cases[] = {
        {plat::wm::ActivateInactive, false},
        {plat::wm::ActivateActive, true},
        {plat::wm::ActivateActive | (1u << 16), false}, // activated while minimised
        {plat::wm::ActivateActive, true},
    };
    for (const auto& c : cases)
    {
        game->m_hWnd->SendMessage(plat::wm::Activate, c.wParam);
        EXPECT_EQ(game->m_bAppActive, c.active) << c.wParam;
        EXPECT_EQ(Options()->bMuteWhileInactive, !c.active) << c.wParam;
    }
}

TEST_F(ApplicationStatesTest, StartUpLogMarksTheWindowSteps)
{
    Start();
    const std::vector<std::string> lines = LogLines();
    const std::vector<std::string> wanted = {"Enimeration finished.", "Class Registered.",
                                             "Window Rect Adjusted.", "Window creation finished."};
    auto it = lines.begin();
    for (const std::string& w : wanted)
    {
        it = std::find(it, lines.end(), w);
        ASSERT_NE(it, lines.end()) << w;
    }
    // "Window Rect Adjusted." comes right before the window's own line.
    const auto adjusted = std::find(lines.begin(), lines.end(), "Window Rect Adjusted.");
    ASSERT_NE(adjusted + 1, lines.end());
    EXPECT_EQ(adjusted[1].rfind("CreateWindow: Zephon Puzzle", 0), 0u);
}

namespace
{

// The device settings dialog as a user would work it: full screen, then OK or Cancel. The
// frame is paused while it is open.
struct SettingsUser
{
    int button = CD3DSettingsDialog::IDC_OK;
    bool pausedWhileOpen = false;
    int opened = 0;

    plat::ModalFormHook Hook(CMyD3DApplication& game)
    {
        return [this, &game](plat::Form& form, plat::FormHandler& handler)
        {
            ++opened;
            pausedWhileOpen = !game.m_bActive;
            form.Check(CD3DSettingsDialog::IDC_FULLSCREEN, true);
            form.Post(CD3DSettingsDialog::IDC_FULLSCREEN, plat::kClicked);
            plat::DrainForm(form, handler);
            form.Post(button, plat::kClicked);
            plat::DrainForm(form, handler);
            return form.EndCode();
        };
    }
};

} // namespace

TEST_F(ApplicationStatesTest, F2OpensTheDeviceSettingsAndOkResetsIntoTheChoice)
{
    Start();
    SettingsUser user;
    plat::SetModalFormHook(user.Hook(*game));
    game->m_hWnd->SendMessage(plat::wm::KeyDown, CMyD3DApplication::kSettingsKey);
    Step();
    EXPECT_EQ(user.opened, 1);
    EXPECT_TRUE(user.pausedWhileOpen);
    ASSERT_EQ(device->resets.size(), 1u);
    EXPECT_FALSE(device->resets[0].Windowed);
    EXPECT_FALSE(game->m_bWindowed);
    EXPECT_FALSE(game->m_d3dSettings.bWindowed);
    EXPECT_TRUE(game->m_hWnd->IsFullscreen());
    EXPECT_TRUE(game->m_bActive); // unpaused again
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(display->creates.size(), 1u); // reset, never re-created

    Step(); // asked once, opened once
    EXPECT_EQ(user.opened, 1);
}

TEST_F(ApplicationStatesTest, F2CancelChangesNothing)
{
    Start();
    SettingsUser user;
    user.button = CD3DSettingsDialog::IDC_CANCEL;
    plat::SetModalFormHook(user.Hook(*game));
    game->m_hWnd->SendMessage(plat::wm::KeyDown, CMyD3DApplication::kSettingsKey);
    Step();
    EXPECT_EQ(user.opened, 1);
    EXPECT_TRUE(device->resets.empty());
    EXPECT_TRUE(game->m_bWindowed);
    EXPECT_TRUE(game->m_d3dSettings.bWindowed);
    EXPECT_FALSE(game->m_hWnd->IsFullscreen());
    EXPECT_TRUE(game->m_bActive);
}

TEST_F(ApplicationStatesTest, F2CancelledInFullScreenReturnsToFullScreen)
{
    Start();
    ASSERT_GE(game->ToggleFullscreen(), 0);
    ASSERT_FALSE(game->m_bWindowed);
    SettingsUser user;
    user.button = CD3DSettingsDialog::IDC_CANCEL;
    plat::SetModalFormHook(user.Hook(*game));
    game->m_hWnd->SendMessage(plat::wm::KeyDown, CMyD3DApplication::kSettingsKey);
    Step();
    EXPECT_EQ(user.opened, 1);
    EXPECT_FALSE(game->m_bWindowed);
    EXPECT_FALSE(game->m_d3dSettings.bWindowed);
    EXPECT_TRUE(game->m_hWnd->IsFullscreen());
    EXPECT_TRUE(game->m_bActive);
    EXPECT_TRUE(boxes.empty());
}

// F2 in full screen switches to a window first: the dialog's backdrop is the window's picture,
// so the frame is drawn and shown there once before the dialog reads it, never the picture the
// device held for the full screen.
TEST_F(ApplicationStatesTest, F2FromFullScreenShowsTheFrameInTheWindowBeforeTheDialog)
{
    Start();
    ASSERT_GE(game->ToggleFullscreen(), 0);
    ASSERT_FALSE(game->m_bWindowed);
    Step();
    const int presentsBefore = device->presents;
    int presentsAtOpen = -1;
    bool windowedAtOpen = false;
    plat::SetModalFormHook(
        [&](plat::Form& form, plat::FormHandler&)
        {
            presentsAtOpen = device->presents;
            windowedAtOpen = !device->resets.empty() && device->resets.back().Windowed;
            form.End(CD3DSettingsDialog::IDC_CANCEL);
            return form.EndCode();
        });
    game->m_hWnd->SendMessage(plat::wm::KeyDown, CMyD3DApplication::kSettingsKey);
    Step();
    EXPECT_TRUE(windowedAtOpen);
    EXPECT_EQ(presentsAtOpen, presentsBefore + 1); // the step's own frame comes after the dialog
    EXPECT_FALSE(game->m_bWindowed);
}

TEST_F(ApplicationStatesTest, F2ChoiceThatCannotBeAppliedLeavesAWindowAndEnds)
{
    Start();
    device->resetResult = gfx::result::InvalidCall;
    SettingsUser user;
    plat::SetModalFormHook(user.Hook(*game));
    game->m_hWnd->SendMessage(plat::wm::KeyDown, CMyD3DApplication::kSettingsKey);
    Advance(2);
    game->Render3DEnvironment();
    ASSERT_EQ(device->resets.size(), 1u);
    EXPECT_TRUE(game->m_bWindowed);
    EXPECT_TRUE(game->m_d3dSettings.bWindowed);
    EXPECT_FALSE(game->m_hWnd->IsFullscreen()); // the failed reset had already switched it
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Could not reset the OpenGL device to the\nwindow's new size or display mode.", 0), 0u);
    EXPECT_EQ(Queued(), (std::vector<std::uint32_t>{plat::wm::Close}));
}

TEST_F(ApplicationStatesTest, F4OpensTheOptionsWithTheFramePaused)
{
    Start();
    Options()->bRenderEggs = false;
    bool pausedWhileOpen = false;
    plat::SetModalFormHook(
        [&](plat::Form& form, plat::FormHandler& handler)
        {
            pausedWhileOpen = !game->m_bActive;
            form.Check(COptionsDlg::IDC_DRAW_EGGS, true);
            form.Post(COptionsDlg::IDC_OK, plat::kClicked);
            plat::DrainForm(form, handler);
            return form.EndCode();
        });
    game->m_hWnd->SendMessage(plat::wm::KeyDown, CMyD3DApplication::kOptionsKey);
    plat::WindowMessage message;
    ASSERT_TRUE(game->m_hWnd->PeekMessage(message)); // the key posts the options command
    game->m_hWnd->DispatchMessage(message);
    EXPECT_TRUE(pausedWhileOpen);
    EXPECT_TRUE(Options()->bRenderEggs);
    EXPECT_TRUE(game->m_bActive);
}
