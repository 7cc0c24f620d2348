// The queue of wire primitives and screen texts drawn after the scene.
#include "render/draw_queue.h"

#include "app/d3d_application.h"
#include "platform/ascii.h"
#include "render/camera_manager.h"
#include "render/d3d_font.h"
#include "render/font_cache.h"

#include <cmath>
#include <cstring>
#include <numbers>

CDrawQueue::CDrawQueue() : m_matTransform(gfx::Matrix::Identity()) {}

CDrawQueue::tLineVertex CDrawQueue::Transform(float x, float y, float z) const
{
    const auto& m = m_matTransform.m;
    return {x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0],
            x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1],
            x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2], m_dwColour};
}

void CDrawQueue::AddRectangle(const float rect[4])
{
    const tLineVertex p[4] = {Transform(rect[0], rect[1], 0), Transform(rect[2], rect[1], 0),
                              Transform(rect[2], rect[3], 0), Transform(rect[0], rect[3], 0)};
    for (int i = 0; i < 4; ++i)
    {
        m_Group2D.m_Lines.push_back(p[i]);
        m_Group2D.m_Lines.push_back(p[(i + 1) % 4]);
    }
}

void CDrawQueue::AddBox(const float box[6])
{
    tLineVertex c[8];
    for (int i = 0; i < 8; ++i) // bit 0: x, bit 1: y, bit 2: z at the maximum
        c[i] = Transform(box[(i & 1) ? 3 : 0], box[(i & 2) ? 4 : 1], box[(i & 4) ? 5 : 2]);
    static constexpr int kEdges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                          {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    std::vector<tLineVertex>& lines = Group3D().m_Lines;
    for (const auto& e : kEdges)
    {
        lines.push_back(c[e[0]]);
        lines.push_back(c[e[1]]);
    }
}

void CDrawQueue::AddSphere(const float sphere[4], int slices, int stacks)
{
    if (slices <= 0 || stacks <= 0)
        return;
    const double pi = std::numbers::pi;
    const float radius = sphere[3];
    std::vector<tLineVertex>& lines = Group3D().m_Lines;
    for (int i = 0; i <= stacks; ++i)
    {
        const double phi = i * pi / stacks;
        const float r = radius * static_cast<float>(std::sin(phi));
        const float y = sphere[1] - radius * static_cast<float>(std::cos(phi));
        tLineVertex previous{};
        for (int j = 0; j <= slices; ++j)
        {
            const double theta = j == slices ? 0.0 : j * 2.0 * pi / slices;
            const tLineVertex p = Transform(sphere[0] + r * static_cast<float>(std::sin(theta)), y,
                                            sphere[2] + r * static_cast<float>(std::cos(theta)));
            if (j > 0)
            {
                lines.push_back(previous);
                lines.push_back(p);
            }
            previous = p;
        }
    }
}

void CDrawQueue::AddText(float x, float y, float scaleX, float scaleY, const std::string& text,
                         const std::string& font, std::uint32_t flags)
{
    m_Texts.push_back({x, y, scaleX, scaleY, text, font, m_dwColour, flags});
}

void CDrawQueue::PopColour()
{
    if (m_ColourStack.empty())
        return;
    m_dwColour = m_ColourStack.back();
    m_ColourStack.pop_back();
}

void CDrawQueue::SetPrimitiveStates(gfx::Device* device)
{
    using TS = gfx::TextureStageState;
    using RS = gfx::RenderState;
    device->SetTextureStageState(0, TS::ColorArg1, gfx::ta::Diffuse);
    device->SetTextureStageState(0, TS::ColorOp, gfx::top::SelectArg1);
    device->SetTextureStageState(0, TS::AlphaArg1, gfx::ta::Diffuse);
    device->SetTextureStageState(0, TS::AlphaOp, gfx::top::SelectArg1);
    device->SetTextureStageState(1, TS::ColorOp, gfx::top::Disable);
    device->SetTextureStageState(1, TS::AlphaOp, gfx::top::Disable);
    gfx::Material material;
    material.Diffuse = {1, 1, 1, 1};
    material.Ambient = {1, 1, 1, 1};
    device->SetMaterial(&material);
    const float pointSize = 3.0f;
    std::uint32_t pointBits;
    static_assert(sizeof pointBits == sizeof pointSize);
    std::memcpy(&pointBits, &pointSize, sizeof pointBits);
    device->SetRenderState(RS::PointSize, pointBits);
    device->SetRenderState(RS::SrcBlend, gfx::blend::SrcAlpha);
    device->SetRenderState(RS::DestBlend, gfx::blend::InvSrcAlpha);
    device->SetRenderState(RS::BlendOp, gfx::blend::OpAdd);
    device->SetRenderState(RS::AlphaBlendEnable, 1);
    gfx::Matrix world = gfx::Matrix::Identity();
    world.m[0][0] = -1.0f; // everything reaches the device with x mirrored
    device->SetTransform(gfx::TransformType::World, &world);
    device->SetRenderState(RS::CullMode, gfx::cull::Ccw);
}

void CDrawQueue::DrawGroup(gfx::Device* device, const tPrimitiveGroup& group)
{
    const std::uint32_t lineFvf = gfx::fvf::Xyz | gfx::fvf::Diffuse;
    if (!group.m_Triangles.empty())
    {
        device->SetVertexShader(lineFvf);
        device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleList,
                                static_cast<std::uint32_t>(group.m_Triangles.size() / 3),
                                group.m_Triangles.data(), sizeof(tLineVertex));
    }
    if (!group.m_Lines.empty())
    {
        device->SetVertexShader(lineFvf);
        device->DrawPrimitiveUP(gfx::PrimitiveType::LineList,
                                static_cast<std::uint32_t>(group.m_Lines.size() / 2), group.m_Lines.data(),
                                sizeof(tLineVertex));
    }
    if (!group.m_Points.empty())
    {
        device->SetVertexShader(gfx::fvf::Xyz | gfx::fvf::PSize | gfx::fvf::Diffuse);
        device->DrawPrimitiveUP(gfx::PrimitiveType::PointList,
                                static_cast<std::uint32_t>(group.m_Points.size()), group.m_Points.data(),
                                sizeof(tPointVertex));
    }
}

void CDrawQueue::Flush()
{
    gfx::Device* device = AppDevice();
    if (device)
    {
        using RS = gfx::RenderState;
        SetPrimitiveStates(device);
        CCameraManager::Instance()->SetTransforms3D(device);
        device->SetRenderState(RS::ZEnable, 1);
        device->SetRenderState(RS::ZWriteEnable, 1);
        DrawGroup(device, m_Depth3D);
        device->SetRenderState(RS::ZEnable, 0);
        device->SetRenderState(RS::ZWriteEnable, 0);
        DrawGroup(device, m_NoDepth3D);

        SetPrimitiveStates(device);
        device->SetRenderState(RS::ZEnable, 0);
        device->SetRenderState(RS::ZWriteEnable, 0);
        device->SetRenderState(RS::CullMode, gfx::cull::None);
        CCameraManager::Instance()->SetTransforms2D(device);
        DrawGroup(device, m_Group2D);
    }

    // Texts: a font is looked up only when the name changes from one item to the next.
    std::string keptName;
    CD3DFont* font = nullptr;
    for (const tTextItem& item : m_Texts)
    {
        if (!plat::EqualsNoCaseAscii(item.strFont, keptName))
        {
            keptName = item.strFont;
            font = CFontCache::Instance()->GetFont(keptName);
        }
        if (font)
            font->DrawText(item.x, item.y, 0.0f, item.fScaleX, item.fScaleY, item.strText, item.dwColour,
                           item.dwFlags);
    }
}

void CDrawQueue::Clear()
{
    for (tPrimitiveGroup* group : {&m_Depth3D, &m_NoDepth3D, &m_Group2D})
    {
        group->m_Points.clear();
        group->m_Lines.clear();
        group->m_Triangles.clear();
    }
    m_Texts.clear();
}
