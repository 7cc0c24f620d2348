// One game tick of the entities at the game's real counts (a menu: 150 entities; a full game
// scene: 1,500): the manager's update (messages, entity updates with two behaviours each plus
// default physics, matrices, world boxes, hits), then the frame's render keys, the stable sort
// into render order and the draw walk on the recording device.
#include "app/d3d_application.h"
#include "entities/ai.h"
#include "entities/ai_default_physics.h"
#include "entities/ai_matrix.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "entities/game_entity_manager.h"
#include "entities/game_hit_manager.h"
#include "entities/mq_entity.h"
#include "platform/gfx/math.h"
#include "platform/gfx/recording_device.h"
#include "render/camera_manager.h"
#include "render/x_bounds.h"
#include "tests/render/render_fixture.h"

#include <benchmark/benchmark.h>

namespace
{

// A small turn about z multiplied into the trajectory every tick.
class CAIBenchSpin : public C_AI
{
  public:
    explicit CAIBenchSpin(CEntity* owner, float speed) : C_AI(owner), m_fSpeed(speed) {}
    void Tick() override
    {
        m_fAngle += m_fSpeed;
        m_pOwner->m_mTrajectory = AffineMultiply(m_pOwner->m_mTrajectory, gfx::MatrixRotationZ(m_fAngle));
    }
    float m_fSpeed, m_fAngle = 0.0f;
};

CEntity* MakeEntity(int i, CEntity* parent)
{
    CEntity* e = (i % 2) ? static_cast<CEntity*>(new CMQEntity) : new CEntity;
    e->m_pPhysicsAI = new CAIDefaultPhysics(e);
    auto* place = new CAIMatrix(e);
    place->SetMatrix(gfx::MatrixTranslation(float(i % 40) * 16.0f, float(i / 40) * 9.0f, float(i % 17)));
    e->AddSuffixAI(place);
    e->AddPrefixAI(new CAIBenchSpin(e, 0.001f * float(i % 7)));
    e->m_ModelBox = {{-1, -1, -1}, {1, 1, 1}};
    e->m_bAlpha = (i % 3) == 0;
    if (parent)
        parent->AppendChild(e);
    return e;
}

void BM_EntityTick(benchmark::State& state)
{
    gfx::DeviceCaps caps;
    gfx::PresentParameters pp;
    pp.BackBufferWidth = 640;
    pp.BackBufferHeight = 480;
    auto* device = new gfx::RecordingDevice(caps, pp);
    device->SetStoreDraws(false);
    {
        RenderFrame frame(device, 640, 480); // takes over the device's reference
        gaEntityManager::Register();
        gaHitManager::Register();
        enEntityManager* manager = enEntityManager::Instance();
        // Roots with two children each, two behaviours each.
        const int roots = static_cast<int>(state.range(0)) / 3;
        for (int root = 0; root < roots; ++root)
        {
            CEntity* r = MakeEntity(root * 3, nullptr);
            for (int c = 1; c < 3; ++c)
                MakeEntity(root * 3 + c, r);
        }
        manager->Update(); // all active from here on
        for (auto _ : state)
        {
            manager->Update();
            device->BeginScene();
            manager->RenderAll();
            device->EndScene();
            device->ClearRecords();
        }
        state.counters["entities"] = double(manager->GetActiveCount());
        manager->DestroyInstance();
        enHitManager::s_pInstance->DestroyInstance();
        CCameraManager::DestroyInstance();
    } // the frame releases the device
}
BENCHMARK(BM_EntityTick)->Arg(150)->Arg(1500)->Unit(benchmark::kMicrosecond);

} // namespace
