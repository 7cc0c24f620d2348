// A device without GL for tests and measurements: it keeps the whole state like the real one
// and records every draw with the state in effect and a copy of the vertices (and indices) it
// read, every clear and every present. Back-buffer read-back is not available.
#pragma once

#include "platform/gfx/state_device.h"

#include <cstdint>
#include <vector>

namespace gfx
{

struct RecordedDraw
{
    PrimitiveType type = PrimitiveType::TriangleList;
    std::uint32_t primitiveCount = 0;
    std::uint32_t fvf = 0;
    std::uint32_t stride = 0;
    // The vertices the draw read: vertex firstVertex of the call is vertex 0 here.
    std::vector<std::uint8_t> vertices;
    // Indices relative to `vertices`; empty for a draw without indices.
    std::vector<std::uint16_t> indices;
    // The effective state (texture and buffer pointers identify, but hold no reference).
    StateVector state;

    std::uint32_t VertexCount() const
    {
        return stride ? static_cast<std::uint32_t>(vertices.size() / stride) : 0;
    }
    // A float of a vertex at a byte offset within it.
    float Float(std::uint32_t vertex, std::uint32_t offset) const;
    std::uint32_t Dword(std::uint32_t vertex, std::uint32_t offset) const;
};

struct RecordedClear
{
    std::uint32_t flags = 0;
    Color color = 0;
    float z = 0;
    std::vector<ClearRect> rects;
};

class RecordingDevice : public StateDevice
{
  public:
    // A device with the parameters' back buffer (its size, format and depth buffer).
    RecordingDevice(const DeviceCaps& caps, const PresentParameters& params);

    Result GetDeviceCaps(DeviceCaps* caps) override;
    Result GetBackBufferDesc(SurfaceDesc* desc) override;
    std::uint32_t GetAvailableTextureMem() override { return 256u << 20; }
    Result TestCooperativeLevel() override { return result::Ok; }
    Result Reset(PresentParameters* params) override;
    Result BeginScene() override;
    Result EndScene() override;
    Result Clear(std::uint32_t rectCount, const ClearRect* rects, std::uint32_t flags, Color color, float z,
                 std::uint32_t stencil) override;
    Result Present() override;
    Result ReadBackBuffer(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::uint32_t*) override
    {
        return result::InvalidCall;
    }
    void SetCursorPosition(std::int32_t x, std::int32_t y, std::uint32_t) override
    {
        m_CursorX = x;
        m_CursorY = y;
    }
    bool ShowCursor(bool show) override
    {
        bool previous = m_CursorShown;
        m_CursorShown = show;
        return previous;
    }

    // What was recorded; ClearRecords forgets it (the state stays).
    const std::vector<RecordedDraw>& Draws() const { return m_Draws; }
    const std::vector<RecordedClear>& Clears() const { return m_Clears; }
    std::uint32_t PresentCount() const { return m_Presents; }
    void ClearRecords();
    // When off, draws are checked and counted but not stored (measurements).
    void SetStoreDraws(bool store) { m_StoreDraws = store; }
    std::uint32_t DrawCount() const { return m_DrawCount; }

    const PresentParameters& Params() const { return m_Params; }
    std::int32_t m_CursorX = 0, m_CursorY = 0;
    bool m_CursorShown = true;

  protected:
    ~RecordingDevice() override = default;
    Result SubmitDraw(const DrawCall& draw) override;

    DeviceCaps m_Caps;
    PresentParameters m_Params;

  private:
    std::vector<RecordedDraw> m_Draws;
    std::vector<RecordedClear> m_Clears;
    std::uint32_t m_Presents = 0, m_DrawCount = 0;
    bool m_InScene = false, m_StoreDraws = true;
};

} // namespace gfx
