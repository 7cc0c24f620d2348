#include "platform/gfx/gl_device.h"

#include "platform/gfx/gl_clear.h"
#include "platform/gfx/gl_presenter.h"
#include "platform/gfx/gl_renderer.h"
#include "platform/gfx/gl_window_copy.h"
#include "platform/third_party_leaks.h"
#include "platform/video_system.h"
#include "platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <malloc.h>
#include <sys/sysinfo.h>

#include <algorithm>
#include <vector>

namespace gfx
{
namespace
{

bool IsBackBufferFormat(Format format)
{
    return format == Format::A8R8G8B8 || format == Format::X8R8G8B8;
}

GLenum DepthFormat(Format format)
{
    switch (format)
    {
    case Format::D16:
        return GL_DEPTH_COMPONENT16;
    case Format::D24X8:
        return GL_DEPTH_COMPONENT24;
    case Format::D24S8:
        return GL_DEPTH24_STENCIL8;
    case Format::D32:
        return GL_DEPTH_COMPONENT32;
    default:
        return 0;
    }
}


// Mesa's software renderer (llvmpipe) allocates the memory of each frame's work in 64 KB blocks,
// a new one at every change of the fragment state, and frees them when the frame is drawn. With
// the C library's defaults the freed memory goes back to the system at once and comes back as
// fresh pages the next frame, which the kernel must clear: most of what a draw cost. The memory a
// frame needed is kept for the next one instead (the work of one frame is a few megabytes).
void KeepFreedMemoryForTheNextFrame()
{
    static const bool done = []
    {
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        return true;
    }();
    (void)done;
}

} // namespace

GlDevice* GlDevice::Create(const DeviceCaps& caps, PresentParameters* params, Result* result)
{
    *result = result::InvalidCall;
    if (!params || !params->hDeviceWindow || !params->hDeviceWindow->IsOpen())
        return nullptr;
    if (!IsBackBufferFormat(params->BackBufferFormat) ||
        (params->EnableAutoDepthStencil && !DepthFormat(params->AutoDepthStencilFormat)))
        return nullptr;

    KeepFreedMemoryForTheNextFrame();
    GlDevice* device = new GlDevice;
    device->m_Caps = caps;
    device->m_Window = params->hDeviceWindow->NativeHandle();
    plat::ThirdPartyAllocations driver;
    plat::RequestGlAttributes();
    device->m_Context = SDL_GL_CreateContext(static_cast<SDL_Window*>(device->m_Window));
    if (!device->m_Context || epoxy_gl_version() < 33)
    {
        *result = result::NotAvailable;
        device->Release();
        return nullptr;
    }
    device->MakeCurrent();
    SDL_GL_SetSwapInterval(0); // the frame loop paces itself

    device->m_Params = *params;
    device->ApplyWindowMode(*params);
    if (!device->BuildBackBuffer(device->m_Params))
    {
        *result = result::OutOfVideoMemory;
        device->Release();
        return nullptr;
    }
    device->m_WindowCopy = GlWindowCopy::Create(device->m_Window);
    // A window surface with a single buffer (SDL's offscreen driver draws into a buffer of its
    // own) keeps what it shows between frames: damaged parts can be drawn into it alone.
    // Both are asked of the window's own framebuffer: a framebuffer object has one buffer.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint doubleBuffered = 1;
    glGetIntegerv(GL_DOUBLEBUFFER, &doubleBuffered);
    device->m_SingleBufferedWindow = doubleBuffered == 0;
    GLint alphaBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, doubleBuffered ? GL_BACK_LEFT : GL_FRONT_LEFT,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    glBindFramebuffer(GL_FRAMEBUFFER, device->m_Framebuffer);
    device->m_WindowHasAlpha = alphaBits != 0 || glGetError() != GL_NO_ERROR;
    device->m_Renderer = std::make_unique<GlRenderer>();
    device->m_Presenter = std::make_unique<GlPresenter>();
    if (!device->m_Renderer->Init() || !device->m_Presenter->Init())
    {
        *result = result::NotAvailable;
        device->Release();
        return nullptr;
    }
    // A texture written while draws held back still read it: the frame so far is drawn first,
    // with the contents they were given.
    device->m_Renderer->SetBeforeTextureWrite(
        [device](const DeviceObject* object)
        {
            if (!device->m_Frame.UndrawnReads(object))
                return;
            plat::ThirdPartyAllocations driver;
            device->MakeCurrent();
            glBindFramebuffer(GL_FRAMEBUFFER, device->Target());
            device->DrawUndrawn();
        });
    device->ResetState(device->m_Params.EnableAutoDepthStencil, device->m_Width, device->m_Height);
    int width = 0, height = 0;
    params->hDeviceWindow->SurfaceSize(width, height);
    device->ChooseTarget(device->WindowCanBeBackBuffer(width, height));
    *params = device->m_Params; // a zero size in a window became the client size
    *result = result::Ok;
    return device;
}

GlDevice::~GlDevice()
{
    if (m_Context)
    {
        plat::ThirdPartyAllocations driver;
        MakeCurrent();
        m_Frame.Forget();
        for (const KeptTexture& kept : m_KeptTextures)
            if (kept.texture)
                glDeleteTextures(1, &kept.texture);
        m_Renderer.reset();
        m_Presenter.reset();
        FreeBackBuffer();
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_Window), nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_Context));
    }
    // Releasing a full-screen device gives the desktop back, as the window was before.
    if (m_Params.hDeviceWindow && !m_Params.Windowed)
        m_Params.hDeviceWindow->SetFullscreen(false);
}

void GlDevice::MakeCurrent()
{
    if (SDL_GL_GetCurrentContext() != m_Context)
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_Window), static_cast<SDL_GLContext>(m_Context));
}

void GlDevice::ApplyWindowMode(const PresentParameters& params)
{
    params.hDeviceWindow->SetFullscreen(!params.Windowed);
}

bool GlDevice::BuildBackBuffer(const PresentParameters& params)
{
    plat::ThirdPartyAllocations driver; // the driver keeps state per framebuffer size
    FreeBackBuffer();
    std::uint32_t width = params.BackBufferWidth, height = params.BackBufferHeight;
    if (params.Windowed && (width == 0 || height == 0))
    {
        plat::Rect client = params.hDeviceWindow->GetClientRect();
        width = width ? width : static_cast<std::uint32_t>(std::max(client.right, 1));
        height = height ? height : static_cast<std::uint32_t>(std::max(client.bottom, 1));
    }
    if (width == 0 || height == 0 || width > m_Caps.MaxTextureWidth || height > m_Caps.MaxTextureHeight)
        return false;

    while (glGetError() != GL_NO_ERROR)
    {
    }
    glGenFramebuffers(1, &m_Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    // The colour is a texture, so that Present can draw it into the window.
    glGenTextures(1, &m_ColorTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_ColorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, params.BackBufferFormat == Format::A8R8G8B8 ? GL_RGBA8 : GL_RGB8,
                 static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (m_Renderer)
        m_Renderer->Invalidate(); // it no longer knows what unit 0 holds
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_ColorTexture, 0);
    if (params.EnableAutoDepthStencil)
    {
        GLenum depth = DepthFormat(params.AutoDepthStencilFormat);
        glGenRenderbuffers(1, &m_DepthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_DepthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, depth, static_cast<GLsizei>(width),
                              static_cast<GLsizei>(height));
        glFramebufferRenderbuffer(
            GL_FRAMEBUFFER, depth == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
            GL_RENDERBUFFER, m_DepthBuffer);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR)
    {
        FreeBackBuffer();
        return false;
    }
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    m_Width = width;
    m_Height = height;
    m_Frame.SetTarget(width, height);
    // A kept picture puts back colour alone: with a depth buffer the depth would stay the last
    // frame's.
    m_Kept.Enable(!params.EnableAutoDepthStencil);
    m_Params.BackBufferWidth = width;
    m_Params.BackBufferHeight = height;
    params.hDeviceWindow->SetBackBufferSize(static_cast<int>(width), static_cast<int>(height));
    return true;
}

void GlDevice::FreeBackBuffer()
{
    if (m_Framebuffer)
        glDeleteFramebuffers(1, &m_Framebuffer);
    if (m_ColorTexture)
        glDeleteTextures(1, &m_ColorTexture);
    if (m_DepthBuffer)
        glDeleteRenderbuffers(1, &m_DepthBuffer);
    m_Framebuffer = m_ColorTexture = m_DepthBuffer = 0;
    m_Width = m_Height = 0;
}

Result GlDevice::GetDeviceCaps(DeviceCaps* caps)
{
    if (!caps)
        return result::InvalidCall;
    *caps = m_Caps;
    return result::Ok;
}

Result GlDevice::GetBackBufferDesc(SurfaceDesc* desc)
{
    if (!desc)
        return result::InvalidCall;
    desc->Format = m_Params.BackBufferFormat;
    desc->Type = ResourceType::Surface;
    desc->Usage = usage::RenderTarget;
    desc->Pool = Pool::Default;
    desc->Size = m_Width * m_Height * 4;
    desc->MultiSampleType = MultiSampleType::None;
    desc->Width = m_Width;
    desc->Height = m_Height;
    return result::Ok;
}

std::uint32_t GlDevice::GetAvailableTextureMem()
{
    MakeCurrent();
    std::uint64_t bytes = 0;
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info"))
    {
        GLint kb = 0;
        glGetIntegerv(0x9049, &kb); // current available video memory, in KB
        bytes = std::uint64_t(std::max(kb, 0)) * 1024;
    }
    else if (epoxy_has_gl_extension("GL_ATI_meminfo"))
    {
        GLint info[4] = {};
        glGetIntegerv(0x87FC, info); // texture pool: free KB first
        bytes = std::uint64_t(std::max(info[0], 0)) * 1024;
    }
    else
    {
        // The driver does not tell: software and shared-memory drivers draw from system memory.
        struct sysinfo info
        {
        };
        if (sysinfo(&info) == 0)
            bytes = (std::uint64_t(info.freeram) + info.bufferram) * (info.mem_unit ? info.mem_unit : 1);
    }
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, 0xFFF00000u));
}

Result GlDevice::TestCooperativeLevel()
{
    return result::Ok;
}

Result GlDevice::Reset(PresentParameters* params)
{
    if (!params || !IsBackBufferFormat(params->BackBufferFormat) ||
        (params->EnableAutoDepthStencil && !DepthFormat(params->AutoDepthStencilFormat)))
        return result::InvalidCall;
    if (!params->hDeviceWindow)
        params->hDeviceWindow = m_Params.hDeviceWindow;
    if (params->hDeviceWindow != m_Params.hDeviceWindow)
        return result::InvalidCall; // the context belongs to the window it was made on
    MakeCurrent();
    m_Frame.Forget(); // the back buffer is made anew
    m_ShownValid = false;
    PresentParameters previous = m_Params;
    m_Params = *params;
    ApplyWindowMode(m_Params);
    const bool built = BuildBackBuffer(m_Params);
    if (!built)
    {
        m_Params = previous;
        ApplyWindowMode(m_Params);
        BuildBackBuffer(m_Params);
    }
    // The first frame after a reset goes through the device's own back buffer and is shown by a
    // swap, even in a window of the back buffer's size: the driver may keep the window's buffers
    // at the size they had before the window's mode or size changed until it swaps (Mesa's
    // software driver does), and a picture drawn straight into them would land in a corner of
    // buffers larger than the window. The present that swaps brings the device back to the window.
    ChooseTarget(false);
    if (!built)
        return result::OutOfVideoMemory;
    *params = m_Params;
    // A reset device starts again from the default state.
    ResetState(m_Params.EnableAutoDepthStencil, m_Width, m_Height);
    m_Renderer->Invalidate();
    return result::Ok;
}

Result GlDevice::SubmitDraw(const DrawCall& draw)
{
    if (m_Frame.OfferDraw(State(), m_Dirty, draw))
    {
        // Held back: a write to one of its textures must find it.
        for (Texture* texture : State().textures)
            if (texture)
                m_Renderer->Attach(texture);
        m_Dirty = 0; // the held draw carries its state along
        return result::Ok;
    }
    plat::ThirdPartyAllocations driver;
    MakeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, Target());
    DrawUndrawn();
    m_Renderer->Draw(State(), m_Dirty, draw, m_Height);
    m_Dirty = 0;
    ++m_DrawnAsTheyCame;
    return result::Ok;
}

std::uint32_t GlDevice::DrawUndrawn()
{
    // Nothing held: the back buffer still shows the last frame, and the frame may go on being
    // held back.
    if (!m_Frame.HasUndrawn())
        return 0;
    bool first = true;
    std::uint32_t count = 0;
    for (const auto& command : m_Frame.TakeUndrawn())
    {
        ++count;
        if (command->isClear)
        {
            ExecuteClear(command->clear, nullptr);
            continue;
        }
        // The renderer last applied some other state: the first draw sets all of it.
        m_Renderer->Draw(command->State(m_ReplayState), first ? dirty::All : command->changed, command->Draw(),
                         m_Height);
        first = false;
    }
    m_DrawnAsTheyCame += count;
    return count;
}

void GlDevice::DrawCommand(const FrameCommand& command, std::uint32_t changed, const ClearRect& clip)
{
    if (command.isClear)
        ExecuteClear(command.clear, &clip);
    else
        m_Renderer->Draw(command.State(m_ReplayState), changed, command.Draw(), m_Height);
}

std::uint32_t GlDevice::DrawClipped(const PixelRect& rect)
{
    // GL's rows run from the bottom.
    const ClearRect clip{rect.x1, static_cast<int>(m_Height) - rect.y2, rect.x2 - rect.x1, rect.y2 - rect.y1};
    const auto commands = m_Frame.Commands();
    const KeptPictures::Plan plan = m_Kept.PlanRect(rect, commands);
    glEnable(GL_SCISSOR_TEST);
    glScissor(clip.x1, clip.y1, clip.x2, clip.y2);
    std::uint32_t count = 0;
    std::size_t from = 0; // the first of the commands reaching into it that is drawn
    if (plan.putBack >= 0)
    {
        PutBackPicture(static_cast<std::size_t>(plan.putBack), rect, clip);
        from = plan.under;
        ++count;
    }
    // Every command of the frame in order: those that reach into the rectangle are drawn, each
    // with the state bits of the commands passed over since the last draw.
    bool first = true;
    std::uint32_t skipped = 0;
    std::size_t reached = 0; // how many of those reaching into the rectangle have come
    for (std::uint32_t i = 0; i < commands.size(); ++i)
    {
        const bool reaches = reached < plan.reaching.size() && plan.reaching[reached] == i;
        reached += reaches;
        if (!reaches || reached <= from) // elsewhere, or under the picture put back
        {
            skipped |= commands[i]->changed;
            continue;
        }
        ++count;
        DrawCommand(*commands[i], first ? dirty::All : skipped | commands[i]->changed, clip);
        if (!commands[i]->isClear)
        {
            first = false;
            skipped = 0;
        }
        if (plan.keep >= 0 && reached == plan.under)
        {
            KeepPicture(static_cast<std::size_t>(plan.keep), rect, clip);
            first = true;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    return count;
}

void GlDevice::PutBackPicture(std::size_t place, const PixelRect& rect, const ClearRect& clip)
{
    const KeptTexture& kept = m_KeptTextures[place];
    const plat::Rect target{rect.x1, rect.y1, rect.x2, rect.y2};
    m_Presenter->Draw(kept.texture, kept.width, kept.height, static_cast<int>(m_Width), static_cast<int>(m_Height),
                      target, &target);
    m_Renderer->Invalidate(); // the present pass used state of its own
    glEnable(GL_SCISSOR_TEST);
    glScissor(clip.x1, clip.y1, clip.x2, clip.y2);
}

void GlDevice::KeepPicture(std::size_t place, const PixelRect& rect, const ClearRect& clip)
{
    KeptTexture& kept = m_KeptTextures[place];
    const int w = rect.x2 - rect.x1, h = rect.y2 - rect.y1;
    glActiveTexture(GL_TEXTURE0);
    if (!kept.texture)
        glGenTextures(1, &kept.texture);
    glBindTexture(GL_TEXTURE_2D, kept.texture);
    if (kept.width != w || kept.height != h)
    {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        kept.width = w;
        kept.height = h;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Target());
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, clip.x1, clip.y1, w, h);
    m_Renderer->Invalidate(); // it no longer knows what unit 0 holds
}

Result GlDevice::BeginScene()
{
    if (m_InScene)
        return result::InvalidCall;
    m_InScene = true;
    // A window that changed its size since the last frame: the frame is drawn into the device's
    // own back buffer from its start (unless some of it came before the scene).
    if (m_DrawToWindow && !m_Frame.HasUndrawn() && m_DrawnAsTheyCame == 0)
    {
        int width = 0, height = 0;
        m_Params.hDeviceWindow->SurfaceSize(width, height);
        if (!WindowCanBeBackBuffer(width, height))
        {
            MakeCurrent();
            ChooseTarget(false);
        }
    }
    m_Frame.PrefetchLast();
    return result::Ok;
}

void GlDevice::NoteDrawnOutside()
{
    // The bindings and state the renderer last set are no longer GL's; drawn into the window, the
    // device's back buffer when it draws there, the picture is no longer the last frame's.
    m_Renderer->Invalidate();
    m_ShownValid = false;
    if (m_DrawToWindow)
        m_Frame.Forget();
}

Result GlDevice::EndScene()
{
    if (!m_InScene)
        return result::InvalidCall;
    m_InScene = false;
    return result::Ok;
}

Result GlDevice::Clear(std::uint32_t rectCount, const ClearRect* rects, std::uint32_t flags, Color color,
                       float z, std::uint32_t stencil)
{
    if ((flags & (clear::ZBuffer | clear::Stencil)) && !m_DepthBuffer)
        return result::InvalidCall;
    ClearCommand command = ResolveClear(State().viewport, m_Width, m_Height, rectCount, rects, flags, color, z, stencil);
    if (!command.mask || m_Frame.OfferClear(command))
        return result::Ok;
    plat::ThirdPartyAllocations driver;
    MakeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, Target());
    DrawUndrawn();
    ExecuteClear(command, nullptr);
    ++m_DrawnAsTheyCame;
    return result::Ok;
}

GlDevice::DrawnFrame GlDevice::DrawHeld()
{
    // What is held back of the frame is drawn now: whole, or only where it differs from the last
    // frame, or not at all when it repeats it.
    DrawnFrame drawn;
    drawn.commands = m_DrawnAsTheyCame;
    drawn.whole = drawn.commands > 0;
    if (m_Frame.HasUndrawn())
    {
        glBindFramebuffer(GL_FRAMEBUFFER, Target());
        FrameRecord::Redraw plan = m_Frame.PlanRedraw();
        if (plan.whole)
        {
            drawn.commands += DrawUndrawn();
            drawn.whole = true;
        }
        for (const PixelRect& rect : plan.rects)
        {
            drawn.commands += DrawClipped(rect);
            drawn.area += rect.Area();
        }
        // The renderer last drew some command of a rectangle, not the last one offered, which
        // the state bits of the next draw are counted from: that one sets the whole state.
        if (!plan.rects.empty())
            m_Renderer->Invalidate();
        drawn.damaged = std::move(plan.rects);
    }
    if (drawn.whole)
        drawn.area = std::int64_t(m_Width) * m_Height;
    return drawn;
}

Result GlDevice::ReadBackBuffer(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                std::uint32_t* argb)
{
    if (!argb || x < 0 || y < 0 || width <= 0 || height <= 0 ||
        x + width > static_cast<std::int32_t>(m_Width) || y + height > static_cast<std::int32_t>(m_Height))
        return result::InvalidCall;
    plat::ThirdPartyAllocations driver;
    MakeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, Target());
    DrawUndrawn(); // what is read must have been drawn
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(width) * height);
    glReadPixels(x, static_cast<GLint>(m_Height) - y - height, width, height, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    for (std::int32_t row = 0; row < height; ++row)
        std::copy_n(rows.data() + static_cast<std::size_t>(height - 1 - row) * width, width,
                    argb + static_cast<std::size_t>(row) * width);
    return glGetError() == GL_NO_ERROR ? result::Ok : result::Fail;
}

bool GlDevice::GetFrameStats(FrameStats* stats)
{
    if (!stats)
        return false;
    *stats = m_Frame.LastStats();
    stats->drawnIntoWindow = m_LastDrawnIntoWindow;
    stats->streamStorage = m_Renderer ? m_Renderer->StreamStorageMade() : 0;
    return true;
}

std::string GlDevice::DescribeLastFrame()
{
    return m_Frame.DescribeLastFrame();
}

void GlDevice::DrawFrameWhole()
{
    plat::ThirdPartyAllocations driver;
    MakeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, Target());
    DrawUndrawn();
    m_Frame.TakeUndrawn(); // nothing more is held back this frame
}

void GlDevice::SetCursorPosition(std::int32_t x, std::int32_t y, std::uint32_t)
{
    m_CursorX = x;
    m_CursorY = y;
}

bool GlDevice::ShowCursor(bool show)
{
    bool previous = m_CursorShown;
    m_CursorShown = show;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    return previous;
}

} // namespace gfx
