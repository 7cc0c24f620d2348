// The cache file of one field mesh: the vertex count N and the index count M (u32 each, little
// endian), then N vertices in the custom mesh's 36-byte layout and M 16-bit indices. No header,
// no version: a file is accepted only when it holds what its counts promise, every number of
// its vertices is finite, no vertex lies far off the screen and every index names one of its
// vertices.
#pragma once

#include "game/field/field_mesh_builder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CFieldMeshCache
{
  public:
    static constexpr std::size_t kHeaderSize = 8;
    static constexpr std::size_t kVertexSize = sizeof(FieldMeshVertex);
    // How far a vertex may lie from the field's corner in any axis, in field units: ten times
    // as far as a level's origin may (its cells and border lie within a screen of the origin).
    static constexpr float kFarOff = 1000000.0f;

    // The file's bytes for the mesh.
    static std::vector<std::uint8_t> Write(const tFieldMesh& mesh);
    // The mesh from the file's bytes; false (the mesh left empty) when the bytes are shorter
    // than the counts imply, the vertices are more than 16-bit indices can name, a vertex holds
    // a number that is not finite (NaN or infinity: the mesh would not show) or lies beyond
    // kFarOff, or an index lies past the vertices. Bytes beyond the indices are ignored.
    static bool Read(const std::uint8_t* data, std::size_t size, tFieldMesh& mesh);
};
