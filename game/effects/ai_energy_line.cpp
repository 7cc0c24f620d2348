#include "game/effects/ai_energy_line.h"

#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/line2d.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "game/field/seconds_to_ticks.h"
#include "platform/random.h"
#include "render/model.h"
#include "render/texture_cache.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace
{
const CNameAtom kLineWidth("fLineWidth"), kNumAdditionalPoints("iNumAdditionalPoints"),
    kDeviation("fAdditionalPointsDeviation"), kNumSubSegments("iNumOfSubSegments"), kTexture("sTexture"),
    kFrontSpeed("fFrontSpeed"), kFrontSize("fFrontSize"), kBackFrontDelay("fBackFrontDelay");

plat::Vec2 Add(plat::Vec2 a, plat::Vec2 b) { return {a.x + b.x, a.y + b.y}; }
plat::Vec2 Sub(plat::Vec2 a, plat::Vec2 b) { return {a.x - b.x, a.y - b.y}; }
plat::Vec2 Scale(plat::Vec2 a, float k) { return {a.x * k, a.y * k}; }
plat::Vec2 Mid(plat::Vec2 a, plat::Vec2 b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }

plat::Vec2 Lerp(plat::Vec2 a, plat::Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// The cubic Bezier through p0 and p3 with control points c1 and c2, at t, by repeated
// interpolation: where all four points are one, every sample is exactly that point.
plat::Vec2 Bezier(plat::Vec2 p0, plat::Vec2 c1, plat::Vec2 c2, plat::Vec2 p3, float t)
{
    const plat::Vec2 a = Lerp(p0, c1, t), b = Lerp(c1, c2, t), c = Lerp(c2, p3, t);
    return Lerp(Lerp(a, b, t), Lerp(b, c, t), t);
}

CModel::tCustomVertex Corner(plat::Vec2 p, float u, float v)
{
    CModel::tCustomVertex vertex;
    vertex.x = p.x;
    vertex.y = p.y;
    vertex.z = 0.0f;
    vertex.nx = 0.0f;
    vertex.ny = 0.0f;
    vertex.nz = 1.0f;
    vertex.color = 0;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}
} // namespace

CAIEnergyLine::CAIEnergyLine(const enXml* element)
{
    if (!element)
        return;
    element->GetFloatValue(kLineWidth, m_fLineWidth);
    element->GetIntValue(kNumAdditionalPoints, m_iNumAdditionalPoints);
    element->GetFloatValue(kDeviation, m_fDeviation);
    element->GetIntValue(kNumSubSegments, m_iNumSubSegments);
    std::string texture;
    if (element->GetStringValue(kTexture, texture))
        m_pTexture = CTextureCache::Instance()->LoadTexture(
            ResolveRelativePath(texture, element->GetFileName()), gfx::kDefault, gfx::kDefault, 0, 0,
            gfx::Format::Unknown, gfx::Pool::Managed, CTextureCache::kFilterLinearDither, gfx::kDefault, 0,
            nullptr, nullptr);
    element->GetFloatValue(kFrontSpeed, m_fFrontSpeed);
    element->GetFloatValue(kFrontSize, m_fFrontSize);
    float seconds = 0.0f;
    if (element->GetFloatValue(kBackFrontDelay, seconds))
        m_iBackDelay = SecondsToTicks(seconds);
    m_iBackDelayLeft = m_iBackDelay;
}

std::vector<plat::Vec2> CAIEnergyLine::PathPoints(const plat::Vec2& start, const plat::Vec2& end) const
{
    const CLine2D line(start, end);
    const plat::Vec2 normal{line.nx, line.ny};
    // Offsets run from -deviation to +deviation in steps of 0.01; the count of steps is taken
    // in 64 bits, as a wide deviation times 32767 leaves the range of int.
    const long long steps = static_cast<long long>(TruncateToInt(static_cast<double>(m_fDeviation) * 200.0)) + 1;
    std::vector<plat::Vec2> points;
    points.reserve(static_cast<std::size_t>(std::max(m_iNumAdditionalPoints, 0)) + 2);
    points.push_back(start);
    for (int i = 1; i <= m_iNumAdditionalPoints; ++i)
    {
        const float f = static_cast<float>(i) / static_cast<float>(m_iNumAdditionalPoints + 1);
        const long long k = static_cast<long long>(plat::Random()) * steps / 32768;
        const float d = static_cast<float>(k) * 0.01f - m_fDeviation;
        points.push_back(Add(Add(start, Scale(Sub(end, start), f)), Scale(normal, d)));
    }
    points.push_back(end);
    return points;
}

void CAIEnergyLine::BuildStrip()
{
    CModel* model = m_pOwner->m_pModel.get();
    if (!model || !model->m_pCustomMesh)
    {
        CDebugLog::Instance()->Print(1, "Warning! CAIEnergyLine: Should be applied to custom mesh. Skipping.");
        m_pOwner->Kill();
        return;
    }
    CModel::tCustomMesh& mesh = *model->m_pCustomMesh;
    mesh.m_pTexture = m_pTexture;
    mesh.m_Vertices.clear();
    mesh.m_Indices.clear();

    gfx::Matrix& local = m_pOwner->m_mLocal;
    const plat::Vec2 start{local.m[3][0], local.m[3][1]};
    const plat::Vec2 end{start.x + local.m[0][0], start.y + local.m[0][1]};
    const float depth = local.m[3][2];
    local = gfx::Matrix::Identity();
    local.m[3][2] = depth;

    const long long spans = static_cast<long long>(std::max(m_iNumAdditionalPoints, 0)) + 1;
    const long long vertices = m_iNumSubSegments > 0 ? spans * m_iNumSubSegments * 4 : 0;
    if (vertices > kMaxVertices)
    {
        CDebugLog::Instance()->Print(1, "Warning! CAIEnergyLine: a strip of %lld vertices is too long. Skipping.",
                                     vertices);
        return;
    }

    if (m_iNumSubSegments <= 0)
        return; // no strip: the line ends on its next tick
    const std::vector<plat::Vec2> p = PathPoints(start, end);
    const int last = static_cast<int>(p.size()) - 1; // spans
    mesh.m_Vertices.reserve(static_cast<std::size_t>(vertices));
    mesh.m_Indices.reserve(static_cast<std::size_t>(vertices / 4 * 6));
    const float h = 1.0f / static_cast<float>(m_iNumSubSegments);
    const float w = m_fLineWidth / 2.0f;
    plat::Vec2 cornerLow{}, cornerHigh{};
    bool first = true;
    for (int i = 0; i < last; ++i)
    {
        plat::Vec2 c1{}, c2{};
        if (last == 1)
        {
            c1 = Add(p[0], Scale(Sub(p[1], p[0]), 1.0f / 3.0f));
            c2 = Sub(p[1], Scale(Sub(p[1], p[0]), 1.0f / 3.0f));
        }
        else
        {
            if (i > 0)
                c1 = Add(p[i], Scale(Sub(p[i + 1], p[i - 1]), 1.0f / 6.0f));
            if (i < last - 1)
                c2 = Sub(p[i + 1], Scale(Sub(p[i + 2], p[i]), 1.0f / 6.0f));
            if (i == 0)
                c1 = Mid(p[i], c2);
            if (i == last - 1)
                c2 = Mid(p[i + 1], c1);
        }
        plat::Vec2 a = p[i];
        for (int j = 1; j <= m_iNumSubSegments; ++j)
        {
            const plat::Vec2 b = Bezier(p[i], c1, c2, p[i + 1], static_cast<float>(j) * h);
            const CLine2D segment(a, b);
            const plat::Vec2 n{segment.nx * w, segment.ny * w};
            if (first)
            {
                cornerLow = Sub(a, n);
                cornerHigh = Add(a, n);
                first = false;
            }
            const plat::Vec2 nextLow = Sub(b, n), nextHigh = Add(b, n);
            const std::uint16_t base = static_cast<std::uint16_t>(mesh.m_Vertices.size());
            const float u0 = static_cast<float>(j - 1) * h, u1 = static_cast<float>(j) * h;
            mesh.m_Vertices.push_back(Corner(cornerLow, u0, 0.0f));
            mesh.m_Vertices.push_back(Corner(cornerHigh, u0, 1.0f));
            mesh.m_Vertices.push_back(Corner(nextLow, u1, 0.0f));
            mesh.m_Vertices.push_back(Corner(nextHigh, u1, 1.0f));
            for (const int k : {0, 1, 3, 3, 2, 0})
                mesh.m_Indices.push_back(static_cast<std::uint16_t>(base + k));
            cornerLow = nextLow;
            cornerHigh = nextHigh;
            a = b;
        }
    }
}

float CAIEnergyLine::Brightness(float s) const
{
    float b;
    if (s >= m_fFront)
        b = 0.0f;
    else if (s >= m_fFront - m_fFrontSize)
        b = (m_fFront - s) / m_fFrontSize;
    else
        b = 1.0f;
    if (s >= m_fBack + m_fFrontSize)
        return std::clamp(b, 0.0f, 1.0f);
    if (s >= m_fBack)
        return std::clamp((s - m_fBack) / m_fFrontSize, 0.0f, 1.0f);
    return 0.0f;
}

void CAIEnergyLine::Tick()
{
    if (!m_pOwner)
        return;
    if (m_bFirstTick)
    {
        m_bFirstTick = false;
        BuildStrip();
        return;
    }
    CModel* model = m_pOwner->m_pModel.get();
    if (!model || !model->m_pCustomMesh)
        return;
    std::vector<CModel::tCustomVertex>& vertices = model->m_pCustomMesh->m_Vertices;
    if (vertices.size() < 4)
    {
        m_pOwner->Kill();
        return;
    }

    m_fFront += m_fFrontSpeed;
    if (m_iBackDelayLeft >= 0)
        --m_iBackDelayLeft;
    if (m_iBackDelayLeft >= 0)
        m_fBack = -m_fFrontSpeed;
    else
        m_fBack += m_fFrontSpeed;

    const std::size_t pairs = vertices.size() / 2;
    for (std::size_t k = 0; k < pairs; ++k)
    {
        const float s = static_cast<float>(k) / static_cast<float>(pairs - 1);
        const std::uint32_t grey = static_cast<std::uint32_t>(Brightness(s) * 255.0f);
        const std::uint32_t colour = 0xFF000000u | grey << 16 | grey << 8 | grey;
        vertices[2 * k].color = colour;
        vertices[2 * k + 1].color = colour;
    }

    if (m_fBack >= 1.0f)
        m_pOwner->Kill();
}
