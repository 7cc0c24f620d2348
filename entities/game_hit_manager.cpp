#include "entities/game_hit_manager.h"

#include "core/debug_log.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "entities/mq_entity.h"
#include "platform/ascii.h"
#include "platform/gfx/resources.h"
#include "render/d3d_file.h"
#include "render/model.h"

#include <algorithm>
#include <cmath>

namespace
{
struct tHitGroup
{
    const char* m_Name;
    std::uint32_t m_Mask;
};

// Compared ignoring ASCII case, in this order.
constexpr tHitGroup kHitGroups[] = {
    {"Ball", 0x2},      {"Shooting Ball", 0x4},  {"NonCollidable", 0x8}, {"Collidable", 0x10},
    {"Mouse", 0x10000}, {"Hitable", 0x10000000}, {"All", 0xFFFFFFFF},
};

struct tRange
{
    float lo, hi;
};

tRange Ordered(float a, float b)
{
    return a <= b ? tRange{a, b} : tRange{b, a};
}

bool InRange(const tRange& r, float v)
{
    return r.lo <= v && v <= r.hi;
}

// The fractional part in [0, 1): the value less its integer part toward zero, 1 added to a
// negative one. Anything that is not a finite number reads as 0.
float Fraction(float value)
{
    if (!std::isfinite(value))
        return 0.0f;
    float f = value - std::trunc(value);
    if (f < 0.0f)
        f += 1.0f;
    return f;
}

// The texel index of a fraction in [0, 1] along `size` texels, kept inside the texture: a
// fraction that rounded up to exactly 1 names the last texel, not the one past it.
std::uint32_t TexelIndex(float fraction, std::uint32_t size)
{
    const float scaled = std::trunc(static_cast<float>(size) * std::clamp(fraction, 0.0f, 1.0f));
    return std::min(static_cast<std::uint32_t>(scaled), size - 1);
}

// Whether the texel under (u, v) of texture level 0 has any byte that is not zero; true (solid)
// when the texture cannot be read or its format is not one a mask may have.
bool TexelSolid(gfx::Texture* texture, float u, float v)
{
    gfx::SurfaceDesc desc;
    if (texture->GetLevelDesc(0, &desc) < 0)
        return true;
    std::uint32_t bytes = 0;
    switch (desc.Format)
    {
    case gfx::Format::X8R8G8B8:
    case gfx::Format::A8R8G8B8:
        bytes = 4;
        break;
    case gfx::Format::A1R5G5B5:
    case gfx::Format::R5G6B5:
        bytes = 2;
        break;
    case gfx::Format::L8:
        bytes = 1;
        break;
    default:
        return true;
    }
    if (desc.Width == 0 || desc.Height == 0)
        return true;
    gfx::LockedRect locked;
    if (texture->LockRect(0, &locked, nullptr, gfx::lock::ReadOnly) < 0 || !locked.pBits)
        return true;
    const std::uint32_t column = TexelIndex(u, desc.Width), row = TexelIndex(v, desc.Height);
    const std::uint8_t* texel = static_cast<const std::uint8_t*>(locked.pBits) +
                                static_cast<std::size_t>(row) * static_cast<std::size_t>(locked.Pitch) +
                                static_cast<std::size_t>(column) * bytes;
    const bool solid = std::any_of(texel, texel + bytes, [](std::uint8_t b) { return b != 0; });
    texture->UnlockRect(0);
    return solid;
}
} // namespace

std::uint32_t gaHitManager::GetHitGroupMask(const std::string& name)
{
    for (const tHitGroup& group : kHitGroups)
        if (plat::EqualsNoCaseAscii(name, group.m_Name))
            return group.m_Mask;
    CDebugLog::Instance()->Print(1, "Error: Wrong Hit Group name met: \"%s\".", name.c_str());
    return 0;
}

void gaHitManager::TestPair(CEntity* a, CEntity* b)
{
    if (!PairMayHit(a, b))
        return;
    const tRange ax = Ordered(a->m_WorldBox.vMin.x, a->m_WorldBox.vMax.x);
    const tRange ay = Ordered(a->m_WorldBox.vMin.y, a->m_WorldBox.vMax.y);
    const tRange bx = Ordered(b->m_WorldBox.vMin.x, b->m_WorldBox.vMax.x);
    const tRange by = Ordered(b->m_WorldBox.vMin.y, b->m_WorldBox.vMax.y);
    // Ranges that only touch overlap.
    if (bx.hi < ax.lo || ax.hi < bx.lo || by.hi < ay.lo || ay.hi < by.lo)
        return;
    const float x0 = std::max(ax.lo, bx.lo), x1 = std::min(ax.hi, bx.hi);
    const float y0 = std::max(ay.lo, by.lo), y1 = std::min(ay.hi, by.hi);
    tHit hit;
    hit.x = (x0 + x1) / 2;
    hit.y = (y0 + y1) / 2;
    hit.first = a;
    hit.second = b;
    m_Hits.push_back(hit);
    LogPairHit(a, b);
}

bool gaHitManager::FindEntityAtPoint(float x, float y, std::uint32_t mask, tHit& result)
{
    result.first = result.second = nullptr;
    for (CEntity* e : enEntityManager::Instance()->GetHitGroupEntities())
    {
        if (!e->m_bEffectivelyVisible || (e->m_dwOHG & mask) == 0)
            continue;
        if (!InRange(Ordered(e->m_WorldBox.vMin.x, e->m_WorldBox.vMax.x), x) ||
            !InRange(Ordered(e->m_WorldBox.vMin.y, e->m_WorldBox.vMax.y), y))
            continue;
        const auto* mq = dynamic_cast<const CMQEntity*>(e);
        if (mq && mq->m_p2DHitMaskModel)
        {
            // The point in the entity's local space: through the inverse of the affine world
            // matrix, or the world matrix itself when it cannot be inverted.
            const gfx::Matrix& w = e->m_mWorld;
            float inv[3][3];
            CEntity::Inverse3x3(w, inv);
            const auto& a = w.m;
            const float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) +
                              a[0][1] * (a[1][2] * a[2][0] - a[1][0] * a[2][2]) +
                              a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
            float lx = 0, ly = 0;
            if (det == 0.0f)
            {
                lx = x * w.m[0][0] + y * w.m[1][0] + w.m[3][0];
                ly = x * w.m[0][1] + y * w.m[1][1] + w.m[3][1];
            }
            else
            {
                const float dx = x - w.m[3][0], dy = y - w.m[3][1], dz = -w.m[3][2];
                lx = dx * inv[0][0] + dy * inv[1][0] + dz * inv[2][0];
                ly = dx * inv[0][1] + dy * inv[1][1] + dz * inv[2][1];
            }
            if (!TestHitMask(lx, ly, mq->m_p2DHitMaskModel.get()))
                continue;
        }
        result = tHit{x, y, 0.0f, 0.0f, e, nullptr};
        return true;
    }
    return false;
}

bool gaHitManager::TestHitMask(float x, float y, CModel* mask)
{
    CD3DFile* file = mask ? mask->m_pMesh : nullptr;
    if (!file)
        return true;
    CDebugLog* log = CDebugLog::Instance();
    const char* name = mask->m_sName.c_str();
    gfx::Texture* texture = nullptr;
    const std::vector<CD3DFile::tFlatVertex>* vertices = nullptr;
    const std::vector<std::uint16_t>* indices = nullptr;
    if (!file->BuildFlatGeometry(nullptr, &texture) || !file->GetFlatGeometry(vertices, indices) ||
        !vertices || !indices)
    {
        log->Print(2,
                   "Warning! 2D Hit mask model \"%s\" was specified for the entity but failed to obtain "
                   "deferral info for the model specified. Using default hit test.",
                   name);
        return true;
    }
    if (!texture)
    {
        log->Print(2,
                   "Warning! 2D Hit mask model \"%s\" was specified for the entity but it does not have "
                   "valid texture specified. Using default hit test.",
                   name);
        return true;
    }
    // Whole triangles only; a mesh whose indices leave its vertices is not used at all.
    const std::size_t indexCount = indices->size() - indices->size() % 3;
    if (vertices->empty() || indexCount == 0)
    {
        log->Print(2,
                   "Warning! 2D Hit mask model \"%s\" was specified for the entity but it does not have "
                   "any triangle in the mesh. Using default hit test.",
                   name);
        return true;
    }
    const std::size_t vertexCount = vertices->size();
    if (std::any_of(indices->begin(), indices->begin() + static_cast<std::ptrdiff_t>(indexCount),
                    [vertexCount](std::uint16_t i) { return i >= vertexCount; }))
    {
        log->Print(2,
                   "Warning! 2D Hit mask model \"%s\" was specified for the entity but its mesh names a "
                   "vertex it does not have. Using default hit test.",
                   name);
        return true;
    }

    const plat::Vec3 q{x, 0.0f, -y};
    for (std::size_t i = 0; i < indexCount; i += 3)
    {
        const CD3DFile::tFlatVertex* v[3] = {&(*vertices)[(*indices)[i]], &(*vertices)[(*indices)[i + 1]],
                                             &(*vertices)[(*indices)[i + 2]]};
        float w[3];
        if (!PointInTriangle({v[0]->x, 0.0f, v[0]->z}, {v[1]->x, 0.0f, v[1]->z}, {v[2]->x, 0.0f, v[2]->z}, q,
                             w) ||
            w[0] < 0.0f || w[1] < 0.0f || w[2] < 0.0f)
            continue;
        const float u = w[0] * v[0]->u + w[1] * v[1]->u + w[2] * v[2]->u;
        const float t = w[0] * v[0]->v + w[1] * v[1]->v + w[2] * v[2]->v;
        return TexelSolid(texture, Fraction(u), Fraction(t));
    }
    return false;
}

bool gaHitManager::PointInTriangle(const plat::Vec3& a, const plat::Vec3& b, const plat::Vec3& c,
                                   const plat::Vec3& p, float weights[3])
{
    const plat::Vec3 e1{b.x - a.x, b.y - a.y, b.z - a.z};
    const plat::Vec3 e2{c.x - a.x, c.y - a.y, c.z - a.z};
    const float nx = std::fabs(e1.y * e2.z - e1.z * e2.y);
    const float ny = std::fabs(e1.z * e2.x - e1.x * e2.z);
    const float nz = std::fabs(e1.x * e2.y - e1.y * e2.x);
    // The two axes kept: the normal's largest component names the one dropped.
    auto project = [&](const plat::Vec3& v, float& s, float& t)
    {
        if (nx >= ny && nx >= nz)
            s = v.y, t = v.z;
        else if (nz > ny)
            s = v.x, t = v.y;
        else
            s = v.x, t = v.z;
    };
    float ax, ay, bx, by, cx, cy, px, py;
    project(a, ax, ay);
    project(b, bx, by);
    project(c, cx, cy);
    project(p, px, py);
    const float area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
    if (area == 0.0f || !std::isfinite(area))
        return false;
    const float w1 = ((px - ax) * (cy - ay) - (cx - ax) * (py - ay)) / area;
    const float w2 = ((bx - ax) * (py - ay) - (px - ax) * (by - ay)) / area;
    weights[0] = 1.0f - w1 - w2;
    weights[1] = w1;
    weights[2] = w2;
    return true;
}
