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
        if (m_Matched < m_Last.size() && SameDraw(*m_Last[m_Matched], state, draw))
        {
            HoldTextures(state);
            ++m_Matched;
            return true;
        }
        KeepMatchedPrefix();
    }
    FrameCommand* command = NextRecorded();
    if (!command)
        return false;
    command->isClear = false;
    command->state = state;
    for (std::uint32_t i = 0; i < kMaxTextureStages; ++i)
        command->stamps[i] = state.textures[i] ? state.textures[i]->Revision() : 0;
    command->changed = changed;
    const std::uint8_t* first = FirstVertex(draw);
    command->vertices.assign(first, first + VertexBytes(draw));
    command->indexed = draw.indices != nullptr;
    command->indices.resize(command->indexed ? draw.indexCount : 0);
    // Every index lies in [firstVertex, firstVertex + vertexCount): the device checked.
    for (std::uint32_t k = 0; k < command->indices.size(); ++k)
        command->indices[k] = static_cast<std::uint16_t>(draw.indices[k] - draw.firstVertex);
    command->draw = draw;
    command->draw.vertices = nullptr;
    command->draw.indices = nullptr;
    m_Bytes += command->vertices.size() + command->indices.size() * sizeof(std::uint16_t);
    CheckSize();
    return false;
}

bool FrameRecord::OfferClear(const ClearCommand& clear)
{
    if (m_Holding)
    {
        if (m_Matched < m_Last.size() && m_Last[m_Matched]->isClear && m_Last[m_Matched]->clear == clear)
        {
            ++m_Matched;
            return true;
        }
        KeepMatchedPrefix();
    }
    if (FrameCommand* command = NextRecorded())
    {
        command->isClear = true;
        command->clear = clear;
        CheckSize();
    }
    return false;
}

FrameCommand* FrameRecord::NextRecorded()
{
    if (!m_Recording)
        return nullptr;
    if (m_Spare.empty())
        m_Current.push_back(std::make_unique<FrameCommand>());
    else
    {
        m_Current.push_back(std::move(m_Spare.back()));
        m_Spare.pop_back();
    }
    return m_Current.back().get();
}

void FrameRecord::CheckSize()
{
    if (m_Current.size() <= kMaxCommands && m_Bytes <= kMaxBytes)
        return;
    m_Recording = false;
    m_SkipFrames = kFramesNotRecordedAfterOverflow;
    if (m_HeldCount == 0) // held commands are still to be drawn from the record
    {
        Recycle(m_Current, 0);
        m_Bytes = 0;
    }
}

void FrameRecord::Recycle(std::vector<std::unique_ptr<FrameCommand>>& commands, std::size_t from)
{
    for (std::size_t i = from; i < commands.size(); ++i)
        if (commands[i])
            m_Spare.push_back(std::move(commands[i]));
    commands.resize(from);
}

void FrameRecord::KeepMatchedPrefix()
{
    Recycle(m_Current, 0);
    m_Bytes = 0;
    for (std::size_t i = 0; i < m_Matched; ++i)
    {
        m_Bytes += m_Last[i]->vertices.size() + m_Last[i]->indices.size() * sizeof(std::uint16_t);
        m_Current.push_back(std::move(m_Last[i]));
    }
    Recycle(m_Last, 0);
    m_HeldCount = m_Matched;
    m_Holding = false;
}

std::span<const std::unique_ptr<FrameCommand>> FrameRecord::TakeHeld()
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
        Recycle(m_Current, 0);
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
        Recycle(m_Last, 0);
        if (m_LastValid)
            m_Last.swap(m_Current);
        Recycle(m_Current, 0);
    }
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
    Recycle(m_Last, 0);
    Recycle(m_Current, 0);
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
