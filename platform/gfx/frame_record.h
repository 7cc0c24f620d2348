// The commands of the last frame drawn on the back buffer, kept so that the next frame can be
// compared with it while it is given. A still screen (a menu nobody touches) gives the very same
// clears and draws frame after frame; while a frame repeats the last one command by command, the
// device holds its commands back instead of drawing them, and when it turns out to be the same
// frame the back buffer already holds its picture, so nothing is drawn at all. At the first
// difference the held commands are handed back to be drawn, and the frame goes on as usual.
#pragma once

#include "platform/gfx/state_device.h"
#include "platform/gfx/state_vector.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace gfx
{

// A clear as the GL device carries it out: the buffers, their values and the scissor boxes in
// GL's coordinates (rows from the bottom), resolved against the viewport of the moment.
struct ClearCommand
{
    std::uint32_t mask = 0; // GL's buffer bits
    Color color = 0;
    float z = 0;
    std::uint32_t stencil = 0;
    std::vector<ClearRect> boxes; // x1, y1 (GL), width as x2, height as y2

    bool operator==(const ClearCommand&) const = default;
};

struct FrameCommand
{
    bool isClear = false;
    ClearCommand clear;
    // A draw: the whole state, each bound texture's content stamp, the state bits that changed
    // since the command before, and the draw (its pointers unset) with its own copy of the
    // vertices it uses, from its first vertex on, and of its indices, counted from that vertex.
    StateVector state;
    std::uint32_t stamps[kMaxTextureStages] = {};
    std::uint32_t changed = 0;
    DrawCall draw;
    bool indexed = false;
    std::vector<std::uint8_t> vertices;
    std::vector<std::uint16_t> indices;

    // The draw to carry out: on the copies, from vertex 0.
    DrawCall Draw() const
    {
        DrawCall d = draw;
        d.firstVertex = 0;
        d.vertices = vertices.data();
        d.indices = indexed ? indices.data() : nullptr;
        return d;
    }
};

class FrameRecord
{
  public:
    FrameRecord() = default;
    ~FrameRecord();
    FrameRecord(const FrameRecord&) = delete;
    FrameRecord& operator=(const FrameRecord&) = delete;

    // The next draw (or clear) of the frame, with the state bits changed since the command
    // before. True: it repeats the last frame's command at this place and is held back; the
    // caller draws nothing now. False: the caller must draw the commands `TakeHeld` hands back
    // and then this one; it is recorded for the next frame.
    bool OfferDraw(const StateVector& state, std::uint32_t changed, const DrawCall& draw);
    bool OfferClear(const ClearCommand& clear);

    // The commands held back so far, to be drawn now, in order; holding stops for the rest of
    // the frame. The caller draws them at once, before offering anything else, and then calls
    // `DoneWithHeld`.
    std::span<const std::unique_ptr<FrameCommand>> TakeHeld();
    void DoneWithHeld();
    // Whether commands are held back, waiting to be drawn.
    bool HasHeld() const { return (m_Holding && m_Matched > 0) || m_HeldCount > 0; }

    // Whether the frame so far repeats the whole last frame, so that the back buffer already
    // shows it (when it ends now).
    bool RepeatsLastFrame() const;
    // The end of a frame, after its held commands were drawn unless it repeated the last one.
    // The next frame is compared with this one.
    void EndFrame();

    // The back buffer lost or changed its picture outside the recorded commands (a reset, or
    // it was drawn while not recorded): the next frame is drawn whatever it holds.
    void Forget();

    // How many frames were found to repeat the last one (for tests and the log).
    std::uint64_t RepeatedFrames() const { return m_RepeatedFrames; }

    // Frames with more commands or vertex bytes than this are not compared: copying them would
    // cost more than it could save.
    static constexpr std::size_t kMaxCommands = 2048;
    static constexpr std::size_t kMaxBytes = 8u << 20;

  private:
    static bool SameDraw(const FrameCommand& last, const StateVector& state, const DrawCall& draw);
    // A command to fill in at the end of this frame's record (one of an earlier frame, reused so
    // that its storage is), or null when the frame is not recorded.
    FrameCommand* NextRecorded();
    // After a command was filled in: stops recording a frame grown too large.
    void CheckSize();
    void Recycle(std::vector<std::unique_ptr<FrameCommand>>& commands, std::size_t from);
    // Keeps the textures of a held draw alive until it is drawn or dropped.
    void HoldTextures(const StateVector& state);
    void ReleaseHeldTextures();
    // The last frame's first `m_Matched` commands become this frame's record.
    void KeepMatchedPrefix();

    std::vector<std::unique_ptr<FrameCommand>> m_Last;    // the last frame, complete
    std::vector<std::unique_ptr<FrameCommand>> m_Current; // this frame's, once it differs from the last
    std::vector<std::unique_ptr<FrameCommand>> m_Spare;   // commands to reuse
    std::vector<Texture*> m_HeldTextures;
    std::size_t m_Matched = 0;   // commands of this frame that repeated the last's so far
    std::size_t m_HeldCount = 0; // commands at the start of m_Current still to be drawn
    bool m_Holding = false;      // this frame repeats the last one so far
    bool m_LastValid = false;    // the back buffer shows m_Last
    bool m_Recording = true;     // this frame is recorded (not too large)
    int m_SkipFrames = 0;        // frames left not to record after one too large
    std::size_t m_Bytes = 0;     // vertex and index bytes of this frame's record
    std::uint64_t m_RepeatedFrames = 0;
};

} // namespace gfx
