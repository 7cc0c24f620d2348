// The model's X-file mesh: taking it from the X-model cache, its bounds under the local
// transform, the document's material colours and custom texture on it.
#include "render/model.h"

#include "core/debug_log.h"
#include "render/d3d_file.h"
#include "render/x_model_manager.h"

#include <algorithm>
#include <vector>

void CModel::tMeshDeleter::operator()(CD3DFile* file) const
{
    file->Destroy();
    delete file;
}

bool CModel::LoadMeshFile(const std::string& path)
{
    CD3DFile* file = CXModelManager::Instance()->GetModelByFileName(path, bCachable);
    if (!file)
        return false; // the X-model cache has logged why
    // A tree loaded past the cache is the model's alone.
    m_pOwnMesh.reset(bCachable ? nullptr : file);
    m_pMesh = file;
    return true;
}

namespace
{

bool CollectMesh(CD3DMesh* mesh, void* context)
{
    static_cast<std::vector<CD3DMesh*>*>(context)->push_back(mesh);
    return true;
}

std::vector<CD3DMesh*> Meshes(CD3DFile* file)
{
    std::vector<CD3DMesh*> meshes;
    file->EnumMeshes(CollectMesh, &meshes);
    return meshes;
}

} // namespace

bool CModel::MakeMeshPrivate()
{
    if (m_pOwnMesh)
        return true;
    if (!m_pMesh)
        return false;
    CD3DFile* copy = CXModelManager::Instance()->LoadPrivateCopy(m_pMesh);
    if (!copy)
    {
        CDebugLog::Instance()->Print(2, "CModel::MakeMeshPrivate(): Warning! No private copy of the mesh of %s.",
                                     m_sName.c_str());
        return false;
    }
    // The document's colours and custom texture went onto the shared tree: the copy takes them.
    const std::vector<CD3DMesh*> from = Meshes(m_pMesh), to = Meshes(copy);
    for (std::size_t i = 0; i < std::min(from.size(), to.size()); ++i)
    {
        to[i]->m_Materials = from[i]->m_Materials;
        to[i]->m_Textures = from[i]->m_Textures;
    }
    m_pOwnMesh.reset(copy);
    m_pMesh = copy;
    return true;
}

void CModel::ComputeMeshBounds()
{
    if (!m_pMesh)
        return;
    m_BoundingBox = m_pMesh->ComputeBoundingBox(m_matLocal, -1);
    m_BoundingSphere = m_pMesh->ComputeBoundingSphere(m_matLocal);
}

namespace
{

bool ApplyColours(CD3DMesh* mesh, void* context)
{
    const auto& colours = *static_cast<const CModel::tMaterialColours*>(context);
    for (gfx::Material& m : mesh->m_Materials)
    {
        if (colours.vDiffuse.x >= 0)
            m.Diffuse = {colours.vDiffuse.x, colours.vDiffuse.y, colours.vDiffuse.z, 1.0f};
        if (colours.vAmbient.x >= 0)
            m.Ambient = m.Emissive = {colours.vAmbient.x, colours.vAmbient.y, colours.vAmbient.z, 1.0f};
        if (colours.vSpecular.x >= 0)
            m.Specular = {colours.vSpecular.x, colours.vSpecular.y, colours.vSpecular.z, 1.0f};
        if (colours.fPower >= 0)
            m.Power = colours.fPower;
    }
    return true; // every mesh
}

} // namespace

void CModel::ApplyMaterialColours(const tMaterialColours& colours)
{
    // The mesh object itself changes: with bCachable every model sharing it sees the colours.
    m_pMesh->EnumMeshes(ApplyColours, const_cast<tMaterialColours*>(&colours));
}

void CModel::SetMeshTexture(gfx::Texture* texture, const std::string& documentFile)
{
    m_pMesh->SetTexture(texture);
    if (bCachable)
        CDebugLog::Instance()->Print(
            2, "CModel::Create(): Warning! Applying custom texture to cacheable mesh (%s).",
            documentFile.c_str());
}
