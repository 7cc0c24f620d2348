// The part of gfx::Device that every implementation shares: the state vector and its setters
// and getters, state blocks, resource creation and the checking of draw calls. A draw that
// passes its checks reaches the implementation's SubmitDraw as a DrawCall; the implementation
// reads the state from State() and learns what changed from the dirty bits.
#pragma once

#include "platform/gfx/device.h"
#include "platform/gfx/state_blocks.h"
#include "platform/gfx/state_vector.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace gfx
{

// One checked draw: the vertices it reads are vertices[firstVertex .. firstVertex + vertexCount)
// (each `stride` bytes, format `fvf`); indices, when present, are relative to `vertices`.
struct DrawCall
{
    PrimitiveType type = PrimitiveType::TriangleList;
    std::uint32_t primitiveCount = 0;
    std::uint32_t fvf = 0;
    std::uint32_t stride = 0;
    const std::uint8_t* vertices = nullptr;
    std::uint32_t firstVertex = 0, vertexCount = 0;
    const std::uint16_t* indices = nullptr; // null: vertices in order
    std::uint32_t indexCount = 0;
};

// Bytes of one vertex of the format; 0 for a format without a position.
std::uint32_t FvfSize(std::uint32_t fvf);
// Vertices (or indices) that a primitive count of the type uses.
std::uint32_t VerticesFor(PrimitiveType type, std::uint32_t primitiveCount);

namespace dirty
{
constexpr std::uint32_t Render = 0x1, Stages = 0x2, Textures = 0x4, Transforms = 0x8, Lights = 0x10,
                        Material = 0x20, ClipPlanes = 0x40, Viewport = 0x80, All = 0xFF;
}

class StateDevice : public Device
{
  public:
    Result SetRenderState(RenderState state, std::uint32_t value) override;
    Result GetRenderState(RenderState state, std::uint32_t* value) override;
    Result SetTextureStageState(std::uint32_t stage, TextureStageState type, std::uint32_t value) override;
    Result GetTextureStageState(std::uint32_t stage, TextureStageState type, std::uint32_t* value) override;
    Result SetTransform(TransformType type, const Matrix* matrix) override;
    Result GetTransform(TransformType type, Matrix* matrix) override;
    Result MultiplyTransform(TransformType type, const Matrix* matrix) override;
    Result SetTexture(std::uint32_t stage, Texture* texture) override;
    Result GetTexture(std::uint32_t stage, Texture** texture) override;
    Result SetMaterial(const Material* material) override;
    Result GetMaterial(Material* material) override;
    Result SetLight(std::uint32_t index, const Light* light) override;
    Result GetLight(std::uint32_t index, Light* light) override;
    Result LightEnable(std::uint32_t index, bool enable) override;
    Result GetLightEnable(std::uint32_t index, bool* enable) override;
    Result SetClipPlane(std::uint32_t index, const float* plane) override;
    Result GetClipPlane(std::uint32_t index, float* plane) override;
    Result SetViewport(const Viewport* viewport) override;
    Result GetViewport(Viewport* viewport) override;
    Result SetVertexShader(std::uint32_t fvf) override;
    Result GetVertexShader(std::uint32_t* fvf) override;
    Result SetPixelShader(std::uint32_t handle) override;
    Result SetStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t stride) override;
    Result SetIndices(IndexBuffer* buffer, std::uint32_t baseVertexIndex) override;

    Result BeginStateBlock() override;
    Result EndStateBlock(std::uint32_t* token) override;
    Result ApplyStateBlock(std::uint32_t token) override;
    Result CaptureStateBlock(std::uint32_t token) override;
    Result DeleteStateBlock(std::uint32_t token) override;
    Result CreateStateBlock(StateBlockType type, std::uint32_t* token) override;

    Result CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                         Format format, Pool pool, Texture** texture) override;
    Result CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, Pool pool,
                              VertexBuffer** buffer) override;
    Result CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, Format format, Pool pool,
                             IndexBuffer** buffer) override;

    Result DrawPrimitive(PrimitiveType type, std::uint32_t startVertex,
                         std::uint32_t primitiveCount) override;
    Result DrawIndexedPrimitive(PrimitiveType type, std::uint32_t minIndex, std::uint32_t numVertices,
                                std::uint32_t startIndex, std::uint32_t primitiveCount) override;
    Result DrawPrimitiveUP(PrimitiveType type, std::uint32_t primitiveCount, const void* vertices,
                           std::uint32_t stride) override;
    Result DrawIndexedPrimitiveUP(PrimitiveType type, std::uint32_t minIndex, std::uint32_t numVertices,
                                  std::uint32_t primitiveCount, const void* indices, Format indexFormat,
                                  const void* vertices, std::uint32_t stride) override;

    const StateVector& State() const { return m_State; }
    std::uint32_t StateBlockCount() const { return m_Blocks.Count(); }
    // The lists of states that several blocks share (see StateBlocks).
    std::size_t SharedStateListCount() const { return m_Blocks.SharedListCount(); }

  protected:
    StateDevice() = default;
    ~StateDevice() override;

    // Direct3D's defaults for a new or reset device, with the back buffer's size.
    void ResetState(bool depthBuffer, std::uint32_t width, std::uint32_t height);
    virtual Result SubmitDraw(const DrawCall& draw) = 0;
    // Textures are made here; a device may attach its own object to each.
    virtual Result CheckTextureFormat(Format format);

    std::uint32_t m_Dirty = dirty::All;

  private:
    // Completes a block: lists its render and stage states with their values (applying it then
    // touches one short array instead of scattered slots of a whole state vector), and works out
    // what else it holds and the dirty bits it sets.
    static void Seal(StateBlock& block);
    // The render states and then each stage's states of a vector, as one array.
    static std::uint32_t* Flat(StateVector& v) { return v.renderStates; }
    static const std::uint32_t* Flat(const StateVector& v) { return v.renderStates; }
    // The vector that setters write: the block being recorded, or the device's.
    StateVector& Target(std::uint32_t dirtyBit);
    StateMask* Recording() { return m_Recording ? &m_Recording->mask : nullptr; }
    Result Check(PrimitiveType type, std::uint32_t primitiveCount) const;
    // Copies the masked states from one vector to another, moving references.
    static void CopyMasked(const StateVector& from, StateVector& to, const StateMask& mask);
    // A block's states into a vector, and a vector's into a block (which lists its own).
    static void ApplyBlock(const StateBlocks::Place& place, StateVector& to);
    static void CaptureBlock(const StateVector& from, StateBlock& block);
    static void ReleaseHeld(StateVector& values, const StateMask& mask);
    Result SubmitChecked(DrawCall& draw);

    StateVector m_State;
    std::unique_ptr<StateBlock> m_Recording;
    StateBlocks m_Blocks;
};

} // namespace gfx
