#include "platform/gfx/recording_device.h"

#include <cstring>

namespace gfx
{

float RecordedDraw::Float(std::uint32_t vertex, std::uint32_t offset) const
{
    float value = 0;
    std::size_t at = std::size_t(vertex) * stride + offset;
    if (at + sizeof value <= vertices.size())
        std::memcpy(&value, vertices.data() + at, sizeof value);
    return value;
}

std::uint32_t RecordedDraw::Dword(std::uint32_t vertex, std::uint32_t offset) const
{
    std::uint32_t value = 0;
    std::size_t at = std::size_t(vertex) * stride + offset;
    if (at + sizeof value <= vertices.size())
        std::memcpy(&value, vertices.data() + at, sizeof value);
    return value;
}

RecordingDevice::RecordingDevice(const DeviceCaps& caps, const PresentParameters& params)
    : m_Caps(caps), m_Params(params)
{
    ResetState(m_Params.EnableAutoDepthStencil, m_Params.BackBufferWidth, m_Params.BackBufferHeight);
}

Result RecordingDevice::GetDeviceCaps(DeviceCaps* caps)
{
    if (!caps)
        return result::InvalidCall;
    *caps = m_Caps;
    return result::Ok;
}

Result RecordingDevice::GetBackBufferDesc(SurfaceDesc* desc)
{
    if (!desc)
        return result::InvalidCall;
    *desc = SurfaceDesc{};
    desc->Format = m_Params.BackBufferFormat;
    desc->Usage = usage::RenderTarget;
    desc->Width = m_Params.BackBufferWidth;
    desc->Height = m_Params.BackBufferHeight;
    desc->Size = desc->Width * desc->Height * 4;
    return result::Ok;
}

Result RecordingDevice::Reset(PresentParameters* params)
{
    if (!params)
        return result::InvalidCall;
    m_Params = *params;
    ResetState(m_Params.EnableAutoDepthStencil, m_Params.BackBufferWidth, m_Params.BackBufferHeight);
    return result::Ok;
}

Result RecordingDevice::BeginScene()
{
    if (m_InScene)
        return result::InvalidCall;
    m_InScene = true;
    return result::Ok;
}

Result RecordingDevice::EndScene()
{
    if (!m_InScene)
        return result::InvalidCall;
    m_InScene = false;
    return result::Ok;
}

Result RecordingDevice::Clear(std::uint32_t rectCount, const ClearRect* rects, std::uint32_t flags,
                              Color color, float z, std::uint32_t)
{
    if ((flags & (clear::ZBuffer | clear::Stencil)) && !m_Params.EnableAutoDepthStencil)
        return result::InvalidCall;
    RecordedClear record{flags, color, z, {}};
    if (rects)
        record.rects.assign(rects, rects + rectCount);
    m_Clears.push_back(std::move(record));
    return result::Ok;
}

Result RecordingDevice::Present()
{
    ++m_Presents;
    return result::Ok;
}

void RecordingDevice::ClearRecords()
{
    m_Draws.clear();
    m_Clears.clear();
    m_Presents = 0;
    m_DrawCount = 0;
}

Result RecordingDevice::SubmitDraw(const DrawCall& draw)
{
    ++m_DrawCount;
    m_Dirty = 0;
    if (!m_StoreDraws)
        return result::Ok;
    RecordedDraw record;
    record.type = draw.type;
    record.primitiveCount = draw.primitiveCount;
    record.fvf = draw.fvf;
    record.stride = draw.stride;
    const std::uint8_t* first = draw.vertices + std::size_t(draw.firstVertex) * draw.stride;
    record.vertices.assign(first, first + std::size_t(draw.vertexCount) * draw.stride);
    if (draw.indices)
    {
        record.indices.resize(draw.indexCount);
        for (std::uint32_t i = 0; i < draw.indexCount; ++i)
            record.indices[i] = static_cast<std::uint16_t>(draw.indices[i] - draw.firstVertex);
    }
    record.state = State();
    m_Draws.push_back(std::move(record));
    return result::Ok;
}

} // namespace gfx
