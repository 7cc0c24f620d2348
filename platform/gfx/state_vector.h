// Everything the device's draws depend on, with Direct3D 8's documented defaults, and the
// record of a state block (the values it holds and which of them it holds).
#pragma once

#include "platform/gfx/resources.h"
#include "platform/gfx/states.h"
#include "platform/gfx/types.h"

#include <bitset>
#include <cstdint>

namespace gfx
{

// Slots of the transforms: world, view, projection, texture 0 to 7.
constexpr std::uint32_t kTransformSlots = 11;
// The slot of a transform type, or -1 for a type the device does not keep.
int TransformSlot(TransformType type);

struct StateVector
{
    std::uint32_t renderStates[kRenderStateCount] = {};
    std::uint32_t stageStates[kMaxTextureStages][kStageStateCount] = {};
    // Bound resources. The device's own vector holds a reference to each; copies handed to
    // tests (a recorded draw's state) do not.
    Texture* textures[kMaxTextureStages] = {};
    Matrix transforms[kTransformSlots];
    Material material;
    Light lights[kMaxLights];
    bool lightSet[kMaxLights] = {};
    bool lightEnabled[kMaxLights] = {};
    float clipPlanes[kMaxClipPlanes][4] = {};
    gfx::Viewport viewport;
    std::uint32_t fvf = 0;
    VertexBuffer* stream = nullptr;
    std::uint32_t streamStride = 0;
    IndexBuffer* indices = nullptr;
    std::uint32_t baseVertexIndex = 0;

    // Direct3D's values for a new or reset device; depth testing is on when the device has an
    // automatic depth buffer. The viewport covers the back buffer.
    void SetDefaults(bool depthBuffer, std::uint32_t width, std::uint32_t height);

    std::uint32_t Render(RenderState state) const { return renderStates[static_cast<std::uint32_t>(state)]; }
    std::uint32_t Stage(std::uint32_t stage, TextureStageState type) const
    {
        return stageStates[stage][static_cast<std::uint32_t>(type)];
    }
    const Matrix& Transform(TransformType type) const { return transforms[TransformSlot(type)]; }
};

// Which states a block holds.
struct StateMask
{
    std::bitset<kRenderStateCount> render;
    std::bitset<kStageStateCount> stages[kMaxTextureStages];
    std::bitset<kMaxTextureStages> textures;
    std::bitset<kTransformSlots> transforms;
    bool material = false;
    std::bitset<kMaxLights> lights, lightEnables;
    std::bitset<kMaxClipPlanes> clipPlanes;
    bool viewport = false, fvf = false, stream = false, indices = false;
};

} // namespace gfx
