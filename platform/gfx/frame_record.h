// The commands of a frame, kept so that only what changed is drawn. A game draws nearly the same
// frame again and again: a backdrop that does not move, a menu nobody touches, and a few things
// that do. While a frame is given, the device records its clears and draws (their whole state,
// a copy of their vertices and where on the back buffer they land) instead of drawing them. At
// its end the frame is compared with the last one: a command of either frame that the other does
// not repeat in the same order marks the pixels it lands on as damaged; every other pixel shows
// the same sequence of commands as before, so the back buffer already holds its picture. The
// device then draws, clipped to the damaged rectangles, each command that reaches into them, in
// order: the same pixels as drawing the whole frame, for a share of the work. ("Changed", here
// and in the device, names only a command's state bits: those set since the command before.)
//
// Some moments need the frame drawn at once (a read of the back buffer, a write to a texture a
// recorded draw still reads, a frame too large to keep): the commands recorded so far are
// handed back to be drawn whole, and the rest of the frame is drawn as it comes, still recorded
// to compare the next frame with.
#pragma once

#include "platform/gfx/draw_extent.h"
#include "platform/gfx/state_device.h"
#include "platform/gfx/state_vector.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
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
    // What comparing it with the next frame's commands reads first comes first: after a frame's
    // sleep every command of the last frame is read from memory again, a cache line at a time.
    bool isClear = false;
    bool indexed = false;
    // Whether the last frame had the same command in the same order (known once the frame's
    // redraw is planned).
    bool repeated = false;
    // Found while recording to repeat the last frame's command at `partner` (this command then
    // holds the vertex and index copies that one had), and, on that command, that it gave them.
    bool matched = false, given = false;
    std::uint32_t partner = 0; // when repeated: its place in the last frame
    std::uint32_t changed = 0;
    // A digest of the command that pairs it with its repetition in the last frame, and where it
    // lands (rows from the top) with the pixels it covers.
    std::uint64_t digest = 0;
    DrawExtent extent;
    // A draw: the draw (its pointers unset) with its own copy of the vertices it uses, from its
    // first vertex on, and of its indices, counted from that vertex; each bound texture's content
    // stamp; the state bits that changed since the command before; and its state in two parts,
    // the transforms and textures (nearly every draw has its own) and the rest, kept once in the
    // record for a run of draws that share it.
    DrawCall draw;
    std::vector<std::uint8_t> vertices;
    std::vector<std::uint16_t> indices;
    std::uint32_t stamps[kMaxTextureStages] = {};
    Texture* textures[kMaxTextureStages] = {};
    const StateVector* shared = nullptr; // its transforms and textures are not the draw's
    Matrix transforms[kTransformSlots];
    ClearCommand clear;
    // The first stage's texture as it was (for the frame's description).
    std::uint32_t textureWidth = 0, textureHeight = 0, textureLevels = 0;

    // The draw's whole state, put together in `into`.
    const StateVector& State(StateVector& into) const
    {
        into = *shared;
        std::copy_n(transforms, kTransformSlots, into.transforms);
        std::copy_n(textures, kMaxTextureStages, into.textures);
        return into;
    }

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

    // The back buffer's size; the picture it holds is no longer known.
    void SetTarget(std::uint32_t width, std::uint32_t height);

    // The next draw (or clear) of the frame, with the state bits changed since the command
    // before. True: recorded and held back, to be drawn at the end of the frame. False: the
    // caller draws the commands `TakeUndrawn` hands back, then this one, now (it is recorded
    // nonetheless when the frame is).
    bool OfferDraw(const StateVector& state, std::uint32_t changed, const DrawCall& draw);
    bool OfferClear(const ClearCommand& clear);

    // The commands held back so far, in order, for the caller to draw whole now; from then on
    // the frame is drawn as it comes. The span stays valid until the next offer.
    std::span<const std::unique_ptr<FrameCommand>> TakeUndrawn();
    bool HasUndrawn() const { return m_Undrawn < m_Current.size(); }
    // Whether a command held back reads the texture of this device object.
    bool UndrawnReads(const DeviceObject* object) const;

    // The end of the frame, before `EndFrame`: the rectangles (disjoint, rows from the top) in
    // which the held commands must be drawn, each clipped to it; none when the frame repeats
    // the last one. `whole` when the frame must be drawn whole instead (no last frame to
    // compare with, or most of the picture changed).
    struct Redraw
    {
        bool whole = false;
        std::vector<PixelRect> rects;
    };
    Redraw PlanRedraw();
    // The frame's commands, in order (to carry out a plan).
    std::span<const std::unique_ptr<FrameCommand>> Commands() const { return m_Current; }

    // The frame is over and its picture drawn; the next frame is compared with it. What was
    // drawn of it, for the statistics.
    void EndFrame(std::uint32_t drawnCommands, std::int64_t drawnArea, bool drawnWhole);

    // The back buffer lost or changed its picture outside the recorded commands (a reset): the
    // next frame is drawn whole.
    void Forget();

    // Asks for the last frame's commands, their copies and states, before a frame is recorded
    // against them (each draw is compared with the one expected of the last frame).
    void PrefetchLast() const;

    // The last frame ended: its statistics, and one line for each of its commands (where it
    // lands, what it covers, blending, textures and their sizes) for the debug log.
    const FrameStats& LastStats() const { return m_LastStats; }
    std::string DescribeLastFrame() const;
    // How many frames repeated the last one, so that nothing was drawn (for tests and the log).
    std::uint64_t RepeatedFrames() const { return m_RepeatedFrames; }
    // The storage the commands' vertex and index copies hold, those kept for reuse included.
    std::size_t KeptBytes() const;

    // A frame with more commands or vertex bytes than this overflows: what was held of it is
    // handed back to be drawn at once and the rest is drawn as it comes. The 60 frames after it
    // are drawn as they come without being recorded (only counted: a busy scene would pay for
    // copies that cannot pay off); the frame after those is recorded but drawn whole, having
    // nothing to be compared with, and the one after that is compared again.
    static constexpr std::size_t kMaxCommands = 4096;
    static constexpr std::size_t kMaxBytes = 8u << 20;
    // More damaged rectangles than this are joined into one; damage over more than this share of
    // the back buffer draws the frame whole (clipping would save too little).
    static constexpr std::size_t kMaxRects = 8;
    static constexpr double kWholeShare = 0.6;

  private:
    FrameCommand* NextRecorded();
    // After a command was filled in (a draw with the state it was given): its extent and
    // digest; stops recording a frame grown too large.
    void Finish(FrameCommand& command, const StateVector* state);
    // Counts a recorded command's bytes; stops recording a frame grown too large.
    void Count(const FrameCommand& command);
    // The record's copy of a draw's state apart from its transforms and textures: the last
    // one kept when it is the same, else a new one.
    const StateVector* Share(const StateVector& state);
    // Whether the command just finished is held back to the frame's end: not when the frame
    // overflowed with it (handed back to be drawn at once) or is drawn as it comes.
    bool HoldLast();
    // Puts a frame's commands, and the shared states they point at, aside for reuse; copies
    // that hold far more storage than they use let it go.
    void Recycle(std::vector<std::unique_ptr<FrameCommand>>& commands,
                 std::vector<std::unique_ptr<StateVector>>& states);
    void HoldTextures(const StateVector& state);
    void ReleaseHeldTextures();
    bool SameCommand(const FrameCommand& a, const FrameCommand& b);
    // All but the vertices and indices.
    bool SameButData(const FrameCommand& a, const FrameCommand& b);
    // The last frame's command that a draw being recorded repeats, looked for a few places on
    // from the last one found (a frame mostly repeats the last one in order); null if none.
    FrameCommand* FindRepeated(const FrameCommand& command, const DrawCall& draw);

    std::vector<std::unique_ptr<FrameCommand>> m_Last;    // the last frame, complete
    std::vector<std::unique_ptr<FrameCommand>> m_Current; // this frame's so far
    std::vector<std::unique_ptr<FrameCommand>> m_Spare;   // commands to reuse
    // The shared parts of the states of the last frame's and this frame's draws, and spares.
    std::vector<std::unique_ptr<StateVector>> m_LastStates, m_CurrentStates, m_SpareStates;
    // The last two shared parts compared while pairing two frames (screen vertices or not), and
    // the answer: a run of draws shares its part.
    struct
    {
        const StateVector* a = nullptr;
        const StateVector* b = nullptr;
        bool screen = false, same = false;
    } m_LastCompared;
    std::vector<Texture*> m_HeldTextures;                 // kept alive for the held commands
    std::vector<float> m_Scratch;
    std::uint32_t m_Width = 0, m_Height = 0;
    std::size_t m_Undrawn = 0;     // m_Current[m_Undrawn..] are held back
    std::size_t m_Expected = 0;    // where in m_Last the next repeated draw is looked for
    bool m_AsItComes = false;      // this frame is drawn as it comes (nothing more is held)
    bool m_LastValid = false;      // the back buffer shows m_Last
    bool m_Recording = true;       // this frame is recorded (not too large)
    std::size_t m_Bytes = 0;       // vertex and index bytes of this frame's record
    int m_SkipFrames = 0;          // frames left not to record after one too large
    FrameStats m_Stats;            // this frame's so far
    FrameStats m_LastStats;
    std::uint64_t m_RepeatedFrames = 0;
};

} // namespace gfx
