// The queue of things drawn after the scene: wire primitives (outlines of bounding boxes and
// spheres, rectangles on the 2D screen) and screen texts. Everything queued in a frame is drawn
// by Flush in a fixed order with a fixed set of states (3D with depth test, 3D without, 2D,
// then texts) and dropped by Clear.
#pragma once

#include "core/singleton.h"
#include "platform/gfx/device.h"

#include <cstdint>
#include <string>
#include <vector>

class CDrawQueue : public tmSingleton<CDrawQueue>
{
  public:
    struct tPointVertex
    {
        float x, y, z, size;
        std::uint32_t colour;
    };
    struct tLineVertex
    {
        float x, y, z;
        std::uint32_t colour;
    };
    // Points, line segments (two vertices each) and triangles (three each).
    struct tPrimitiveGroup
    {
        std::vector<tPointVertex> m_Points;
        std::vector<tLineVertex> m_Lines;
        std::vector<tLineVertex> m_Triangles;
    };
    struct tTextItem
    {
        float x, y, fScaleX, fScaleY;
        std::string strText, strFont;
        std::uint32_t dwColour, dwFlags;
    };

    CDrawQueue();
    virtual ~CDrawQueue() = default;

    // Four 2D segments around {x1, y1, x2, y2}.
    void AddRectangle(const float rect[4]);
    // The twelve edges of {min x, y, z, max x, y, z}.
    void AddBox(const float box[6]);
    // Stacks + 1 horizontal rings of `slices` segments around {centre x, y, z, radius}.
    void AddSphere(const float sphere[4], int slices, int stacks);
    // One text in the current colour; flags as CD3DFont::DrawText takes them.
    void AddText(float x, float y, float scaleX, float scaleY, const std::string& text,
                 const std::string& font, std::uint32_t flags);

    void PushColour() { m_ColourStack.push_back(m_dwColour); }
    void SetColour(std::uint32_t colour) { m_dwColour = colour; }
    // Does nothing on an empty stack.
    void PopColour();

    // Draws everything queued: 3D primitives, 2D primitives, then texts in order.
    void Flush();
    // Drops what is queued; the colour, its stack, the transform and the depth switch stay.
    void Clear();

    gfx::Matrix m_matTransform;
    std::uint32_t m_dwColour = 0xFFFFFFFF;
    std::vector<std::uint32_t> m_ColourStack;
    bool m_bDepthTest = true;
    tPrimitiveGroup m_Depth3D, m_NoDepth3D, m_Group2D;
    std::vector<tTextItem> m_Texts;

  private:
    tLineVertex Transform(float x, float y, float z) const;
    tPrimitiveGroup& Group3D() { return m_bDepthTest ? m_Depth3D : m_NoDepth3D; }
    static void SetPrimitiveStates(gfx::Device* device);
    static void DrawGroup(gfx::Device* device, const tPrimitiveGroup& group);
};
