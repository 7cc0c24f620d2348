// A loaded X file: the root frame of its tree of frames and meshes, read from a loose file or
// from a memory image (a pack entry). Draws itself under a matrix, gives its box and sphere, and
// keeps the flat geometry (plain vertex and index arrays) of a file that holds a single mesh of
// a single material.
#pragma once

#include "platform/gfx/x_file.h"
#include "render/d3d_frame.h"

#include <cstdint>
#include <string>
#include <vector>

class CD3DFile : public CD3DFrame
{
  public:
    // A vertex of the flat geometry: position, normal, texture coordinates (32 bytes).
    struct tFlatVertex
    {
        float x, y, z;
        float nx, ny, nz;
        float u, v;
    };

    CD3DFile();
    ~CD3DFile() override = default;

    // Loads the loose file at `path`; its textures are named relative to it.
    gfx::Result Create(gfx::Device* device, const std::string& path);
    // Loads from a memory image; `path` only resolves texture names.
    gfx::Result CreateFromMemory(gfx::Device* device, const void* data, std::uint32_t size,
                                 const std::string& path);
    // The recursive steps of loading: a Mesh object into `parent`, a FrameTransformMatrix as the
    // parent's matrix, a Frame as a new first child of `parent` with its children; other objects
    // are passed over.
    gfx::Result LoadFrame(gfx::Device* device, const gfx::XFileObject& object, CD3DFrame* parent,
                          const std::string& path);
    gfx::Result LoadMesh(gfx::Device* device, const gfx::XFileObject& object, CD3DFrame* parent,
                         const std::string& path);

    // Asks the memory system, without waiting, for what drawing the root's mesh reads, one
    // link of the chain at a time: 0 this object, 1 and on its mesh's links.
    void PrefetchDrawData(int link) const;
    // Draws the tree: `matrix` first, then the root's own matrix.
    gfx::Result RenderLod(gfx::Device* device, gfx::Matrix matrix, int frameIndex);
    // The last threshold of the frame list, or 0 (loading never fills the list).
    int GetFrameCount() const;

    // The tree's box under `matrix` (the root's own matrix not applied); frame index -1 is all.
    plat::Box3 ComputeBoundingBox(const gfx::Matrix& matrix, int frameIndex);
    tBoundingSphere ComputeBoundingSphere(const gfx::Matrix& matrix);
    // True when the file has flat geometry (built on the first call), with its material and
    // texture copied out; a file found not flattenable answers false from then on.
    bool BuildFlatGeometry(gfx::Material* material, gfx::Texture** texture);
    // The flat vertex and index lists (meaningful after BuildFlatGeometry answered true).
    bool GetFlatGeometry(const std::vector<tFlatVertex>*& vertices,
                         const std::vector<std::uint16_t>*& indices) const;

    // Why the last load failed ("" after a success).
    const std::string& GetLoadError() const { return m_strLoadError; }
    // After a load that went on past a mesh that could not be built (it stays without geometry):
    // which, and why; "" when every mesh was built.
    const std::string& GetBrokenMesh() const { return m_strBrokenMesh; }

    std::vector<CD3DFrame*> m_Frames;
    std::vector<std::int32_t> m_Thresholds;
    bool m_bFlattenable = true;
    bool m_bFlattened = false;
    gfx::Material m_FlatMaterial;
    gfx::Texture* m_pFlatTexture = nullptr;
    std::vector<tFlatVertex> m_FlatVertices;
    std::vector<std::uint16_t> m_FlatIndices;

  private:
    gfx::Result Load(gfx::Device* device, const void* data, std::size_t size, const std::string& path);
    std::string m_strLoadError;
    std::string m_strBrokenMesh;
};

static_assert(sizeof(CD3DFile::tFlatVertex) == 32);
