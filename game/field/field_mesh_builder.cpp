#include "game/field/field_mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr int kSize = tFieldLattice::kSize;
constexpr float kHalfCell = 12.8f;
constexpr float kMinPieceLength = 3.0f;
constexpr float kParallelTolerance = 0.001f;
// Room around an outline's box, so that rounding never lets the quick rejection skip a segment
// that the exact test would cut.
constexpr float kBoxMargin = 0.01f;

const float kCos45 = std::cos(3.14159265358979f / 4.0f);
const float kSin45 = std::sin(3.14159265358979f / 4.0f);

plat::Vec2 Turn45(float x, float y)
{
    return {x * kCos45 - y * kSin45, x * kSin45 + y * kCos45};
}

plat::Vec2 Add(plat::Vec2 a, plat::Vec2 b)
{
    return {a.x + b.x, a.y + b.y};
}
plat::Vec2 Sub(plat::Vec2 a, plat::Vec2 b)
{
    return {a.x - b.x, a.y - b.y};
}
plat::Vec2 Scale(plat::Vec2 a, float s)
{
    return {a.x * s, a.y * s};
}
float Dot(plat::Vec2 a, plat::Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}
float Distance2(plat::Vec2 a, plat::Vec2 b)
{
    const plat::Vec2 d = Sub(a, b);
    return Dot(d, d);
}
plat::Vec2 Start(const CLine2D& line)
{
    return {line.sx, line.sy};
}
plat::Vec2 End(const CLine2D& line)
{
    return {line.ex, line.ey};
}
plat::Vec2 Normal(const CLine2D& line)
{
    return {line.nx, line.ny};
}

int Sign(float value)
{
    return value > 0.0f ? 1 : value < 0.0f ? -1 : 0;
}

FieldMeshVertex Vertex(plat::Vec2 p, float u, float v)
{
    FieldMeshVertex vertex;
    vertex.x = p.x;
    vertex.y = p.y;
    vertex.z = 0.0f;
    vertex.nx = 0.0f;
    vertex.ny = 0.0f;
    vertex.nz = 1.0f;
    vertex.color = 0xFFFFFFFFu;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

void AppendQuadIndices(tFieldMesh& mesh, std::size_t base)
{
    const auto b = static_cast<std::uint16_t>(base);
    const std::uint16_t quad[6] = {b,
                                   static_cast<std::uint16_t>(b + 1),
                                   static_cast<std::uint16_t>(b + 2),
                                   static_cast<std::uint16_t>(b + 2),
                                   static_cast<std::uint16_t>(b + 3),
                                   b};
    mesh.m_Indices.insert(mesh.m_Indices.end(), quad, quad + 6);
}

// The diamond of a cell with half-side `half`, corners in the order right, bottom, left, top:
// the offsets turned by 45 degrees with y negated, around the centre.
void Diamond(plat::Vec2 centre, float half, plat::Vec2 (&corners)[4])
{
    const float offsets[4][2] = {{half, -half}, {half, half}, {-half, half}, {-half, -half}};
    for (int i = 0; i < 4; ++i)
    {
        const plat::Vec2 turned = Turn45(offsets[i][0], offsets[i][1]);
        corners[i] = {centre.x + turned.x, centre.y - turned.y};
    }
}

// The end points of `a` and `b` in the order the merge and the corner joints try them:
// (a start, b start), (a start, b end), (a end, b end), (a end, b start).
int FirstClosePair(const CLine2D& a, const CLine2D& b, float threshold2)
{
    if (Distance2(Start(a), Start(b)) < threshold2)
        return 0;
    if (Distance2(Start(a), End(b)) < threshold2)
        return 1;
    if (Distance2(End(a), End(b)) < threshold2)
        return 2;
    if (Distance2(End(a), Start(b)) < threshold2)
        return 3;
    return -1;
}

struct tBox
{
    plat::Vec2 lo, hi;
};

tBox BoxOf(const CLine2D& line)
{
    return {{std::min(line.sx, line.ex), std::min(line.sy, line.ey)},
            {std::max(line.sx, line.ex), std::max(line.sy, line.ey)}};
}

bool Overlaps(const tBox& box, const CFieldMeshBuilder::tOutline& outline)
{
    return box.lo.x <= outline.m_BoxMax.x && box.hi.x >= outline.m_BoxMin.x && box.lo.y <= outline.m_BoxMax.y &&
           box.hi.y >= outline.m_BoxMin.y;
}

// The pieces of `segment` left by the outlines candidates[from..], each outline asked in turn:
// the same pieces, in the same order, as cutting the whole list outline by outline.
void ClipThrough(const CLine2D& segment, const std::vector<int>& candidates, std::size_t from,
                 const std::vector<CFieldMeshBuilder::tOutline>& outlines, std::vector<CLine2D>& out,
                 std::vector<CLine2D>& scratch)
{
    const tBox box = BoxOf(segment);
    for (std::size_t k = from; k < candidates.size(); ++k)
    {
        const CFieldMeshBuilder::tOutline& outline = outlines[static_cast<std::size_t>(candidates[k])];
        if (!Overlaps(box, outline))
            continue;
        scratch.clear();
        if (!CFieldMeshBuilder::ClipByOutline(segment, outline, scratch))
            continue;
        // The pieces (at most two) go on through the later outlines.
        CLine2D pieces[2];
        const std::size_t count = std::min<std::size_t>(scratch.size(), 2);
        std::copy_n(scratch.begin(), count, pieces);
        for (std::size_t i = 0; i < count; ++i)
            ClipThrough(pieces[i], candidates, k + 1, outlines, out, scratch);
        return;
    }
    out.push_back(segment);
}

} // namespace

bool CFieldMeshBuilder::Parallel(const CLine2D& a, const CLine2D& b)
{
    return std::fabs(std::fabs(Dot(Normal(a), Normal(b))) - 1.0f) <= kParallelTolerance;
}

void CFieldMeshBuilder::BuildBackground(const tFieldLattice& lattice, tFieldMesh& mesh)
{
    mesh.m_Vertices.clear();
    mesh.m_Indices.clear();
    std::uint16_t table[kSize + 1][kSize + 1];
    for (auto& row : table)
        std::fill(std::begin(row), std::end(row), std::uint16_t{0xFFFF});
    // The corners (i, j), (i, j+1), (i+1, j+1), (i+1, j) and their offsets from the centre.
    const int cornerRow[4] = {0, 0, 1, 1};
    const int cornerColumn[4] = {0, 1, 1, 0};
    const float offsets[4][2] = {{-kHalfCell, -kHalfCell}, {kHalfCell, -kHalfCell}, {kHalfCell, kHalfCell},
                                 {-kHalfCell, kHalfCell}};
    for (int i = 0; i < kSize; ++i)
        for (int j = 0; j < kSize; ++j)
        {
            if (lattice.Hole(i, j))
                continue;
            std::uint16_t numbers[4];
            for (int k = 0; k < 4; ++k)
            {
                const int r = i + cornerRow[k];
                const int c = j + cornerColumn[k];
                if (table[r][c] == 0xFFFF)
                {
                    const plat::Vec2 at = Add(lattice.Centre(i, j), Turn45(offsets[k][0], offsets[k][1]));
                    table[r][c] = static_cast<std::uint16_t>(mesh.m_Vertices.size());
                    mesh.m_Vertices.push_back(Vertex(at, c % 2 == 0 ? 1.0f : 0.0f, r % 2 == 0 ? 1.0f : 0.0f));
                }
                numbers[k] = table[r][c];
            }
            const std::uint16_t quad[6] = {numbers[0], numbers[1], numbers[2], numbers[2], numbers[3], numbers[0]};
            mesh.m_Indices.insert(mesh.m_Indices.end(), quad, quad + 6);
        }
}

void CFieldMeshBuilder::BuildNetwork(const tFieldLattice& lattice, float width, float margin, tFieldMesh& mesh)
{
    mesh.m_Vertices.clear();
    mesh.m_Indices.clear();
    // One line per linked pair, towards the larger row or column: a cell's later neighbours in
    // its neighbour order are (r+1, c) and then (r, c+1).
    std::vector<CLine2D> links;
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
        {
            if (lattice.Hole(r, c))
                continue;
            if (r + 1 < kSize && !lattice.Hole(r + 1, c))
                links.emplace_back(lattice.Centre(r, c), lattice.Centre(r + 1, c));
            if (c + 1 < kSize && !lattice.Hole(r, c + 1))
                links.emplace_back(lattice.Centre(r, c), lattice.Centre(r, c + 1));
        }
    const float half = width / 2.0f;
    for (const CLine2D& line : links)
    {
        const plat::Vec2 n = Normal(line);
        const plat::Vec2 e{line.ux, line.uy};
        const plat::Vec2 s = Start(line);
        const plat::Vec2 t = End(line);
        const std::size_t base = mesh.m_Vertices.size();
        mesh.m_Vertices.push_back(Vertex(Add(Sub(t, Scale(n, half)), Scale(e, margin)), 0.0f, 0.0f));
        mesh.m_Vertices.push_back(Vertex(Add(Add(t, Scale(n, half)), Scale(e, margin)), 1.0f, 0.0f));
        mesh.m_Vertices.push_back(Vertex(Sub(Add(s, Scale(n, half)), Scale(e, margin)), 1.0f, 1.0f));
        mesh.m_Vertices.push_back(Vertex(Sub(Sub(s, Scale(n, half)), Scale(e, margin)), 0.0f, 1.0f));
        AppendQuadIndices(mesh, base);
    }
}

void CFieldMeshBuilder::BuildBorder(const tFieldLattice& lattice, float width, float extra, tFieldMesh& mesh,
                                    tBorderWork& work)
{
    mesh.m_Vertices.clear();
    mesh.m_Indices.clear();
    MakeCellEdges(lattice, width, work);
    OffsetSegments(work.m_Segments, width);
    ClipSegments(work.m_Segments, work.m_Outlines);
    MergeSegments(work.m_Segments, width);
    JoinCorners(work.m_Segments);
    AppendQuads(work.m_Segments, width, extra, mesh);
}

void CFieldMeshBuilder::MakeCellEdges(const tFieldLattice& lattice, float width, tBorderWork& work)
{
    work.m_Segments.clear();
    work.m_Outlines.clear();
    const float grown = kHalfCell + width / 3.0f;
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
        {
            if (lattice.Hole(r, c))
                continue;
            plat::Vec2 corners[4];
            Diamond(lattice.Centre(r, c), kHalfCell, corners);
            for (int k = 0; k < 4; ++k)
                work.m_Segments.emplace_back(corners[k], corners[(k + 1) % 4]);
            tOutline outline;
            Diamond(lattice.Centre(r, c), grown, outline.m_Corners);
            outline.m_BoxMin = outline.m_BoxMax = outline.m_Corners[0];
            for (int k = 0; k < 4; ++k)
            {
                const plat::Vec2& p = outline.m_Corners[k];
                outline.m_Edges[k].Set(p, outline.m_Corners[(k + 1) % 4]);
                outline.m_BoxMin = {std::min(outline.m_BoxMin.x, p.x), std::min(outline.m_BoxMin.y, p.y)};
                outline.m_BoxMax = {std::max(outline.m_BoxMax.x, p.x), std::max(outline.m_BoxMax.y, p.y)};
            }
            outline.m_BoxMin = {outline.m_BoxMin.x - kBoxMargin, outline.m_BoxMin.y - kBoxMargin};
            outline.m_BoxMax = {outline.m_BoxMax.x + kBoxMargin, outline.m_BoxMax.y + kBoxMargin};
            work.m_Outlines.push_back(outline);
        }
}

void CFieldMeshBuilder::OffsetSegments(std::vector<CLine2D>& segments, float width)
{
    const float half = width / 2.0f;
    for (CLine2D& segment : segments)
    {
        const plat::Vec2 shift = Scale(Normal(segment), half);
        segment.Set(Sub(Start(segment), shift), Sub(End(segment), shift));
    }
}

bool CFieldMeshBuilder::IsInside(const tOutline& outline, const plat::Vec2& point)
{
    int signs[4];
    for (int k = 0; k < 4; ++k)
    {
        const CLine2D& edge = outline.m_Edges[k];
        signs[k] = Sign(edge.nx * point.x + edge.ny * point.y + edge.c);
    }
    for (int k = 1; k < 4; ++k)
        if (signs[k] * signs[0] < 0)
            return false;
    return true;
}

bool CFieldMeshBuilder::ClipByOutline(const CLine2D& segment, const tOutline& outline, std::vector<CLine2D>& pieces)
{
    const plat::Vec2 s = Start(segment);
    const plat::Vec2 e = End(segment);
    const bool startInside = IsInside(outline, s);
    const bool endInside = IsInside(outline, e);
    if (startInside && endInside)
        return true; // dropped
    plat::Vec2 crossings[4];
    int count = 0;
    for (const CLine2D& edge : outline.m_Edges)
    {
        plat::Vec2 point;
        if (IntersectSegments(segment, edge, &point, nullptr, nullptr))
            crossings[count++] = point;
    }
    if (count == 0)
        return false;
    auto keep = [&pieces](plat::Vec2 from, plat::Vec2 to) {
        const CLine2D piece(from, to);
        if (piece.length > kMinPieceLength)
            pieces.push_back(piece);
    };
    if (!startInside && endInside)
        keep(s, crossings[0]);
    else if (startInside && !endInside)
        keep(e, crossings[0]);
    else
    {
        // Both ends outside: the nearest crossing to each end, the earlier one on a tie.
        int nearStart = 0, nearEnd = 0;
        for (int k = 1; k < count; ++k)
        {
            if (Distance2(s, crossings[k]) < Distance2(s, crossings[nearStart]))
                nearStart = k;
            if (Distance2(e, crossings[k]) < Distance2(e, crossings[nearEnd]))
                nearEnd = k;
        }
        keep(s, crossings[nearStart]);
        keep(e, crossings[nearEnd]);
    }
    return true;
}

void CFieldMeshBuilder::ClipSegments(std::vector<CLine2D>& segments, const std::vector<tOutline>& outlines)
{
    if (outlines.empty() || segments.empty())
        return;
    // The outlines sorted into buckets of a cell's size, so that each segment asks only the
    // outlines near it, in list order.
    plat::Vec2 lo = outlines[0].m_BoxMin, hi = outlines[0].m_BoxMax;
    for (const tOutline& outline : outlines)
    {
        lo = {std::min(lo.x, outline.m_BoxMin.x), std::min(lo.y, outline.m_BoxMin.y)};
        hi = {std::max(hi.x, outline.m_BoxMax.x), std::max(hi.y, outline.m_BoxMax.y)};
    }
    constexpr float kBucket = 25.6f;
    constexpr int kMaxBuckets = 256;
    const auto extent = [](float span) {
        const float n = std::floor(span / kBucket) + 1.0f;
        return n >= 1.0f && n <= static_cast<float>(kMaxBuckets) ? static_cast<int>(n) : kMaxBuckets;
    };
    const int columns = extent(hi.x - lo.x);
    const int rows = extent(hi.y - lo.y);
    const float bucketW = (hi.x - lo.x) / static_cast<float>(columns) + 1e-3f;
    const float bucketH = (hi.y - lo.y) / static_cast<float>(rows) + 1e-3f;
    auto bucketOf = [&](float value, float origin, float size, int count) {
        const float at = std::floor((value - origin) / size);
        if (!(at >= 0.0f)) // below, or not a number
            return 0;
        return at >= static_cast<float>(count) ? count - 1 : static_cast<int>(at);
    };
    std::vector<std::vector<int>> buckets(static_cast<std::size_t>(rows * columns));
    for (std::size_t i = 0; i < outlines.size(); ++i)
    {
        const tOutline& outline = outlines[i];
        const int x0 = bucketOf(outline.m_BoxMin.x, lo.x, bucketW, columns);
        const int x1 = bucketOf(outline.m_BoxMax.x, lo.x, bucketW, columns);
        const int y0 = bucketOf(outline.m_BoxMin.y, lo.y, bucketH, rows);
        const int y1 = bucketOf(outline.m_BoxMax.y, lo.y, bucketH, rows);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                buckets[static_cast<std::size_t>(y * columns + x)].push_back(static_cast<int>(i));
    }

    std::vector<CLine2D> result;
    result.reserve(segments.size());
    std::vector<int> candidates;
    std::vector<CLine2D> scratch;
    int range[4] = {-1, -1, -1, -1}; // the buckets the candidates were gathered from
    for (const CLine2D& segment : segments)
    {
        const tBox box = BoxOf(segment);
        const int x0 = bucketOf(box.lo.x, lo.x, bucketW, columns);
        const int x1 = bucketOf(box.hi.x, lo.x, bucketW, columns);
        const int y0 = bucketOf(box.lo.y, lo.y, bucketH, rows);
        const int y1 = bucketOf(box.hi.y, lo.y, bucketH, rows);
        // Neighbouring segments (the edges of one cell) mostly lie in the same buckets.
        if (x0 == range[0] && x1 == range[1] && y0 == range[2] && y1 == range[3])
        {
            ClipThrough(segment, candidates, 0, outlines, result, scratch);
            continue;
        }
        range[0] = x0;
        range[1] = x1;
        range[2] = y0;
        range[3] = y1;
        candidates.clear();
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
            {
                const std::vector<int>& bucket = buckets[static_cast<std::size_t>(y * columns + x)];
                candidates.insert(candidates.end(), bucket.begin(), bucket.end());
            }
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        ClipThrough(segment, candidates, 0, outlines, result, scratch);
    }
    segments.swap(result);
}

void CFieldMeshBuilder::MergeSegments(std::vector<CLine2D>& segments, float width)
{
    float threshold = 2.01f * width / 2.0f;
    threshold *= threshold;
    threshold = std::max(threshold, kMinPieceLength * kMinPieceLength);
    bool merged = true;
    while (merged)
    {
        merged = false;
        for (std::size_t i = 0; i < segments.size(); ++i)
        {
            std::size_t j = i + 1;
            while (j < segments.size())
            {
                CLine2D& a = segments[i];
                const CLine2D& b = segments[j];
                const int pair = Parallel(a, b) ? FirstClosePair(a, b, threshold) : -1;
                if (pair < 0)
                {
                    ++j;
                    continue;
                }
                // a becomes the segment between the two far ends.
                const plat::Vec2 from = pair <= 1 ? End(a) : Start(a);
                const plat::Vec2 to = (pair == 0 || pair == 3) ? End(b) : Start(b);
                a.Set(from, to);
                segments[j] = segments.back();
                segments.pop_back();
                merged = true;
            }
        }
    }
}

void CFieldMeshBuilder::JoinCorners(std::vector<CLine2D>& segments)
{
    constexpr float kThreshold = (2.0f * kMinPieceLength) * (2.0f * kMinPieceLength);
    for (std::size_t i = 0; i < segments.size(); ++i)
        for (std::size_t j = i + 1; j < segments.size(); ++j)
        {
            CLine2D& a = segments[i];
            CLine2D& b = segments[j];
            if (Parallel(a, b))
                continue;
            const int pair = FirstClosePair(a, b, kThreshold);
            if (pair < 0)
                continue;
            plat::Vec2 crossing;
            if (!IntersectLines(a, b, &crossing, nullptr, nullptr))
                continue;
            const bool aStart = pair <= 1;
            const bool bStart = pair == 0 || pair == 3;
            a.Set(aStart ? crossing : Start(a), aStart ? End(a) : crossing);
            b.Set(bStart ? crossing : Start(b), bStart ? End(b) : crossing);
        }
}

void CFieldMeshBuilder::AppendQuads(const std::vector<CLine2D>& segments, float width, float extra, tFieldMesh& mesh)
{
    constexpr float kThreshold = (kMinPieceLength / 2.0f) * (kMinPieceLength / 2.0f);
    const float half = (width + extra) / 2.0f;
    // The mitre at an end: the normal bent halfway towards the first segment meeting it there.
    auto mitre = [&segments](const CLine2D& s, plat::Vec2 at, int startSign) {
        const plat::Vec2 n = Normal(s);
        for (const CLine2D& other : segments)
        {
            if (&other == &s || Parallel(s, other))
                continue;
            int sign = 0;
            if (Distance2(Start(other), at) < kThreshold)
                sign = startSign;
            else if (Distance2(End(other), at) < kThreshold)
                sign = -startSign;
            else
                continue;
            plat::Vec2 b = Add(n, Scale(Normal(other), static_cast<float>(sign)));
            const float length = std::sqrt(Dot(b, b));
            if (length > 0.0f)
                b = Scale(b, 1.0f / length);
            const float along = std::fabs(Dot(b, n));
            return along > 0.0f ? Scale(b, 1.0f / along) : n;
        }
        return n;
    };
    for (const CLine2D& segment : segments)
    {
        const plat::Vec2 s = Start(segment);
        const plat::Vec2 t = End(segment);
        const plat::Vec2 n = Normal(segment);
        const plat::Vec2 ms = mitre(segment, s, -1);
        const plat::Vec2 mt = mitre(segment, t, +1);
        const bool flip = -n.x - n.y > 0.0f;
        const std::size_t base = mesh.m_Vertices.size();
        mesh.m_Vertices.push_back(Vertex(Sub(t, Scale(mt, half)), 0.0f, flip ? 1.0f : 0.0f));
        mesh.m_Vertices.push_back(Vertex(Add(t, Scale(mt, half)), 0.0f, flip ? 0.0f : 1.0f));
        mesh.m_Vertices.push_back(Vertex(Add(s, Scale(ms, half)), 1.0f, flip ? 0.0f : 1.0f));
        mesh.m_Vertices.push_back(Vertex(Sub(s, Scale(ms, half)), 1.0f, flip ? 1.0f : 0.0f));
        AppendQuadIndices(mesh, base);
    }
}
