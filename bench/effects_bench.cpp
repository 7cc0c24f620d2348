// One tick of two of the play field's effects: the sky coloured from a 256 by 256 noise texture
// on a grid of 64 by 48 cells (3,185 vertices), and a rain of 10 drops falling over a full field
// of 1,024 balls (each drop one tested sub-step against every cell and ball). Beside each, the
// plain walk it cannot beat: the sky's vertices copied without sampling, and the drops moved
// without their hit tests.
#include "entities/entity.h"
#include "entities/game_entity_manager.h"
#include "game/effects/ai_rain_life_time.h"
#include "game/effects/ai_sky_effect.h"
#include "game/field/ai_game_logic.h"
#include "game/field/level_manager.h"
#include "platform/gfx/resources.h"
#include "platform/random.h"
#include "render/model.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

// An entity with a custom-mesh model.
std::unique_ptr<CEntity> MeshEntity()
{
    gaEntityManager::Register();
    auto entity = std::make_unique<CEntity>();
    entity->m_pModel = std::make_unique<CModel>();
    entity->m_pModel->bUseCustomMesh = true;
    entity->m_pModel->m_pCustomMesh = std::make_unique<CModel::tCustomMesh>(entity->m_pModel.get());
    return entity;
}

struct Sky
{
    Sky()
    {
        entity = MeshEntity();
        texture = new gfx::Texture(256, 256, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
        gfx::LockedRect locked;
        texture->LockRect(0, &locked, nullptr, 0);
        auto* texels = static_cast<std::uint32_t*>(locked.pBits);
        plat::SeedRandom(7);
        for (int i = 0; i < 256 * 256; ++i)
            texels[i] = 0xFF000000u | static_cast<std::uint32_t>(plat::Random()) * 513u;
        texture->UnlockRect(0);
        sky = std::make_unique<CAISkyEffect>(nullptr);
        sky->m_pOwner = entity.get();
        sky->m_iNumCellsX = 64;
        sky->m_iNumCellsY = 48;
        sky->m_vNoiseMoveSpeed = {0.0013f, 0.0007f, 0.0f};
        sky->m_pNoiseTexture = texture;
        sky->Tick(); // the grid
        if (entity->m_pModel->m_pCustomMesh->m_Vertices.size() != 65u * 49u)
            std::abort();
    }
    ~Sky()
    {
        sky.reset();
        entity.reset();
        texture->Release();
    }
    std::unique_ptr<CEntity> entity;
    std::unique_ptr<CAISkyEffect> sky;
    gfx::Texture* texture;
};

void BM_SkyTick(benchmark::State& state)
{
    Sky sky;
    for (auto _ : state)
    {
        sky.sky->Tick();
        benchmark::DoNotOptimize(sky.entity->m_pModel->m_pCustomMesh->m_Vertices.data());
    }
    state.SetLabel("64 x 48 cells");
}
BENCHMARK(BM_SkyTick)->Unit(benchmark::kMicrosecond);

void BM_SkyCopyBaseline(benchmark::State& state)
{
    Sky sky;
    std::vector<CModel::tCustomVertex>& vertices = sky.entity->m_pModel->m_pCustomMesh->m_Vertices;
    std::uint32_t colour = 0;
    for (auto _ : state)
    {
        for (CModel::tCustomVertex& v : vertices)
            v.color = ++colour;
        benchmark::DoNotOptimize(vertices.data());
    }
    state.SetLabel("a colour per vertex, no sampling");
}
BENCHMARK(BM_SkyCopyBaseline)->Unit(benchmark::kMicrosecond);

// A full field of balls with entities on every cell centre, and a rain with 10 drops in flight
// over it, one a column apart; no lock and no tile, so every drop is tested and none hits.
struct Rain
{
    Rain()
    {
        gaEntityManager::Register();
        logic = std::make_unique<CAIGameLogic>(nullptr);
        logic->SetUpCells();
        for (CFieldCell& cell : logic->m_Cells)
        {
            auto* ball = new CFieldBall;
            ball->m_iRow = cell.m_iRow;
            ball->m_iColumn = cell.m_iColumn;
            ball->m_iColor = (cell.m_iRow + 2 * cell.m_iColumn) % 5;
            ball->m_pEntity = new CEntity;
            ball->m_pEntity->m_mLocal.m[3][0] = cell.m_fX;
            ball->m_pEntity->m_mLocal.m[3][1] = cell.m_fY;
            cell.m_pBall = ball;
            logic->m_Balls.push_back(ball);
        }
        owner = std::make_unique<CEntity>();
        rain = std::make_unique<CAIRainLifeTime>(nullptr);
        rain->m_pOwner = owner.get();
        rain->m_iNumDropsToLaunch = 10;
        rain->m_iLaunched = 10;
        rain->m_fDropMoveSpeed = 6.0f;
        for (int i = 0; i < 10; ++i)
        {
            auto* drop = new CEntity;
            drop->m_mLocal.m[3][0] = logic->GetCellCentre(16, 2 * i + 6).x;
            owner->AppendChild(drop);
            drops.push_back(drop);
            rain->m_aDrops.push_back(drop->m_iID);
        }
    }
    ~Rain()
    {
        for (CFieldBall* ball : logic->m_Balls)
        {
            delete ball->m_pEntity;
            delete ball;
        }
        logic->m_Balls.clear();
        for (CFieldCell& cell : logic->m_Cells)
            cell.m_pBall = nullptr;
        rain.reset();
        owner.reset();
        logic.reset();
        CLevelManager::DestroyInstance();
    }
    // The drops back over the middle of the field, spread down it.
    void Reset()
    {
        for (int i = 0; i < 10; ++i)
            drops[i]->m_mLocal.m[3][1] = 120.0f + 24.0f * i;
    }
    std::unique_ptr<CAIGameLogic> logic;
    std::unique_ptr<CEntity> owner;
    std::unique_ptr<CAIRainLifeTime> rain;
    std::vector<CEntity*> drops; // the owner's children
};

void BM_RainTick(benchmark::State& state)
{
    Rain rain;
    for (auto _ : state)
    {
        rain.Reset();
        rain.rain->Tick();
        if (rain.rain->m_aDrops.size() != 10)
            std::abort(); // a drop hit or burst: the figure would not be what it claims
    }
    state.SetLabel("10 drops, 1,024 balls");
}
BENCHMARK(BM_RainTick)->Unit(benchmark::kMicrosecond);

void BM_RainMoveBaseline(benchmark::State& state)
{
    Rain rain;
    for (auto _ : state)
    {
        rain.Reset();
        for (CEntity* drop : rain.drops)
            drop->m_mLocal.m[3][1] += 6.0f;
        benchmark::DoNotOptimize(rain.drops.data());
    }
    state.SetLabel("10 drops moved, no hit test");
}
BENCHMARK(BM_RainMoveBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
