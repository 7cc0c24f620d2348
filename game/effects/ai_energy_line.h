// One flash of energy between two points: on its first tick a textured strip, bent a little at
// random and smoothed into a Bezier spline, is built into its entity's custom mesh; then a
// bright front runs along it from start to end, a fading back follows after a delay, and when
// the back has passed the end the entity kills itself. The creator places the line through the
// entity's local matrix: its translation is the start, start plus its x axis the end.
#pragma once

#include "entities/ai.h"
#include "platform/vec.h"

#include <vector>

class enXml;
namespace gfx
{
class Texture;
}

class CAIEnergyLine : public C_AI
{
  public:
    // The most vertices a strip may have: its indices are 16-bit.
    static constexpr long long kMaxVertices = 65536;

    explicit CAIEnergyLine(const enXml* element);
    void Tick() override;
    // The strip from the placement, into the custom mesh; the placement then drops to its depth.
    void BuildStrip();

    float m_fLineWidth = 10.0f;
    int m_iNumAdditionalPoints = 2;
    float m_fDeviation = 10.0f;
    int m_iNumSubSegments = 10;
    gfx::Texture* m_pTexture = nullptr; // the texture cache's
    float m_fFrontSpeed = 0.05f;
    float m_fFrontSize = 0.1f;
    int m_iBackDelay = 100;

    float m_fFront = 0.0f, m_fBack = 0.0f;
    bool m_bFirstTick = true;

    // The path through the jittered points from `start` to `end`.
    std::vector<plat::Vec2> PathPoints(const plat::Vec2& start, const plat::Vec2& end) const;
    // The brightness 0..1 of the vertex pair at `s` (0 at the start, 1 at the end).
    float Brightness(float s) const;

  private:
    int m_iBackDelayLeft = 100;
};
