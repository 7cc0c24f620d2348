// The modal dialog runner on a real window and device under SDL's headless driver: it draws the
// dialog over the frame, takes Enter as OK, leaves the device's picture as it was and has the
// window show it again.
#include "platform/form_runner.h"
#include "platform/gfx/display_system.h"
#include "platform/window.h"

#include <gtest/gtest.h>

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
