// The cache file of one field mesh: the vertex count N and the index count M (u32 each, little
// endian), then N vertices in the custom mesh's 36-byte layout and M 16-bit indices, then the
// key of the board the mesh was made from (u64) and a checksum of every byte before it (u64,
// FNV-1a). No header, no version: a file is accepted only when it holds what its counts promise
// and its checksum (so a bit flipped by a disk or a copy is found), every number of its vertices
// is finite, no vertex lies far off the screen and every index names one of its vertices; and it
// serves only the board its key names (a cache is numbered by level alone, and a level under test
// or a loose copy of a level may stand elsewhere on the lattice than the level the cache was made
// from).
#pragma once

#include "game/field/field_mesh_builder.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class CFieldMeshCache
{
  public:
    static constexpr std::size_t kHeaderSize = 8;
    static constexpr std::size_t kVertexSize = sizeof(FieldMeshVertex);
    static constexpr std::size_t kKeySize = 8;
    static constexpr std::size_t kChecksumSize = 8;
    // How far a vertex may lie from the field's corner in any axis, in field units: far beyond
    // any board a level can have (its cells touch the screen, and the lattice is less than two
    // screens wide).
    static constexpr float kFarOff = 1000000.0f;

    // What a mesh is made from: which cells are holes, where the cells' centres lie (the level's
    // origin with them) and the builder's widths (none for the background), hashed.
    static std::uint64_t Key(const tFieldLattice& lattice, std::initializer_list<float> widths);
    // The file's bytes for the mesh made from the board of `key`.
    static std::vector<std::uint8_t> Write(const tFieldMesh& mesh, std::uint64_t key);
    // The mesh from the file's bytes; false (the mesh left empty), with the reason in words in
    // `why` when given, when the bytes are shorter than the counts imply, end before the checksum
    // or do not match it, the vertices are more than 16-bit indices can name, a vertex holds a
    // number that is not finite (NaN or infinity: the mesh would not show) or lies beyond
    // kFarOff, or an index lies past the vertices. The key is not asked here.
    static bool Read(const std::uint8_t* data, std::size_t size, tFieldMesh& mesh,
                     std::string* why = nullptr);
    // The checksum of `size` bytes as the file stores it.
    static std::uint64_t Checksum(const std::uint8_t* data, std::size_t size);
    // The key stored after the indices; none when the file ends before it (a file of the format
    // without keys) or its counts do not fit. Bytes beyond the key are ignored.
    static std::optional<std::uint64_t> StoredKey(const std::uint8_t* data, std::size_t size);
};
