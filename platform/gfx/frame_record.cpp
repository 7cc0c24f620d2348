#include "platform/gfx/frame_record.h"

#include "platform/prefetch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace gfx
{
namespace
{

// After a frame too large to record, this many frames are drawn without being recorded, so that
// a busy scene does not pay for copies that cannot pay off.
constexpr int kFramesNotRecordedAfterOverflow = 60;
// How far ahead the pairing of two frames looks for a command that both frames repeat, after
// one that only one of them has.
constexpr std::size_t kLookAhead = 8;

// A recycled command's copies keep their storage for the command that takes it up next, up to
// this size (a few quads) or twice what they held. Most draws are small and now and then a
// command takes up a line of text: a larger size kept let each command keep the largest copy it
// ever held below it, and the record of a level left running grew for an hour towards all of
// its commands times that size.
constexpr std::size_t kKeptCopyBytes = 512;

template <typename T> void LetGoOfSlack(std::vector<T>& copy)
{
    if (copy.capacity() * sizeof(T) > kKeptCopyBytes && copy.capacity() > 2 * copy.size())
        std::vector<T>().swap(copy);
}

template <typename T> bool SameBytes(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool ScreenVertices(std::uint32_t fvf)
{
    return (fvf & fvf::PositionMask) == fvf::XyzRhw;
}

// Whether two draws of the same vertex format see the same state apart from their transforms
// and textures (compared with the draw): everything else the GL device draws them with. The
// stream and the index buffer are left out (the draw carries the vertices and indices it
// reads), and so is what the format or the other states make unused: lights, material and clip
// planes for screen vertices, lights and material without lighting, disabled lights and clip
// planes. Values that are set but unused (a clip plane updated every frame while disabled) then
// do not count as changes.
bool SameSharedState(const StateVector& a, const StateVector& b, bool screenVertices)
{
    if (&a == &b)
        return true;
    if (!SameBytes(a.renderStates, b.renderStates) || !SameBytes(a.stageStates, b.stageStates) ||
        !SameBytes(a.viewport, b.viewport) || a.fvf != b.fvf)
        return false;
    if (screenVertices)
        return true;
    const std::uint32_t clipPlanes = a.Render(RenderState::ClipPlaneEnable);
    for (std::uint32_t i = 0; i < kMaxClipPlanes; ++i)
        if ((clipPlanes & (1u << i)) && !SameBytes(a.clipPlanes[i], b.clipPlanes[i]))
            return false;
    if (a.Render(RenderState::Lighting))
    {
        if (!SameBytes(a.material, b.material) || !SameBytes(a.lightEnabled, b.lightEnabled))
            return false;
        for (std::uint32_t i = 0; i < kMaxLights; ++i)
            if (a.lightEnabled[i] && !SameBytes(a.lights[i], b.lights[i]))
                return false;
    }
    return true;
}

// A digest of bytes, eight at a time: only for pairing commands, so it need not be strong, but
// equal commands must give equal digests.
std::uint64_t Digest(std::uint64_t h, const void* data, std::size_t bytes)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    auto mix = [&h](std::uint64_t word)
    {
        h ^= word * 0x9E3779B97F4A7C15ull;
        h = (h << 31 | h >> 33) * 0xBF58476D1CE4E5B9ull;
    };
    for (; bytes >= 8; bytes -= 8, p += 8)
    {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        mix(word);
    }
    if (bytes)
    {
        std::uint64_t word = 0;
        std::memcpy(&word, p, bytes);
        mix(word ^ (std::uint64_t(bytes) << 56));
    }
    return h;
}

// Joins a damaged rectangle into a set of disjoint ones.
void AddDamage(std::vector<PixelRect>& rects, PixelRect rect, std::size_t maxRects)
{
    if (rect.Empty())
        return;
    for (std::size_t i = 0; i < rects.size();)
    {
        if (rects[i].Intersects(rect))
        {
            rect = rect.Union(rects[i]);
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0; // the grown rectangle may now meet one passed over
        }
        else
            ++i;
    }
    rects.push_back(rect);
    if (rects.size() <= maxRects)
        return;
    // Too many: join the two whose union adds the least area, then settle overlaps again.
    std::size_t bestA = 0, bestB = 1;
    std::int64_t bestGrowth = -1;
    for (std::size_t a = 0; a < rects.size(); ++a)
        for (std::size_t b = a + 1; b < rects.size(); ++b)
        {
            std::int64_t growth = rects[a].Union(rects[b]).Area() - rects[a].Area() - rects[b].Area();
            if (bestGrowth < 0 || growth < bestGrowth)
                bestGrowth = growth, bestA = a, bestB = b;
        }
    PixelRect joined = rects[bestA].Union(rects[bestB]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestB));
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestA));
    AddDamage(rects, joined, maxRects);
}

bool Blends(const StateVector& state)
{
    return state.Render(RenderState::AlphaBlendEnable) != 0;
}

} // namespace

FrameRecord::~FrameRecord()
{
    ReleaseHeldTextures();
}

void FrameRecord::SetTarget(std::uint32_t width, std::uint32_t height)
{
    m_Width = width;
    m_Height = height;
    Forget();
}

bool FrameRecord::SameCommand(const FrameCommand& a, const FrameCommand& b)
{
    // A clear's vectors hold nothing of it (a reused command's leftovers).
    return SameButData(a, b) && (a.isClear || (a.vertices == b.vertices && a.indices == b.indices));
}

bool FrameRecord::SameButData(const FrameCommand& a, const FrameCommand& b)
{
    if (a.isClear || b.isClear)
        return a.isClear && b.isClear && a.clear == b.clear;
    const DrawCall& x = a.draw;
    const DrawCall& y = b.draw;
    if (x.type != y.type || x.primitiveCount != y.primitiveCount || x.fvf != y.fvf || x.stride != y.stride ||
        x.vertexCount != y.vertexCount || x.indexCount != y.indexCount || a.indexed != b.indexed ||
        !SameBytes(a.stamps, b.stamps) || !SameBytes(a.textures, b.textures))
        return false;
    // Transforms count for world vertices: world, view, projection, and the texture transforms
    // of the stages that use one.
    const bool screen = ScreenVertices(x.fvf);
    if (!screen)
    {
        for (std::uint32_t i = 0; i < 3; ++i)
            if (!SameBytes(a.transforms[i], b.transforms[i]))
                return false;
        for (std::uint32_t stage = 0; stage < kMaxTextureStages && 3 + stage < kTransformSlots; ++stage)
            if (a.shared->Stage(stage, TextureStageState::TextureTransformFlags) != 0 &&
                !SameBytes(a.transforms[3 + stage], b.transforms[3 + stage]))
                return false;
    }
    auto& last = m_LastCompared;
    if (last.a != a.shared || last.b != b.shared || last.screen != screen)
        last = {a.shared, b.shared, screen, SameSharedState(*a.shared, *b.shared, screen)};
    return last.same;
}

FrameCommand* FrameRecord::FindRepeated(const FrameCommand& command, const DrawCall& draw)
{
    // A few commands more or fewer than the last frame (a sprite come or gone) are looked past.
    constexpr std::size_t kLook = 3;
    if (!m_LastValid)
        return nullptr;
    const std::uint8_t* first = draw.vertices + std::size_t(draw.firstVertex) * draw.stride;
    const std::size_t bytes = std::size_t(draw.vertexCount) * draw.stride;
    for (std::size_t k = m_Expected; k < m_Last.size() && k < m_Expected + kLook; ++k)
    {
        FrameCommand& a = *m_Last[k];
        if (a.isClear || a.given || a.indexed != command.indexed || a.vertices.size() != bytes ||
            !SameButData(a, command) || std::memcmp(a.vertices.data(), first, bytes) != 0)
            continue;
        if (command.indexed)
        {
            // The copies count from the first vertex.
            if (draw.firstVertex == 0)
            {
                if (std::memcmp(a.indices.data(), draw.indices, draw.indexCount * sizeof(std::uint16_t)) != 0)
                    continue;
            }
            else
            {
                unsigned differ = 0;
                for (std::uint32_t i = 0; i < draw.indexCount; ++i)
                    differ |= a.indices[i] ^ static_cast<std::uint16_t>(draw.indices[i] - draw.firstVertex);
                if (differ)
                    continue;
            }
        }
        a.given = true;
        m_Expected = k + 1;
        return &a;
    }
    return nullptr;
}

const StateVector* FrameRecord::Share(const StateVector& state)
{
    if (!m_CurrentStates.empty())
    {
        const StateVector& last = *m_CurrentStates.back();
        if (SameBytes(last.renderStates, state.renderStates) && SameBytes(last.stageStates, state.stageStates) &&
            SameBytes(last.material, state.material) && SameBytes(last.lights, state.lights) &&
            SameBytes(last.lightSet, state.lightSet) && SameBytes(last.lightEnabled, state.lightEnabled) &&
            SameBytes(last.clipPlanes, state.clipPlanes) && SameBytes(last.viewport, state.viewport) &&
            last.fvf == state.fvf)
            return &last;
    }
    if (m_SpareStates.empty())
        m_CurrentStates.push_back(std::make_unique<StateVector>(state));
    else
    {
        m_CurrentStates.push_back(std::move(m_SpareStates.back()));
        m_SpareStates.pop_back();
        *m_CurrentStates.back() = state;
    }
    return m_CurrentStates.back().get();
}

FrameCommand* FrameRecord::NextRecorded()
{
    if (m_Spare.empty())
        m_Current.push_back(std::make_unique<FrameCommand>());
    else
    {
        m_Current.push_back(std::move(m_Spare.back()));
        m_Spare.pop_back();
    }
    return m_Current.back().get();
}

void FrameRecord::Finish(FrameCommand& command, const StateVector* state)
{
    std::uint64_t h = command.isClear ? 0x636C656172ull : 0x64726177ull;
    if (command.isClear)
    {
        const ClearCommand& c = command.clear;
        command.extent = {};
        for (const ClearRect& box : c.boxes)
        {
            // Boxes are in GL's rows (from the bottom), x and y with the width and height.
            PixelRect r{box.x1, static_cast<int>(m_Height) - box.y1 - box.y2, box.x1 + box.x2,
                        static_cast<int>(m_Height) - box.y1};
            command.extent.bounds = command.extent.bounds.Union(r);
            command.extent.pixels += double(r.Area());
        }
        h = Digest(h, &c.mask, sizeof c.mask);
        h = Digest(h, &c.color, sizeof c.color);
        h = Digest(h, c.boxes.data(), c.boxes.size() * sizeof(ClearRect));
    }
    else
    {
        command.extent = MeasureDraw(*state, command.Draw(), m_Width, m_Height, m_Scratch);
        const DrawCall& d = command.draw;
        const std::uint32_t shape[6] = {static_cast<std::uint32_t>(d.type), d.primitiveCount, d.fvf, d.stride,
                                        d.vertexCount, d.indexCount};
        h = Digest(h, shape, sizeof shape);
        h = Digest(h, command.stamps, sizeof command.stamps);
        if (!ScreenVertices(d.fvf))
            h = Digest(h, command.transforms, 3 * sizeof(Matrix)); // world, view, projection
        h = Digest(h, command.vertices.data(), command.vertices.size());
        h = Digest(h, command.indices.data(), command.indices.size() * sizeof(std::uint16_t));
    }
    command.digest = h;
    Count(command);
}

void FrameRecord::Count(const FrameCommand& command)
{
    if (!command.isClear)
        m_Bytes += command.vertices.size() + command.indices.size() * sizeof(std::uint16_t);
    if (m_Current.size() > kMaxCommands || m_Bytes > kMaxBytes)
        m_Recording = false;
}

bool FrameRecord::OfferDraw(const StateVector& state, std::uint32_t changed, const DrawCall& draw)
{
    if (!m_Recording)
    {
        // Not recorded: only counted.
        DrawExtent extent = MeasureDraw(state, draw, m_Width, m_Height, m_Scratch);
        ++m_Stats.draws;
        m_Stats.pixels += extent.pixels;
        if (Blends(state))
            ++m_Stats.blendedDraws, m_Stats.blendedPixels += extent.pixels;
        return false;
    }
    FrameCommand* command = NextRecorded();
    command->isClear = false;
    command->repeated = false;
    command->shared = Share(state);
    std::copy_n(state.transforms, kTransformSlots, command->transforms);
    std::copy_n(state.textures, kMaxTextureStages, command->textures);
    for (std::uint32_t i = 0; i < kMaxTextureStages; ++i)
        command->stamps[i] = state.textures[i] ? state.textures[i]->Revision() : 0;
    command->changed = changed;
    if (const Texture* texture = state.textures[0])
    {
        command->textureWidth = texture->Width();
        command->textureHeight = texture->Height();
        command->textureLevels = texture->GetLevelCount();
    }
    else
        command->textureWidth = command->textureHeight = command->textureLevels = 0;
    command->indexed = draw.indices != nullptr;
    command->draw = draw;
    command->draw.vertices = nullptr;
    command->draw.indices = nullptr;
    command->matched = command->given = false;
    if (FrameCommand* before = FindRepeated(*command, draw))
    {
        // The same draw as the last frame's: its copies, extent and digest serve again, and
        // the pairing at the frame's end need not compare them.
        std::swap(command->vertices, before->vertices);
        std::swap(command->indices, before->indices);
        command->extent = before->extent;
        command->digest = before->digest;
        command->matched = true;
        command->partner = static_cast<std::uint32_t>(m_Expected - 1);
        Count(*command);
    }
    else
    {
        const std::uint8_t* first = draw.vertices + std::size_t(draw.firstVertex) * draw.stride;
        command->vertices.assign(first, first + std::size_t(draw.vertexCount) * draw.stride);
        command->indices.resize(command->indexed ? draw.indexCount : 0);
        // Every index lies in [firstVertex, firstVertex + vertexCount): the device checked.
        for (std::uint32_t k = 0; k < command->indices.size(); ++k)
            command->indices[k] = static_cast<std::uint16_t>(draw.indices[k] - draw.firstVertex);
        Finish(*command, &state);
    }
    ++m_Stats.draws;
    m_Stats.pixels += command->extent.pixels;
    if (Blends(state))
        ++m_Stats.blendedDraws, m_Stats.blendedPixels += command->extent.pixels;
    if (!HoldLast())
        return false;
    HoldTextures(state);
    return true;
}

bool FrameRecord::OfferClear(const ClearCommand& clear)
{
    if (!m_Recording)
        return false;
    FrameCommand* command = NextRecorded();
    command->isClear = true;
    command->repeated = command->matched = command->given = false;
    command->clear = clear;
    command->shared = nullptr;
    Finish(*command, nullptr);
    return HoldLast();
}

bool FrameRecord::HoldLast()
{
    if (!m_Recording)
    {
        // Grown too large with this command: it is drawn at once, after those held back.
        m_Spare.push_back(std::move(m_Current.back()));
        m_Current.pop_back();
        return false;
    }
    if (m_AsItComes || !m_LastValid)
    {
        m_Undrawn = m_Current.size();
        return false;
    }
    return true;
}

std::span<const std::unique_ptr<FrameCommand>> FrameRecord::TakeUndrawn()
{
    std::span<const std::unique_ptr<FrameCommand>> undrawn(m_Current.data() + m_Undrawn,
                                                           m_Current.size() - m_Undrawn);
    m_Undrawn = m_Current.size();
    m_AsItComes = true;
    return undrawn;
}

bool FrameRecord::UndrawnReads(const DeviceObject* object) const
{
    if (!object)
        return false;
    for (std::size_t i = m_Undrawn; i < m_Current.size(); ++i)
        for (Texture* texture : m_Current[i]->textures)
            if (texture && texture->m_DeviceObject == object)
                return true;
    return false;
}

FrameRecord::Redraw FrameRecord::PlanRedraw()
{
    Redraw plan;
    if (!m_LastValid || !m_Recording)
    {
        plan.whole = true;
        return plan;
    }
    // Pair the two frames' commands in order: equal digests first, then the whole command is
    // compared. A command without a partner damages the pixels it lands on.
    const auto& a = m_Last;
    const auto& b = m_Current;
    m_LastCompared = {}; // the shared states of earlier frames are reused
    std::vector<char> pairedA(a.size(), 0), pairedB(b.size(), 0);
    auto pair = [&](std::size_t i, std::size_t j)
    {
        // A draw matched while recording holds the copies its partner gave it: it repeats that
        // one and no other, and the partner has nothing left to compare.
        if (b[j]->matched ? b[j]->partner == i : !a[i]->given && SameCommand(*a[i], *b[j]))
            pairedA[i] = pairedB[j] = 1, b[j]->repeated = true, b[j]->partner = static_cast<std::uint32_t>(i);
    };
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size())
    {
        if (a[i]->digest == b[j]->digest)
        {
            pair(i++, j++);
            continue;
        }
        // The nearest place from which both go on alike: commands skipped before it belong to
        // one frame only.
        bool found = false;
        for (std::size_t k = 1; k <= 2 * kLookAhead && !found; ++k)
            for (std::size_t skipA = 0; skipA <= k && !found; ++skipA)
            {
                const std::size_t skipB = k - skipA;
                if (skipA > kLookAhead || skipB > kLookAhead || i + skipA >= a.size() || j + skipB >= b.size())
                    continue;
                if (a[i + skipA]->digest == b[j + skipB]->digest)
                {
                    i += skipA;
                    j += skipB;
                    found = true;
                }
            }
        if (!found)
            ++i, ++j; // one command each, neither repeated
    }
    std::int64_t limit = static_cast<std::int64_t>(kWholeShare * double(m_Width) * double(m_Height));
    auto damage = [&](const auto& commands, const std::vector<char>& paired)
    {
        for (std::size_t k = 0; k < commands.size(); ++k)
            if (!paired[k])
                AddDamage(plan.rects, commands[k]->extent.bounds, kMaxRects);
    };
    damage(a, pairedA);
    damage(b, pairedB);
    std::int64_t area = 0;
    for (const PixelRect& r : plan.rects)
        area += r.Area();
    if (area > limit)
    {
        plan.rects.clear();
        plan.whole = true;
    }
    return plan;
}

void FrameRecord::EndFrame(std::uint32_t drawnCommands, std::int64_t drawnArea, bool drawnWhole)
{
    m_Stats.drawnCommands = drawnCommands;
    m_Stats.drawnArea = drawnArea;
    m_Stats.drawnWhole = drawnWhole;
    if (m_Recording && m_LastValid && !m_AsItComes && drawnCommands == 0 && !drawnWhole)
        ++m_RepeatedFrames;
    ReleaseHeldTextures();
    // Only a complete record can be compared with.
    m_LastValid = m_Recording;
    std::swap(m_Last, m_Current);
    std::swap(m_LastStates, m_CurrentStates);
    Recycle(m_Current, m_CurrentStates);
    if (!m_LastValid)
        Recycle(m_Last, m_LastStates);
    m_Undrawn = m_Expected = 0;
    m_AsItComes = false;
    m_Bytes = 0;
    m_LastCompared = {}; // its states are reused
    if (!m_Recording && m_SkipFrames == 0)
        m_SkipFrames = kFramesNotRecordedAfterOverflow;
    else if (m_SkipFrames > 0)
        --m_SkipFrames;
    m_Recording = m_SkipFrames == 0;
    m_LastStats = m_Stats;
    m_Stats = {};
}

void FrameRecord::Forget()
{
    ReleaseHeldTextures();
    Recycle(m_Last, m_LastStates);
    Recycle(m_Current, m_CurrentStates);
    m_LastValid = false;
    m_AsItComes = false;
    m_Undrawn = m_Bytes = m_Expected = 0;
}

void FrameRecord::Recycle(std::vector<std::unique_ptr<FrameCommand>>& commands,
                          std::vector<std::unique_ptr<StateVector>>& states)
{
    // Commands are taken up again in another order frame after frame: copies that kept all their
    // storage grew, each of them, to the largest draw they ever held, and the record of a level
    // left running grew with every start of the level.
    for (auto& command : commands)
        if (command)
        {
            LetGoOfSlack(command->vertices);
            LetGoOfSlack(command->indices);
            m_Spare.push_back(std::move(command));
        }
    commands.clear();
    for (auto& state : states)
        m_SpareStates.push_back(std::move(state));
    states.clear();
}

std::size_t FrameRecord::KeptBytes() const
{
    std::size_t bytes = 0;
    for (const auto* commands : {&m_Last, &m_Current, &m_Spare})
        for (const auto& command : *commands)
            if (command)
                bytes += command->vertices.capacity() + command->indices.capacity() * sizeof(std::uint16_t);
    return bytes;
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

void FrameRecord::PrefetchLast() const
{
    if (!m_LastValid)
        return;
    // First the commands, then what their fields point at: reading a field waits for the
    // command, which by then has come in with the others.
    for (const auto& command : m_Last)
        plat::PrefetchBytes(command.get(), sizeof(FrameCommand));
    const StateVector* shared = nullptr;
    for (const auto& command : m_Last)
    {
        plat::PrefetchBytes(command->vertices.data(), command->vertices.size());
        plat::PrefetchBytes(command->indices.data(), command->indices.size() * sizeof(std::uint16_t));
        // Commands in a row mostly share one state.
        if (command->shared && command->shared != shared)
            plat::PrefetchBytes(shared = command->shared, sizeof(StateVector));
    }
}

std::string FrameRecord::DescribeLastFrame() const
{
    std::string text;
    char line[256];
    std::size_t index = 0;
    for (const auto& command : m_Last)
    {
        const PixelRect& r = command->extent.bounds;
        if (command->isClear)
            std::snprintf(line, sizeof line, "%3zu%c clear %d,%d %dx%d\n", index, command->repeated ? ' ' : '*', r.x1,
                          r.y1, r.x2 - r.x1, r.y2 - r.y1);
        else
        {
            const StateVector& s = *command->shared;
            std::snprintf(line, sizeof line,
                          "%3zu%c draw %d,%d %dx%d %.0f px%s%s, texture %ux%u (%u levels)%s, %u primitives%s\n", index,
                          command->repeated ? ' ' : '*', r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1, command->extent.pixels,
                          Blends(s) ? ", blended" : "", s.Render(RenderState::AlphaTestEnable) ? ", alpha test" : "",
                          command->textureWidth, command->textureHeight, command->textureLevels,
                          s.Stage(0, TextureStageState::MinFilter) >= 2 ? " linear" : "", command->draw.primitiveCount,
                          (command->draw.fvf & fvf::PositionMask) == fvf::XyzRhw ? ", screen vertices" : "");
        }
        text += line;
        ++index;
    }
    return text;
}

} // namespace gfx
