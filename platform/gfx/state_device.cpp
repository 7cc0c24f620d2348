#include "platform/gfx/state_device.h"

#include <cstddef>

#include <algorithm>

namespace gfx
{
namespace
{

template <class T> void Hold(T*& slot, T* value)
{
    if (value)
        value->AddRef();
    if (slot)
        slot->Release();
    slot = value;
}

bool IsIndex(std::uint32_t value, std::uint32_t count)
{
    return value < count;
}

} // namespace

std::uint32_t FvfSize(std::uint32_t fvf)
{
    std::uint32_t size = 0;
    switch (fvf & fvf::PositionMask)
    {
    case fvf::Xyz:
        size = 12;
        break;
    case fvf::XyzRhw:
        size = 16;
        break;
    default:
        return 0;
    }
    if (fvf & fvf::Normal)
        size += 12;
    if (fvf & fvf::PSize)
        size += 4;
    if (fvf & fvf::Diffuse)
        size += 4;
    if (fvf & fvf::Specular)
        size += 4;
    size += 8 * ((fvf & fvf::TexCountMask) >> 8); // two floats per coordinate set
    return size;
}

std::uint32_t VerticesFor(PrimitiveType type, std::uint32_t primitiveCount)
{
    switch (type)
    {
    case PrimitiveType::PointList:
        return primitiveCount;
    case PrimitiveType::LineList:
        return primitiveCount * 2;
    case PrimitiveType::LineStrip:
        return primitiveCount ? primitiveCount + 1 : 0;
    case PrimitiveType::TriangleList:
        return primitiveCount * 3;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan:
        return primitiveCount ? primitiveCount + 2 : 0;
    }
    return 0;
}

StateDevice::~StateDevice()
{
    StateMask all;
    all.textures.set();
    all.stream = all.indices = true;
    ReleaseHeld(m_State, all);
    if (m_Recording)
        ReleaseHeld(m_Recording->values, m_Recording->mask);
    m_Blocks.ForEach([](StateBlock& block) { ReleaseHeld(block.values, block.mask); });
}

void StateDevice::ResetState(bool depthBuffer, std::uint32_t width, std::uint32_t height)
{
    m_State.SetDefaults(depthBuffer, width, height);
    for (auto& texture : m_State.textures)
        Hold<Texture>(texture, nullptr);
    Hold<VertexBuffer>(m_State.stream, nullptr);
    Hold<IndexBuffer>(m_State.indices, nullptr);
    m_Dirty = dirty::All;
}

StateVector& StateDevice::Target(std::uint32_t dirtyBit)
{
    if (m_Recording)
        return m_Recording->values;
    m_Dirty |= dirtyBit;
    return m_State;
}

Result StateDevice::SetRenderState(RenderState state, std::uint32_t value)
{
    auto n = static_cast<std::uint32_t>(state);
    if (n >= kRenderStateCount)
        return result::InvalidCall;
    Target(dirty::Render).renderStates[n] = value;
    if (StateMask* mask = Recording())
        mask->render.set(n);
    return result::Ok;
}

Result StateDevice::GetRenderState(RenderState state, std::uint32_t* value)
{
    auto n = static_cast<std::uint32_t>(state);
    if (!value || n >= kRenderStateCount)
        return result::InvalidCall;
    *value = m_State.renderStates[n];
    return result::Ok;
}

Result StateDevice::SetTextureStageState(std::uint32_t stage, TextureStageState type, std::uint32_t value)
{
    auto n = static_cast<std::uint32_t>(type);
    if (stage >= kMaxTextureStages || n >= kStageStateCount)
        return result::InvalidCall;
    Target(dirty::Stages).stageStates[stage][n] = value;
    if (StateMask* mask = Recording())
        mask->stages[stage].set(n);
    return result::Ok;
}

Result StateDevice::GetTextureStageState(std::uint32_t stage, TextureStageState type, std::uint32_t* value)
{
    auto n = static_cast<std::uint32_t>(type);
    if (!value || stage >= kMaxTextureStages || n >= kStageStateCount)
        return result::InvalidCall;
    *value = m_State.stageStates[stage][n];
    return result::Ok;
}

Result StateDevice::SetTransform(TransformType type, const Matrix* matrix)
{
    int slot = TransformSlot(type);
    if (!matrix || slot < 0)
        return result::InvalidCall;
    Target(dirty::Transforms).transforms[slot] = *matrix;
    if (StateMask* mask = Recording())
        mask->transforms.set(static_cast<std::size_t>(slot));
    return result::Ok;
}

Result StateDevice::GetTransform(TransformType type, Matrix* matrix)
{
    int slot = TransformSlot(type);
    if (!matrix || slot < 0)
        return result::InvalidCall;
    *matrix = m_State.transforms[slot];
    return result::Ok;
}

Result StateDevice::MultiplyTransform(TransformType type, const Matrix* matrix)
{
    int slot = TransformSlot(type);
    if (!matrix || slot < 0)
        return result::InvalidCall;
    const Matrix& b = m_State.transforms[slot];
    Matrix product;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            product.m[r][c] = matrix->m[r][0] * b.m[0][c] + matrix->m[r][1] * b.m[1][c] +
                              matrix->m[r][2] * b.m[2][c] + matrix->m[r][3] * b.m[3][c];
    return SetTransform(type, &product);
}

Result StateDevice::SetTexture(std::uint32_t stage, Texture* texture)
{
    if (stage >= kMaxTextureStages)
        return result::InvalidCall;
    Hold(Target(dirty::Textures).textures[stage], texture);
    if (StateMask* mask = Recording())
        mask->textures.set(stage);
    return result::Ok;
}

Result StateDevice::GetTexture(std::uint32_t stage, Texture** texture)
{
    if (!texture || stage >= kMaxTextureStages)
        return result::InvalidCall;
    *texture = m_State.textures[stage];
    if (*texture)
        (*texture)->AddRef();
    return result::Ok;
}

Result StateDevice::SetMaterial(const Material* material)
{
    if (!material)
        return result::InvalidCall;
    Target(dirty::Material).material = *material;
    if (StateMask* mask = Recording())
        mask->material = true;
    return result::Ok;
}

Result StateDevice::GetMaterial(Material* material)
{
    if (!material)
        return result::InvalidCall;
    *material = m_State.material;
    return result::Ok;
}

Result StateDevice::SetLight(std::uint32_t index, const Light* light)
{
    if (!light || !IsIndex(index, kMaxLights))
        return result::InvalidCall;
    StateVector& target = Target(dirty::Lights);
    target.lights[index] = *light;
    target.lightSet[index] = true;
    if (StateMask* mask = Recording())
        mask->lights.set(index);
    return result::Ok;
}

Result StateDevice::GetLight(std::uint32_t index, Light* light)
{
    if (!light || !IsIndex(index, kMaxLights))
        return result::InvalidCall;
    if (!m_State.lightSet[index])
        return result::NotFound;
    *light = m_State.lights[index];
    return result::Ok;
}

Result StateDevice::LightEnable(std::uint32_t index, bool enable)
{
    if (!IsIndex(index, kMaxLights))
        return result::InvalidCall;
    StateVector& target = Target(dirty::Lights);
    StateMask* mask = Recording();
    if (!target.lightSet[index] && !m_State.lightSet[index])
    {
        Light light;
        light.Type = LightType::Directional;
        light.Diffuse = {1, 1, 1, 0};
        light.Direction = {0, 0, 1};
        target.lights[index] = light;
        target.lightSet[index] = true;
        if (mask)
            mask->lights.set(index);
    }
    target.lightEnabled[index] = enable;
    if (mask)
        mask->lightEnables.set(index);
    return result::Ok;
}

Result StateDevice::GetLightEnable(std::uint32_t index, bool* enable)
{
    if (!enable || !IsIndex(index, kMaxLights))
        return result::InvalidCall;
    *enable = m_State.lightEnabled[index];
    return result::Ok;
}

Result StateDevice::SetClipPlane(std::uint32_t index, const float* plane)
{
    if (!plane || !IsIndex(index, kMaxClipPlanes))
        return result::InvalidCall;
    std::copy_n(plane, 4, Target(dirty::ClipPlanes).clipPlanes[index]);
    if (StateMask* mask = Recording())
        mask->clipPlanes.set(index);
    return result::Ok;
}

Result StateDevice::GetClipPlane(std::uint32_t index, float* plane)
{
    if (!plane || !IsIndex(index, kMaxClipPlanes))
        return result::InvalidCall;
    std::copy_n(m_State.clipPlanes[index], 4, plane);
    return result::Ok;
}

Result StateDevice::SetViewport(const Viewport* viewport)
{
    if (!viewport || viewport->Width == 0 || viewport->Height == 0)
        return result::InvalidCall;
    Target(dirty::Viewport).viewport = *viewport;
    if (StateMask* mask = Recording())
        mask->viewport = true;
    return result::Ok;
}

Result StateDevice::GetViewport(Viewport* viewport)
{
    if (!viewport)
        return result::InvalidCall;
    *viewport = m_State.viewport;
    return result::Ok;
}

Result StateDevice::SetVertexShader(std::uint32_t fvf)
{
    Target(0).fvf = fvf;
    if (StateMask* mask = Recording())
        mask->fvf = true;
    return result::Ok;
}

Result StateDevice::GetVertexShader(std::uint32_t* fvf)
{
    if (!fvf)
        return result::InvalidCall;
    *fvf = m_State.fvf;
    return result::Ok;
}

Result StateDevice::SetPixelShader(std::uint32_t handle)
{
    return handle == 0 ? result::Ok : result::InvalidCall;
}

Result StateDevice::SetStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t stride)
{
    if (stream != 0)
        return result::InvalidCall;
    StateVector& target = Target(0);
    Hold(target.stream, buffer);
    target.streamStride = stride;
    if (StateMask* mask = Recording())
        mask->stream = true;
    return result::Ok;
}

Result StateDevice::SetIndices(IndexBuffer* buffer, std::uint32_t baseVertexIndex)
{
    StateVector& target = Target(0);
    Hold(target.indices, buffer);
    target.baseVertexIndex = baseVertexIndex;
    if (StateMask* mask = Recording())
        mask->indices = true;
    return result::Ok;
}

namespace
{
// Copies the entries of `from` whose bits are set in `mask` to `to`. A block names either a few
// states (a font's, a model's) or all of them (a saved state), so both are made cheap: a full
// mask is one copy, a sparse one visits only its set bits.
template <std::size_t N, typename T>
void CopySetEntries(const std::bitset<N>& mask, const T* from, T* to)
{
    if (mask.all())
        std::copy_n(from, N, to);
    else
        for (std::size_t i = mask._Find_first(); i < N; i = mask._Find_next(i))
            to[i] = from[i];
}
} // namespace

void StateDevice::CopyMasked(const StateVector& from, StateVector& to, const StateMask& mask)
{
    CopySetEntries(mask.render, from.renderStates, to.renderStates);
    for (std::uint32_t stage = 0; stage < kMaxTextureStages; ++stage)
    {
        if (mask.stages[stage].any())
            CopySetEntries(mask.stages[stage], from.stageStates[stage], to.stageStates[stage]);
        if (mask.textures.test(stage))
            Hold(to.textures[stage], from.textures[stage]);
    }
    for (std::uint32_t i = 0; i < kTransformSlots; ++i)
        if (mask.transforms.test(i))
            to.transforms[i] = from.transforms[i];
    if (mask.material)
        to.material = from.material;
    for (std::uint32_t i = 0; i < kMaxLights; ++i)
    {
        if (mask.lights.test(i))
        {
            to.lights[i] = from.lights[i];
            to.lightSet[i] = from.lightSet[i];
        }
        if (mask.lightEnables.test(i))
            to.lightEnabled[i] = from.lightEnabled[i];
    }
    for (std::uint32_t i = 0; i < kMaxClipPlanes; ++i)
        if (mask.clipPlanes.test(i))
            std::copy_n(from.clipPlanes[i], 4, to.clipPlanes[i]);
    if (mask.viewport)
        to.viewport = from.viewport;
    if (mask.fvf)
        to.fvf = from.fvf;
    if (mask.stream)
    {
        Hold(to.stream, from.stream);
        to.streamStride = from.streamStride;
    }
    if (mask.indices)
    {
        Hold(to.indices, from.indices);
        to.baseVertexIndex = from.baseVertexIndex;
    }
}

void StateDevice::Seal(StateBlock& block)
{
    std::vector<StateBlockEntry>& entries = block.entries;
    const StateMask& mask = block.mask;
    const StateVector& values = block.values;
    StateMask& rest = block.rest;
    std::uint32_t& dirty = block.dirty;
    static_assert(offsetof(StateVector, stageStates) ==
                      offsetof(StateVector, renderStates) + sizeof(StateVector::renderStates),
                  "the stage states follow the render states");
    entries.clear();
    for (std::size_t i = mask.render._Find_first(); i < kRenderStateCount; i = mask.render._Find_next(i))
        entries.push_back({static_cast<std::uint16_t>(i), values.renderStates[i]});
    for (std::uint32_t stage = 0; stage < kMaxTextureStages; ++stage)
        for (std::size_t i = mask.stages[stage]._Find_first(); i < kStageStateCount;
             i = mask.stages[stage]._Find_next(i))
            entries.push_back({static_cast<std::uint16_t>(kRenderStateCount + stage * kStageStateCount + i),
                               values.stageStates[stage][i]});
    rest = mask;
    rest.render.reset();
    for (auto& stage : rest.stages)
        stage.reset();
    block.hasRest = rest.textures.any() || rest.transforms.any() || rest.material || rest.lights.any() ||
                    rest.lightEnables.any() || rest.clipPlanes.any() || rest.viewport || rest.fvf ||
                    rest.stream || rest.indices;
    dirty = 0;
    if (mask.render.any())
        dirty |= dirty::Render | dirty::ClipPlanes; // the clip-plane switches are render states
    for (const auto& stage : mask.stages)
        if (stage.any())
            dirty |= dirty::Stages;
    if (mask.textures.any())
        dirty |= dirty::Textures;
    if (mask.transforms.any())
        dirty |= dirty::Transforms;
    if (mask.material)
        dirty |= dirty::Material;
    if (mask.lights.any() || mask.lightEnables.any())
        dirty |= dirty::Lights;
    if (mask.clipPlanes.any())
        dirty |= dirty::ClipPlanes;
    if (mask.viewport)
        dirty |= dirty::Viewport;
}

void StateDevice::ApplyBlock(const StateBlocks::Place& place, StateVector& to)
{
    std::uint32_t* flat = Flat(to);
    const StateBlockEntry* entries = place.entries;
    for (std::uint32_t i = 0, n = place.count; i < n; ++i)
        flat[entries[i].slot] = entries[i].value;
    if (place.hasRest)
        CopyMasked(place.block->values, to, place.block->rest);
}

void StateDevice::CaptureBlock(const StateVector& from, StateBlock& block)
{
    const std::uint32_t* flat = Flat(from);
    for (StateBlockEntry& e : block.entries)
        e.value = flat[e.slot];
    if (block.hasRest)
        CopyMasked(from, block.values, block.rest);
}

void StateDevice::ReleaseHeld(StateVector& values, const StateMask& mask)
{
    for (std::uint32_t stage = 0; stage < kMaxTextureStages; ++stage)
        if (mask.textures.test(stage))
            Hold<Texture>(values.textures[stage], nullptr);
    if (mask.stream)
        Hold<VertexBuffer>(values.stream, nullptr);
    if (mask.indices)
        Hold<IndexBuffer>(values.indices, nullptr);
}

Result StateDevice::BeginStateBlock()
{
    if (m_Recording)
        return result::InvalidCall;
    m_Recording = std::make_unique<StateBlock>();
    m_Recording->values.SetDefaults(false, 1, 1);
    return result::Ok;
}

Result StateDevice::EndStateBlock(std::uint32_t* token)
{
    if (!token || !m_Recording)
        return result::InvalidCall;
    if (m_Blocks.Full())
    {
        ReleaseHeld(m_Recording->values, m_Recording->mask);
        m_Recording.reset();
        return result::OutOfMemory;
    }
    Seal(*m_Recording);
    // A recorded block is rarely captured: it shares its list with the blocks that list the same.
    *token = m_Blocks.Add(std::move(m_Recording), true);
    return result::Ok;
}

Result StateDevice::ApplyStateBlock(std::uint32_t token)
{
    const StateBlocks::Place* place = m_Blocks.Find(token);
    if (!place || m_Recording)
        return result::InvalidCall;
    ApplyBlock(*place, m_State);
    m_Dirty |= place->dirty;
    return result::Ok;
}

Result StateDevice::CaptureStateBlock(std::uint32_t token)
{
    if (m_Recording)
        return result::InvalidCall;
    StateBlock* block = m_Blocks.Writable(token);
    if (!block)
        return result::InvalidCall;
    CaptureBlock(m_State, *block);
    return result::Ok;
}

Result StateDevice::DeleteStateBlock(std::uint32_t token)
{
    std::unique_ptr<StateBlock> block = m_Blocks.Remove(token);
    if (!block)
        return result::InvalidCall;
    ReleaseHeld(block->values, block->mask);
    return result::Ok;
}

Result StateDevice::CreateStateBlock(StateBlockType type, std::uint32_t* token)
{
    if (!token || m_Recording)
        return result::InvalidCall;
    if (m_Blocks.Full())
        return result::OutOfMemory;
    auto block = std::make_unique<StateBlock>();
    block->values.SetDefaults(false, 1, 1);
    StateMask& mask = block->mask;
    bool all = type == StateBlockType::All;
    if (all || type == StateBlockType::PixelState)
    {
        mask.render.set();
        for (auto& stage : mask.stages)
            stage.set();
    }
    if (all || type == StateBlockType::VertexState)
    {
        mask.render.set();
        mask.lights.set();
        mask.lightEnables.set();
        mask.fvf = true;
    }
    if (all)
    {
        mask.textures.set();
        mask.transforms.set();
        mask.material = mask.viewport = mask.stream = mask.indices = true;
        mask.clipPlanes.set();
    }
    Seal(*block);
    CaptureBlock(m_State, *block);
    // Made to be captured again: it keeps a list of its own.
    *token = m_Blocks.Add(std::move(block), false);
    return result::Ok;
}

Result StateDevice::CheckTextureFormat(Format format)
{
    return TexelBytes(format) ? result::Ok : result::InvalidCall;
}

Result StateDevice::CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                  std::uint32_t usage, Format format, Pool pool, Texture** texture)
{
    if (!texture)
        return result::InvalidCall;
    *texture = nullptr;
    DeviceCaps caps;
    GetDeviceCaps(&caps);
    if (width == 0 || height == 0 || CheckTextureFormat(format) != result::Ok)
        return result::InvalidCall;
    if ((caps.MaxTextureWidth && width > caps.MaxTextureWidth) ||
        (caps.MaxTextureHeight && height > caps.MaxTextureHeight))
        return result::InvalidCall;
    *texture = new Texture(width, height, levels, usage, format, pool);
    return result::Ok;
}

Result StateDevice::CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                                       Pool pool, VertexBuffer** buffer)
{
    if (!buffer || length == 0)
        return result::InvalidCall;
    *buffer = new VertexBuffer(length, usage, fvf, pool);
    return result::Ok;
}

Result StateDevice::CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, Format format, Pool pool,
                                      IndexBuffer** buffer)
{
    if (!buffer || length == 0 || format != Format::INDEX16)
        return result::InvalidCall;
    *buffer = new IndexBuffer(length, usage, pool);
    return result::Ok;
}

Result StateDevice::Check(PrimitiveType type, std::uint32_t primitiveCount) const
{
    if (type < PrimitiveType::PointList || type > PrimitiveType::TriangleFan || primitiveCount == 0)
        return result::InvalidCall;
    return result::Ok;
}

Result StateDevice::SubmitChecked(DrawCall& draw)
{
    draw.fvf = m_State.fvf;
    std::uint32_t size = FvfSize(draw.fvf);
    if (size == 0 || draw.stride < size)
        return result::InvalidCall;
    if (draw.indices)
    {
        std::uint32_t end = draw.firstVertex + draw.vertexCount;
        for (std::uint32_t i = 0; i < draw.indexCount; ++i)
            if (draw.indices[i] < draw.firstVertex || draw.indices[i] >= end)
                return result::InvalidCall;
    }
    return SubmitDraw(draw);
}

Result StateDevice::DrawPrimitive(PrimitiveType type, std::uint32_t startVertex, std::uint32_t primitiveCount)
{
    if (Check(type, primitiveCount) != result::Ok || !m_State.stream || m_State.streamStride == 0 ||
        m_State.stream->IsLocked())
        return result::InvalidCall;
    DrawCall draw;
    draw.type = type;
    draw.primitiveCount = primitiveCount;
    draw.stride = m_State.streamStride;
    draw.vertexCount = VerticesFor(type, primitiveCount);
    std::uint64_t end = (std::uint64_t(startVertex) + draw.vertexCount) * draw.stride;
    if (end > m_State.stream->Size())
        return result::InvalidCall;
    draw.vertices = m_State.stream->Bytes() + std::size_t(startVertex) * draw.stride;
    return SubmitChecked(draw);
}

Result StateDevice::DrawIndexedPrimitive(PrimitiveType type, std::uint32_t minIndex,
                                         std::uint32_t numVertices, std::uint32_t startIndex,
                                         std::uint32_t primitiveCount)
{
    if (Check(type, primitiveCount) != result::Ok || !m_State.stream || !m_State.indices ||
        m_State.streamStride == 0 || m_State.stream->IsLocked() || m_State.indices->IsLocked())
        return result::InvalidCall;
    DrawCall draw;
    draw.type = type;
    draw.primitiveCount = primitiveCount;
    draw.stride = m_State.streamStride;
    draw.indexCount = VerticesFor(type, primitiveCount);
    if ((std::uint64_t(startIndex) + draw.indexCount) * 2 > m_State.indices->Size())
        return result::InvalidCall;
    std::uint64_t end = (std::uint64_t(m_State.baseVertexIndex) + minIndex + numVertices) * draw.stride;
    if (end > m_State.stream->Size())
        return result::InvalidCall;
    draw.vertices = m_State.stream->Bytes() + std::size_t(m_State.baseVertexIndex) * draw.stride;
    draw.firstVertex = minIndex;
    draw.vertexCount = numVertices;
    draw.indices = reinterpret_cast<const std::uint16_t*>(m_State.indices->Bytes()) + startIndex;
    return SubmitChecked(draw);
}

Result StateDevice::DrawPrimitiveUP(PrimitiveType type, std::uint32_t primitiveCount, const void* vertices,
                                    std::uint32_t stride)
{
    if (Check(type, primitiveCount) != result::Ok || !vertices || stride == 0)
        return result::InvalidCall;
    DrawCall draw;
    draw.type = type;
    draw.primitiveCount = primitiveCount;
    draw.stride = stride;
    draw.vertices = static_cast<const std::uint8_t*>(vertices);
    draw.vertexCount = VerticesFor(type, primitiveCount);
    Result r = SubmitChecked(draw);
    SetStreamSource(0, nullptr, 0); // as Direct3D leaves it
    return r;
}

Result StateDevice::DrawIndexedPrimitiveUP(PrimitiveType type, std::uint32_t minIndex,
                                           std::uint32_t numVertices, std::uint32_t primitiveCount,
                                           const void* indices, Format indexFormat, const void* vertices,
                                           std::uint32_t stride)
{
    if (Check(type, primitiveCount) != result::Ok || !vertices || !indices || stride == 0 ||
        indexFormat != Format::INDEX16)
        return result::InvalidCall;
    DrawCall draw;
    draw.type = type;
    draw.primitiveCount = primitiveCount;
    draw.stride = stride;
    draw.vertices = static_cast<const std::uint8_t*>(vertices);
    draw.firstVertex = minIndex;
    draw.vertexCount = numVertices;
    draw.indices = static_cast<const std::uint16_t*>(indices);
    draw.indexCount = VerticesFor(type, primitiveCount);
    Result r = SubmitChecked(draw);
    SetStreamSource(0, nullptr, 0);
    SetIndices(nullptr, 0);
    return r;
}

} // namespace gfx
