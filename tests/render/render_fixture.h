// Fixtures of the rendering tests: a frame whose device is the recording device (or any device
// the test hands it), so the texture cache and the cameras find the application's device and
// back buffer; and small image files in memory for texture fixtures.
#pragma once

#include "app/d3d_application.h"
#include "platform/gfx/display_system.h"
#include "platform/gfx/recording_device.h"
#include "platform/window.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

// The frame with a device and a back buffer of a given size; nothing else runs.
class RenderFrame : public CD3DApplication
{
  public:
    // Takes over the caller's reference of `device`.
    RenderFrame(gfx::Device* device, std::uint32_t width, std::uint32_t height)
    {
        m_pd3dDevice = device;
        m_d3dsdBackBuffer.Width = width;
        m_d3dsdBackBuffer.Height = height;
    }
    void Tick() override {}
    void DestroyInstance() override {}
};

// The GL device of the pixel tests: a window of its own under the headless driver and a device
// whose back buffer has the window's size (A8R8G8B8, with a depth buffer when asked). `Create`
// says why it failed in `error`; the device, the display system and the window go with this.
class GlTestDevice
{
  public:
    GlTestDevice() = default;
    GlTestDevice(const GlTestDevice&) = delete;
    GlTestDevice& operator=(const GlTestDevice&) = delete;
    ~GlTestDevice()
    {
        if (device)
            device->Release();
        if (display)
            display->Release();
    }

    bool Create(const char* title, std::uint32_t width, std::uint32_t height, bool depth, std::string& error)
    {
        window = plat::Window::Create(title, int(width), int(height), &error);
        if (!window)
            return false;
        display = gfx::CreateDisplaySystem();
        if (!display)
        {
            error = "no display system";
            return false;
        }
        gfx::PresentParameters pp;
        pp.Windowed = true;
        pp.BackBufferWidth = width;
        pp.BackBufferHeight = height;
        pp.BackBufferFormat = gfx::Format::A8R8G8B8;
        pp.EnableAutoDepthStencil = depth;
        if (depth)
            pp.AutoDepthStencilFormat = gfx::Format::D24S8;
        pp.hDeviceWindow = window.get();
        if (display->CreateDevice(0, gfx::DevType::Hal, window.get(), gfx::create::HardwareVertexProcessing, &pp,
                                  &device) != gfx::result::Ok)
        {
            error = "the device could not be created";
            return false;
        }
        return true;
    }

    // A reference for a frame to take over (RenderFrame releases the device it holds).
    gfx::Device* Share()
    {
        device->AddRef();
        return device;
    }

    std::unique_ptr<plat::Window> window;
    gfx::DisplaySystem* display = nullptr;
    gfx::Device* device = nullptr;
};

// A recording device with a back buffer of the size, `maxLights` active lights and six user clip
// planes.
inline gfx::RecordingDevice* MakeRecordingDevice(std::uint32_t width, std::uint32_t height,
                                                 std::uint32_t maxLights = 8)
{
    gfx::DeviceCaps caps;
    caps.MaxTextureWidth = caps.MaxTextureHeight = 4096;
    caps.MaxActiveLights = maxLights;
    caps.MaxUserClipPlanes = 6; // as the GL device
    gfx::PresentParameters pp;
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    pp.BackBufferFormat = gfx::Format::X8R8G8B8;
    return new gfx::RecordingDevice(caps, pp);
}

// A true-colour TGA, rows from the top, of the ARGB texels given row by row: 32 bits (with
// alpha) or 24 bits (without).
inline std::string TgaImage(std::uint32_t width, std::uint32_t height,
                            std::initializer_list<gfx::Color> texels, bool alpha)
{
    std::string out(18, '\0');
    out[2] = 2;
    out[12] = char(width), out[13] = char(width >> 8);
    out[14] = char(height), out[15] = char(height >> 8);
    out[16] = char(alpha ? 32 : 24);
    out[17] = char(alpha ? 0x28 : 0x20);
    for (gfx::Color c : texels)
    {
        out += {char(c), char(c >> 8), char(c >> 16)};
        if (alpha)
            out += char(c >> 24);
    }
    return out;
}

// An uncompressed 32-bit DDS of one colour.
inline std::string DdsImage(std::uint32_t width, std::uint32_t height, gfx::Color colour)
{
    std::string out(128, '\0');
    auto put = [&out](std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out[at + i] = char(v >> (8 * i));
    };
    out.replace(0, 4, "DDS ");
    put(4, 124);
    put(8, 0x1007);
    put(12, height);
    put(16, width);
    put(76, 32);
    put(80, 0x41); // RGB with alpha
    put(88, 32);
    put(92, 0xFF0000);
    put(96, 0xFF00);
    put(100, 0xFF);
    put(104, 0xFF000000);
    for (std::uint32_t i = 0; i < width * height; ++i)
        for (int b = 0; b < 4; ++b)
            out += char(colour >> (8 * b));
    return out;
}
