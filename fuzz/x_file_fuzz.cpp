// Fuzz target: the X file reader (text, binary and compressed) and the mesh built from every Mesh
// object it finds. Any bytes must read into objects or fail with a reason, and every mesh must
// load with indices inside its vertices or fail with a reason, never crash, hang or read out of
// bounds.
#include "platform/gfx/x_file.h"
#include "platform/gfx/x_mesh.h"

#include <cstdlib>
#include <cstring>

namespace
{

void CheckMesh(const gfx::XFileObject& object)
{
    std::vector<gfx::XMaterial> materials;
    std::vector<std::uint32_t> adjacency;
    std::string error;
    gfx::Mesh* mesh = nullptr;
    if (gfx::LoadMeshFromXof(object, gfx::meshflag::SystemMem, nullptr, &adjacency, materials, &mesh,
                             &error) < 0)
    {
        if (error.empty() || mesh)
            std::abort();
        return;
    }
    mesh->OptimizeInplace(gfx::meshopt::VertexCache, adjacency.data());
    std::uint8_t* indices = nullptr;
    mesh->LockIndexBuffer(gfx::lock::ReadOnly, &indices);
    const bool wide = mesh->GetIndexFormat() == gfx::Format::INDEX32;
    for (std::uint32_t i = 0; i < mesh->GetNumFaces() * 3; ++i)
    {
        std::uint32_t index = 0;
        std::memcpy(&index, indices + i * (wide ? 4 : 2), wide ? 4 : 2);
        if (index >= mesh->GetNumVertices())
            std::abort();
    }
    mesh->UnlockIndexBuffer();
    for (const gfx::AttributeRange& range : mesh->GetAttributeTable())
        if (!materials.empty() && range.AttribId >= materials.size())
            std::abort();
    gfx::Mesh* clone = nullptr;
    if (mesh->CloneMeshFVF(0, mesh->GetFVF(), nullptr, &clone) >= 0)
        clone->Release();
    mesh->Release();
}

void Walk(const gfx::XFileObject& object)
{
    if (object.Is("Mesh"))
        CheckMesh(object);
    for (const gfx::XFileObject::Child& child : object.m_Children)
        if (child.object)
            Walk(*child.object);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    gfx::XFileDocument document;
    std::string error;
    if (gfx::ReadXFile(data, size, document, &error) < 0)
    {
        if (error.empty() || !document.m_Objects.empty())
            std::abort();
        return 0;
    }
    for (const auto& object : document.m_Objects)
        Walk(*object);
    return 0;
}
