// A mesh from an X file's Mesh object, in place of D3DX's loader: positions and faces, with the
// optional MeshNormals (a vertex is split where one position carries different normals),
// MeshTextureCoords, MeshVertexColors and MeshMaterialList (inline Material objects or
// references to named ones, with their TextureFilename). Faces of more than three corners
// become fans; faces keep one attribute, their material's number. Every count and index is
// checked against the data the object holds.
#pragma once

#include "platform/gfx/mesh.h"
#include "platform/gfx/x_file.h"

#include <string>
#include <vector>

namespace gfx
{

// A material as the file gives it, with its texture file name ("" for none).
struct XMaterial
{
    Material MatD3D;
    std::string TextureFilename;
};

// Builds the mesh of `object` (a "Mesh" object) with `options` on `device` (may be null). The
// vertex format is the position plus what the file provides (normal, diffuse, one texture
// coordinate set); indices are 16 bits while the vertices fit. A mesh without a material list
// has no materials (every face has attribute 0). Ok with the mesh and its materials; Fail with
// `error` saying why for a damaged object.
Result LoadMeshFromXof(const XFileObject& object, std::uint32_t options, Device* device,
                       std::vector<std::uint32_t>* adjacency, std::vector<XMaterial>& materials, Mesh** mesh,
                       std::string* error);

} // namespace gfx
