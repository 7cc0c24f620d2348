// Bitmap fonts: measuring and drawing text with the loaded glyphs.
#include "render/d3d_font.h"

#include "core/split_string.h"
#include "render/camera_manager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

constexpr gfx::Result kOk = gfx::result::Ok;
constexpr gfx::Result kFail = gfx::result::Fail;
constexpr std::uint32_t kFontFvf = gfx::fvf::XyzRhw | gfx::fvf::Diffuse | gfx::fvf::Tex1;
// A draw goes out once the buffer holds more triangles than this (at 100, 300 vertices).
constexpr std::uint32_t kFlushAboveTriangles = 98;

struct FontVertex
{
    float x, y, z, rhw;
    std::uint32_t colour;
    float u, v;
};
static_assert(sizeof(FontVertex) == CD3DFont::kVertexBytes);

} // namespace

float CD3DFont::LineWidth(const std::string& line, float xs) const
{
    float width = 0.0f;
    for (char c : line)
    {
        const tGlyph& g = m_Glyphs[static_cast<std::uint8_t>(c)];
        width += (g.fRight - g.fLeft) * static_cast<float>(m_dwTexWidth) * xs;
    }
    return width;
}

gfx::Result CD3DFont::DrawText(float x, float y, float z, float sx, float sy, const std::string& text,
                               gfx::Color colour, std::uint32_t flags)
{
    if (!m_pd3dDevice || !m_pVB)
        return kFail;
    std::vector<std::string> lines;
    SplitString(text, "\n", lines);
    // Nothing to draw: the device is not touched at all, so every state of the caller stays.
    if (lines.empty())
        return kOk;

    gfx::Device* device = m_pd3dDevice;
    device->CaptureStateBlock(m_dwSavedStateBlock);
    device->ApplyStateBlock(m_dwDrawTextStateBlock);
    device->SetVertexShader(kFontFvf);
    device->SetPixelShader(0);
    device->SetStreamSource(0, m_pVB, kVertexBytes);
    const std::uint32_t filter = (flags & D3DFONT_FILTERED) ? gfx::texf::Linear : gfx::texf::Point;
    device->SetTextureStageState(0, gfx::TextureStageState::MinFilter, filter);
    device->SetTextureStageState(0, gfx::TextureStageState::MagFilter, filter);

    gfx::Viewport viewport;
    device->GetViewport(&viewport);
    const float vw = static_cast<float>(viewport.Width), vh = static_cast<float>(viewport.Height);
    // The reference point through -1..1, in double: in float, y = 50 on the 640 by 480 screen
    // came back as 49.99999 and the line start, rounded down, a whole pixel too high.
    double nx, ny;
    if (CCameraManager::Instance()->IsFixed640x480())
    {
        nx = x / 320.0 - 1.0;
        ny = y / 240.0 - 1.0;
    }
    else
    {
        const double halfW = std::max<std::uint32_t>(viewport.Width / 2, 1);
        const double halfH = std::max<std::uint32_t>(viewport.Height / 2, 1);
        nx = x / halfW - 1.0;
        ny = y / halfH - 1.0;
    }
    const float px = static_cast<float>((nx + 1.0) * viewport.Width / 2.0);
    const float py = static_cast<float>((ny + 1.0) * viewport.Height / 2.0);

    const float xs = sx * vw / (m_fXResFactor * 640.0f);
    const float ys = sy * vh / (m_fYResFactor * 480.0f);
    const float glyphHeight = static_cast<float>(m_dwHeight) * ys;
    const float pitch = (static_cast<float>(m_dwHeight) + m_fLineSpacing) * ys;
    const float n = static_cast<float>(lines.size());
    const float block = (n * static_cast<float>(m_dwHeight) + (n - 1.0f) * m_fLineSpacing) * ys;
    const float texW = static_cast<float>(m_dwTexWidth), texH = static_cast<float>(m_dwTexHeight);

    std::uint8_t* bytes = nullptr;
    m_pVB->Lock(0, 0, &bytes, gfx::lock::Discard);
    auto* vertices = reinterpret_cast<FontVertex*>(bytes);
    std::uint32_t triangles = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const std::string& line = lines[i];
        const float fi = static_cast<float>(i);
        float baseline;
        if (flags & D3DFONT_CENTERED_Y)
            baseline = py - block / 2.0f + glyphHeight + fi * pitch;
        else if (flags & D3DFONT_ALIGN_TOP)
            baseline = py + glyphHeight + fi * pitch;
        else
            baseline = py - (n - 1.0f - fi) * pitch;
        float start = px;
        const std::uint32_t align = flags & (D3DFONT_CENTERED_X | D3DFONT_ALIGN_RIGHT);
        if (align == D3DFONT_ALIGN_RIGHT)
            start = px - LineWidth(line, xs);
        else if (align != 0)
            start = px - LineWidth(line, xs) / 2.0f;
        if (!(flags & D3DFONT_PIXELMISALIGNED))
        {
            start = std::floor(start);
            baseline = std::floor(baseline);
        }
        float pen = start;
        for (char ch : line)
        {
            const std::uint8_t c = static_cast<std::uint8_t>(ch);
            const tGlyph& g = m_Glyphs[c];
            const float w = (g.fRight - g.fLeft) * texW * xs;
            const float down = g.fDescent * texH * ys;
            const float up = (g.fBottom - g.fTop) * texH * ys - down;
            if (c != ' ' && vertices)
            {
                const float l = pen, r = pen + w, t = baseline - up, b = baseline + down;
                FontVertex* v = vertices + triangles * 3;
                v[0] = {l, b, z, 1.0f, colour, g.fLeft, g.fBottom};
                v[1] = {l, t, z, 1.0f, colour, g.fLeft, g.fTop};
                v[2] = {r, b, z, 1.0f, colour, g.fRight, g.fBottom};
                v[3] = {r, t, z, 1.0f, colour, g.fRight, g.fTop};
                v[4] = {r, b, z, 1.0f, colour, g.fRight, g.fBottom};
                v[5] = {l, t, z, 1.0f, colour, g.fLeft, g.fTop};
                triangles += 2;
                if (triangles > kFlushAboveTriangles)
                {
                    m_pVB->Unlock();
                    device->DrawPrimitive(gfx::PrimitiveType::TriangleList, 0, triangles);
                    triangles = 0;
                    bytes = nullptr;
                    m_pVB->Lock(0, 0, &bytes, gfx::lock::Discard);
                    vertices = reinterpret_cast<FontVertex*>(bytes);
                }
            }
            pen += w;
        }
    }
    m_pVB->Unlock();
    if (triangles > 0)
        device->DrawPrimitive(gfx::PrimitiveType::TriangleList, 0, triangles);
    device->ApplyStateBlock(m_dwSavedStateBlock);
    return kOk;
}

CD3DFont::tExtent CD3DFont::GetTextExtent(const std::string& text, float sx, float sy) const
{
    std::vector<std::string> lines;
    SplitString(text, "\n", lines);
    tExtent extent;
    if (lines.empty())
        return extent;
    const float xs = sx * 640.0f / (m_fXResFactor * 640.0f);
    for (const std::string& line : lines)
        extent.fWidth = std::max(extent.fWidth, LineWidth(line, xs));
    const float n = static_cast<float>(lines.size());
    extent.fHeight = (n * static_cast<float>(m_dwHeight) + (n - 1.0f) * m_fLineSpacing) * sy * 480.0f /
                     (m_fYResFactor * 480.0f);
    return extent;
}
