#include "platform/gfx/gl_stream_buffer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace gfx
{

namespace
{
// How long a turn waits for the draws of a whole buffer ago; a driver still not done by then
// gets new storage for the buffer instead (GL keeps the old one for those draws).
constexpr GLuint64 kWaitNanoseconds = 1'000'000'000;
} // namespace

GlStreamBuffer::~GlStreamBuffer()
{
    for (tPart& part : m_Parts)
    {
        if (part.fence)
            glDeleteSync(static_cast<GLsync>(part.fence));
        if (part.name)
            glDeleteBuffers(1, &part.name);
    }
}

bool GlStreamBuffer::Init(std::uint32_t bytes)
{
    for (tPart& part : m_Parts)
    {
        glGenBuffers(1, &part.name);
        GiveStorage(part, bytes);
    }
    m_Current = 0;
    m_Used = 0;
    return m_Parts[kBuffers - 1].name != 0;
}

void GlStreamBuffer::GiveStorage(tPart& part, std::uint32_t bytes)
{
    glBindBuffer(m_Target, part.name);
    glBufferData(m_Target, bytes, nullptr, GL_STREAM_DRAW);
    part.capacity = bytes;
    ++m_StorageMade;
}

void GlStreamBuffer::Turn(std::uint32_t size)
{
    tPart& full = m_Parts[m_Current];
    full.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    m_Current = (m_Current + 1) % kBuffers;
    m_Used = 0;
    ++m_Turns;
    tPart& next = m_Parts[m_Current];
    bool done = true;
    if (next.fence)
    {
        const GLsync fence = static_cast<GLsync>(next.fence);
        const GLenum waited = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNanoseconds);
        done = waited == GL_ALREADY_SIGNALED || waited == GL_CONDITION_SATISFIED;
        glDeleteSync(fence);
        next.fence = nullptr;
    }
    // Draws that may still read it, or a draw it cannot hold: new storage.
    if (!done || size > next.capacity)
        GiveStorage(next, std::max(next.capacity, size));
}

std::uint32_t GlStreamBuffer::Append(const void* data, std::uint32_t size)
{
    std::uint32_t offset = (m_Used + 15) & ~15u;
    if (std::uint64_t(offset) + size > m_Parts[m_Current].capacity)
    {
        Turn(size);
        offset = 0;
    }
    glBindBuffer(m_Target, m_Parts[m_Current].name);
    m_Used = offset + size;
    if (size == 0)
        return offset;
    // Behind what the queued draws read (or in a buffer they are done with): no need to wait.
    void* mapped = glMapBufferRange(
        m_Target, offset, size, GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (mapped)
    {
        std::memcpy(mapped, data, size);
        glUnmapBuffer(m_Target);
    }
    else
        glBufferSubData(m_Target, offset, size, data);
    return offset;
}

} // namespace gfx
