#include "platform/gfx/mesh.h"

#include "platform/gfx/state_device.h"
#include "platform/prefetch.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace gfx
{

FvfLayout GetFvfLayout(std::uint32_t fvf)
{
    FvfLayout layout;
    std::int32_t at = (fvf & fvf::PositionMask) == fvf::XyzRhw ? 16 : 12;
    if (fvf & fvf::Normal)
        layout.normal = at, at += 12;
    if (fvf & fvf::PSize)
        at += 4;
    if (fvf & fvf::Diffuse)
        layout.diffuse = at, at += 4;
    if (fvf & fvf::Specular)
        layout.specular = at, at += 4;
    if (fvf & fvf::TexCountMask)
        layout.tex0 = at;
    layout.stride = FvfSize(fvf);
    return layout;
}

Mesh::Mesh(std::uint32_t numFaces, std::uint32_t numVertices, std::uint32_t options, std::uint32_t fvf,
           Device* device)
    : m_NumFaces(numFaces), m_NumVertices(numVertices), m_Options(options), m_Fvf(fvf),
      m_Stride(FvfSize(fvf)), m_pDevice(device)
{
    m_Vertices.assign(std::size_t(numVertices) * m_Stride, 0);
    m_Indices.assign(std::size_t(numFaces) * 3 * (options & meshflag::Use32Bit ? 4 : 2), 0);
    m_Attributes.assign(numFaces, 0);
    if (m_pDevice)
    {
        m_pDevice->AddRef();
        if (!m_Vertices.empty())
            m_pDevice->CreateVertexBuffer(static_cast<std::uint32_t>(m_Vertices.size()), usage::WriteOnly,
                                          fvf, Pool::Managed, &m_pVB);
        // The device takes 16-bit indices only; a 32-bit mesh draws from memory.
        if (!m_Indices.empty() && !(options & meshflag::Use32Bit))
            m_pDevice->CreateIndexBuffer(static_cast<std::uint32_t>(m_Indices.size()), usage::WriteOnly,
                                         Format::INDEX16, Pool::Managed, &m_pIB);
    }
    BuildTable();
}

Mesh::~Mesh()
{
    if (m_pVB)
        m_pVB->Release();
    if (m_pIB)
        m_pIB->Release();
    if (m_pDevice)
        m_pDevice->Release();
}

Result Mesh::LockVertexBuffer(std::uint32_t flags, std::uint8_t** data)
{
    if (!data || m_VertexLock)
        return result::InvalidCall;
    m_VertexLock = true;
    m_VertexWrite = !(flags & lock::ReadOnly);
    *data = m_Vertices.data();
    return result::Ok;
}

Result Mesh::UnlockVertexBuffer()
{
    if (!m_VertexLock)
        return result::InvalidCall;
    m_VertexLock = false;
    if (m_VertexWrite)
        WriteDeviceBuffers();
    return result::Ok;
}

Result Mesh::LockIndexBuffer(std::uint32_t flags, std::uint8_t** data)
{
    if (!data || m_IndexLock)
        return result::InvalidCall;
    m_IndexLock = true;
    m_IndexWrite = !(flags & lock::ReadOnly);
    *data = m_Indices.data();
    return result::Ok;
}

Result Mesh::UnlockIndexBuffer()
{
    if (!m_IndexLock)
        return result::InvalidCall;
    m_IndexLock = false;
    if (m_IndexWrite)
    {
        WriteDeviceBuffers();
        BuildTable();
    }
    return result::Ok;
}

Result Mesh::LockAttributeBuffer(std::uint32_t, std::uint32_t** data)
{
    if (!data || m_AttributeLock)
        return result::InvalidCall;
    m_AttributeLock = true;
    *data = m_Attributes.data();
    return result::Ok;
}

Result Mesh::UnlockAttributeBuffer()
{
    if (!m_AttributeLock)
        return result::InvalidCall;
    m_AttributeLock = false;
    BuildTable();
    return result::Ok;
}

std::uint32_t Mesh::Index(std::uint32_t i) const
{
    if (m_Options & meshflag::Use32Bit)
    {
        std::uint32_t v;
        std::memcpy(&v, m_Indices.data() + std::size_t(i) * 4, 4);
        return v;
    }
    std::uint16_t v;
    std::memcpy(&v, m_Indices.data() + std::size_t(i) * 2, 2);
    return v;
}

void Mesh::WriteDeviceBuffers()
{
    std::uint8_t* p = nullptr;
    if (m_pVB && m_pVB->Lock(0, 0, &p, 0) == result::Ok)
    {
        std::memcpy(p, m_Vertices.data(), m_Vertices.size());
        m_pVB->Unlock();
    }
    if (m_pIB && m_pIB->Lock(0, 0, &p, 0) == result::Ok)
    {
        std::memcpy(p, m_Indices.data(), m_Indices.size());
        m_pIB->Unlock();
    }
}

void Mesh::BuildTable()
{
    m_Table.clear();
    for (std::uint32_t f = 0; f < m_NumFaces; ++f)
    {
        if (m_Table.empty() || m_Table.back().AttribId != m_Attributes[f])
        {
            AttributeRange range;
            range.AttribId = m_Attributes[f];
            range.FaceStart = f;
            m_Table.push_back(range);
        }
        ++m_Table.back().FaceCount;
    }
    for (AttributeRange& range : m_Table)
    {
        std::uint32_t lo = UINT32_MAX, hi = 0;
        for (std::uint32_t i = range.FaceStart * 3; i < (range.FaceStart + range.FaceCount) * 3; ++i)
        {
            const std::uint32_t v = Index(i);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        range.VertexStart = lo;
        range.VertexCount = hi - lo + 1;
    }
}

Result Mesh::OptimizeInplace(std::uint32_t flags, const std::uint32_t*)
{
    if (m_VertexLock || m_IndexLock || m_AttributeLock)
        return result::InvalidCall;
    if (flags & (meshopt::AttrSort | meshopt::VertexCache))
    {
        std::vector<std::uint32_t> order(m_NumFaces);
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(),
                         [this](std::uint32_t a, std::uint32_t b)
                         { return m_Attributes[a] < m_Attributes[b]; });
        const std::size_t faceBytes = m_Indices.size() / std::max<std::uint32_t>(m_NumFaces, 1);
        std::vector<std::uint8_t> indices(m_Indices.size());
        std::vector<std::uint32_t> attributes(m_NumFaces);
        for (std::uint32_t f = 0; f < m_NumFaces; ++f)
        {
            std::memcpy(indices.data() + f * faceBytes, m_Indices.data() + order[f] * faceBytes, faceBytes);
            attributes[f] = m_Attributes[order[f]];
        }
        m_Indices.swap(indices);
        m_Attributes.swap(attributes);
        WriteDeviceBuffers();
    }
    BuildTable();
    return result::Ok;
}

Result Mesh::CloneMeshFVF(std::uint32_t options, std::uint32_t fvf, Device* device, Mesh** clone) const
{
    if (!clone || FvfSize(fvf) == 0)
        return result::InvalidCall;
    // A 32-bit mesh stays 32-bit: its indices would not fit.
    if (m_Options & meshflag::Use32Bit)
        options |= meshflag::Use32Bit;
    Mesh* out = new Mesh(m_NumFaces, m_NumVertices, options, fvf, device);
    const FvfLayout from = GetFvfLayout(m_Fvf), to = GetFvfLayout(fvf);
    for (std::uint32_t v = 0; v < m_NumVertices; ++v)
    {
        const std::uint8_t* src = m_Vertices.data() + std::size_t(v) * m_Stride;
        std::uint8_t* dst = out->m_Vertices.data() + std::size_t(v) * out->m_Stride;
        std::memcpy(dst, src, 12);
        if (to.normal >= 0 && from.normal >= 0)
            std::memcpy(dst + to.normal, src + from.normal, 12);
        if (to.diffuse >= 0)
        {
            if (from.diffuse >= 0)
                std::memcpy(dst + to.diffuse, src + from.diffuse, 4);
            else
                std::memset(dst + to.diffuse, 0xFF, 4);
        }
        if (to.specular >= 0 && from.specular >= 0)
            std::memcpy(dst + to.specular, src + from.specular, 4);
        if (to.tex0 >= 0 && from.tex0 >= 0)
            std::memcpy(dst + to.tex0, src + from.tex0, 8);
    }
    if (out->m_Options & meshflag::Use32Bit && !(m_Options & meshflag::Use32Bit))
        for (std::uint32_t i = 0; i < m_NumFaces * 3; ++i)
        {
            const std::uint32_t index = Index(i);
            std::memcpy(out->m_Indices.data() + std::size_t(i) * 4, &index, 4);
        }
    else
        out->m_Indices = m_Indices;
    out->m_Attributes = m_Attributes;
    out->WriteDeviceBuffers();
    out->BuildTable();
    *clone = out;
    return result::Ok;
}

void Mesh::PrefetchDrawData(int link) const
{
    // The bytes of a large mesh are asked for only in part: its draws are few, and a flood of
    // requests would only queue behind each other.
    constexpr std::size_t kMaxBytes = 4096;
    if (link == 0)
    {
        plat::PrefetchBytes(m_Table.data(), m_Table.size() * sizeof(AttributeRange));
        if (m_pVB)
            plat::PrefetchBytes(m_pVB, sizeof(VertexBuffer));
        if (m_pIB)
            plat::PrefetchBytes(m_pIB, sizeof(IndexBuffer));
    }
    else if (link == 1)
    {
        if (m_pVB)
            plat::PrefetchBytes(m_pVB->Bytes(), std::min<std::size_t>(m_pVB->Size(), kMaxBytes));
        if (m_pIB)
            plat::PrefetchBytes(m_pIB->Bytes(), std::min<std::size_t>(m_pIB->Size(), kMaxBytes));
    }
}

Result Mesh::DrawSubset(std::uint32_t attribId)
{
    if (!m_pDevice)
        return result::Fail;
    for (const AttributeRange& range : m_Table)
    {
        if (range.AttribId != attribId || range.FaceCount == 0)
            continue;
        m_pDevice->SetVertexShader(m_Fvf);
        if (m_pVB && m_pIB)
        {
            m_pDevice->SetStreamSource(0, m_pVB, m_Stride);
            m_pDevice->SetIndices(m_pIB, 0);
            Result r =
                m_pDevice->DrawIndexedPrimitive(PrimitiveType::TriangleList, range.VertexStart,
                                                range.VertexCount, range.FaceStart * 3, range.FaceCount);
            if (r < 0)
                return r;
            continue;
        }
        // 32-bit indices: the subset's triangles spelled out vertex by vertex.
        std::vector<std::uint8_t> expanded(std::size_t(range.FaceCount) * 3 * m_Stride);
        for (std::uint32_t i = 0; i < range.FaceCount * 3; ++i)
            std::memcpy(expanded.data() + std::size_t(i) * m_Stride,
                        m_Vertices.data() + std::size_t(Index(range.FaceStart * 3 + i)) * m_Stride, m_Stride);
        Result r = m_pDevice->DrawPrimitiveUP(PrimitiveType::TriangleList, range.FaceCount, expanded.data(),
                                              m_Stride);
        if (r < 0)
            return r;
    }
    return result::Ok;
}

} // namespace gfx
