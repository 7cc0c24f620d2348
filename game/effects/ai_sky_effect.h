// A drifting sky: on its first tick a regular grid of vertices covering the 640 by 480 frame is
// built into its entity's custom mesh; every tick each vertex takes its colour from a noise
// texture sampled at its texture coordinates plus an offset that scrolls at a constant speed,
// so a slowly moving colour pattern washes over what the mesh draws.
#pragma once

#include "entities/ai.h"
#include "platform/vec.h"

#include <cstdint>

class enXml;
namespace gfx
{
class Texture;
}

class CAISkyEffect : public C_AI
{
  public:
    // The most vertices a grid may have: its indices are 16-bit.
    static constexpr long long kMaxVertices = 65536;

    explicit CAISkyEffect(const enXml* element);
    void Tick() override;
    // The grid of cells over the frame, centred on the origin.
    void BuildGrid();
    // Every vertex's colour from the noise texture's level 0.
    void ColourFromNoise();

    // Whether the sky reads textures of this format: A8R8G8B8, X8R8G8B8, A1R5G5B5, X1R5G5B5,
    // R5G6B5 and L8.
    static bool ReadsFormat(int format);
    // The colour of a texel of level 0 at (column, row) for the texel formats the sky reads;
    // false for another format.
    static bool TexelColour(const std::uint8_t* bits, int pitch, int format, std::uint32_t column,
                            std::uint32_t row, std::uint32_t& colour);
    // The index of a texture coordinate plus offset on an axis of `size` texels: truncated
    // toward zero, then wrapped into 0..size - 1.
    static std::uint32_t TexelIndex(float coordinate, std::uint32_t size);

    gfx::Texture* m_pNoiseTexture = nullptr; // the texture cache's
    int m_iNumCellsX = 10, m_iNumCellsY = 10;
    plat::Vec3 m_vNoiseMoveSpeed{0.0f, 0.0f, 0.0f};
    // The offset, kept small: whole units are taken off in a way that samples the same texels.
    plat::Vec3 m_vNoiseOffset{0.0f, 0.0f, 0.0f};
    bool m_bFirstTick = true;
};
