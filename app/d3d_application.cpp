#include "app/d3d_application.h"

CD3DApplication* g_pD3DApp = nullptr;

CD3DApplication::CD3DApplication()
{
    g_pD3DApp = this;
}

CD3DApplication::~CD3DApplication()
{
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
