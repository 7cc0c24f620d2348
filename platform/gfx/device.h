// The drawing device, with Direct3D 8's semantics and our own names: creating, checking,
// resetting and presenting; the drawing state (render, texture-stage and transform states,
// material, lights, clip planes, viewport, vertex format, streams) and state blocks;
// textures, vertex and index buffers; the draw calls. Implementations: the OpenGL device
// (gl_device.h) and the recording device (recording_device.h), both over StateDevice, which
// keeps the state vector.
#pragma once

#include "platform/gfx/ref_counted.h"
#include "platform/gfx/resources.h"
#include "platform/gfx/states.h"
#include "platform/gfx/types.h"

#include <cstdint>
#include <string>

namespace gfx
{

struct ClearRect
{
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0; // back-buffer pixels, x2 and y2 exclusive

    bool operator==(const ClearRect&) const = default;
};

// What a frame asked of the device and what it cost: its draws, the pixels they cover (each
// draw's own, overlaps counted again) and how many of them blend, and what was drawn of it.
struct FrameStats
{
    std::uint32_t draws = 0, blendedDraws = 0;
    double pixels = 0, blendedPixels = 0;
    // Drawn of this frame: commands carried out (a command reaching into two changed
    // rectangles counts twice) and the back-buffer pixels they were clipped to; the whole frame
    // when it was drawn whole, nothing when it repeated the last.
    std::uint32_t drawnCommands = 0;
    std::int64_t drawnArea = 0;
    bool drawnWhole = false;
    // The frame was drawn straight into the window's own back buffer (a device that can draw
    // there), not into the device's and shown through a pass of its own.
    bool drawnIntoWindow = false;
    // Buffer storage made for the draws' streams of vertices and indices since the device was
    // made: a GL device's fixed few, unless a draw outgrew them.
    int streamStorage = 0;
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
    // Clears the whole viewport (no rectangles) or each rectangle, clipped to the viewport.
    // Flags from gfx::clear; colour packed ARGB.
    virtual Result Clear(std::uint32_t rectCount, const ClearRect* rects, std::uint32_t flags, Color color,
                         float z, std::uint32_t stencil) = 0;
    // Shows the whole back buffer in the device window (scaled and letterboxed).
    virtual Result Present() = 0;

    // Copies a rectangle of the back buffer as ARGB pixels, rows from the top (tests and
    // screenshots). InvalidCall when the rectangle leaves the back buffer.
    virtual Result ReadBackBuffer(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                  std::uint32_t* argb) = 0;

    // The last presented frame: what it asked and what it cost, and a line for each of its
    // commands (for the debug log). A device that does not keep them answers false and nothing.
    virtual bool GetFrameStats(FrameStats* stats)
    {
        (void)stats;
        return false;
    }
    virtual std::string DescribeLastFrame() { return {}; }

    // Something other than the device drew with its context (a modal dialog drew into the window
    // and bound textures of its own): the device no longer trusts what its back buffer holds or
    // what GL state it last set, and draws the next frame whole. Call it outside a scene.
    virtual void NoteDrawnOutside() {}

    // The hardware cursor of full-screen operation: where it is and whether it shows.
    virtual void SetCursorPosition(std::int32_t x, std::int32_t y, std::uint32_t flags) = 0;
    virtual bool ShowCursor(bool show) = 0;

    // Drawing state. Setters fail with InvalidCall for a number outside the device's range.
    // Between BeginStateBlock and EndStateBlock they are recorded into the new block instead of
    // being set (getters still read the device).
    virtual Result SetRenderState(RenderState state, std::uint32_t value) = 0;
    virtual Result GetRenderState(RenderState state, std::uint32_t* value) = 0;
    virtual Result SetTextureStageState(std::uint32_t stage, TextureStageState type, std::uint32_t value) = 0;
    virtual Result GetTextureStageState(std::uint32_t stage, TextureStageState type,
                                        std::uint32_t* value) = 0;
    virtual Result SetTransform(TransformType type, const Matrix* matrix) = 0;
    virtual Result GetTransform(TransformType type, Matrix* matrix) = 0;
    // The slot's matrix becomes matrix x slot (the given one applied first).
    virtual Result MultiplyTransform(TransformType type, const Matrix* matrix) = 0;
    // The device holds a reference to the bound texture; null unbinds (the stage samples white).
    virtual Result SetTexture(std::uint32_t stage, Texture* texture) = 0;
    // The texture bound there with a reference added for the caller, or null.
    virtual Result GetTexture(std::uint32_t stage, Texture** texture) = 0;
    virtual Result SetMaterial(const Material* material) = 0;
    virtual Result GetMaterial(Material* material) = 0;
    virtual Result SetLight(std::uint32_t index, const Light* light) = 0;
    // NotFound for a light never set.
    virtual Result GetLight(std::uint32_t index, Light* light) = 0;
    // Enabling a light never set sets the default one first (white, directional, along +z).
    virtual Result LightEnable(std::uint32_t index, bool enable) = 0;
    virtual Result GetLightEnable(std::uint32_t index, bool* enable) = 0;
    // Plane a, b, c, d in world space: points with a x + b y + c z + d < 0 are clipped away.
    virtual Result SetClipPlane(std::uint32_t index, const float* plane) = 0;
    virtual Result GetClipPlane(std::uint32_t index, float* plane) = 0;
    virtual Result SetViewport(const Viewport* viewport) = 0;
    virtual Result GetViewport(Viewport* viewport) = 0;
    // The vertex format (gfx::fvf bits) of the following draws.
    virtual Result SetVertexShader(std::uint32_t fvf) = 0;
    virtual Result GetVertexShader(std::uint32_t* fvf) = 0;
    // Only 0 (the fixed-function pixel pipeline) exists.
    virtual Result SetPixelShader(std::uint32_t handle) = 0;
    // Stream 0 only. The device holds a reference to the buffer.
    virtual Result SetStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t stride) = 0;
    // Indexed draws add baseVertexIndex to every index. The device holds a reference.
    virtual Result SetIndices(IndexBuffer* buffer, std::uint32_t baseVertexIndex) = 0;

    // State blocks: handles are never 0.
    virtual Result BeginStateBlock() = 0;
    virtual Result EndStateBlock(std::uint32_t* token) = 0;
    // Sets every state the block holds.
    virtual Result ApplyStateBlock(std::uint32_t token) = 0;
    // Refreshes the block's values of the states it holds from the device.
    virtual Result CaptureStateBlock(std::uint32_t token) = 0;
    virtual Result DeleteStateBlock(std::uint32_t token) = 0;
    // A block that holds all the states of the type, captured now.
    virtual Result CreateStateBlock(StateBlockType type, std::uint32_t* token) = 0;

    // Resources, each with one reference for the caller. Textures in A8R8G8B8, X8R8G8B8,
    // R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4, X4R4G4B4, A8L8, L8 or A8; levels 0 is the full chain.
    virtual Result CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                 std::uint32_t usage, Format format, Pool pool, Texture** texture) = 0;
    virtual Result CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, Pool pool,
                                      VertexBuffer** buffer) = 0;
    // Format::INDEX16 only.
    virtual Result CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, Format format, Pool pool,
                                     IndexBuffer** buffer) = 0;

    // Draws from the stream source (and the indices), or from the caller's memory. The "UP"
    // draws leave stream 0 (and the indices) unset afterwards. Every vertex a draw reads must lie
    // inside its buffer, and every index inside [minIndex, minIndex + numVertices): InvalidCall
    // otherwise, with nothing drawn.
    virtual Result DrawPrimitive(PrimitiveType type, std::uint32_t startVertex,
                                 std::uint32_t primitiveCount) = 0;
    virtual Result DrawIndexedPrimitive(PrimitiveType type, std::uint32_t minIndex, std::uint32_t numVertices,
                                        std::uint32_t startIndex, std::uint32_t primitiveCount) = 0;
    virtual Result DrawPrimitiveUP(PrimitiveType type, std::uint32_t primitiveCount, const void* vertices,
                                   std::uint32_t stride) = 0;
    virtual Result DrawIndexedPrimitiveUP(PrimitiveType type, std::uint32_t minIndex,
                                          std::uint32_t numVertices, std::uint32_t primitiveCount,
                                          const void* indices, Format indexFormat, const void* vertices,
                                          std::uint32_t stride) = 0;
};

} // namespace gfx
