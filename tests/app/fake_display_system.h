// A scripted display system and device for the frame's tests: adapters with their desktop and
// modes, the device types each has with their capabilities, which format combinations work,
// and what device creation answers. Calls are recorded.
#pragma once

#include "platform/gfx/display_system.h"
#include "platform/gfx/recording_device.h"

#include <map>
#include <set>
#include <vector>

// The recording device, with references that something held and never gave back.
class FakeDevice : public gfx::RecordingDevice
{
  public:
    FakeDevice(const gfx::DeviceCaps& caps, const gfx::PresentParameters& params,
               std::uint32_t extraReferences)
        : gfx::RecordingDevice(caps, params)
    {
        for (std::uint32_t i = 0; i < extraReferences; ++i)
            AddRef(); // held by something that was never cleaned up
    }
    std::uint32_t GetAvailableTextureMem() override { return 64u << 20; }
    using gfx::RecordingDevice::m_Caps;
    using gfx::RecordingDevice::m_Params;
};

class FakeDisplaySystem : public gfx::DisplaySystem
{
  public:
    struct Adapter
    {
        gfx::DisplayMode desktop;
        std::vector<gfx::DisplayMode> modes;
        std::map<gfx::DevType, gfx::DeviceCaps> devices;
        bool windowedOnly = false; // no full-screen operation on this adapter
    };
    struct CreateCall
    {
        std::uint32_t adapter;
        gfx::DevType type;
        std::uint32_t behaviour;
        gfx::PresentParameters params;
    };

    ~FakeDisplaySystem() override = default;

    std::vector<Adapter> adapters;
    std::set<gfx::Format> backBufferFormats{gfx::Format::A8R8G8B8, gfx::Format::X8R8G8B8};
    std::set<int> multiSampleTypes{0};
    std::set<gfx::Format> depthFormats;
    std::map<gfx::DevType, gfx::Result> createResults; // absent: success
    std::uint32_t leakedDeviceReferences = 0;
    std::vector<CreateCall> creates;
    FakeDevice* lastDevice = nullptr;
    int checkDeviceFormatCalls = 0;

    std::uint32_t GetAdapterCount() override { return static_cast<std::uint32_t>(adapters.size()); }
    gfx::Result GetAdapterIdentifier(std::uint32_t a, std::uint32_t, gfx::AdapterIdentifier* id) override
    {
        *id = gfx::AdapterIdentifier{};
        id->Description = "Fake adapter " + std::to_string(a);
        return 0;
    }
    std::uint32_t GetAdapterModeCount(std::uint32_t a) override
    {
        return static_cast<std::uint32_t>(adapters.at(a).modes.size());
    }
    gfx::Result EnumAdapterModes(std::uint32_t a, std::uint32_t m, gfx::DisplayMode* mode) override
    {
        *mode = adapters.at(a).modes.at(m);
        return 0;
    }
    gfx::Result GetAdapterDisplayMode(std::uint32_t a, gfx::DisplayMode* mode) override
    {
        *mode = adapters.at(a).desktop;
        return 0;
    }
    gfx::Result CheckDeviceType(std::uint32_t a, gfx::DevType type, gfx::Format adapterFormat,
                                gfx::Format backBufferFormat, bool windowed) override
    {
        const Adapter& ad = adapters.at(a);
        if (!ad.devices.count(type) || !backBufferFormats.count(backBufferFormat))
            return gfx::result::NotAvailable;
        if (windowed && adapterFormat != ad.desktop.Format)
            return gfx::result::NotAvailable;
        if (!windowed && ad.windowedOnly)
            return gfx::result::NotAvailable;
        return 0;
    }
    gfx::Result CheckDeviceFormat(std::uint32_t, gfx::DevType, gfx::Format, std::uint32_t, gfx::ResourceType,
                                  gfx::Format format) override
    {
        ++checkDeviceFormatCalls;
        return depthFormats.count(format) ? 0 : gfx::result::NotAvailable;
    }
    gfx::Result CheckDeviceMultiSampleType(std::uint32_t, gfx::DevType, gfx::Format, bool,
                                           gfx::MultiSampleType type) override
    {
        return multiSampleTypes.count(static_cast<int>(type)) ? 0 : gfx::result::NotAvailable;
    }
    gfx::Result CheckDepthStencilMatch(std::uint32_t, gfx::DevType, gfx::Format, gfx::Format,
                                       gfx::Format) override
    {
        return 0;
    }
    gfx::Result GetDeviceCaps(std::uint32_t a, gfx::DevType type, gfx::DeviceCaps* caps) override
    {
        auto it = adapters.at(a).devices.find(type);
        if (it == adapters.at(a).devices.end())
            return gfx::result::NotAvailable;
        *caps = it->second;
        return 0;
    }
    gfx::Result CreateDevice(std::uint32_t a, gfx::DevType type, plat::Window*, std::uint32_t behaviour,
                             gfx::PresentParameters* params, gfx::Device** device) override
    {
        creates.push_back({a, type, behaviour, *params});
        *device = nullptr;
        auto it = createResults.find(type);
        if (it != createResults.end() && it->second < 0)
            return it->second;
        gfx::DeviceCaps caps;
        GetDeviceCaps(a, type, &caps);
        *device = lastDevice = new FakeDevice(caps, *params, leakedDeviceReferences);
        return 0;
    }
};

// Capabilities of a hardware device: transform and lighting, optionally a pure device, and the
// present intervals given.
inline gfx::DeviceCaps HardwareCaps(bool pure = false,
                                    std::uint32_t intervals = gfx::present::IntervalImmediate |
                                                              gfx::present::IntervalOne)
{
    gfx::DeviceCaps caps;
    caps.DevCaps = gfx::caps::DevHwTransformAndLight | (pure ? gfx::caps::DevPureDevice : 0);
    caps.PresentationIntervals = intervals;
    caps.MaxTextureWidth = caps.MaxTextureHeight = 2048;
    return caps;
}

inline gfx::DisplayMode Mode(std::uint32_t w, std::uint32_t h, std::uint32_t hz,
                             gfx::Format format = gfx::Format::X8R8G8B8)
{
    return gfx::DisplayMode{w, h, hz, format};
}
