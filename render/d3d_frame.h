// A frame of an X-file tree: a name, a matrix (applied before the parent's), at most one mesh,
// the next sibling and the first child. Frames whose names begin with '$' are hidden: loaded and
// visited like the others, but never drawn, bounded or flattened.
#pragma once

#include "platform/gfx/device.h"
#include "render/d3d_mesh.h"
#include "render/x_bounds.h"

class CD3DFile;

class CD3DFrame
{
  public:
    explicit CD3DFrame(const char* name = "CD3DFile_Frame");
    // Deletes the child subtree, the next siblings and the mesh.
    virtual ~CD3DFrame();
    CD3DFrame(const CD3DFrame&) = delete;
    CD3DFrame& operator=(const CD3DFrame&) = delete;

    bool IsHidden() const { return m_strName[0] == '$'; }

    // Draws this frame's subtree under the parent's world matrix `parent` (nothing for a hidden
    // frame or one with neither mesh nor child).
    gfx::Result Render(gfx::Device* device, gfx::Matrix parent);
    // Every mesh of this frame, its child subtree and its next siblings.
    gfx::Result RestoreDeviceObjects(gfx::Device* device);
    gfx::Result InvalidateDeviceObjects();
    // Frees and deletes the mesh, the child subtree and the next siblings (not this frame).
    void Destroy();

    // Calls `callback` for this frame's mesh, then the child subtree's, then the next siblings',
    // hidden frames included. True.
    bool EnumMeshes(bool (*callback)(CD3DMesh* mesh, void* context), void* context);
    // Every texture slot of every mesh reached by EnumMeshes becomes `texture` (no reference).
    void SetTexture(gfx::Texture* texture);

    // This frame's subtree under the parent's world matrix (hidden frames left out).
    plat::Box3 ComputeBoundingBox(const gfx::Matrix& parent);
    tBoundingSphere ComputeBoundingSphere(const gfx::Matrix& parent);
    // Appends this frame's subtree to the file's flat geometry; false at the first mesh that
    // cannot be appended (hidden frames are passed over as success).
    bool BuildFlatGeometry(CD3DFile& file, const gfx::Matrix& parent);

    char m_strName[512];
    gfx::Matrix m_mat;
    CD3DMesh* m_pMesh = nullptr;
    CD3DFrame* m_pNext = nullptr;
    CD3DFrame* m_pChild = nullptr;
};
