// The model's X-file mesh: loading it, its bounds, its material colours and custom texture.
#include "render/model.h"

#include "core/debug_log.h"

bool CModel::LoadMeshFile(const std::string& path)
{
    // X files are not read yet: no model gets a mesh of one.
    CDebugLog::Instance()->Print(1, "Failed to create X-Model: %s", path.c_str());
    return false;
}

void CModel::ComputeMeshBounds() {}

void CModel::ApplyMaterialColours(const tMaterialColours&) {}

void CModel::SetMeshTexture(gfx::Texture*, const std::string&) {}
