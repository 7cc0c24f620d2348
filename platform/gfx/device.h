// The drawing device, with Direct3D 8's semantics and our own names. This part holds what
// creating, checking, resetting and presenting need; the drawing state, resources and draw
// calls join it in the same interface. Implementations: the OpenGL device (gl_device.h) and,
// for tests, fakes and a recording device.
#pragma once

#include "platform/gfx/ref_counted.h"
#include "platform/gfx/types.h"

#include <cstdint>

namespace gfx
{

struct ClearRect
{
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0; // back-buffer pixels, x2 and y2 exclusive
};

class Device : public RefCounted
{
  public:
    virtual Result GetDeviceCaps(DeviceCaps* caps) = 0;
    // The description of back buffer 0 (its size is the drawing size).
    virtual Result GetBackBufferDesc(SurfaceDesc* desc) = 0;
    // Bytes of texture memory still free (an estimate, as the system reports it).
    virtual std::uint32_t GetAvailableTextureMem() = 0;
    // Ok while the device can draw; DeviceLost or DeviceNotReset otherwise.
    virtual Result TestCooperativeLevel() = 0;
    // New presentation parameters: back-buffer size and format, windowed or full screen.
    // Resources of the default pool must have been released first.
    virtual Result Reset(PresentParameters* params) = 0;

    virtual Result BeginScene() = 0;
    virtual Result EndScene() = 0;
    // Clears the whole target (no rectangles) or each rectangle, clipped to the back buffer.
    // Flags from gfx::clear; colour packed ARGB.
    virtual Result Clear(std::uint32_t rectCount, const ClearRect* rects, std::uint32_t flags, Color color,
                         float z, std::uint32_t stencil) = 0;
    // Shows the whole back buffer in the device window (scaled and letterboxed).
    virtual Result Present() = 0;

    // Copies a rectangle of the back buffer as ARGB pixels, rows from the top (tests and
    // screenshots). InvalidCall when the rectangle leaves the back buffer.
    virtual Result ReadBackBuffer(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                  std::uint32_t* argb) = 0;

    // The hardware cursor of full-screen operation: where it is and whether it shows.
    virtual void SetCursorPosition(std::int32_t x, std::int32_t y, std::uint32_t flags) = 0;
    virtual bool ShowCursor(bool show) = 0;
};

} // namespace gfx
