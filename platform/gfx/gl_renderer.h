// Draws checked draw calls with OpenGL: the fixed-function programs (one for each combination of
// texture stages, specular sum and alpha test in use, made on first use), the stream buffers the
// vertices and indices are copied into, textures uploaded from their memory copies, and the
// GL state that render states map to. Lives inside the OpenGL device, with its context current.
#pragma once

#include "platform/gfx/gl_shaders.h"
#include "platform/gfx/gl_stream_buffer.h"
#include "platform/gfx/state_device.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace gfx
{

class GlRenderer
{
  public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and makes the buffers; false (with a log line) when GL refuses.
    bool Init();
    // Draws into the bound back buffer of the given height. `changed` holds the dirty bits of
    // the state since the last draw.
    void Draw(const StateVector& state, std::uint32_t changed, const DrawCall& draw,
              std::uint32_t backBufferHeight);
    // Forgets what was last applied, so that the next draw sets everything.
    void Invalidate() { m_Valid = false; }
    // Buffer storage made for the streams of vertices and indices since `Init`.
    int StreamStorageMade() const
    {
        return (m_Vertices ? m_Vertices->StorageMade() : 0) + (m_Indices ? m_Indices->StorageMade() : 0);
    }
    // Gives the texture its GL object (no GL work yet), so that a write to it is told to the
    // hook below even before it is first drawn.
    void Attach(Texture* texture);
    // Called with the texture's object when a texture this renderer has drawn, or that was
    // attached, is about to be written.
    void SetBeforeTextureWrite(std::function<void(const DeviceObject*)> hook)
    {
        *m_BeforeTextureWrite = std::move(hook);
    }

  private:
    struct Uniforms;
    struct Program;
    // The program of the state's fragment work, made on first use; null when GL refuses it.
    Program* ProgramFor(const FixedFragmentState& state);
    void ApplyRenderStates(const StateVector& state);
    void ApplyTransforms(const StateVector& state, std::uint32_t backBufferHeight);
    void ApplyLights(const StateVector& state);
    void ApplyMaterial(const StateVector& state);
    void ApplyStages(const StateVector& state);
    void ApplyTextures(const StateVector& state);
    void ApplyClipPlanes(const StateVector& state);
    void ApplyFormat(std::uint32_t fvf, std::uint32_t stride, std::uint32_t baseOffset);
    void DeletePending();

    std::map<FixedFragmentState, std::unique_ptr<Program>> m_Programs;
    Program* m_Program = nullptr; // the one in use
    const Uniforms* m_Uniforms = nullptr; // its uniforms
    FixedFragmentState m_ProgramState;
    std::uint32_t m_VertexShader = 0;
    std::uint32_t m_VertexArray = 0;
    std::unique_ptr<GlStreamBuffer> m_Vertices, m_Indices; // the draws' vertices and indices
    std::uint32_t m_LastFvf = 0xFFFFFFFF;
    std::uint32_t m_BoundNames[3] = {}; // the texture bound on each unit
    bool m_Valid = false;
    // Texture names whose textures were released, deleted at the next draw (a texture may be
    // released while another context, or none, is current).
    std::shared_ptr<std::vector<std::uint32_t>> m_PendingDeletes =
        std::make_shared<std::vector<std::uint32_t>>();
    std::shared_ptr<std::function<void(const DeviceObject*)>> m_BeforeTextureWrite =
        std::make_shared<std::function<void(const DeviceObject*)>>();
};

} // namespace gfx
