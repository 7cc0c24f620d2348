#include "render/d3d_file.h"

#include "core/debug_log.h"
#include "core/file_functions.h"
#include "platform/prefetch.h"

#include <cstring>

namespace
{

// Whether the frame, its children or their siblings hold a mesh.
bool HoldsMesh(const CD3DFrame* frame)
{
    for (; frame; frame = frame->m_pNext)
        if (frame->m_pMesh || HoldsMesh(frame->m_pChild))
            return true;
    return false;
}

} // namespace

CD3DFile::CD3DFile() : CD3DFrame("CD3DFile_Root") {}

gfx::Result CD3DFile::Create(gfx::Device* device, const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    bool opened = false;
    if (!ReadWholeFile(path, bytes, &opened))
    {
        m_strLoadError = opened ? "cannot read the file" : "cannot open the file";
        return opened ? gfx::result::Fail : gfx::result::FileNotFound;
    }
    return Load(device, bytes.data(), bytes.size(), path);
}

gfx::Result CD3DFile::CreateFromMemory(gfx::Device* device, const void* data, std::uint32_t size,
                                       const std::string& path)
{
    return Load(device, data, size, path);
}

gfx::Result CD3DFile::Load(gfx::Device* device, const void* data, std::size_t size, const std::string& path)
{
    m_strLoadError.clear();
    m_strBrokenMesh.clear();
    gfx::XFileDocument document;
    if (gfx::ReadXFile(data, size, document, &m_strLoadError) < 0)
    {
        CDebugLog::Instance()->Print(2, "X file \"%s\" not read: %s", path.c_str(), m_strLoadError.c_str());
        return gfx::result::Fail;
    }
    for (const auto& object : document.m_Objects)
        if (LoadFrame(device, *object, this, path) < 0)
        {
            if (m_strLoadError.empty())
                m_strLoadError = "a frame of the file cannot be loaded";
            CDebugLog::Instance()->Print(2, "X file \"%s\" not loaded: %s", path.c_str(),
                                         m_strLoadError.c_str());
            return gfx::result::Fail;
        }
    // A file of its header alone, of frames without geometry, or cut short before its first mesh
    // (a text file cut inside its opening comment reads as a header alone) would draw nothing
    // where a model is asked for: it is refused as damaged.
    if (!m_pMesh && !HoldsMesh(m_pChild))
    {
        m_strLoadError = "it holds no mesh";
        CDebugLog::Instance()->Print(2, "X file \"%s\" not loaded: %s", path.c_str(), m_strLoadError.c_str());
        return gfx::result::Fail;
    }
    return gfx::result::Ok;
}

gfx::Result CD3DFile::LoadFrame(gfx::Device* device, const gfx::XFileObject& object, CD3DFrame* parent,
                                const std::string& path)
{
    if (object.Is("Mesh"))
        return LoadMesh(device, object, parent, path);
    if (object.Is("FrameTransformMatrix"))
    {
        if (object.m_Numbers.size() < 16)
        {
            m_strLoadError = "a FrameTransformMatrix with fewer than 16 numbers";
            return gfx::result::Fail;
        }
        for (int i = 0; i < 16; ++i)
        {
            const double v = object.m_Numbers[i];
            parent->m_mat.m[i / 4][i % 4] = v > 3.0e38    ? 3.0e38f
                                            : v < -3.0e38 ? -3.0e38f
                                                          : static_cast<float>(v);
        }
        return gfx::result::Ok;
    }
    if (object.Is("Frame"))
    {
        // A new first child: siblings end up in the reverse of their order in the file.
        CD3DFrame* frame = new CD3DFrame(object.m_Name.c_str());
        frame->m_pNext = parent->m_pChild;
        parent->m_pChild = frame;
        for (const gfx::XFileObject::Child& child : object.m_Children)
        {
            if (child.IsReference())
            {
                m_strLoadError =
                    "frame \"" + object.m_Name + "\" holds a reference to \"" + child.reference + "\"";
                return gfx::result::Fail;
            }
            const gfx::Result r = LoadFrame(device, *child.object, frame, path);
            if (r < 0)
                return r;
        }
        return gfx::result::Ok;
    }
    return gfx::result::Ok;
}

gfx::Result CD3DFile::LoadMesh(gfx::Device* device, const gfx::XFileObject& object, CD3DFrame* parent,
                               const std::string& path)
{
    if (parent->m_pMesh)
    {
        m_strLoadError = std::string("frame \"") + parent->m_strName + "\" holds a second mesh";
        return gfx::result::Fail;
    }
    parent->m_pMesh = new CD3DMesh(object.m_Name.c_str());
    // A mesh that cannot be built keeps its place without geometry; the load goes on, the first
    // such mesh noted.
    std::string error;
    if (parent->m_pMesh->Create(device, object, path, &error) < 0 && m_strBrokenMesh.empty())
        m_strBrokenMesh =
            "its mesh \"" + object.m_Name + "\" cannot be built" + (error.empty() ? "" : ": " + error);
    return gfx::result::Ok;
}

void CD3DFile::PrefetchDrawData(int link) const
{
    if (link == 0)
    {
        // Drawing reads the fields after the name.
        const char* begin = reinterpret_cast<const char*>(&m_mat);
        plat::PrefetchBytes(begin, std::size_t(reinterpret_cast<const char*>(this + 1) - begin));
    }
    else if (m_pMesh)
        m_pMesh->PrefetchDrawData(link - 1);
}

gfx::Result CD3DFile::RenderLod(gfx::Device* device, gfx::Matrix matrix, int frameIndex)
{
    if (!m_pMesh && !m_pChild)
        return gfx::result::Ok;
    // Here the given matrix comes first and the root's own after it.
    const gfx::Matrix world = AffineMultiply(matrix, m_mat);
    if (m_pMesh)
    {
        device->SetTransform(gfx::TransformType::World, &world);
        m_pMesh->Render(device);
    }
    if (!m_Frames.empty())
    {
        for (std::size_t i = 0; i < m_Frames.size() && i < m_Thresholds.size(); ++i)
            if (m_Thresholds[i] >= frameIndex)
            {
                m_Frames[i]->Render(device, world);
                break;
            }
        return gfx::result::Ok;
    }
    for (CD3DFrame* child = m_pChild; child; child = child->m_pNext)
        child->Render(device, world);
    return gfx::result::Ok;
}

int CD3DFile::GetFrameCount() const
{
    return m_Thresholds.empty() ? 0 : m_Thresholds.back();
}

plat::Box3 CD3DFile::ComputeBoundingBox(const gfx::Matrix& matrix, int)
{
    if (!m_pMesh && !m_pChild)
        return EmptyBox();
    plat::Box3 box = m_pMesh ? m_pMesh->GetBoundingBox(matrix) : EmptyBox();
    for (CD3DFrame* child = m_pChild; child; child = child->m_pNext)
        MergeBox(box, child->ComputeBoundingBox(matrix));
    return box;
}

tBoundingSphere CD3DFile::ComputeBoundingSphere(const gfx::Matrix& matrix)
{
    if (!m_pMesh && !m_pChild)
        return tBoundingSphere{};
    tBoundingSphere sphere = m_pMesh ? m_pMesh->GetBoundingSphere(matrix) : tBoundingSphere{};
    for (CD3DFrame* child = m_pChild; child; child = child->m_pNext)
        MergeSphere(sphere, child->ComputeBoundingSphere(matrix));
    return sphere;
}

bool CD3DFile::BuildFlatGeometry(gfx::Material* material, gfx::Texture** texture)
{
    if (!m_bFlattenable)
        return false;
    if (!m_bFlattened)
    {
        bool ok = m_Frames.empty();
        const gfx::Matrix identity = gfx::Matrix::Identity();
        if (ok && m_pMesh)
            ok = m_pMesh->AppendFlatGeometry(*this, identity);
        for (CD3DFrame* child = m_pChild; ok && child; child = child->m_pNext)
            ok = child->BuildFlatGeometry(*this, identity);
        if (!ok)
        {
            m_bFlattenable = false;
            m_FlatVertices.clear();
            m_FlatIndices.clear();
            m_pFlatTexture = nullptr;
            return false;
        }
        m_bFlattened = true;
    }
    if (material)
        *material = m_FlatMaterial;
    if (texture)
        *texture = m_pFlatTexture;
    return true;
}

bool CD3DFile::GetFlatGeometry(const std::vector<tFlatVertex>*& vertices,
                               const std::vector<std::uint16_t>*& indices) const
{
    vertices = &m_FlatVertices;
    indices = &m_FlatIndices;
    return true;
}
