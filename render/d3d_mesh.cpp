#include "render/d3d_mesh.h"

#include "app/d3d_application.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "platform/gfx/math.h"
#include "platform/gfx/x_mesh.h"
#include "platform/prefetch.h"
#include "render/d3d_file.h"
#include "render/texture_cache.h"

#include <cstring>

namespace
{

void CopyName(char (&to)[512], const std::string& from)
{
    const std::size_t n = std::min<std::size_t>(from.size(), sizeof to - 1);
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
}

} // namespace

CD3DMesh::CD3DMesh(const char* name) : m_Box(EmptyBox())
{
    CopyName(m_strName, name ? name : "");
}

CD3DMesh::~CD3DMesh()
{
    Destroy();
}

gfx::Result CD3DMesh::Create(gfx::Device*, const gfx::XFileObject& object, const std::string& path,
                             std::string* why)
{
    // The mesh as read stays in memory; its device copy is made when it is first needed.
    std::vector<gfx::XMaterial> materials;
    std::vector<std::uint32_t> adjacency;
    std::string error;
    gfx::Result r = gfx::LoadMeshFromXof(object, gfx::meshflag::SystemMem, nullptr, &adjacency, materials,
                                         &m_pSysMemMesh, &error);
    if (r < 0)
    {
        CDebugLog::Instance()->Print(2, "X file \"%s\": mesh \"%s\" not loaded: %s", path.c_str(), m_strName,
                                     error.c_str());
        if (why)
            *why = error;
        return r;
    }
    // The vertex-cache optimisation keeps the faces' order within each material's subset.
    r = m_pSysMemMesh->OptimizeInplace(gfx::meshopt::VertexCache, adjacency.data());
    if (r < 0)
        return r;

    m_dwNumMaterials = static_cast<std::uint32_t>(materials.size());
    m_Materials.resize(m_dwNumMaterials);
    m_Textures.assign(m_dwNumMaterials, nullptr);
    for (std::uint32_t i = 0; i < m_dwNumMaterials; ++i)
    {
        gfx::Material& m = m_Materials[i];
        m = materials[i].MatD3D;
        if (m.Specular.r + m.Specular.g + m.Specular.b <= xbounds::kEpsilon)
            m.Power = 0.0f;
        if (!materials[i].TextureFilename.empty())
        {
            const std::string name = materials[i].TextureFilename.substr(0, 259);
            m_Textures[i] = CTextureCache::Instance()->LoadTexture(
                ResolveRelativePath(name, path), gfx::kDefault, gfx::kDefault, 0, 0, gfx::Format::Unknown,
                gfx::Pool::Managed, CTextureCache::kFilterLinearDither, gfx::kDefault, 0, nullptr, nullptr);
        }
    }
    return gfx::result::Ok;
}

gfx::Mesh* CD3DMesh::GetDeviceMesh(gfx::Device* device)
{
    if (m_pMesh || !m_pSysMemMesh)
        return m_pMesh;
    if (!device)
        device = AppDevice();
    if (m_pSysMemMesh->CloneMeshFVF(0, m_pSysMemMesh->GetFVF(), device, &m_pMesh) < 0)
        m_pMesh = nullptr;
    if (m_pMesh && !m_bBoundsComputed)
        ComputeBounds();
    return m_pMesh;
}

void CD3DMesh::ComputeBounds()
{
    m_bBoundsComputed = true;
    std::uint8_t* vertices = nullptr;
    if (m_pMesh->LockVertexBuffer(gfx::lock::ReadOnly, &vertices) < 0)
        return;
    const std::uint32_t count = m_pMesh->GetNumVertices(), stride = m_pMesh->GetNumBytesPerVertex();
    plat::Box3 box;
    if (count > 0 && gfx::ComputeBoundingBox(vertices, count, stride, &box))
        m_Box = box;
    else
        m_Box = EmptyBox();
    m_Sphere = tBoundingSphere{};
    if (count > 0)
        gfx::ComputeBoundingSphere(vertices, count, stride, &m_Sphere.vCenter, &m_Sphere.fRadius);
    m_Sphere.fRadiusSq = m_Sphere.fRadius * m_Sphere.fRadius;
    m_pMesh->UnlockVertexBuffer();
}

void CD3DMesh::PrefetchDrawData(int link) const
{
    if (link == 0)
    {
        // Drawing reads the fields after the name.
        const char* begin = reinterpret_cast<const char*>(&m_pSysMemMesh);
        plat::PrefetchBytes(begin, std::size_t(reinterpret_cast<const char*>(this + 1) - begin));
    }
    else if (link == 1)
    {
        if (m_pMesh)
            plat::PrefetchBytes(m_pMesh, sizeof(gfx::Mesh));
        plat::PrefetchBytes(m_Materials.data(), m_Materials.size() * sizeof(gfx::Material));
        plat::PrefetchBytes(m_Textures.data(), m_Textures.size() * sizeof(gfx::Texture*));
    }
    else
    {
        if (link == 2)
            for (const gfx::Texture* texture : m_Textures)
                if (texture)
                    plat::PrefetchBytes(texture, sizeof(gfx::Texture));
        if (m_pMesh)
            m_pMesh->PrefetchDrawData(link - 2);
    }
}

gfx::Result CD3DMesh::Render(gfx::Device* device)
{
    // A copy made for another device (or for none, when only the bounds were wanted) is made anew.
    if (m_pMesh && m_pMesh->GetDevice() != device)
        InvalidateDeviceObjects();
    gfx::Mesh* mesh = GetDeviceMesh(device);
    if (!mesh || !device)
        return gfx::result::Fail;
    for (std::uint32_t i = 0; i < m_dwNumMaterials; ++i)
    {
        device->SetMaterial(&m_Materials[i]);
        device->SetTexture(0, m_Textures[i]);
        mesh->DrawSubset(i);
    }
    return gfx::result::Ok;
}

gfx::Result CD3DMesh::RestoreDeviceObjects(gfx::Device* device)
{
    InvalidateDeviceObjects();
    return GetDeviceMesh(device) || !m_pSysMemMesh ? gfx::result::Ok : gfx::result::Fail;
}

gfx::Result CD3DMesh::InvalidateDeviceObjects()
{
    if (m_pMesh)
        m_pMesh->Release();
    m_pMesh = nullptr;
    return gfx::result::Ok;
}

void CD3DMesh::Destroy()
{
    InvalidateDeviceObjects();
    m_Materials.clear();
    m_Textures.clear();
    if (m_pSysMemMesh)
        m_pSysMemMesh->Release();
    m_pSysMemMesh = nullptr;
    m_dwNumMaterials = 0;
}

plat::Box3 CD3DMesh::GetBoundingBox(const gfx::Matrix& m)
{
    if (!GetDeviceMesh())
        return EmptyBox();
    return TransformBox(m_Box, m);
}

tBoundingSphere CD3DMesh::GetBoundingSphere(const gfx::Matrix& m)
{
    if (!GetDeviceMesh())
        return tBoundingSphere{};
    return TransformSphere(m_Sphere, m);
}

bool CD3DMesh::AppendFlatGeometry(CD3DFile& file, const gfx::Matrix& world)
{
    if (file.m_pFlatTexture || !file.m_FlatVertices.empty() || !file.m_FlatIndices.empty() ||
        m_dwNumMaterials != 1)
        return false;
    gfx::Mesh* mesh = GetDeviceMesh();
    if (!mesh)
        return false;
    file.m_FlatMaterial = m_Materials[0];
    file.m_pFlatTexture = m_Textures[0];
    if (mesh->GetIndexFormat() != gfx::Format::INDEX16)
        return false;

    std::uint8_t* vertices = nullptr;
    std::uint8_t* indices = nullptr;
    if (mesh->LockVertexBuffer(gfx::lock::ReadOnly, &vertices) < 0)
        return false;
    if (mesh->LockIndexBuffer(gfx::lock::ReadOnly, &indices) < 0)
    {
        mesh->UnlockVertexBuffer();
        return false;
    }
    // Each vertex is read by its own layout: what the mesh lacks (normal, coordinates) is zero.
    const gfx::FvfLayout layout = gfx::GetFvfLayout(mesh->GetFVF());
    file.m_FlatVertices.resize(mesh->GetNumVertices());
    for (std::uint32_t v = 0; v < mesh->GetNumVertices(); ++v)
    {
        const std::uint8_t* src = vertices + std::size_t(v) * layout.stride;
        CD3DFile::tFlatVertex& out = file.m_FlatVertices[v];
        plat::Vec3 p, n;
        std::memcpy(&p, src, 12);
        if (layout.normal >= 0)
            std::memcpy(&n, src + layout.normal, 12);
        float uv[2] = {0.0f, 0.0f};
        if (layout.tex0 >= 0)
            std::memcpy(uv, src + layout.tex0, 8);
        p = gfx::Vec3TransformCoord(p, world);
        n = gfx::Vec3TransformNormal(n, world);
        out = {p.x, p.y, p.z, n.x, n.y, n.z, uv[0], uv[1]};
    }
    file.m_FlatIndices.resize(std::size_t(mesh->GetNumFaces()) * 3);
    std::memcpy(file.m_FlatIndices.data(), indices, file.m_FlatIndices.size() * 2);
    mesh->UnlockIndexBuffer();
    mesh->UnlockVertexBuffer();
    return true;
}
