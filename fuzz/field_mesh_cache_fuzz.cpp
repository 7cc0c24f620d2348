// Fuzz target: the field-mesh cache reader. Any bytes must read as a mesh or as nothing, never
// crash or read out of bounds; a mesh that reads has every index on one of its vertices and,
// with the key and the checksum stored after its indices, writes back to the bytes it came from,
// less anything past the checksum.
#include "game/field/field_mesh_cache.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tFieldMesh mesh;
    if (!CFieldMeshCache::Read(data, size, mesh))
        return 0;
    for (std::uint16_t index : mesh.m_Indices)
        if (index >= mesh.m_Vertices.size())
            std::abort();
    const std::optional<std::uint64_t> key = CFieldMeshCache::StoredKey(data, size);
    if (!key)
        return 0;
    const std::vector<std::uint8_t> bytes = CFieldMeshCache::Write(mesh, *key);
    if (bytes.size() > size || std::memcmp(bytes.data(), data, bytes.size()) != 0)
        std::abort();
    return 0;
}
