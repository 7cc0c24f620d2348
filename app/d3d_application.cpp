#include "app/d3d_application.h"

#include "platform/clock.h"
#include "platform/window.h"

#include <algorithm>
#include <bit>

float g_fFixedTimeStep = 1.0f / 60.0f;
static_assert(std::bit_cast<std::uint32_t>(1.0f / 60.0f) == 0x3C888889u, "one step is the float 1/60");

CD3DApplication* g_pD3DApp = nullptr;

CD3DApplication::tPlatform CD3DApplication::DefaultPlatform()
{
    tPlatform platform;
    platform.createDisplaySystem = [](std::string* error) { return gfx::CreateDisplaySystem(error); };
    platform.createWindow = [](const std::string& title, int width, int height, std::string* error)
    { return plat::Window::Create(title, width, height, error); };
    // The loop sleeps 90 % of the time left to the next step, in whole milliseconds, and asks
    // again when it wakes: from 15 ms the sleeps would go 14, 1 or 2, then 0 ms, each a wake-up
    // that only sleeps again. The margin is there for coarse system timers, which end a sleep up
    // to a timer period late; a timed sleep here ends within tens of microseconds of its end.
    // So the real sleep runs until the step is due (never shorter than asked): the loop wakes
    // once a step, when there is a step to make, as a coarse timer would have woken it.
    platform.sleep = [](int milliseconds, float secondsLeft)
    { plat::SleepSeconds(std::max(double(secondsLeft), milliseconds / 1000.0)); };
    return platform;
}

CD3DApplication::CD3DApplication() : m_Platform(DefaultPlatform())
{
    g_pD3DApp = this;

    // Constructed paused, exactly as a first pause: nothing runs until Create unpauses.
    CD3DApplication::Pause(true);
    m_bClipCursorWhenFullscreen = true;
}

CD3DApplication::~CD3DApplication()
{
    // Whatever a run that never closed still holds (the device objects are the close's).
    if (m_pd3dDevice)
        m_pd3dDevice->Release();
    m_pd3dDevice = nullptr;
    if (m_pD3D)
        m_pD3D->Release();
    m_pD3D = nullptr;
    if (m_pWindow)
        m_pWindow->SetProcedure(nullptr);
    if (g_pD3DApp == this)
        g_pD3DApp = nullptr;
}

void CD3DApplication::AdjustWindowForChange() {}

gfx::Result CD3DApplication::ConfirmDevice(const gfx::DeviceCaps*, std::uint32_t, gfx::Format)
{
    return 0;
}

bool ConfirmDeviceHelper(const gfx::DeviceCaps* caps, VertexProcessingType vertexProcessing,
                         gfx::Format backBufferFormat)
{
    std::uint32_t behaviour = 0;
    switch (vertexProcessing)
    {
    case SOFTWARE_VP:
        behaviour = gfx::create::SoftwareVertexProcessing;
        break;
    case MIXED_VP:
        behaviour = gfx::create::MixedVertexProcessing;
        break;
    case HARDWARE_VP:
        behaviour = gfx::create::HardwareVertexProcessing;
        break;
    case PURE_HARDWARE_VP:
        behaviour = gfx::create::HardwareVertexProcessing | gfx::create::PureDevice;
        break;
    }
    if (!g_pD3DApp)
        return true; // no application to ask: the base frame accepts every device
    return g_pD3DApp->ConfirmDevice(caps, behaviour, backBufferFormat) >= 0;
}
