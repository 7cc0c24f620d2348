// One game tick of a particle generator that keeps 5,000 particles alive: each tick it makes
// one particle from its entity file (through the XML cache) and places it, the oldest one dies,
// and every particle runs a mover, a rotator, default physics and its life counter; then the
// frame's render keys, sort and draw walk on the recording device.
#include "app/d3d_application.h"
#include "core/xml.h"
#include "core/xml_cache.h"
#include "entities/ai.h"
#include "entities/ai_boot.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "entities/game_entity_manager.h"
#include "entities/game_hit_manager.h"
#include "platform/gfx/recording_device.h"
#include "platform/host_paths.h"
#include "platform/random.h"
#include "render/camera_manager.h"
#include "tests/render/render_fixture.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

constexpr int kLiveParticles = 5000;

// Kills its owner on its iTicks-th tick: the particles' lifetime.
class CAIBenchLife : public C_AI
{
  public:
    explicit CAIBenchLife(const enXml* element)
    {
        if (element)
            element->GetIntValue(CNameAtom("iTicks"), m_iTicks);
    }
    void Tick() override
    {
        if (--m_iTicks == 0)
            m_pOwner->Kill();
    }
    int m_iTicks = 1;
};

// <AI Name="name"> with value children {key, value}.
enXml* AddAI(enXml* list, const char* name, std::initializer_list<std::pair<const char*, std::string>> keys)
{
    enXml* ai = list->AddChild(CNameAtom("AI"));
    ai->SetStringAttribute(CNameAtom("Name"), name);
    for (const auto& [key, value] : keys)
        ai->AddChild(CNameAtom(key))->SetStringAttribute(CNameAtom("Value"), value);
    return ai;
}

void BM_ParticleGeneratorTick(benchmark::State& state)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zephon_particles_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Entities");
    plat::SetExeFolderOverride(folder.string());
    plat::SeedRandom(1);
    g_AIBoot.Register("CAIBenchLife", &CreateAIOf<CAIBenchLife>);

    // The particle: a mover and a rotator, default physics, and a life of 5,000 ticks.
    {
        enXml particle(CNameAtom("Entity"));
        particle.SetStringAttribute(CNameAtom("Name"), "Particle");
        particle.SetStringAttribute(CNameAtom("sClassID"), "CEntity");
        enXml* prefix = particle.AddChild(CNameAtom("AIList"))->AddChild(CNameAtom("PrefixAIList"));
        AddAI(prefix, "CAIMoveByVector", {{"p3Vector", "1,2,0"}, {"fSpeed", "30"}});
        AddAI(prefix, "CAIRotateZ", {{"fRotateSpeed", "90"}});
        AddAI(prefix, "CAIBenchLife", {{"iTicks", std::to_string(kLiveParticles)}});
        particle.SaveToFile("Z:\\Entities\\Particle.xml");
    }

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

        // The generator: one particle a tick, placed in its turned frame.
        CEntity* spawner = new CEntity;
        spawner->m_sName = "Generator";
        enXml generator(CNameAtom("AI"));
        generator.SetStringAttribute(CNameAtom("Name"), "CAIParticleGenerator");
        generator.AddChild(CNameAtom("sParticleFile"))
            ->SetStringAttribute(CNameAtom("Value"), "Z:\\Entities\\Particle.xml");
        generator.AddChild(CNameAtom("iDelay"))->SetStringAttribute(CNameAtom("Value"), "1");
        generator.AddChild(CNameAtom("bRandomDirection"))->SetStringAttribute(CNameAtom("Value"), "true");
        spawner->AddPrefixAI(g_AIBoot.CreateAI(&generator, spawner));

        auto tick = [&]
        {
            manager->Update();
            device->BeginScene();
            manager->RenderAll();
            device->EndScene();
            device->ClearRecords();
        };
        for (int i = 0; i < kLiveParticles + 1; ++i) // until the first particles die
            tick();
        for (auto _ : state)
            tick();
        state.counters["entities"] = double(manager->GetActiveCount());
        manager->DestroyInstance();
        enHitManager::s_pInstance->DestroyInstance();
        CCameraManager::DestroyInstance();
        CXmlCache::DestroyInstance();
    } // the frame releases the device
    plat::SetExeFolderOverride("");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ParticleGeneratorTick)->Unit(benchmark::kMicrosecond);

} // namespace
