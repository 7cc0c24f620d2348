// The modal dialog runner on a real window and device under SDL's headless driver: it draws the
// dialog over the frame, takes Enter as OK, leaves the device's picture as it was and has the
// window show it again; the device's next frame shows no trace of the dialog. Every key press
// reaches the dialog, and the keys and clicks it took never reach the game.
#include "platform/form_runner.h"
#include "platform/gfx/display_system.h"
#include "platform/sdl_input_backend.h"
#include "platform/window.h"
#include "tests/platform/gfx_pixel_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <vector>

namespace
{

class EndOnCommand : public plat::FormHandler
{
  public:
    explicit EndOnCommand(plat::Form& f) : form(f) {}
    void OnCommand(int id, int) override
    {
        commands.push_back(id);
        if (id == 1 || id == 2)
            form.End(id);
    }
    plat::Form& form;
    std::vector<int> commands;
};

} // namespace

TEST(FormRunner, DrawsOverTheFrameAndEndsWithEnterAsOk)
{
    std::string error;
    auto window = plat::Window::Create("Dialog test", 320, 240, &error);
    ASSERT_TRUE(window) << error;
    gfx::DisplaySystem* display = gfx::CreateDisplaySystem();
    ASSERT_NE(display, nullptr);
    gfx::PresentParameters pp;
    pp.Windowed = true;
    pp.BackBufferWidth = 32;
    pp.BackBufferHeight = 24;
    pp.BackBufferFormat = gfx::Format::X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.hDeviceWindow = window.get();
    gfx::Device* device = nullptr;
    ASSERT_EQ(display->CreateDevice(0, gfx::DevType::Hal, window.get(), gfx::create::HardwareVertexProcessing, &pp,
                                    &device),
              gfx::result::Ok);
    ASSERT_EQ(device->Clear(0, nullptr, gfx::clear::Target, gfx::MakeArgb(255, 10, 20, 30), 1.0f, 0), 0);

    plat::Form form("Options");
    form.Add(plat::FormControlKind::CheckBox, 1027, "Draw &Bounding Boxes");
    form.Add(plat::FormControlKind::ComboBox, 1029, "Debug Level:");
    form.AddEntry(1029, "0", 0);
    form.Add(plat::FormControlKind::Button, 1, "OK");
    form.Add(plat::FormControlKind::Button, 2, "Cancel");
    EndOnCommand handler(form);

    // Enter, pressed while the dialog shows.
    window->SimulateKey(plat::Window::TestKey::Return, true); // held down: seen in the next picture

    const std::uint64_t windowEvents = window->WindowEventCount();
    const int code = plat::RunModalForm(window.get(), device, form, handler);
    EXPECT_EQ(code, 1);
    // The window showed the dialog: the next frame is shown again even if it repeats the last.
    EXPECT_GT(window->WindowEventCount(), windowEvents);
    std::uint32_t pixel = 0;
    ASSERT_EQ(device->ReadBackBuffer(0, 0, 1, 1, &pixel), 0);
    EXPECT_EQ(pixel & 0xFFFFFF, 0x0A141Eu); // the frame's picture is untouched

    EXPECT_EQ(device->Release(), 0u);
    display->Release();
}

// A close signal while a dialog is up (F2, F4 over the game): the dialog ends as Cancel, and the
// window's close follows, so the program closes as it does on that signal anywhere else.
class SignalOnStart : public plat::FormHandler
{
  public:
    explicit SignalOnStart(int s) : signal(s) {}
    void OnCommand(int id, int) override
    {
        if (id == kSendSignal)
            raise(signal);
    }
    static constexpr int kSendSignal = 99;
    int signal;
};

TEST(FormRunner, ACloseSignalEndsTheDialogAsCancelAndClosesTheWindow)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
    {
        SCOPED_TRACE(signal);
        std::string error;
        auto window = plat::Window::Create("Dialog and signal", 160, 120, &error);
        ASSERT_TRUE(window) << error;
        gfx::DisplaySystem* display = gfx::CreateDisplaySystem();
        ASSERT_NE(display, nullptr);
        gfx::Device* device = gfx_pixel::CreateWindowDevice(display, window.get(), 160, 120);
        ASSERT_NE(device, nullptr);
        plat::WindowMessage message;
        while (window->PeekMessage(message))
        {
        }

        plat::Form form("Options");
        form.Add(plat::FormControlKind::Button, 1, "OK");
        form.Add(plat::FormControlKind::Button, 2, "Cancel");
        SignalOnStart handler(signal);
        form.Post(SignalOnStart::kSendSignal, plat::kClicked); // handled as the dialog starts
        EXPECT_EQ(plat::RunModalForm(window.get(), device, form, handler), 2);
        bool closed = false;
        while (window->PeekMessage(message))
            closed = closed || message.message == plat::wm::Close;
        EXPECT_TRUE(closed) << "the program would not close";

        EXPECT_EQ(device->Release(), 0u);
        display->Release();
    }
}

// A dialog drawn into the window, where the device draws its frames (the window has the back
// buffer's size), or over the window while the device keeps its own back buffer (a pixel wider):
// the frame after it, the same as the one before, is drawn whole, and the next, where a textured
// square moved, shows the frame alone, the square sampling its own texture.
TEST(FormRunner, TheFrameAfterADialogShowsNoTraceOfIt)
{
    using gfx_pixel::ScreenVertex;
    constexpr int kWidth = 160, kHeight = 120;
    const gfx::Color backdrop = gfx::MakeArgb(255, 10, 20, 30), red = gfx::MakeArgb(255, 255, 0, 0);
    for (const int wider : {0, 1})
    {
        SCOPED_TRACE(wider ? "its own back buffer" : "drawn into the window");
        std::string error;
        auto window = plat::Window::Create("Dialog over a frame", kWidth + wider, kHeight, &error);
        ASSERT_TRUE(window) << error;
        gfx::DisplaySystem* display = gfx::CreateDisplaySystem();
        ASSERT_NE(display, nullptr);
        gfx::Device* device = gfx_pixel::CreateWindowDevice(display, window.get(), kWidth, kHeight);
        ASSERT_NE(device, nullptr);
        gfx::Texture* texture = nullptr;
        ASSERT_EQ(device->CreateTexture(1, 1, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, &texture), 0);
        gfx::LockedRect locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), 0);
        std::memcpy(locked.pBits, &red, sizeof red);
        ASSERT_EQ(texture->UnlockRect(0), 0);
        device->SetRenderState(gfx::RenderState::Lighting, 0);
        device->SetRenderState(gfx::RenderState::CullMode, gfx::cull::None);
        device->SetTexture(0, texture);
        device->SetTextureStageState(0, gfx::TextureStageState::ColorOp, gfx::top::SelectArg1);
        device->SetTextureStageState(0, gfx::TextureStageState::ColorArg1, gfx::ta::Texture);
        // The backdrop with a textured square of 40 by 40 at (x, 40).
        auto frame = [&](float x)
        {
            ASSERT_EQ(device->BeginScene(), 0);
            ASSERT_EQ(device->Clear(0, nullptr, gfx::clear::Target, backdrop, 1.0f, 0), 0);
            device->SetVertexShader(gfx_pixel::kScreenFvf);
            for (const float left : {x, x + 20}) // in two halves
            {
                const ScreenVertex half[4] = {{left, 40, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                              {left + 20, 40, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                                              {left, 80, 0.5f, 1, 0xFFFFFFFF, 0, 1},
                                              {left + 20, 80, 0.5f, 1, 0xFFFFFFFF, 1, 1}};
                ASSERT_EQ(device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, half, sizeof(ScreenVertex)),
                          0);
            }
            ASSERT_EQ(device->EndScene(), 0);
            ASSERT_EQ(device->Present(), 0);
        };
        frame(40);
        frame(40);

        plat::Form form("Options");
        form.Add(plat::FormControlKind::CheckBox, 1027, "Draw &Bounding Boxes");
        form.Add(plat::FormControlKind::Button, 1, "OK");
        form.Add(plat::FormControlKind::Button, 2, "Cancel");
        EndOnCommand handler(form);
        window->SimulateKey(plat::Window::TestKey::Return, true);
        EXPECT_EQ(plat::RunModalForm(window.get(), device, form, handler), 1);

        frame(40);
        gfx::FrameStats stats;
        ASSERT_TRUE(device->GetFrameStats(&stats));
        if (!wider)
        {
            EXPECT_TRUE(stats.drawnWhole); // the dialog was drawn into the device's picture
        }
        frame(44); // the square moves: drawn where it was and where it is
        std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
        ASSERT_EQ(device->ReadBackBuffer(0, 0, kWidth, kHeight, pixels.data()), 0);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const bool inSquare = x >= 44 && x < 84 && y >= 40 && y < 80;
                wrong += (pixels[std::size_t(y) * kWidth + x] | 0xFF000000u) != (inSquare ? red : backdrop);
            }
        EXPECT_EQ(wrong, 0) << "the square's middle: " << gfx_pixel::Hex(pixels[60 * kWidth + 64]);

        device->SetTexture(0, nullptr);
        texture->Release();
        EXPECT_EQ(device->Release(), 0u);
        display->Release();
    }
}

// Without a window manager a full-screen request leaves the window at its size while SDL books
// the desktop's: the dialog is drawn in the client area as the window system has it, its backdrop
// (the frame, left half red, right half blue) shown whole at the frame's own scale, not enlarged
// to SDL's size and cut off at the window's edges.
TEST(FormRunner, TheDialogIsDrawnInTheWindowAsTheWindowSystemHasIt)
{
    constexpr int kWidth = 160, kHeight = 120;
    std::string error;
    auto window = plat::Window::Create("Dialog in a smaller window", 2 * kWidth, 2 * kHeight, &error);
    ASSERT_TRUE(window) << error;
    window->SimulateWindowSystemSize(kWidth, kHeight);
    gfx::DisplaySystem* display = gfx::CreateDisplaySystem();
    ASSERT_NE(display, nullptr);
    gfx::Device* device = gfx_pixel::CreateWindowDevice(display, window.get(), kWidth, kHeight);
    ASSERT_NE(device, nullptr);
    const gfx::Color red = gfx::MakeArgb(255, 255, 0, 0), blue = gfx::MakeArgb(255, 0, 0, 255);
    ASSERT_EQ(device->BeginScene(), 0);
    ASSERT_EQ(device->Clear(0, nullptr, gfx::clear::Target, red, 1.0f, 0), 0);
    const gfx::ClearRect right{kWidth / 2, 0, kWidth, kHeight};
    ASSERT_EQ(device->Clear(1, &right, gfx::clear::Target, blue, 1.0f, 0), 0);
    ASSERT_EQ(device->EndScene(), 0);
    ASSERT_EQ(device->Present(), 0);

    plat::Form form("Options");
    form.Add(plat::FormControlKind::Button, 1, "OK");
    form.Add(plat::FormControlKind::Button, 2, "Cancel");
    EndOnCommand handler(form);
    window->SimulateKey(plat::Window::TestKey::Escape, true);
    EXPECT_EQ(plat::RunModalForm(window.get(), device, form, handler), 2);
    window->SimulateKey(plat::Window::TestKey::Escape, false);

    // The dialog's last picture, drawn into the window the device draws into: its corners.
    auto rgb = [&](int x, int y)
    {
        std::uint32_t pixel = 0;
        EXPECT_EQ(device->ReadBackBuffer(x, y, 1, 1, &pixel), 0);
        return gfx_pixel::Hex(pixel | 0xFF000000u);
    };
    EXPECT_EQ(rgb(2, 2), gfx_pixel::Hex(red));
    EXPECT_EQ(rgb(kWidth - 3, 2), gfx_pixel::Hex(blue));
    EXPECT_EQ(rgb(2, kHeight - 3), gfx_pixel::Hex(red));
    EXPECT_EQ(rgb(kWidth - 3, kHeight - 3), gfx_pixel::Hex(blue));

    EXPECT_EQ(device->Release(), 0u);
    display->Release();
}

// Keys go down and up in SDL's own keyboard state (Window::SimulateKey), as the game's keyboard
// reads it. A tap as quick as a key can be (its press and release both queued before the
// dialog's first pass) still reaches the dialog, before a press of the other key behind it. As
// the dialog ends, that other key is still held: neither key, nor the click the dialog took,
// reaches the game, not as a press, a repeat or a release; a key pressed afterwards does.
TEST(FormRunner, EveryKeyPressReachesTheDialogAndNoneOfItsKeysTheGame)
{
    using Key = plat::Window::TestKey;
    constexpr int kEscapeCode = 0x01, kReturnCode = 0x1C; // the keyboard's scan codes
    struct Case
    {
        Key tapped, held;
        int endCode; // the tapped key's: Escape is Cancel, Enter is OK
    } cases[] = {{Key::Escape, Key::Return, 2}, {Key::Return, Key::Escape, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tapped == Key::Escape ? "Escape tapped, Enter held" : "Enter tapped, Escape held");
        std::string error;
        auto window = plat::Window::Create("Dialog keys", 160, 120, &error);
        ASSERT_TRUE(window) << error;
        gfx::DisplaySystem* display = gfx::CreateDisplaySystem();
        ASSERT_NE(display, nullptr);
        gfx::Device* device = gfx_pixel::CreateWindowDevice(display, window.get(), 160, 120);
        ASSERT_NE(device, nullptr);
        auto input = plat::CreateSdlInputBackend(window.get());
        ASSERT_TRUE(input);
        const plat::InputCooperation background{false, true};
        ASSERT_TRUE(input->Open(plat::InputDeviceKind::Keyboard, background));
        ASSERT_TRUE(input->Open(plat::InputDeviceKind::Mouse, background));
        // The window's messages about the two keys (their key messages and characters).
        auto keyMessages = [&]
        {
            int count = 0;
            plat::WindowMessage m;
            while (window->PeekMessage(m))
            {
                const bool key = m.message == plat::wm::KeyDown || m.message == plat::wm::KeyUp ||
                                 m.message == plat::wm::SysKeyDown || m.message == plat::wm::SysKeyUp;
                if (key && (m.wParam == plat::vk::Escape || m.wParam == plat::vk::Return))
                    ++count;
                if (m.message == plat::wm::Char && (m.wParam == 27 || m.wParam == 13))
                    ++count;
            }
            return count;
        };
        plat::KeyboardState keys;
        plat::MouseState mouse;
        keyMessages();
        ASSERT_TRUE(input->ReadKeyboard(keys));
        ASSERT_TRUE(input->ReadMouse(mouse));

        plat::Form form("Options");
        form.Add(plat::FormControlKind::Button, 1, "OK");
        form.Add(plat::FormControlKind::Button, 2, "Cancel");
        EndOnCommand handler(form);
        window->SimulateMouseButton(1, true); // a click beside the dialog's controls
        window->SimulateMouseButton(1, false);
        window->SimulateKey(c.tapped, true);
        window->SimulateKey(c.tapped, false);
        window->SimulateKey(c.held, true);
        EXPECT_EQ(plat::RunModalForm(window.get(), device, form, handler), c.endCode);
        EXPECT_EQ(handler.commands, std::vector<int>{c.endCode});

        // The game's next reads, the held key's repeat, then its release.
        for (const bool stillHeld : {true, false})
        {
            SCOPED_TRACE(stillHeld ? "held on, repeating" : "let go");
            window->SimulateKey(c.held, stillHeld);
            EXPECT_EQ(keyMessages(), 0);
            ASSERT_TRUE(input->ReadKeyboard(keys));
            EXPECT_EQ(keys[kEscapeCode], 0);
            EXPECT_EQ(keys[kReturnCode], 0);
            ASSERT_TRUE(input->ReadMouse(mouse));
            EXPECT_EQ(mouse.rgbButtons[0], 0);
        }

        // Pressed again after the dialog, the key is the game's.
        window->SimulateKey(c.held, true);
        EXPECT_GT(keyMessages(), 0);
        ASSERT_TRUE(input->ReadKeyboard(keys));
        EXPECT_EQ(keys[c.held == Key::Escape ? kEscapeCode : kReturnCode], 0x80);
        window->SimulateKey(c.held, false);
        keyMessages();

        input.reset();
        EXPECT_EQ(device->Release(), 0u);
        display->Release();
    }
}
