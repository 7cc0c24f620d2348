#include "render/d3d_frame.h"

#include <cstring>

CD3DFrame::CD3DFrame(const char* name) : m_mat(MirrorX())
{
    const std::size_t n = name ? std::min<std::size_t>(std::strlen(name), sizeof m_strName - 1) : 0;
    if (n)
        std::memcpy(m_strName, name, n);
    m_strName[n] = '\0';
}

CD3DFrame::~CD3DFrame()
{
    delete m_pMesh;
    delete m_pChild; // nesting is bounded by the reader's depth
    // Siblings one after another, so a long list does not deepen the stack.
    CD3DFrame* next = m_pNext;
    while (next)
    {
        CD3DFrame* after = next->m_pNext;
        next->m_pNext = nullptr;
        delete next;
        next = after;
    }
}

gfx::Result CD3DFrame::Render(gfx::Device* device, gfx::Matrix parent)
{
    if (IsHidden() || (!m_pMesh && !m_pChild))
        return gfx::result::Ok;
    const gfx::Matrix world = AffineMultiply(m_mat, parent);
    if (m_pMesh)
    {
        device->SetTransform(gfx::TransformType::World, &world);
        m_pMesh->Render(device);
    }
    for (CD3DFrame* child = m_pChild; child; child = child->m_pNext)
        child->Render(device, world);
    return gfx::result::Ok;
}

gfx::Result CD3DFrame::RestoreDeviceObjects(gfx::Device* device)
{
    EnumMeshes(
        [](CD3DMesh* mesh, void* context)
        {
            mesh->RestoreDeviceObjects(static_cast<gfx::Device*>(context));
            return true;
        },
        device);
    return gfx::result::Ok;
}

gfx::Result CD3DFrame::InvalidateDeviceObjects()
{
    EnumMeshes(
        [](CD3DMesh* mesh, void*)
        {
            mesh->InvalidateDeviceObjects();
            return true;
        },
        nullptr);
    return gfx::result::Ok;
}

void CD3DFrame::Destroy()
{
    if (m_pMesh)
    {
        m_pMesh->Destroy();
        delete m_pMesh;
        m_pMesh = nullptr;
    }
    if (m_pChild)
    {
        m_pChild->Destroy();
        delete m_pChild;
        m_pChild = nullptr;
    }
    CD3DFrame* next = m_pNext;
    m_pNext = nullptr;
    while (next)
    {
        CD3DFrame* after = next->m_pNext;
        next->m_pNext = nullptr;
        next->Destroy();
        delete next;
        next = after;
    }
}

bool CD3DFrame::EnumMeshes(bool (*callback)(CD3DMesh* mesh, void* context), void* context)
{
    for (CD3DFrame* frame = this; frame; frame = frame->m_pNext)
    {
        if (frame->m_pMesh)
            callback(frame->m_pMesh, context);
        if (frame->m_pChild)
            frame->m_pChild->EnumMeshes(callback, context);
    }
    return true;
}

void CD3DFrame::SetTexture(gfx::Texture* texture)
{
    EnumMeshes(
        [](CD3DMesh* mesh, void* context)
        {
            for (gfx::Texture*& slot : mesh->m_Textures)
                slot = static_cast<gfx::Texture*>(context);
            return true;
        },
        texture);
}

plat::Box3 CD3DFrame::ComputeBoundingBox(const gfx::Matrix& parent)
{
    if (IsHidden() || (!m_pMesh && !m_pChild))
        return EmptyBox();
    const gfx::Matrix world = AffineMultiply(m_mat, parent);
    plat::Box3 box = m_pMesh ? m_pMesh->GetBoundingBox(world) : EmptyBox();
    for (CD3DFrame* child = m_pChild; child; child = child->m_pNext)
        MergeBox(box, child->ComputeBoundingBox(world));
    return box;
}

tBoundingSphere CD3DFrame::ComputeBoundingSphere(const gfx::Matrix& parent)
{
    if (IsHidden() || (!m_pMesh && !m_pChild))
        return tBoundingSphere{};
    const gfx::Matrix world = AffineMultiply(m_mat, parent);
    tBoundingSphere sphere = m_pMesh ? m_pMesh->GetBoundingSphere(world) : tBoundingSphere{};
    for (CD3DFrame* child = m_pChild; child; child = child->m_pNext)
        MergeSphere(sphere, child->ComputeBoundingSphere(world));
    return sphere;
}

bool CD3DFrame::BuildFlatGeometry(CD3DFile& file, const gfx::Matrix& parent)
{
    if (IsHidden())
        return true;
    const gfx::Matrix world = AffineMultiply(m_mat, parent);
    if (m_pMesh && !m_pMesh->AppendFlatGeometry(file, world))
        return false;
    for (CD3DFrame* child = m_pChild; child; child = child->m_pNext)
        if (!child->BuildFlatGeometry(file, world))
            return false;
    return true;
}
