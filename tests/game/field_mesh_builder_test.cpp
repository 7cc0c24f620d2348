// The field meshes' geometry without a device: the counts of the background, network and border
// meshes for small and full lattices, the background's mirrored texture corners, a network strip,
// the border's merged and clipped segments, the cache file's bytes and their checks, and the
// quick clipping against the plain outline-by-outline cut.
#include "game/field/field_mesh_builder.h"
#include "game/field/field_mesh_cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

namespace
{

constexpr int kSize = tFieldLattice::kSize;

// The lattice with the game's cell centres around (320, 240); `hole` says which cells are holes.
tFieldLattice Lattice(const std::function<bool(int, int)>& hole)
{
    tFieldLattice lattice;
    const float cs = std::cos(3.14159265358979f / 4.0f);
    const float sn = std::sin(3.14159265358979f / 4.0f);
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
        {
            const float y = 25.6f * static_cast<float>(r) + 12.8f - 409.6f;
            const float x = 25.6f * static_cast<float>(c) + 12.8f - 409.6f;
            lattice.m_bHole[r * kSize + c] = hole(r, c);
            lattice.m_Centre[r * kSize + c] = {x * cs - y * sn + 320.0f, y * cs + x * sn + 240.0f};
        }
    return lattice;
}

tFieldLattice Only(const std::vector<std::pair<int, int>>& cells)
{
    return Lattice([&](int r, int c) {
        for (const auto& [row, column] : cells)
            if (row == r && column == c)
                return false;
        return true;
    });
}

tFieldLattice Full()
{
    return Lattice([](int, int) { return false; });
}

tFieldMesh Border(const tFieldLattice& lattice, CFieldMeshBuilder::tBorderWork* keep = nullptr)
{
    tFieldMesh mesh;
    CFieldMeshBuilder::tBorderWork work;
    CFieldMeshBuilder::BuildBorder(lattice, 6.0f, 0.0f, mesh, keep ? *keep : work);
    return mesh;
}

float Distance(plat::Vec2 a, plat::Vec2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

TEST(FieldMeshBuilderTest, MeshCountsOfOneCellAndOfTheFullLattice)
{
    const struct
    {
        const char* name;
        tFieldLattice lattice;
        std::size_t borderV, borderI, backgroundV, backgroundI, networkV, networkI;
    } cases[] = {
        // One cell: four joined border quads, one background quad, no link.
        {"one cell", Only({{5, 7}}), 16, 24, 4, 6, 0, 0},
        // The full field: the border's sides merge into four segments; 33 x 33 corners;
        // 2 x 32 x 31 links.
        {"full lattice", Full(), 16, 24, 1089, 6144, 7936, 11904},
        // No cell at all: every mesh empty.
        {"no cell", Lattice([](int, int) { return true; }), 0, 0, 0, 0, 0, 0},
        // A 3 x 3 block without its middle: the hole's corners stay, used by its neighbours;
        // the border runs outside and inside the ring (4 + 4 segments).
        {"ring", Lattice([](int r, int c) { return r < 10 || r > 12 || c < 10 || c > 12 || (r == 11 && c == 11); }),
         32, 48, 16, 48, 32, 48},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        tFieldMesh background, network;
        CFieldMeshBuilder::BuildBackground(test.lattice, background);
        CFieldMeshBuilder::BuildNetwork(test.lattice, 10.0f, 1.6f, network);
        const tFieldMesh border = Border(test.lattice);
        EXPECT_EQ(border.m_Vertices.size(), test.borderV);
        EXPECT_EQ(border.m_Indices.size(), test.borderI);
        EXPECT_EQ(background.m_Vertices.size(), test.backgroundV);
        EXPECT_EQ(background.m_Indices.size(), test.backgroundI);
        EXPECT_EQ(network.m_Vertices.size(), test.networkV);
        EXPECT_EQ(network.m_Indices.size(), test.networkI);
        for (const tFieldMesh* mesh : std::vector<const tFieldMesh*>{&background, &network, &border})
            for (std::uint16_t index : mesh->m_Indices)
                ASSERT_LT(index, mesh->m_Vertices.size());
    }
}

TEST(FieldMeshBuilderTest, BackgroundCornersMirrorTheTextureFromCellToCell)
{
    tFieldMesh mesh;
    const tFieldLattice lattice = Full();
    CFieldMeshBuilder::BuildBackground(lattice, mesh);
    // Cell (0, 0) made the corners (0, 0), (0, 1), (1, 1), (1, 0) in that order.
    const float uv[4][2] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(mesh.m_Vertices[k].u, uv[k][0]) << k;
        EXPECT_EQ(mesh.m_Vertices[k].v, uv[k][1]) << k;
        EXPECT_EQ(mesh.m_Vertices[k].color, 0xFFFFFFFFu);
        EXPECT_EQ(mesh.m_Vertices[k].nz, 1.0f);
    }
    const std::vector<std::uint16_t> first(mesh.m_Indices.begin(), mesh.m_Indices.begin() + 6);
    EXPECT_EQ(first, (std::vector<std::uint16_t>{0, 1, 2, 2, 3, 0}));
    // The cell's centre is the middle of its corners.
    const plat::Vec2 centre = lattice.Centre(0, 0);
    EXPECT_NEAR((mesh.m_Vertices[0].x + mesh.m_Vertices[2].x) / 2.0f, centre.x, 1e-3f);
    EXPECT_NEAR((mesh.m_Vertices[0].y + mesh.m_Vertices[2].y) / 2.0f, centre.y, 1e-3f);
    // Cell (0, 1) shares corners (0, 1) and (1, 1) and adds two.
    EXPECT_EQ(mesh.m_Indices[6], 1);
    EXPECT_EQ(mesh.m_Indices[10], 2);
}

TEST(FieldMeshBuilderTest, ANetworkStripJoinsTwoCentresAndReachesPastBoth)
{
    const tFieldLattice lattice = Only({{4, 4}, {4, 5}});
    tFieldMesh mesh;
    CFieldMeshBuilder::BuildNetwork(lattice, 10.0f, 1.6f, mesh);
    ASSERT_EQ(mesh.m_Vertices.size(), 4u);
    const plat::Vec2 s = lattice.Centre(4, 4), t = lattice.Centre(4, 5);
    auto at = [&](int i) { return plat::Vec2{mesh.m_Vertices[i].x, mesh.m_Vertices[i].y}; };
    // A and B at the end, C and D at the start, each pair 10 apart; the strip is 25.6 + 2 x 1.6 long.
    EXPECT_NEAR(Distance(at(0), at(1)), 10.0f, 1e-3f);
    EXPECT_NEAR(Distance(at(2), at(3)), 10.0f, 1e-3f);
    EXPECT_NEAR(Distance(at(1), at(2)), 25.6f + 3.2f, 1e-3f);
    const plat::Vec2 endMiddle{(at(0).x + at(1).x) / 2, (at(0).y + at(1).y) / 2};
    const plat::Vec2 startMiddle{(at(2).x + at(3).x) / 2, (at(2).y + at(3).y) / 2};
    EXPECT_NEAR(Distance(endMiddle, t), 1.6f, 1e-3f);
    EXPECT_NEAR(Distance(startMiddle, s), 1.6f, 1e-3f);
    EXPECT_GT(Distance(endMiddle, s), Distance(startMiddle, s)) << "A and B at the end";
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(mesh.m_Vertices[k].u == uv[k][0] && mesh.m_Vertices[k].v == uv[k][1]) << k;
}

TEST(FieldMeshBuilderTest, NeighboursLoseTheirSharedEdgeAndMergeTheirOuterEdges)
{
    CFieldMeshBuilder::tBorderWork work;
    const tFieldMesh mesh = Border(Only({{8, 8}, {8, 9}}), &work);
    // Eight edges: the shared two vanish, the collinear outer pairs join: four segments left.
    ASSERT_EQ(work.m_Segments.size(), 4u);
    EXPECT_EQ(mesh.m_Vertices.size(), 16u);
    float longest = 0, shortest = 1e9f;
    for (const CLine2D& s : work.m_Segments)
    {
        longest = std::max(longest, s.length);
        shortest = std::min(shortest, s.length);
    }
    // Each long side spans both cells plus the corner joints; the short ones one cell.
    EXPECT_GT(longest, 51.2f);
    EXPECT_LT(shortest, 40.0f);
    // Every end meets another segment's end: the band is closed at the corners.
    for (const CLine2D& a : work.m_Segments)
    {
        int meets = 0;
        for (const CLine2D& b : work.m_Segments)
            if (&a != &b && (Distance({a.ex, a.ey}, {b.sx, b.sy}) < 1e-3f || Distance({a.ex, a.ey}, {b.ex, b.ey}) < 1e-3f))
                ++meets;
        EXPECT_EQ(meets, 1);
    }
}

TEST(FieldMeshBuilderTest, TheBandLiesOutsideTheCellsAtItsWidth)
{
    CFieldMeshBuilder::tBorderWork work;
    const tFieldLattice lattice = Only({{3, 3}});
    const tFieldMesh mesh = Border(lattice, &work);
    ASSERT_EQ(work.m_Segments.size(), 4u);
    const plat::Vec2 centre = lattice.Centre(3, 3);
    // The edges lie 12.8 from the centre; the segments w/2 = 3 further out; the band's inner
    // rim on the cell's edge (no extra width) and its outer rim w = 6 beyond.
    for (const CLine2D& s : work.m_Segments)
        EXPECT_NEAR(s.Distance(centre), 12.8f + 3.0f, 1e-3f);
    float inner = 1e9f, outer = 0;
    for (const FieldMeshVertex& v : mesh.m_Vertices)
    {
        const float d = std::fabs(v.x - centre.x) + std::fabs(v.y - centre.y); // the diamond's own norm
        inner = std::min(inner, d);
        outer = std::max(outer, d);
    }
    EXPECT_NEAR(inner / std::sqrt(2.0f), 12.8f, 1e-3f);
    EXPECT_NEAR(outer / std::sqrt(2.0f), 12.8f + 6.0f, 1e-3f);
}

// The border's texture runs across the band the same way on screen on every side: v grows toward
// the lower right (+x, +y), whichever side of the cell the band lies on. (Sides square to that
// direction have no such way and are left out.)
TEST(FieldMeshBuilderTest, TheBandsTextureRunsTowardTheLowerRightOnEverySide)
{
    const tFieldMesh mesh = Border(Only({{3, 3}, {3, 4}, {4, 3}}));
    ASSERT_EQ(mesh.m_Vertices.size() % 4, 0u);
    int across[2] = {0, 0}; // sides whose inner rim lies to the lower right, to the upper left
    for (std::size_t q = 0; q < mesh.m_Vertices.size(); q += 4)
    {
        const FieldMeshVertex* v = &mesh.m_Vertices[q];
        // Q0, Q1 at one end of the segment, Q3, Q2 at the other; Q0 and Q3 on one rim.
        const plat::Vec2 rimA{(v[0].x + v[3].x) / 2, (v[0].y + v[3].y) / 2};
        const plat::Vec2 rimB{(v[1].x + v[2].x) / 2, (v[1].y + v[2].y) / 2};
        ASSERT_EQ(v[0].v, v[3].v);
        ASSERT_EQ(v[1].v, v[2].v);
        ASSERT_NE(v[0].v, v[1].v);
        // Across the band: square to the segment (its ends halfway between the rims' vertices),
        // from rim A to rim B; the mitres at the ends may lean either way.
        const plat::Vec2 t{(v[0].x + v[1].x) / 2, (v[0].y + v[1].y) / 2};
        const plat::Vec2 s{(v[2].x + v[3].x) / 2, (v[2].y + v[3].y) / 2};
        plat::Vec2 n{s.y - t.y, t.x - s.x};
        if (n.x * (rimB.x - rimA.x) + n.y * (rimB.y - rimA.y) < 0)
            n = {-n.x, -n.y};
        const float towardLowerRight = (n.x + n.y) / (std::sqrt(2.0f) * Distance(s, t));
        if (std::fabs(towardLowerRight) < 0.5f)
            continue;
        // The rim of v = 1 lies further to the lower right than the rim of v = 0.
        EXPECT_GT(towardLowerRight * (v[1].v - v[0].v), 0.0f) << "quad " << q / 4;
        ++across[towardLowerRight > 0 ? 0 : 1];
    }
    EXPECT_GT(across[0], 0);
    EXPECT_GT(across[1], 0);
}

// ----- the cache file -----

TEST(FieldMeshCacheTest, BytesRoundTripAndHoldTheCountsFirstThenTheKeyAndTheChecksum)
{
    tFieldMesh mesh;
    CFieldMeshBuilder::BuildNetwork(Only({{1, 1}, {1, 2}, {2, 1}}), 10.0f, 1.6f, mesh);
    const std::uint64_t key = 0x0123456789ABCDEFull;
    const std::vector<std::uint8_t> bytes = CFieldMeshCache::Write(mesh, key);
    ASSERT_EQ(bytes.size(), 8u + 36u * 8u + 2u * 12u + 8u + 8u);
    EXPECT_EQ(bytes[0], 8);
    EXPECT_EQ(bytes[4], 12);
    EXPECT_EQ(bytes[8 + 36 * 8 + 2 * 12], 0xEF);
    EXPECT_EQ(bytes[8 + 36 * 8 + 2 * 12 + 7], 0x01);
    const std::uint64_t checksum = CFieldMeshCache::Checksum(bytes.data(), bytes.size() - 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(bytes[bytes.size() - 8 + i], static_cast<std::uint8_t>(checksum >> (8 * i))) << i;
    tFieldMesh back;
    ASSERT_TRUE(CFieldMeshCache::Read(bytes.data(), bytes.size(), back));
    EXPECT_EQ(CFieldMeshCache::StoredKey(bytes.data(), bytes.size()), key);
    EXPECT_EQ(CFieldMeshCache::Write(back, key), bytes);
    // An empty mesh is the two zero counts, the key and the checksum.
    const std::vector<std::uint8_t> empty = CFieldMeshCache::Write(tFieldMesh{}, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(empty.begin(), empty.begin() + 16), std::vector<std::uint8_t>(16, 0));
    EXPECT_EQ(empty.size(), 24u);
    EXPECT_TRUE(CFieldMeshCache::Read(empty.data(), empty.size(), back));
    // A file without its key names no board.
    EXPECT_EQ(CFieldMeshCache::StoredKey(bytes.data(), bytes.size() - 16), std::nullopt);
    EXPECT_EQ(CFieldMeshCache::StoredKey(bytes.data(), bytes.size() - 9), std::nullopt);
    EXPECT_EQ(CFieldMeshCache::StoredKey(empty.data(), 8), std::nullopt);
}

TEST(FieldMeshCacheTest, TheKeyNamesTheCellsTheirPlaceAndTheWidths)
{
    const tFieldLattice board = Only({{4, 4}, {4, 5}, {5, 4}});
    const std::uint64_t key = CFieldMeshCache::Key(board, {6.0f, 0.0f});
    EXPECT_EQ(CFieldMeshCache::Key(Only({{4, 4}, {4, 5}, {5, 4}}), {6.0f, 0.0f}), key);
    tFieldLattice moved = board;
    for (plat::Vec2& centre : moved.m_Centre)
        centre.x += 0.5f; // another origin
    tFieldLattice hole = board;
    hole.m_bHole[4 * 32 + 5] = true;
    const struct
    {
        const char* name;
        std::uint64_t key;
    } others[] = {
        {"another origin", CFieldMeshCache::Key(moved, {6.0f, 0.0f})},
        {"a cell fewer", CFieldMeshCache::Key(hole, {6.0f, 0.0f})},
        {"a cell more", CFieldMeshCache::Key(Only({{4, 4}, {4, 5}, {5, 4}, {5, 5}}), {6.0f, 0.0f})},
        {"another width", CFieldMeshCache::Key(board, {6.5f, 0.0f})},
        {"the widths swapped", CFieldMeshCache::Key(board, {0.0f, 6.0f})},
        {"no widths", CFieldMeshCache::Key(board, {})},
    };
    for (const auto& other : others)
        EXPECT_NE(other.key, key) << other.name;
}

// Every damage is refused with its reason; a number changed under a checksum made again is found by
// the checks of the numbers themselves.
TEST(FieldMeshCacheTest, DamagedFilesAreRefused)
{
    tFieldMesh mesh;
    CFieldMeshBuilder::BuildBackground(Only({{0, 0}}), mesh);
    const std::vector<std::uint8_t> good = CFieldMeshCache::Write(mesh, 7);
    // The checksum made again over the bytes before it (of a file of the good one's counts).
    auto resealed = [&](std::vector<std::uint8_t> bytes)
    {
        const std::uint64_t checksum = CFieldMeshCache::Checksum(bytes.data(), good.size() - 8);
        for (int i = 0; i < 8; ++i)
            bytes[good.size() - 8 + i] = static_cast<std::uint8_t>(checksum >> (8 * i));
        return bytes;
    };
    auto withCounts = [&](std::uint32_t n, std::uint32_t m) {
        std::vector<std::uint8_t> bytes = good;
        std::memcpy(bytes.data(), &n, 4);
        std::memcpy(bytes.data() + 4, &m, 4);
        return bytes;
    };
    std::vector<std::uint8_t> badIndex = good;
    badIndex[8 + 36 * 4] = 4; // the first index names a fifth vertex of four
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0xAB);
    std::vector<std::uint8_t> flipped = good;
    flipped[8 + 36 + 1] ^= 0x10; // a bit of the second vertex's x
    // A number of the second vertex put to a value that is not finite: at `offset` in the vertex.
    auto withNumber = [&](std::size_t offset, float value) {
        std::vector<std::uint8_t> bytes = good;
        std::memcpy(bytes.data() + 8 + 36 + offset, &value, 4);
        return resealed(bytes);
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const char* const notFinite = "a vertex holds a number that is not finite";
    const char* const farOff = "a vertex lies far off the screen";
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* why; // null: accepted
    } cases[] = {
        {"as written", good, nullptr},
        {"longer than its checksum", longer, nullptr},
        {"a bit flipped", flipped, "its checksum does not match"},
        {"without its checksum", std::vector<std::uint8_t>(good.begin(), good.end() - 8),
         "it ends before its checksum"},
        {"without its key and checksum", std::vector<std::uint8_t>(good.begin(), good.end() - 16),
         "it ends before its checksum"},
        {"empty", {}, "the file is empty"},
        {"shorter than the counts", {good.begin(), good.begin() + 7}, "it is shorter than its counts"},
        {"vertex count beyond the file", withCounts(5, 6), "it holds less than its counts ask for"},
        {"counts overflowing 32 bits", withCounts(0xFFFFFFFFu, 0xFFFFFFFFu),
         "it counts more vertices than 16-bit indices can name"},
        {"more vertices than 16-bit indices name", withCounts(70000, 0),
         "it counts more vertices than 16-bit indices can name"},
        {"an index past the vertices", resealed(badIndex), "an index names no vertex"},
        {"a position x of NaN", withNumber(0, nan), notFinite},
        {"a position y of infinity", withNumber(4, inf), notFinite},
        {"a normal of minus infinity", withNumber(20, -inf), notFinite},
        {"a texture v of NaN", withNumber(32, nan), notFinite},
        {"a colour of NaN's bits is a colour", withNumber(24, nan), nullptr},
        // Finite but far off the screen: beyond what the drawing can place.
        {"a position x of 1e30", withNumber(0, 1e30f), farOff},
        {"a position x of -3e9", withNumber(0, -3e9f), farOff},
        {"a position y of 5e9", withNumber(4, 5e9f), farOff},
        {"a depth of -1e30", withNumber(8, -1e30f), farOff},
        {"a position just inside the bound", withNumber(0, -CFieldMeshCache::kFarOff), nullptr},
    };
    for (const auto& test : cases)
    {
        tFieldMesh read;
        std::string why;
        EXPECT_EQ(CFieldMeshCache::Read(test.bytes.data(), test.bytes.size(), read, &why),
                  test.why == nullptr)
            << test.name;
        EXPECT_EQ(why, test.why ? test.why : "") << test.name;
        if (test.why)
        {
            EXPECT_TRUE(read.m_Vertices.empty() && read.m_Indices.empty()) << test.name;
        }
    }
}

// ----- the quick clipping -----

// The plain cut: every outline in turn filters the whole list.
void ClipOutlineByOutline(std::vector<CLine2D>& segments, const std::vector<CFieldMeshBuilder::tOutline>& outlines)
{
    for (const CFieldMeshBuilder::tOutline& outline : outlines)
    {
        std::vector<CLine2D> next;
        for (const CLine2D& segment : segments)
        {
            std::vector<CLine2D> pieces;
            if (CFieldMeshBuilder::ClipByOutline(segment, outline, pieces))
                next.insert(next.end(), pieces.begin(), pieces.end());
            else
                next.push_back(segment);
        }
        segments.swap(next);
    }
}

TEST(FieldMeshBuilderTest, TheQuickClippingGivesTheSameCacheBytesAsThePlainCut)
{
    // The full lattice, and smaller shapes in a 16 by 16 corner (the plain cut is slow).
    std::mt19937 random(7);
    auto corner = [](const std::function<bool(int, int)>& hole) {
        return Lattice([hole](int r, int c) { return r >= 16 || c >= 16 || hole(r, c); });
    };
    std::vector<std::pair<const char*, tFieldLattice>> lattices = {
        {"full", Full()},
        {"checkerboard", corner([](int r, int c) { return (r + c) % 2 == 1; })},
        {"ring", corner([](int r, int c) { return r < 2 || r > 13 || c < 2 || c > 13 || (r > 5 && r < 10 && c > 5 && c < 10); })},
    };
    for (int i = 0; i < 3; ++i)
    {
        std::bernoulli_distribution hole(0.2 + 0.2 * i);
        std::vector<bool> holes(kSize * kSize);
        for (std::size_t k = 0; k < holes.size(); ++k)
            holes[k] = hole(random);
        lattices.emplace_back("random holes", corner([holes](int r, int c) { return holes[r * kSize + c]; }));
    }
    for (const float width : {6.0f, 13.0f})
    {
        for (const auto& [name, lattice] : lattices)
        {
            if (width != 6.0f && std::string(name) == "full")
                continue; // once is enough for the slowest
            SCOPED_TRACE(std::string(name) + " width " + std::to_string(width));
            tFieldMesh quick;
            CFieldMeshBuilder::tBorderWork work;
            CFieldMeshBuilder::BuildBorder(lattice, width, 2.0f, quick, work);

            CFieldMeshBuilder::tBorderWork plain;
            tFieldMesh reference;
            CFieldMeshBuilder::MakeCellEdges(lattice, width, plain);
            CFieldMeshBuilder::OffsetSegments(plain.m_Segments, width);
            ClipOutlineByOutline(plain.m_Segments, plain.m_Outlines);
            CFieldMeshBuilder::MergeSegments(plain.m_Segments, width);
            CFieldMeshBuilder::JoinCorners(plain.m_Segments);
            CFieldMeshBuilder::AppendQuads(plain.m_Segments, width, 2.0f, reference);
            EXPECT_FALSE(reference.m_Vertices.empty());
            EXPECT_EQ(CFieldMeshCache::Write(quick, 0), CFieldMeshCache::Write(reference, 0));
        }
    }
}
