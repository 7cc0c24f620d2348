// The play field's move search on a full 32 by 32 field: with no move (every candidate tried)
// and with a single move, beside a baseline that swaps each neighbour pair and scans the whole
// field for lines. The balls carry no entities: only the rules run.
// And the three field meshes of a full lattice built from scratch (a level start without its
// cache files), beside the border built with the plain outline-by-outline clipping.
#include "entities/game_entity_manager.h"
#include "game/field/ai_game_logic.h"
#include "game/field/field_mesh_builder.h"
#include "platform/random.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

namespace
{

// A full field in the colours (r + 2c) mod 5, which holds neither a line nor a move; with
// `oneMove` the ball on (12, 12) takes colour 0, which leaves exactly one move.
std::unique_ptr<CAIGameLogic> MakeField(bool oneMove)
{
    gaEntityManager::Register(); // the logic asks it for its pointer entities, which stay null
    auto logic = std::make_unique<CAIGameLogic>(nullptr);
    for (int r = 0; r < CAIGameLogic::kSize; ++r)
        for (int c = 0; c < CAIGameLogic::kSize; ++c)
        {
            CFieldCell& cell = logic->Cell(r, c);
            cell.Reset();
            cell.m_iRow = r;
            cell.m_iColumn = c;
            cell.m_iTileKind = -1;
        }
    for (int r = 0; r < CAIGameLogic::kSize; ++r)
        for (int c = 0; c < CAIGameLogic::kSize; ++c)
        {
            CFieldCell& cell = logic->Cell(r, c);
            if (r < 31)
                cell.m_Neighbours.push_back(&logic->Cell(r + 1, c));
            if (c < 31)
                cell.m_Neighbours.push_back(&logic->Cell(r, c + 1));
            if (r > 0)
                cell.m_Neighbours.push_back(&logic->Cell(r - 1, c));
            if (c > 0)
                cell.m_Neighbours.push_back(&logic->Cell(r, c - 1));
            auto* ball = new CFieldBall;
            ball->m_iRow = r;
            ball->m_iColumn = c;
            ball->m_iColor = oneMove && r == 12 && c == 12 ? 0 : (r + 2 * c) % 5;
            cell.m_pBall = ball;
            logic->m_Balls.push_back(ball);
        }
    plat::SeedRandom(1);
    if (logic->FindMove(nullptr, nullptr) != oneMove || logic->DetonateLines(true))
        std::abort(); // the board is not what the figures claim
    return logic;
}

void BM_FindMove(benchmark::State& state)
{
    const bool oneMove = state.range(0) != 0;
    std::unique_ptr<CAIGameLogic> logic = MakeField(oneMove);
    for (auto _ : state)
    {
        plat::SeedRandom(1);
        benchmark::DoNotOptimize(logic->FindMove(nullptr, nullptr));
    }
    state.SetLabel(oneMove ? "one move" : "no move");
}
BENCHMARK(BM_FindMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Every neighbour pair of different colours swapped, the whole field scanned, swapped back.
void BM_SwapAndScanBaseline(benchmark::State& state)
{
    const bool oneMove = state.range(0) != 0;
    std::unique_ptr<CAIGameLogic> logic = MakeField(oneMove);
    for (auto _ : state)
    {
        bool found = false;
        for (int r = 0; r < CAIGameLogic::kSize && !found; ++r)
            for (int c = 0; c < CAIGameLogic::kSize && !found; ++c)
            {
                CFieldCell& a = logic->Cell(r, c);
                for (CFieldCell* b : {r < 31 ? &logic->Cell(r + 1, c) : nullptr, c < 31 ? &logic->Cell(r, c + 1) : nullptr})
                {
                    if (!b || a.m_pBall->m_iColor == b->m_pBall->m_iColor)
                        continue;
                    std::swap(a.m_pBall->m_iColor, b->m_pBall->m_iColor);
                    found = logic->DetonateLines(true);
                    std::swap(a.m_pBall->m_iColor, b->m_pBall->m_iColor);
                    if (found)
                        break;
                }
            }
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(oneMove ? "one move" : "no move");
}
BENCHMARK(BM_SwapAndScanBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ----- the field meshes -----

tFieldLattice FullLattice()
{
    tFieldLattice lattice;
    const float cs = std::cos(3.14159265358979f / 4.0f);
    const float sn = std::sin(3.14159265358979f / 4.0f);
    for (int r = 0; r < tFieldLattice::kSize; ++r)
        for (int c = 0; c < tFieldLattice::kSize; ++c)
        {
            const float y = 25.6f * static_cast<float>(r) + 12.8f - 409.6f;
            const float x = 25.6f * static_cast<float>(c) + 12.8f - 409.6f;
            lattice.m_Centre[r * tFieldLattice::kSize + c] = {x * cs - y * sn + 320.0f, y * cs + x * sn + 240.0f};
        }
    return lattice;
}

// Background, border and network, as a level start without cache files builds them.
void BM_BuildFieldMeshes(benchmark::State& state)
{
    const tFieldLattice lattice = FullLattice();
    CFieldMeshBuilder::tBorderWork work;
    tFieldMesh background, border, network;
    for (auto _ : state)
    {
        CFieldMeshBuilder::BuildBackground(lattice, background);
        CFieldMeshBuilder::BuildBorder(lattice, 6.0f, 0.0f, border, work);
        CFieldMeshBuilder::BuildNetwork(lattice, 10.0f, 1.6f, network);
        benchmark::DoNotOptimize(border.m_Vertices.data());
    }
    if (background.m_Vertices.size() != 1089 || network.m_Vertices.size() != 7936 || border.m_Vertices.size() != 16)
        std::abort();
}
BENCHMARK(BM_BuildFieldMeshes)->Unit(benchmark::kMicrosecond);

// The border alone with every outline cutting the whole segment list in turn.
void BM_BuildBorderPlainClipBaseline(benchmark::State& state)
{
    const tFieldLattice lattice = FullLattice();
    CFieldMeshBuilder::tBorderWork work;
    tFieldMesh border;
    for (auto _ : state)
    {
        border.m_Vertices.clear();
        border.m_Indices.clear();
        CFieldMeshBuilder::MakeCellEdges(lattice, 6.0f, work);
        CFieldMeshBuilder::OffsetSegments(work.m_Segments, 6.0f);
        for (const CFieldMeshBuilder::tOutline& outline : work.m_Outlines)
        {
            std::vector<CLine2D> next;
            next.reserve(work.m_Segments.size());
            for (const CLine2D& segment : work.m_Segments)
                if (!CFieldMeshBuilder::ClipByOutline(segment, outline, next))
                    next.push_back(segment);
            work.m_Segments.swap(next);
        }
        CFieldMeshBuilder::MergeSegments(work.m_Segments, 6.0f);
        CFieldMeshBuilder::JoinCorners(work.m_Segments);
        CFieldMeshBuilder::AppendQuads(work.m_Segments, 6.0f, 0.0f, border);
        benchmark::DoNotOptimize(border.m_Vertices.data());
    }
    if (border.m_Vertices.size() != 16)
        std::abort();
}
BENCHMARK(BM_BuildBorderPlainClipBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
