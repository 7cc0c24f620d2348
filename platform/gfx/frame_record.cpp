#include "platform/gfx/frame_record.h"

#include <cstring>
#include <utility>

namespace gfx
{
namespace
{

// After a frame too large to record, this many frames are drawn without being recorded, so that
// a busy scene does not pay for copies that cannot pay off.
constexpr int kFramesNotRecordedAfterOverflow = 60;

template <typename T> bool SameBytes(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Everything of the state a draw depends on. The stream and the index buffer are left out: the
// draw carries the vertices and indices it reads.
bool SameState(const StateVector& a, const StateVector& b)
{
    return SameBytes(a.renderStates, b.renderStates) && SameBytes(a.stageStates, b.stageStates) &&
           SameBytes(a.textures, b.textures) && SameBytes(a.transforms, b.transforms) &&
           SameBytes(a.material, b.material) && SameBytes(a.lights, b.lights) &&
           SameBytes(a.lightSet, b.lightSet) && SameBytes(a.lightEnabled, b.lightEnabled) &&
           SameBytes(a.clipPlanes, b.clipPlanes) && SameBytes(a.viewport, b.viewport) && a.fvf == b.fvf;
}

std::size_t VertexBytes(const DrawCall& draw)
{
    return std::size_t(draw.vertexCount) * draw.stride;
}

const std::uint8_t* FirstVertex(const DrawCall& draw)
{
    return draw.vertices + std::size_t(draw.firstVertex) * draw.stride;
}

} // namespace

FrameRecord::~FrameRecord()
{
    ReleaseHeldTextures();
}

bool FrameRecord::SameDraw(const FrameCommand& last, const StateVector& state, const DrawCall& draw)
{
    const DrawCall& d = last.draw;
    if (last.isClear || d.type != draw.type || d.primitiveCount != draw.primitiveCount || d.fvf != draw.fvf ||
        d.stride != draw.stride || d.vertexCount != draw.vertexCount || d.indexCount != draw.indexCount ||
        last.indexed != (draw.indices != nullptr) || d.firstVertex != draw.firstVertex)
        return false;
    if (!SameState(last.state, state))
        return false;
    for (std::uint32_t i = 0; i < kMaxTextureStages; ++i)
        if (state.textures[i] && state.textures[i]->Revision() != last.stamps[i])
            return false;
    if (std::memcmp(last.vertices.data(), FirstVertex(draw), VertexBytes(draw)) != 0)
        return false;
    if (draw.indices)
        for (std::uint32_t k = 0; k < draw.indexCount; ++k)
            if (static_cast<std::uint16_t>(draw.indices[k] - draw.firstVertex) != last.indices[k])
                return false;
    return true;
}

bool FrameRecord::OfferDraw(const StateVector& state, std::uint32_t changed, const DrawCall& draw)
{
    if (m_Holding)
    {
        if (m_Matched < m_Last.size() && SameDraw(m_Last[m_Matched], state, draw))
        {
            HoldTextures(state);
            ++m_Matched;
            return true;
        }
        KeepMatchedPrefix();
    }
    if (!m_Recording)
        return false;
    FrameCommand command;
    command.state = state;
    for (std::uint32_t i = 0; i < kMaxTextureStages; ++i)
        command.stamps[i] = state.textures[i] ? state.textures[i]->Revision() : 0;
    command.changed = changed;
    const std::uint8_t* first = FirstVertex(draw);
    command.vertices.assign(first, first + VertexBytes(draw));
    if (draw.indices)
    {
        command.indices.resize(draw.indexCount);
        // Every index lies in [firstVertex, firstVertex + vertexCount): the device checked.
        for (std::uint32_t k = 0; k < draw.indexCount; ++k)
            command.indices[k] = static_cast<std::uint16_t>(draw.indices[k] - draw.firstVertex);
    }
    command.draw = draw;
    command.draw.vertices = nullptr;
    command.draw.indices = nullptr;
    command.indexed = draw.indices != nullptr;
    Record(std::move(command));
    return false;
}

bool FrameRecord::OfferClear(const ClearCommand& clear)
{
    if (m_Holding)
    {
        if (m_Matched < m_Last.size() && m_Last[m_Matched].isClear && m_Last[m_Matched].clear == clear)
        {
            ++m_Matched;
            return true;
        }
        KeepMatchedPrefix();
    }
    if (m_Recording)
    {
        FrameCommand command;
        command.isClear = true;
        command.clear = clear;
        Record(std::move(command));
    }
    return false;
}

void FrameRecord::Record(FrameCommand command)
{
    m_Bytes += command.vertices.size() + command.indices.size() * sizeof(std::uint16_t);
    m_Current.push_back(std::move(command));
    if (m_Current.size() > kMaxCommands || m_Bytes > kMaxBytes)
    {
        m_Recording = false;
        m_SkipFrames = kFramesNotRecordedAfterOverflow;
        if (m_HeldCount == 0) // held commands are still to be drawn from the record
        {
            m_Current.clear();
            m_Bytes = 0;
        }
    }
}

void FrameRecord::KeepMatchedPrefix()
{
    m_Current.clear();
    m_Bytes = 0;
    for (std::size_t i = 0; i < m_Matched; ++i)
    {
        m_Bytes += m_Last[i].vertices.size() + m_Last[i].indices.size() * sizeof(std::uint16_t);
        m_Current.push_back(std::move(m_Last[i]));
    }
    m_HeldCount = m_Matched;
    m_Holding = false;
}

std::span<const FrameCommand> FrameRecord::TakeHeld()
{
    if (m_Holding)
        KeepMatchedPrefix();
    return {m_Current.data(), m_HeldCount};
}

void FrameRecord::DoneWithHeld()
{
    m_HeldCount = 0;
    ReleaseHeldTextures();
    if (!m_Recording)
    {
        m_Current.clear();
        m_Bytes = 0;
    }
}

bool FrameRecord::RepeatsLastFrame() const
{
    return m_Holding && m_Matched == m_Last.size();
}

void FrameRecord::EndFrame()
{
    if (RepeatsLastFrame())
    {
        ++m_RepeatedFrames;
        ReleaseHeldTextures(); // the last frame's record stays, as does its picture
    }
    else
    {
        if (m_Holding) // a frame that stopped short of the last one, its held commands drawn
            KeepMatchedPrefix();
        m_HeldCount = 0;
        ReleaseHeldTextures();
        m_LastValid = m_Recording;
        m_Last = m_LastValid ? std::move(m_Current) : std::vector<FrameCommand>();
    }
    m_Current.clear();
    m_Matched = 0;
    m_Bytes = 0;
    if (m_SkipFrames > 0)
        --m_SkipFrames;
    m_Recording = m_SkipFrames == 0;
    m_Holding = m_LastValid && m_Recording;
}

void FrameRecord::Forget()
{
    ReleaseHeldTextures();
    m_Last.clear();
    m_Current.clear();
    m_LastValid = m_Holding = false;
    m_Matched = m_HeldCount = m_Bytes = 0;
}

void FrameRecord::HoldTextures(const StateVector& state)
{
    for (Texture* texture : state.textures)
        if (texture)
        {
            texture->AddRef();
            m_HeldTextures.push_back(texture);
        }
}

void FrameRecord::ReleaseHeldTextures()
{
    for (Texture* texture : m_HeldTextures)
        texture->Release();
    m_HeldTextures.clear();
}

} // namespace gfx
