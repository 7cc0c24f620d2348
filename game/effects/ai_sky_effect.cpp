#include "game/effects/ai_sky_effect.h"

#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "platform/gfx/resources.h"
#include "render/model.h"
#include "render/texture_cache.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{
const CNameAtom kNoiseTexture("sNoiseTexture"), kNumCellsX("iNumCellsX"), kNumCellsY("iNumCellsY"),
    kNoiseMoveSpeed("p3NoiseMoveSpeed");

// Takes whole units off an offset while keeping, for every texture coordinate in 0..1, the sign
// of coordinate plus offset and its fraction, so the truncated index stays the same: an offset
// of 1 or more stays in 1..2, one of -1 or less in -2..-1.
float WrapOffset(float offset)
{
    if (offset >= 2.0f)
        return 1.0f + (offset - std::floor(offset));
    if (offset <= -2.0f)
        return -1.0f - (std::ceil(offset) - offset);
    return offset;
}
} // namespace

CAISkyEffect::CAISkyEffect(const enXml* element)
{
    if (!element)
        return;
    std::string texture;
    if (element->GetStringValue(kNoiseTexture, texture))
        m_pNoiseTexture = CTextureCache::Instance()->LoadTexture(
            ResolveRelativePath(texture, element->GetFileName()), gfx::kDefault, gfx::kDefault, 0, 0,
            gfx::Format::Unknown, gfx::Pool::Managed, CTextureCache::kFilterLinearDither, gfx::kDefault, 0,
            nullptr, nullptr);
    element->GetIntValue(kNumCellsX, m_iNumCellsX);
    element->GetIntValue(kNumCellsY, m_iNumCellsY);
    element->GetVector3Value(kNoiseMoveSpeed, m_vNoiseMoveSpeed);
}

void CAISkyEffect::Tick()
{
    if (!m_pOwner)
        return;
    if (m_bFirstTick)
    {
        BuildGrid();
        m_bFirstTick = false;
    }
    m_vNoiseOffset.x = WrapOffset(m_vNoiseOffset.x + m_vNoiseMoveSpeed.x);
    m_vNoiseOffset.y = WrapOffset(m_vNoiseOffset.y + m_vNoiseMoveSpeed.y);
    m_vNoiseOffset.z += m_vNoiseMoveSpeed.z;
    ColourFromNoise();
}

void CAISkyEffect::BuildGrid()
{
    CModel* model = m_pOwner->m_pModel.get();
    if (!model)
        return;
    if (!model->m_pCustomMesh)
    {
        CDebugLog::Instance()->Print(2, "CAISkyEffect works only with custom mesh.");
        return;
    }
    CModel::tCustomMesh& mesh = *model->m_pCustomMesh;
    mesh.m_Vertices.clear();
    mesh.m_Indices.clear();
    if (m_iNumCellsX <= 0 || m_iNumCellsY <= 0)
        return; // no cells, nothing to draw
    const long long columns = static_cast<long long>(m_iNumCellsX) + 1;
    const long long rows = static_cast<long long>(m_iNumCellsY) + 1;
    if (columns * rows > kMaxVertices)
    {
        CDebugLog::Instance()->Print(2, "CAISkyEffect: a grid of %d by %d cells needs more than %lld vertices.",
                                     m_iNumCellsX, m_iNumCellsY, kMaxVertices);
        return;
    }

    mesh.m_Vertices.reserve(static_cast<std::size_t>(columns * rows));
    for (int i = 0; i <= m_iNumCellsY; ++i)
        for (int j = 0; j <= m_iNumCellsX; ++j)
        {
            CModel::tCustomVertex v;
            v.x = static_cast<float>(j) * 640.0f / static_cast<float>(m_iNumCellsX) - 320.0f;
            v.y = static_cast<float>(i) * 480.0f / static_cast<float>(m_iNumCellsY) - 240.0f;
            v.z = 0.0f;
            v.nx = 0.0f;
            v.ny = 0.0f;
            v.nz = 1.0f;
            v.color = 0xFFFFFFFF;
            v.u = static_cast<float>(j) / static_cast<float>(m_iNumCellsX);
            v.v = static_cast<float>(i) / static_cast<float>(m_iNumCellsY);
            mesh.m_Vertices.push_back(v);
        }
    const int w = m_iNumCellsX + 1;
    mesh.m_Indices.reserve(static_cast<std::size_t>(m_iNumCellsX) * m_iNumCellsY * 6);
    for (int i = 0; i < m_iNumCellsY; ++i)
        for (int j = 0; j < m_iNumCellsX; ++j)
        {
            const int a = i * w + j, b = (i + 1) * w + j;
            for (const int index : {a, a + 1, b, b, a + 1, b + 1})
                mesh.m_Indices.push_back(static_cast<std::uint16_t>(index));
        }
}

std::uint32_t CAISkyEffect::TexelIndex(float coordinate, std::uint32_t size)
{
    // A value that is not a finite number samples index 0.
    if (!std::isfinite(coordinate) || size == 0)
        return 0;
    // The common case, the grid's coordinates plus the kept-small offset, in 32-bit integers;
    // beyond their range the truncation and the modulo are done exactly in double.
    if (std::fabs(coordinate) < 1073741824.0f && size <= 1073741824u)
    {
        const int m = static_cast<int>(coordinate) % static_cast<int>(size);
        return static_cast<std::uint32_t>(m < 0 ? m + static_cast<int>(size) : m);
    }
    double m = std::fmod(std::trunc(static_cast<double>(coordinate)), static_cast<double>(size));
    if (m < 0.0)
        m += static_cast<double>(size);
    return static_cast<std::uint32_t>(m);
}

bool CAISkyEffect::ReadsFormat(int format)
{
    switch (static_cast<gfx::Format>(format))
    {
    case gfx::Format::A8R8G8B8:
    case gfx::Format::X8R8G8B8:
    case gfx::Format::A1R5G5B5:
    case gfx::Format::X1R5G5B5:
    case gfx::Format::R5G6B5:
    case gfx::Format::L8:
        return true;
    default:
        return false;
    }
}

bool CAISkyEffect::TexelColour(const std::uint8_t* bits, int pitch, int format, std::uint32_t column,
                               std::uint32_t row, std::uint32_t& colour)
{
    const std::uint8_t* line = bits + static_cast<std::ptrdiff_t>(row) * pitch;
    switch (static_cast<gfx::Format>(format))
    {
    case gfx::Format::A8R8G8B8:
    case gfx::Format::X8R8G8B8:
        std::memcpy(&colour, line + column * 4u, 4);
        return true;
    case gfx::Format::A1R5G5B5:
    case gfx::Format::X1R5G5B5:
    {
        std::uint16_t t;
        std::memcpy(&t, line + column * 2u, 2);
        colour = 0xFF000000u | ((t >> 10) & 31u) << 16 | ((t >> 5) & 31u) << 8 | (t & 31u);
        return true;
    }
    case gfx::Format::R5G6B5:
    {
        std::uint16_t t;
        std::memcpy(&t, line + column * 2u, 2);
        colour = 0xFF000000u | ((t >> 11) & 31u) << 16 | ((t >> 6) & 31u) << 9 | (t & 31u);
        return true;
    }
    case gfx::Format::L8:
    {
        const std::uint32_t l = line[column];
        colour = 0xFF000000u | l << 16 | l << 8 | l;
        return true;
    }
    default:
        return false;
    }
}

void CAISkyEffect::ColourFromNoise()
{
    CModel* model = m_pOwner->m_pModel.get();
    if (!m_pNoiseTexture || !model || !model->m_pCustomMesh)
        return;
    gfx::SurfaceDesc desc;
    if (m_pNoiseTexture->GetLevelDesc(0, &desc) != gfx::result::Ok)
        return;
    const int format = static_cast<int>(desc.Format);
    if (!ReadsFormat(format) || desc.Width == 0 || desc.Height == 0)
        return;
    gfx::LockedRect locked;
    if (m_pNoiseTexture->LockRect(0, &locked, nullptr, gfx::lock::ReadOnly) != gfx::result::Ok)
        return;
    const auto* bits = static_cast<const std::uint8_t*>(locked.pBits);
    const float width = static_cast<float>(desc.Width), height = static_cast<float>(desc.Height);
    for (CModel::tCustomVertex& v : model->m_pCustomMesh->m_Vertices)
    {
        const std::uint32_t column = TexelIndex((v.u + m_vNoiseOffset.x) * width, desc.Width);
        const std::uint32_t row = TexelIndex((v.v + m_vNoiseOffset.y) * height, desc.Height);
        TexelColour(bits, locked.Pitch, format, column, row, v.color);
    }
    m_pNoiseTexture->UnlockRect(0);
}
