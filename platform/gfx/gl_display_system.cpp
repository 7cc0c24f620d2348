// The display system of this machine: every SDL display is an adapter with one device type,
// the hardware device drawn through OpenGL 3.3. Its capabilities are a fixed set that the
// OpenGL device honours, with the texture-size limits read from OpenGL itself.
#include "platform/gfx/display_system.h"
#include "platform/gfx/gl_device.h"

#include "platform/numconv.h"
#include "platform/third_party_leaks.h"
#include "platform/video_system.h"
#include "platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace gfx
{
namespace
{

// What a hidden OpenGL context tells about the driver.
struct GlFacts
{
    std::string vendor, renderer, version;
    GLint maxTextureSize = 0;
    VideoMemory memory;
    bool memoryKnown = false;
};

// The OpenGL version (and renderer) a plain context of the driver offers, for the message that
// says why the 3.3 core context was not made: "2.1 Mesa 22.3.6 (llvmpipe ...)".
std::string OfferedGl()
{
    SDL_GL_ResetAttributes();
    SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
        return {};
    std::string offered;
    if (SDL_GLContext context = SDL_GL_CreateContext(window))
    {
        const auto text = [](GLenum name)
        {
            const GLubyte* s = glGetString(name);
            return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
        };
        offered = text(GL_VERSION);
        const std::string renderer = text(GL_RENDERER);
        if (!offered.empty() && !renderer.empty())
            offered += " (" + renderer + ")";
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
    return offered;
}

// Opens a hidden window with a 3.3 core context, reads the facts and closes it again. False,
// with the reason in `error` where given, when there is no such context.
bool ProbeGl(GlFacts& facts, std::string* error)
{
    plat::ThirdPartyAllocations driver;
    plat::RequestGlAttributes();
    SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
    {
        if (error)
            *error = std::string("No OpenGL window could be made: ") + SDL_GetError();
        return false;
    }
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    std::string found; // the version of a context made, when it is too old
    std::string why;
    bool ok = false;
    if (context)
    {
        if (epoxy_gl_version() >= 33)
        {
            auto text = [](GLenum name)
            {
                const GLubyte* s = glGetString(name);
                return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
            };
            facts.vendor = text(GL_VENDOR);
            facts.renderer = text(GL_RENDERER);
            facts.version = text(GL_VERSION);
            glGetIntegerv(GL_MAX_TEXTURE_SIZE, &facts.maxTextureSize);
            if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info"))
            {
                GLint dedicated = 0, total = 0, available = 0;
                glGetIntegerv(0x9047, &dedicated); // KB
                glGetIntegerv(0x9048, &total);
                glGetIntegerv(0x9049, &available);
                facts.memory.localTotal = std::uint64_t(dedicated) * 1024;
                facts.memory.localFree = std::uint64_t(std::min(available, dedicated)) * 1024;
                facts.memory.total = std::uint64_t(total) * 1024;
                facts.memory.totalFree = std::uint64_t(available) * 1024;
                facts.memoryKnown = true;
            }
            else if (epoxy_has_gl_extension("GL_ATI_meminfo"))
            {
                GLint info[4] = {};
                glGetIntegerv(0x87FC, info); // texture pool: free KB, largest block, free auxiliary, ...
                facts.memory.localFree = std::uint64_t(info[0]) * 1024;
                facts.memory.totalFree = std::uint64_t(info[0] + info[2]) * 1024;
                facts.memoryKnown = true; // the totals are not reported
            }
            ok = facts.maxTextureSize > 0;
            if (!ok)
                why = "The OpenGL driver reports no texture size (OpenGL " + facts.version + ").";
        }
        else
        {
            const GLubyte* version = glGetString(GL_VERSION);
            found = version ? reinterpret_cast<const char*>(version) : "";
        }
        SDL_GL_DeleteContext(context);
    }
    const std::string refused = context ? std::string() : SDL_GetError();
    SDL_DestroyWindow(window);
    if (!ok && error && why.empty())
    {
        // What the driver does offer, from a context that asks for no version.
        if (found.empty())
            found = OfferedGl();
        why = "OpenGL 3.3 is needed; " + (found.empty() ? "no OpenGL context could be made (" + refused + ")."
                                                        : "this system offers OpenGL " + found + ".");
    }
    if (!ok && error)
        *error = why;
    if (previous)
        SDL_GL_MakeCurrent(previousWindow, previous);
    return ok;
}

Format FormatOfPixels(Uint32 pixelFormat)
{
    switch (pixelFormat)
    {
    case SDL_PIXELFORMAT_RGB565:
    case SDL_PIXELFORMAT_BGR565:
        return Format::R5G6B5;
    case SDL_PIXELFORMAT_RGB555:
    case SDL_PIXELFORMAT_BGR555:
        return Format::X1R5G5B5;
    case SDL_PIXELFORMAT_UNKNOWN:
        return Format::Unknown;
    default:
        // Displays show no alpha: every 24- and 32-bit layout is a 32-bit desktop.
        return SDL_BITSPERPIXEL(pixelFormat) >= 24 ? Format::X8R8G8B8 : Format::Unknown;
    }
}

// "4.5 (Core Profile) Mesa 22.3.6" -> the first two numbers after `from`, 16 bits each.
std::uint32_t VersionWord(const std::string& text, std::size_t from)
{
    if (from == std::string::npos || from >= text.size())
        return 0;
    std::string_view rest(text);
    rest.remove_prefix(from);
    int major = plat::ParseInt(rest);
    std::size_t dot = rest.find('.');
    int minor = dot == std::string_view::npos ? 0 : plat::ParseInt(rest.substr(dot + 1));
    return (std::uint32_t(major & 0xFFFF) << 16) | std::uint32_t(minor & 0xFFFF);
}

struct Adapter
{
    DisplayMode desktop;
    std::vector<DisplayMode> modes;
    std::string name;
};

class GlDisplaySystem : public DisplaySystem
{
  public:
    bool Init(std::string* error)
    {
        if (!plat::AcquireVideo(error))
            return false;
        m_VideoAcquired = true;
        if (!ProbeGl(m_Gl, error))
            return false;
        int displays = SDL_GetNumVideoDisplays();
        for (int i = 0; i < displays; ++i)
            m_Adapters.push_back(ReadAdapter(i));
        BuildCaps();
        if (m_Adapters.empty() && error)
            *error = std::string("The video system finds no display: ") + SDL_GetError();
        return !m_Adapters.empty();
    }

    std::uint32_t GetAdapterCount() override { return static_cast<std::uint32_t>(m_Adapters.size()); }

    Result GetAdapterIdentifier(std::uint32_t adapter, std::uint32_t, AdapterIdentifier* identifier) override
    {
        if (adapter >= m_Adapters.size() || !identifier)
            return result::InvalidCall;
        *identifier = AdapterIdentifier{};
        identifier->Driver = m_Gl.vendor + " OpenGL " + m_Gl.version;
        identifier->Description = m_Gl.renderer;
        identifier->DriverVersionHighPart = VersionWord(m_Gl.version, 0);
        std::size_t mesa = m_Gl.version.find("Mesa ");
        identifier->DriverVersionLowPart =
            VersionWord(m_Gl.version, mesa == std::string::npos ? mesa : mesa + 5);
        return result::Ok;
    }

    std::uint32_t GetAdapterModeCount(std::uint32_t adapter) override
    {
        return adapter < m_Adapters.size() ? static_cast<std::uint32_t>(m_Adapters[adapter].modes.size()) : 0;
    }

    Result EnumAdapterModes(std::uint32_t adapter, std::uint32_t mode, DisplayMode* displayMode) override
    {
        if (adapter >= m_Adapters.size() || mode >= m_Adapters[adapter].modes.size() || !displayMode)
            return result::InvalidCall;
        *displayMode = m_Adapters[adapter].modes[mode];
        return result::Ok;
    }

    Result GetAdapterDisplayMode(std::uint32_t adapter, DisplayMode* displayMode) override
    {
        if (adapter >= m_Adapters.size() || !displayMode)
            return result::InvalidCall;
        *displayMode = m_Adapters[adapter].desktop;
        return result::Ok;
    }

    Result CheckDeviceType(std::uint32_t adapter, DevType type, Format adapterFormat, Format backBufferFormat,
                           bool windowed) override
    {
        if (adapter >= m_Adapters.size())
            return result::InvalidCall;
        if (type != DevType::Hal)
            return result::NotAvailable;
        if (backBufferFormat != Format::A8R8G8B8 && backBufferFormat != Format::X8R8G8B8)
            return result::NotAvailable;
        const Adapter& a = m_Adapters[adapter];
        if (windowed)
            return adapterFormat == a.desktop.Format ? result::Ok : result::NotAvailable;
        for (const DisplayMode& mode : a.modes)
            if (mode.Format == adapterFormat)
                return result::Ok;
        return result::NotAvailable;
    }

    Result CheckDeviceFormat(std::uint32_t adapter, DevType type, Format, std::uint32_t usageFlags,
                             ResourceType resourceType, Format checkFormat) override
    {
        if (adapter >= m_Adapters.size())
            return result::InvalidCall;
        if (type != DevType::Hal)
            return result::NotAvailable;
        if (usageFlags & usage::DepthStencil)
            return resourceType == ResourceType::Surface && IsDepthFormat(checkFormat) ? result::Ok
                                                                                       : result::NotAvailable;
        if (usageFlags & usage::RenderTarget)
            return checkFormat == Format::A8R8G8B8 || checkFormat == Format::X8R8G8B8 ? result::Ok
                                                                                      : result::NotAvailable;
        switch (checkFormat)
        {
        case Format::A8R8G8B8:
        case Format::X8R8G8B8:
        case Format::R5G6B5:
        case Format::X1R5G5B5:
        case Format::A1R5G5B5:
        case Format::A4R4G4B4:
        case Format::L8:
        case Format::A8:
        case Format::DXT1:
        case Format::DXT3:
        case Format::DXT5:
            return result::Ok;
        default:
            return result::NotAvailable;
        }
    }

    Result CheckDeviceMultiSampleType(std::uint32_t adapter, DevType type, Format, bool,
                                      MultiSampleType multiSampleType) override
    {
        if (adapter >= m_Adapters.size())
            return result::InvalidCall;
        return type == DevType::Hal && multiSampleType == MultiSampleType::None ? result::Ok
                                                                                : result::NotAvailable;
    }

    Result CheckDepthStencilMatch(std::uint32_t adapter, DevType type, Format, Format renderTargetFormat,
                                  Format depthStencilFormat) override
    {
        if (adapter >= m_Adapters.size())
            return result::InvalidCall;
        bool target = renderTargetFormat == Format::A8R8G8B8 || renderTargetFormat == Format::X8R8G8B8;
        return type == DevType::Hal && target && IsDepthFormat(depthStencilFormat) ? result::Ok
                                                                                   : result::NotAvailable;
    }

    Result GetDeviceCaps(std::uint32_t adapter, DevType type, DeviceCaps* caps) override
    {
        if (adapter >= m_Adapters.size() || !caps)
            return result::InvalidCall;
        if (type != DevType::Hal)
            return result::NotAvailable;
        *caps = m_Caps;
        caps->AdapterOrdinal = adapter;
        return result::Ok;
    }

    Result CreateDevice(std::uint32_t adapter, DevType type, plat::Window* focusWindow, std::uint32_t,
                        PresentParameters* params, Device** device) override
    {
        if (!device)
            return result::InvalidCall;
        *device = nullptr;
        if (adapter >= m_Adapters.size() || !params)
            return result::InvalidCall;
        if (type != DevType::Hal)
            return result::NotAvailable;
        if (!params->hDeviceWindow)
            params->hDeviceWindow = focusWindow;
        DeviceCaps caps = m_Caps;
        caps.AdapterOrdinal = adapter;
        Result code = result::Fail;
        *device = GlDevice::Create(caps, params, &code);
        return code;
    }

  protected:
    ~GlDisplaySystem() override
    {
        if (m_VideoAcquired)
            plat::ReleaseVideo();
    }

  private:
    static bool IsDepthFormat(Format f)
    {
        return f == Format::D16 || f == Format::D24X8 || f == Format::D24S8 || f == Format::D32;
    }

    static Adapter ReadAdapter(int display)
    {
        Adapter a;
        if (const char* name = SDL_GetDisplayName(display))
            a.name = name;
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(display, &desktop) == 0)
        {
            a.desktop.Width = static_cast<std::uint32_t>(std::max(desktop.w, 0));
            a.desktop.Height = static_cast<std::uint32_t>(std::max(desktop.h, 0));
            a.desktop.RefreshRate = static_cast<std::uint32_t>(std::max(desktop.refresh_rate, 0));
            a.desktop.Format = FormatOfPixels(desktop.format);
        }
        if (a.desktop.Format == Format::Unknown)
            a.desktop.Format = Format::X8R8G8B8;

        auto add = [&a](const DisplayMode& mode)
        {
            if (mode.Width == 0 || mode.Height == 0 || mode.Format == Format::Unknown)
                return;
            for (const DisplayMode& m : a.modes)
                if (m.Width == mode.Width && m.Height == mode.Height && m.RefreshRate == mode.RefreshRate &&
                    m.Format == mode.Format)
                    return;
            a.modes.push_back(mode);
        };
        int count = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < count; ++i)
        {
            SDL_DisplayMode m{};
            if (SDL_GetDisplayMode(display, i, &m) == 0)
                add(DisplayMode{static_cast<std::uint32_t>(std::max(m.w, 0)),
                                static_cast<std::uint32_t>(std::max(m.h, 0)),
                                static_cast<std::uint32_t>(std::max(m.refresh_rate, 0)),
                                FormatOfPixels(m.format)});
        }
        add(a.desktop);
        // Full screen covers the desktop and scales the back buffer, so the classic sizes that
        // fit on it are always available, at the desktop's rate.
        static const std::uint32_t kSizes[][2] = {{640, 480}, {800, 600}, {1024, 768}};
        for (const auto& size : kSizes)
            if (size[0] <= a.desktop.Width && size[1] <= a.desktop.Height)
                add(DisplayMode{size[0], size[1], a.desktop.RefreshRate, a.desktop.Format});
        return a;
    }

    void BuildCaps()
    {
        DeviceCaps& c = m_Caps;
        c.DeviceType = DevType::Hal;
        c.PresentationIntervals = present::IntervalImmediate; // no waiting for the display
        c.CursorCaps = 0x1;                                   // a colour cursor
        c.DevCaps = 0x10 | 0x40 | 0x100 | 0x200 | caps::DevDrawPrimTlVertex | 0x800 | 0x2000 | 0x8000 |
                    caps::DevHwTransformAndLight | caps::DevHwRasterization;
        c.PrimitiveMiscCaps = caps::MiscMaskZ | caps::MiscCullNone | caps::MiscCullCw | caps::MiscCullCcw |
                              caps::MiscColorWriteEnable;
        c.RasterCaps = 0x10; // depth test
        c.ZCmpCaps = 0xFF;   // every comparison
        c.AlphaCmpCaps = 0xFF;
        c.SrcBlendCaps = 0x1FFF; // every blend factor
        c.DestBlendCaps = 0x1FFF;
        c.ShadeCaps = 0x8 | 0x200 | 0x4000; // Gouraud colour, specular and alpha
        c.TextureCaps = 0x1 | 0x4 | 0x40;   // perspective, alpha, repeat not scaled by size
        c.TextureFilterCaps = 0x100 | 0x200 | 0x10000 | 0x20000 | 0x1000000 | 0x2000000;
        c.TextureAddressCaps = 0x1 | 0x2 | 0x4 | 0x8; // wrap, mirror, clamp, border
        c.LineCaps = 0xF;
        c.MaxTextureWidth = static_cast<std::uint32_t>(m_Gl.maxTextureSize);
        c.MaxTextureHeight = static_cast<std::uint32_t>(m_Gl.maxTextureSize);
        c.MaxTextureRepeat = 8192;
        c.MaxTextureAspectRatio = static_cast<std::uint32_t>(m_Gl.maxTextureSize);
        c.MaxAnisotropy = 1;
        c.MaxVertexW = 1e10f;
        c.FVFCaps = 1; // one texture coordinate set
        // DISABLE, SELECTARG1, SELECTARG2, MODULATE, ADD, MULTIPLYADD.
        c.TextureOpCaps = 0x1 | 0x2 | 0x4 | 0x8 | 0x40 | 0x01000000;
        c.MaxTextureBlendStages = 3;
        c.MaxSimultaneousTextures = 3;
        c.VertexProcessingCaps = 0x2 | 0x8 | 0x10; // material source, directional and positional lights
        c.MaxActiveLights = 8;
        c.MaxUserClipPlanes = 6;
        c.MaxPointSize = 1;
        c.MaxPrimitiveCount = 0xFFFFF;
        c.MaxVertexIndex = 0xFFFF; // 16-bit indices
        c.MaxStreams = 1;
        c.MaxStreamStride = 255;
        c.VertexShaderVersion = 0xFFFE0000; // no programmable vertex shaders
        c.PixelShaderVersion = 0xFFFF0000;
    }

    bool m_VideoAcquired = false;
    GlFacts m_Gl;
    std::vector<Adapter> m_Adapters;
    DeviceCaps m_Caps;
};

} // namespace

DisplaySystem* CreateDisplaySystem(std::string* error)
{
    auto* system = new GlDisplaySystem;
    if (!system->Init(error))
    {
        system->Release();
        return nullptr;
    }
    return system;
}

bool QueryVideoMemory(VideoMemory* memory)
{
    if (!memory || !plat::AcquireVideo())
        return false;
    GlFacts facts;
    bool known = ProbeGl(facts, nullptr) && facts.memoryKnown;
    plat::ReleaseVideo();
    if (known)
        *memory = facts.memory;
    return known;
}

} // namespace gfx
