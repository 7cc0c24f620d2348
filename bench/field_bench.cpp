// The play field's move search on a full 32 by 32 field: with no move (every candidate tried)
// and with a single move, beside a baseline that swaps each neighbour pair and scans the whole
// field for lines. The balls carry no entities: only the rules run.
#include "entities/game_entity_manager.h"
#include "game/field/ai_game_logic.h"
#include "platform/random.h"

#include <benchmark/benchmark.h>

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

} // namespace
