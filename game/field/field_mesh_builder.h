// The geometry of the play field's three decorative meshes, computed from the lattice alone:
// the background sheet under the cells, the network strips along the links between
// neighbouring cells and the border band around the field. Pure functions (lattice in, vertex
// and index lists out), kept apart from the entities that show the meshes.
#pragma once

#include "core/line2d.h"
#include "render/model.h"

#include <cstdint>
#include <vector>

// One vertex of a field mesh, byte for byte the custom mesh's and the cache file's layout.
using FieldMeshVertex = CModel::tCustomVertex;

struct tFieldMesh
{
    std::vector<FieldMeshVertex> m_Vertices;
    std::vector<std::uint16_t> m_Indices; // a triangle list
};

// What the builders read of the lattice: which positions are holes and where the cells' centres
// lie, row by row.
struct tFieldLattice
{
    static constexpr int kSize = 32;
    bool m_bHole[kSize * kSize] = {};
    plat::Vec2 m_Centre[kSize * kSize] = {};

    bool Hole(int row, int column) const { return m_bHole[row * kSize + column]; }
    const plat::Vec2& Centre(int row, int column) const { return m_Centre[row * kSize + column]; }
};

class CFieldMeshBuilder
{
  public:
    // A cell's diamond grown outwards: its corners and the edges between them, each edge's
    // normal pointing into the cell; with the box around it for the quick rejection.
    struct tOutline
    {
        plat::Vec2 m_Corners[4];
        CLine2D m_Edges[4];
        plat::Vec2 m_BoxMin, m_BoxMax;
    };
    // The border's working lists, kept by the caller between builds.
    struct tBorderWork
    {
        std::vector<CLine2D> m_Segments;
        std::vector<tOutline> m_Outlines;
    };

    // A quad of texture-mirrored corners under every non-hole cell; corners are shared.
    static void BuildBackground(const tFieldLattice& lattice, tFieldMesh& mesh);
    // A strip of `width` along every link between two non-hole neighbours, reaching `margin`
    // past both centres.
    static void BuildNetwork(const tFieldLattice& lattice, float width, float margin, tFieldMesh& mesh);
    // The band of `width` (plus `extra`) around the outside of the field's cells.
    static void BuildBorder(const tFieldLattice& lattice, float width, float extra, tFieldMesh& mesh,
                            tBorderWork& work);

    // --- the border's steps, in order (open for the tests) ---
    // Every non-hole cell's four edges into the segment list and its outline, grown by width/3.
    static void MakeCellEdges(const tFieldLattice& lattice, float width, tBorderWork& work);
    // Every segment moved by width/2 out of its cell.
    static void OffsetSegments(std::vector<CLine2D>& segments, float width);
    // Cuts away what lies inside other cells' outlines, outline by outline in list order; only
    // outlines near a segment are asked, which leaves the result and its order unchanged.
    static void ClipSegments(std::vector<CLine2D>& segments, const std::vector<tOutline>& outlines);
    // One outline's cut of one segment: false when the segment passes unchanged, else true
    // with the remaining pieces (none, one or two) appended to `pieces`.
    static bool ClipByOutline(const CLine2D& segment, const tOutline& outline, std::vector<CLine2D>& pieces);
    static bool IsInside(const tOutline& outline, const plat::Vec2& point);
    // Collinear neighbours joined into one segment, pass after pass until none is left.
    static void MergeSegments(std::vector<CLine2D>& segments, float width);
    // Ends of crossing segments that nearly meet moved onto the crossing of their lines.
    static void JoinCorners(std::vector<CLine2D>& segments);
    // Four vertices and six indices per segment, mitred where another segment meets it.
    static void AppendQuads(const std::vector<CLine2D>& segments, float width, float extra, tFieldMesh& mesh);

    static bool Parallel(const CLine2D& a, const CLine2D& b);
};
