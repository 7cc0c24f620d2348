#include "game/field/field_mesh_cache.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "the cache files hold the vertices byte for byte in little-endian order");
static_assert(sizeof(FieldMeshVertex) == 36);

namespace
{

void PutU32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetU32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

} // namespace

std::uint64_t CFieldMeshCache::Key(const tFieldLattice& lattice, std::initializer_list<float> widths)
{
    // FNV-1a over the widths, then each cell's hole flag and, for a cell, its centre.
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](std::uint32_t word)
    {
        for (int i = 0; i < 4; ++i)
        {
            hash ^= (word >> (8 * i)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    };
    add(static_cast<std::uint32_t>(widths.size()));
    for (float width : widths)
        add(std::bit_cast<std::uint32_t>(width));
    for (int i = 0; i < tFieldLattice::kSize * tFieldLattice::kSize; ++i)
    {
        add(lattice.m_bHole[i] ? 1u : 0u);
        if (!lattice.m_bHole[i])
        {
            add(std::bit_cast<std::uint32_t>(lattice.m_Centre[i].x));
            add(std::bit_cast<std::uint32_t>(lattice.m_Centre[i].y));
        }
    }
    return hash;
}

std::vector<std::uint8_t> CFieldMeshCache::Write(const tFieldMesh& mesh, std::uint64_t key)
{
    const std::size_t vertexBytes = mesh.m_Vertices.size() * kVertexSize;
    const std::size_t indexBytes = mesh.m_Indices.size() * sizeof(std::uint16_t);
    std::vector<std::uint8_t> bytes(kHeaderSize + vertexBytes + indexBytes + kKeySize + kChecksumSize);
    PutU32(bytes.data(), static_cast<std::uint32_t>(mesh.m_Vertices.size()));
    PutU32(bytes.data() + 4, static_cast<std::uint32_t>(mesh.m_Indices.size()));
    if (vertexBytes)
        std::memcpy(bytes.data() + kHeaderSize, mesh.m_Vertices.data(), vertexBytes);
    if (indexBytes)
        std::memcpy(bytes.data() + kHeaderSize + vertexBytes, mesh.m_Indices.data(), indexBytes);
    std::uint8_t* at = bytes.data() + kHeaderSize + vertexBytes + indexBytes;
    PutU32(at, static_cast<std::uint32_t>(key));
    PutU32(at + 4, static_cast<std::uint32_t>(key >> 32));
    const std::uint64_t checksum = Checksum(bytes.data(), bytes.size() - kChecksumSize);
    PutU32(at + kKeySize, static_cast<std::uint32_t>(checksum));
    PutU32(at + kKeySize + 4, static_cast<std::uint32_t>(checksum >> 32));
    return bytes;
}

std::uint64_t CFieldMeshCache::Checksum(const std::uint8_t* data, std::size_t size)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i)
    {
        hash ^= data[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

std::optional<std::uint64_t> CFieldMeshCache::StoredKey(const std::uint8_t* data, std::size_t size)
{
    if (!data || size < kHeaderSize)
        return std::nullopt;
    const std::uint64_t end =
        kHeaderSize + kVertexSize * std::uint64_t{GetU32(data)} + 2 * std::uint64_t{GetU32(data + 4)};
    if (end + kKeySize > size)
        return std::nullopt;
    const std::uint8_t* at = data + end;
    return std::uint64_t{GetU32(at)} | std::uint64_t{GetU32(at + 4)} << 32;
}

bool CFieldMeshCache::Read(const std::uint8_t* data, std::size_t size, tFieldMesh& mesh, std::string* why)
{
    mesh.m_Vertices.clear();
    mesh.m_Indices.clear();
    const auto refuse = [&](const char* reason)
    {
        mesh.m_Vertices.clear();
        mesh.m_Indices.clear();
        if (why)
            *why = reason;
        return false;
    };
    if (!data || size < kHeaderSize)
        return refuse(size == 0 ? "the file is empty" : "it is shorter than its counts");
    const std::uint64_t n = GetU32(data);
    const std::uint64_t m = GetU32(data + 4);
    if (n > 65536)
        return refuse("it counts more vertices than 16-bit indices can name");
    const std::uint64_t end = kHeaderSize + kVertexSize * n + 2 * m;
    if (end > size)
        return refuse("it holds less than its counts ask for");
    if (end + kKeySize + kChecksumSize > size)
        return refuse("it ends before its checksum");
    const std::uint8_t* stored = data + end + kKeySize;
    const std::uint64_t checksum = std::uint64_t{GetU32(stored)} | std::uint64_t{GetU32(stored + 4)} << 32;
    if (checksum != Checksum(data, static_cast<std::size_t>(end + kKeySize)))
        return refuse("its checksum does not match");
    mesh.m_Vertices.resize(static_cast<std::size_t>(n));
    mesh.m_Indices.resize(static_cast<std::size_t>(m));
    if (n)
        std::memcpy(mesh.m_Vertices.data(), data + kHeaderSize, kVertexSize * n);
    if (m)
        std::memcpy(mesh.m_Indices.data(), data + kHeaderSize + kVertexSize * n, 2 * m);
    const auto finite = [](const FieldMeshVertex& v)
    {
        for (float f : {v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v})
            if (!std::isfinite(f))
                return false;
        return true;
    };
    const auto near = [](const FieldMeshVertex& v)
    { return std::fabs(v.x) <= kFarOff && std::fabs(v.y) <= kFarOff && std::fabs(v.z) <= kFarOff; };
    if (!std::all_of(mesh.m_Vertices.begin(), mesh.m_Vertices.end(), finite))
        return refuse("a vertex holds a number that is not finite");
    if (!std::all_of(mesh.m_Vertices.begin(), mesh.m_Vertices.end(), near))
        return refuse("a vertex lies far off the screen");
    for (std::uint16_t index : mesh.m_Indices)
        if (index >= n)
            return refuse("an index names no vertex");
    return true;
}
