// mkfieldmeshes FIELD.lbm LEVELS_DIR OUT_DIR: the play field's mesh caches of the episode's levels,
// made by the data step for the pack. Reads the field entity's document (the widths its
// "CAIGameLogic" gives the border and the network) and the levels e1l1.lbm .. e1l100.lbm of
// LEVELS_DIR, all in the compact binary form the program reads, and writes for each level N
// LevelBackground_N.dat, LevelBorder_N.dat and LevelNetwork_N.dat into OUT_DIR: the bytes the
// program's cache-rebuild mode ("/autorebuildcache") writes for the same data, built by the same
// code. A fault names the file and exits with 1.
#include "core/xml.h"
#include "core/xml_bml_converter.h"
#include "game/field/field_lattice.h"
#include "game/field/field_mesh_builder.h"
#include "game/field/field_mesh_cache.h"
#include "game/field/level.h"
#include "platform/atomic_file.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The levels the rebuild mode goes through: 1 to 100 of episode 1.
constexpr int kLevels = 100;

std::unique_ptr<enXml> ReadDocument(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "%s: error: cannot be opened\n", path.c_str());
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::unique_ptr<enXml> root(CXmlBmlConverter::BmlToXml(bytes.data(), bytes.size()));
    if (!root)
        std::fprintf(stderr, "%s: error: not a valid .lbm document\n", path.c_str());
    return root;
}

// The first element below `element` named "AI" whose "Name" is `behaviour`.
const enXml* FindBehaviour(const enXml& element, const std::string& behaviour)
{
    for (const enXml* child = element.GetFirstChild(); child; child = child->GetNextSibling())
    {
        std::string name;
        if (CNameAtom::CompareText(child->m_Name, "AI") == 0 && child->GetStringAttribute("Name", name) && name == behaviour)
            return child;
        if (const enXml* found = FindBehaviour(*child, behaviour))
            return found;
    }
    return nullptr;
}

bool Write(const std::string& path, const tFieldMesh& mesh, std::uint64_t key)
{
    const std::vector<std::uint8_t> bytes = CFieldMeshCache::Write(mesh, key);
    if (plat::WriteHostFileAtomically(path, bytes.data(), bytes.size()))
        return true;
    std::fprintf(stderr, "%s: error: cannot be written\n", path.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: mkfieldmeshes FIELD.lbm LEVELS_DIR OUT_DIR\n");
        return 2;
    }
    const std::string fieldPath = argv[1], levels = argv[2], out = argv[3];

    // The field's widths, as the play field reads them from its behaviour; each must be given,
    // or the caches would silently follow defaults the field may not share.
    const std::unique_ptr<enXml> field = ReadDocument(fieldPath);
    if (!field)
        return 1;
    const enXml* logic = FindBehaviour(*field, "CAIGameLogic");
    if (!logic)
    {
        std::fprintf(stderr, "%s: error: no \"CAIGameLogic\" behaviour\n", fieldPath.c_str());
        return 1;
    }
    float borderWidth = 0.0f, borderExtra = 0.0f, networkWidth = 0.0f, networkMargin = 0.0f;
    for (const auto& [key, value] : {std::pair<const char*, float*>{"fFieldBorderWidth", &borderWidth},
                                     {"fFieldBorderWidthExtra", &borderExtra},
                                     {"fFieldNetworkWidth", &networkWidth},
                                     {"fFieldNetEdgeMargins", &networkMargin}})
        if (!logic->GetFloatValue(key, *value))
        {
            std::fprintf(stderr, "%s: error: \"CAIGameLogic\" lacks %s\n", fieldPath.c_str(), key);
            return 1;
        }

    CFieldMeshBuilder::tBorderWork work;
    for (int number = 1; number <= kLevels; ++number)
    {
        const std::string levelPath = levels + "/e1l" + std::to_string(number) + ".lbm";
        const std::unique_ptr<enXml> root = ReadDocument(levelPath);
        CLevel level;
        if (!root)
            return 1;
        if (!level.Load(root.get(), true))
        {
            std::fprintf(stderr, "%s: error: the level is refused\n", levelPath.c_str());
            return 1;
        }
        // The lattice as the play field sets its cells up: holes, and centres around the origin.
        tFieldLattice lattice;
        for (int r = 0; r < CLevel::kSize; ++r)
            for (int c = 0; c < CLevel::kSize; ++c)
            {
                const int i = r * tFieldLattice::kSize + c;
                lattice.m_bHole[i] = level.Cell(r, c).iColor == CLevel::kHole;
                field_lattice::CellCentre(r, c, level.m_fOriginX, level.m_fOriginY, lattice.m_Centre[i].x,
                                          lattice.m_Centre[i].y);
            }
        tFieldMesh background, border, network;
        CFieldMeshBuilder::BuildBackground(lattice, background);
        CFieldMeshBuilder::BuildBorder(lattice, borderWidth, borderExtra, border, work);
        CFieldMeshBuilder::BuildNetwork(lattice, networkWidth, networkMargin, network);
        const std::string n = std::to_string(number) + ".dat";
        if (!Write(out + "/LevelBackground_" + n, background, CFieldMeshCache::Key(lattice, {})) ||
            !Write(out + "/LevelBorder_" + n, border,
                   CFieldMeshCache::Key(lattice, {borderWidth, borderExtra})) ||
            !Write(out + "/LevelNetwork_" + n, network,
                   CFieldMeshCache::Key(lattice, {networkWidth, networkMargin})))
            return 1;
    }
    return 0;
}
