// Loading an X file of about 50,000 triangles (a 160 x 160 grid of positions with normals,
// texture coordinates and one material) from memory through the engine's loader, in each
// encoding: text, binary with 32- and 64-bit floats, and both compressed. The bytes per second
// are of the file as stored.
#include "platform/gfx/x_file.h"
#include "render/d3d_file.h"
#include "tests/support/x_file_writer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace
{

constexpr int kSide = 160; // positions per side: (kSide - 1)^2 * 2 = 50,562 triangles

std::string GridText()
{
    std::string s =
        "xof 0302txt 0032\nFrame Grid {\n FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, "
        "0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0;; }\n Mesh GridMesh {\n";
    char buf[128];
    const int n = kSide * kSide, quads = (kSide - 1) * (kSide - 1);
    s += std::to_string(n) + ";\n";
    for (int i = 0; i < n; ++i)
    {
        std::snprintf(buf, sizeof buf, "%.6f;%.6f;%.6f;%c\n", (i % kSide) * 0.25, (i / kSide) * 0.25,
                      0.01 * ((i * 7919) % 97), i + 1 < n ? ',' : ';');
        s += buf;
    }
    s += std::to_string(quads) + ";\n";
    for (int q = 0; q < quads; ++q)
    {
        const int x = q % (kSide - 1), y = q / (kSide - 1), a = y * kSide + x;
        std::snprintf(buf, sizeof buf, "4;%d,%d,%d,%d;%c\n", a, a + 1, a + kSide + 1, a + kSide,
                      q + 1 < quads ? ',' : ';');
        s += buf;
    }
    s += "MeshNormals {\n" + std::to_string(n) + ";\n";
    for (int i = 0; i < n; ++i)
        s += std::string("0.000000;0.000000;-1.000000;") + (i + 1 < n ? ",\n" : ";\n");
    s += std::to_string(quads) + ";\n";
    for (int q = 0; q < quads; ++q)
    {
        const int x = q % (kSide - 1), y = q / (kSide - 1), a = y * kSide + x;
        std::snprintf(buf, sizeof buf, "4;%d,%d,%d,%d;%c\n", a, a + 1, a + kSide + 1, a + kSide,
                      q + 1 < quads ? ',' : ';');
        s += buf;
    }
    s += "}\nMeshTextureCoords {\n" + std::to_string(n) + ";\n";
    for (int i = 0; i < n; ++i)
    {
        std::snprintf(buf, sizeof buf, "%.6f;%.6f;%c\n", (i % kSide) / double(kSide - 1),
                      (i / kSide) / double(kSide - 1), i + 1 < n ? ',' : ';');
        s += buf;
    }
    s += "}\nMeshMaterialList { 1; 1; 0;; Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; } "
         "}\n}\n}\n";
    return s;
}

const std::string& File(int encoding)
{
    static const std::string text = GridText();
    static const std::string files[] = {text, XBinaryFromText(text, 32), XBinaryFromText(text, 64),
                                        XCompressed(text), XCompressed(XBinaryFromText(text, 32))};
    return files[encoding];
}

void BM_LoadXFile(benchmark::State& state)
{
    const std::string& bytes = File(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        CD3DFile file;
        if (file.CreateFromMemory(nullptr, bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                  "Z:\\grid.x") < 0 ||
            !file.m_pChild || !file.m_pChild->m_pMesh || !file.m_pChild->m_pMesh->m_pSysMemMesh ||
            file.m_pChild->m_pMesh->m_pSysMemMesh->GetNumFaces() != 2u * (kSide - 1) * (kSide - 1))
        {
            state.SkipWithError("the grid did not load");
            break;
        }
        file.Destroy();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

} // namespace

BENCHMARK(BM_LoadXFile)
    ->ArgName("encoding")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond);
