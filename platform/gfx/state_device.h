// The part of gfx::Device that every implementation shares: the state vector and its setters
// and getters, state blocks, resource creation and the checking of draw calls. A draw that
// passes its checks reaches the implementation's SubmitDraw as a DrawCall; the implementation
// reads the state from State() and learns what changed from the dirty bits.
#pragma once

#include "platform/gfx/device.h"
#include "platform/gfx/state_vector.h"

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
    std::uint32_t StateBlockCount() const { return m_LiveBlocks; }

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
    // A render or stage state a block holds, with its value. `slot` numbers the render states,
    // then the stages' states (see Flat).
    struct Entry
    {
        std::uint16_t slot;
        std::uint32_t value;
    };
    // What a block records. Once it is complete (its mask no longer changes), the render and
    // stage states it holds are listed in `entries`, each with its value, side by side: applying
    // a block touches one short array instead of scattered slots of a whole state vector (a
    // frame applies a block per model).
    struct Block
    {
        std::vector<Entry> entries;
        std::uint32_t dirty = 0; // the state the device's draws must take up again after it
        bool hasRest = false;    // it holds more than render and stage states
        StateMask rest;          // what it holds apart from the listed states (`values` has them)
        StateMask mask;
        StateVector values;
        void Seal();
    };
    // A token's place. A token is its place's index + 1 in the low bits and the place's use count
    // in the high ones, so that finding a block is an index and a comparison, and the token of a
    // deleted block stays unknown when its place is reused. What an apply reads is here, copied
    // from the block, so that it reads the places' array and the block's entries and nothing else.
    struct Place
    {
        Entry* entries = nullptr;
        std::uint32_t count = 0;
        std::uint32_t token = 0; // 0 while free
        std::uint32_t dirty = 0;
        std::uint32_t uses = 0; // blocks that had the place
        bool hasRest = false;
        std::unique_ptr<Block> block;
    };
    static constexpr std::uint32_t kPlaceBits = 20;
    static constexpr std::uint32_t kPlaceMask = (1u << kPlaceBits) - 1;
    // The place of a live block's token, or null.
    Place* Find(std::uint32_t token)
    {
        const std::uint32_t index = (token & kPlaceMask) - 1; // 0 wraps around, past the end
        if (index >= m_Blocks.size() || m_Blocks[index].token != token)
            return nullptr;
        return &m_Blocks[index];
    }
    // Stores a sealed block in a free place (the most recently freed first); its token, or 0
    // when every place is taken.
    std::uint32_t AddBlock(std::unique_ptr<Block> block);
    // The render states and then each stage's states of a vector, as one array.
    static std::uint32_t* Flat(StateVector& v) { return v.renderStates; }
    static const std::uint32_t* Flat(const StateVector& v) { return v.renderStates; }
    // The vector that setters write: the block being recorded, or the device's.
    StateVector& Target(std::uint32_t dirtyBit);
    StateMask* Recording() { return m_Recording ? &m_Recording->mask : nullptr; }
    Result Check(PrimitiveType type, std::uint32_t primitiveCount) const;
    // Copies the masked states from one vector to another, moving references.
    static void CopyMasked(const StateVector& from, StateVector& to, const StateMask& mask);
    // A block's states into a vector, and a vector's into the block.
    static void ApplyBlock(const Place& place, StateVector& to);
    static void CaptureBlock(const StateVector& from, Place& place);
    static void ReleaseHeld(StateVector& values, const StateMask& mask);
    Result SubmitChecked(DrawCall& draw);

    StateVector m_State;
    std::unique_ptr<Block> m_Recording;
    std::vector<Place> m_Blocks;
    std::vector<std::uint32_t> m_FreePlaces; // indices into m_Blocks
    std::uint32_t m_LiveBlocks = 0;
};

} // namespace gfx
