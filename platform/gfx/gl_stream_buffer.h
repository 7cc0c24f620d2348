// Where the draws' vertices or indices go on their way to GL: a few buffers of fixed storage used
// in turn, each filled from its start to its end by appending. When one is full, a fence follows
// the draws that read it and the next one is taken from its start, once the draws that read it
// the last time are done (as a rule long since: a whole buffer's draws came after them). The
// storage is made once, never anew while the program runs: a buffer orphaned whenever it was full
// got new storage each time, which Mesa's software renderer takes from the C library's heap, and
// the freed blocks, cut up by the small allocations that landed in them, kept the heap of a level
// left running growing. Lives inside the renderer, with its context current.
#pragma once

#include <cstdint>

namespace gfx
{

class GlStreamBuffer
{
  public:
    static constexpr int kBuffers = 3;

    // `target`: GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER.
    explicit GlStreamBuffer(std::uint32_t target) : m_Target(target) {}
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    // Makes the buffers, `bytes` each; false when GL refuses.
    bool Init(std::uint32_t bytes);
    // Copies `size` bytes behind what the draws so far read and leaves their buffer bound to the
    // target; returns their offset in it. A draw larger than a buffer grows the buffer it lands in.
    std::uint32_t Append(const void* data, std::uint32_t size);

    // Storage the buffers were given since `Init` (their first included), and the moves to the
    // next buffer.
    int StorageMade() const { return m_StorageMade; }
    int Turns() const { return m_Turns; }

  private:
    struct tPart
    {
        std::uint32_t name = 0;
        std::uint32_t capacity = 0;
        void* fence = nullptr; // the fence after the draws that last read it
    };
    // Takes the next buffer for at least `size` bytes, from its start.
    void Turn(std::uint32_t size);
    void GiveStorage(tPart& part, std::uint32_t bytes);

    std::uint32_t m_Target;
    tPart m_Parts[kBuffers];
    int m_Current = 0;
    std::uint32_t m_Used = 0;
    int m_StorageMade = 0, m_Turns = 0;
};

} // namespace gfx
