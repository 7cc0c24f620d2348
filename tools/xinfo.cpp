// xinfo FILE: loads one X file through the engine's own loader and prints its tree: each frame
// ("frame NAME", " hidden" after a name starting with '$'), indented two spaces per depth, with
// its mesh under it ("mesh NAME vertices V triangles T materials M"), then the file's bounds
// ("box X0 Y0 Z0 X1 Y1 Z1", "sphere X Y Z R"). Exit code 0 when the file loads; 1 with one line on
// standard error when it does not.
#include "platform/host_paths.h"
#include "render/d3d_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

void PrintMesh(const CD3DMesh& mesh, int depth)
{
    const gfx::Mesh* m = mesh.m_pSysMemMesh;
    std::printf("%*smesh %s vertices %u triangles %u materials %u\n", depth * 2, "", mesh.m_strName,
                m ? m->GetNumVertices() : 0u, m ? m->GetNumFaces() : 0u, mesh.m_dwNumMaterials);
}

void PrintFrames(const CD3DFrame* frame, int depth)
{
    for (; frame; frame = frame->m_pNext)
    {
        std::printf("%*sframe %s%s\n", depth * 2, "", frame->m_strName, frame->IsHidden() ? " hidden" : "");
        if (frame->m_pMesh)
            PrintMesh(*frame->m_pMesh, depth + 1);
        PrintFrames(frame->m_pChild, depth + 1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: xinfo FILE.x\n");
        return 1;
    }
    const char* name = argv[1];
    std::ifstream in(name, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "%s: error: cannot open the file\n", name);
        return 1;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    std::error_code ec;
    const std::string host = std::filesystem::absolute(name, ec).string();

    // Loaded as the pack's entries are, with the file's own path for its texture names.
    CD3DFile file;
    if (file.CreateFromMemory(nullptr, bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                              plat::ToEnginePath(host)) < 0)
    {
        std::fprintf(stderr, "%s: error: %s\n", name, file.GetLoadError().c_str());
        file.Destroy();
        return 1;
    }
    if (file.m_pMesh)
        PrintMesh(*file.m_pMesh, 0);
    PrintFrames(file.m_pChild, 0);
    const gfx::Matrix identity = gfx::Matrix::Identity();
    const plat::Box3 box = file.ComputeBoundingBox(identity, -1);
    const tBoundingSphere sphere = file.ComputeBoundingSphere(identity);
    std::printf("box %g %g %g %g %g %g\n", box.vMin.x, box.vMin.y, box.vMin.z, box.vMax.x, box.vMax.y,
                box.vMax.z);
    std::printf("sphere %g %g %g %g\n", sphere.vCenter.x, sphere.vCenter.y, sphere.vCenter.z, sphere.fRadius);
    file.Destroy();
    return 0;
}
