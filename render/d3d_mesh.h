// One mesh of an X file: the mesh read from the file (kept in memory), its copy on the device
// (made on demand, dropped with the device objects), its materials with their textures from the
// texture cache, and its own box and sphere, computed once at the first copy.
#pragma once

#include "platform/gfx/device.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/x_file.h"
#include "render/x_bounds.h"

#include <cstdint>
#include <string>
#include <vector>

class CD3DFile;

class CD3DMesh
{
  public:
    explicit CD3DMesh(const char* name = "CD3DFile_Mesh");
    virtual ~CD3DMesh();
    CD3DMesh(const CD3DMesh&) = delete;
    CD3DMesh& operator=(const CD3DMesh&) = delete;

    // Builds the mesh from a "Mesh" object: reads it, optimises it, copies its materials
    // (power 0 where the specular colour is black) and loads their textures, named relative to
    // the X file at `path`. Fail (the mesh stays without geometry) for a damaged object.
    gfx::Result Create(gfx::Device* device, const gfx::XFileObject& object, const std::string& path,
                       std::string* error = nullptr);

    // Each material in turn: material, texture on stage 0, its subset. Fail when no device
    // mesh can be made.
    gfx::Result Render(gfx::Device* device);
    gfx::Result RestoreDeviceObjects(gfx::Device* device);
    gfx::Result InvalidateDeviceObjects();
    // Frees the meshes and the material and texture arrays (the textures are the cache's).
    void Destroy();

    // The device mesh, made on `device` (the application's when null) when there is none yet;
    // null when the mesh has no geometry.
    gfx::Mesh* GetDeviceMesh(gfx::Device* device = nullptr);

    // The stored box, or its eight corners through `m` (the empty box without geometry).
    const plat::Box3& GetBoundingBox() const { return m_Box; }
    plat::Box3 GetBoundingBox(const gfx::Matrix& m);
    // The stored sphere through `m` (the empty sphere without geometry).
    tBoundingSphere GetBoundingSphere(const gfx::Matrix& m);

    // Appends this mesh, through `world`, as the file's flat geometry: only while the file's
    // flat lists are empty, its flat texture null, and this mesh has exactly one material and
    // 16-bit indices. False otherwise.
    bool AppendFlatGeometry(CD3DFile& file, const gfx::Matrix& world);

    // Asks the memory system, without waiting, for what drawing the mesh reads, one link of
    // the chain at a time: 0 this object, 1 its device mesh, materials and texture list, 2 and
    // on the textures and the device mesh's own links.
    void PrefetchDrawData(int link) const;

    char m_strName[512];
    gfx::Mesh* m_pSysMemMesh = nullptr;
    gfx::Mesh* m_pMesh = nullptr;
    std::uint32_t m_dwNumMaterials = 0;
    std::vector<gfx::Material> m_Materials;
    std::vector<gfx::Texture*> m_Textures; // the texture cache's: never released here
    plat::Box3 m_Box;
    tBoundingSphere m_Sphere;
    bool m_bBoundsComputed = false;

  private:
    void ComputeBounds();
};
