// The display system, in place of the Direct3D object: the adapters (displays), their modes and
// desktop modes, which formats and device types work, the capabilities of a device, and device
// creation. Implementations: the SDL/OpenGL one (CreateDisplaySystem) and fakes in tests.
#pragma once

#include "platform/gfx/device.h"
#include "platform/gfx/ref_counted.h"
#include "platform/gfx/types.h"

#include <cstdint>
#include <string>

namespace gfx
{

class DisplaySystem : public RefCounted
{
  public:
    virtual std::uint32_t GetAdapterCount() = 0;
    virtual Result GetAdapterIdentifier(std::uint32_t adapter, std::uint32_t flags,
                                        AdapterIdentifier* identifier) = 0;
    virtual std::uint32_t GetAdapterModeCount(std::uint32_t adapter) = 0;
    virtual Result EnumAdapterModes(std::uint32_t adapter, std::uint32_t mode, DisplayMode* displayMode) = 0;
    // The desktop's current mode.
    virtual Result GetAdapterDisplayMode(std::uint32_t adapter, DisplayMode* displayMode) = 0;

    // Ok when a device of the type can run with the adapter format and back-buffer format,
    // windowed or full screen; NotAvailable otherwise.
    virtual Result CheckDeviceType(std::uint32_t adapter, DevType type, Format adapterFormat,
                                   Format backBufferFormat, bool windowed) = 0;
    virtual Result CheckDeviceFormat(std::uint32_t adapter, DevType type, Format adapterFormat,
                                     std::uint32_t usage, ResourceType resourceType, Format checkFormat) = 0;
    virtual Result CheckDeviceMultiSampleType(std::uint32_t adapter, DevType type, Format surfaceFormat,
                                              bool windowed, MultiSampleType multiSampleType) = 0;
    virtual Result CheckDepthStencilMatch(std::uint32_t adapter, DevType type, Format adapterFormat,
                                          Format renderTargetFormat, Format depthStencilFormat) = 0;
    // Fails (NotAvailable) for a device type the adapter does not have.
    virtual Result GetDeviceCaps(std::uint32_t adapter, DevType type, DeviceCaps* caps) = 0;

    // A new device drawing into params->hDeviceWindow (focus is the window that receives input;
    // the same here). On success *device holds one reference.
    virtual Result CreateDevice(std::uint32_t adapter, DevType type, plat::Window* focusWindow,
                                std::uint32_t behaviourFlags, PresentParameters* params, Device** device) = 0;
};

// The display system of this machine: SDL's displays, drawn through OpenGL 3.3. Null when the
// video system or OpenGL 3.3 is not available; then `error`, where given, may say why.
DisplaySystem* CreateDisplaySystem(std::string* error = nullptr);

// Video memory figures when the OpenGL driver reports them (in bytes); false when it does not.
struct VideoMemory
{
    std::uint64_t localFree = 0, localTotal = 0;
    std::uint64_t totalFree = 0, total = 0;
};
bool QueryVideoMemory(VideoMemory* memory);

} // namespace gfx
