// Frames of 2,000 small deferrable models (a textured quad each, every one with its own place and
// texture factor: 1,000 opaque ones of one texture, then 1,000 additive ones alternating between
// two textures) drawn through the deferral buffer against the same models drawn directly, on the
// OpenGL device (headless) and on the recording device. Reported: "draws" per frame and the time
// per frame.
#include "app/d3d_application.h"
#include "platform/gfx/display_system.h"
#include "platform/gfx/math.h"
#include "platform/gfx/recording_device.h"
#include "platform/window.h"
#include "render/camera_manager.h"
#include "render/d3d_file.h"
#include "render/deferral_buffer.h"
#include "render/model.h"
#include "render/texture_cache.h"
#include "tests/render/render_fixture.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace gfx;

constexpr int kModels = 2000;

const char* const kQuad = "xof 0302txt 0032 Mesh Quad { 4; -1;0;-1;, 1;0;-1;, 1;0;1;, -1;0;1;; "
                          "2; 3;0,1,2;, 3;0,2,3;; MeshNormals { 1; 0;1;0;; 2; 3;0,0,0;, 3;0,0,0;; } "
                          "MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; } "
                          "MeshMaterialList { 1; 2; 0,0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }";

struct Scene
{
    std::vector<Texture*> textures;
    std::vector<std::unique_ptr<CD3DFile>> files;
    std::vector<std::unique_ptr<CModel>> models;
    std::vector<Matrix> places;

    Scene(Device* d, bool deferred)
    {
        CCameraManager::Instance()->RestoreDeviceObjects();
        for (int t = 0; t < 3; ++t)
        {
            Texture* texture = nullptr;
            d->CreateTexture(16, 16, 1, 0, Format::A8R8G8B8, Pool::Managed, &texture);
            LockedRect locked;
            texture->LockRect(0, &locked, nullptr, 0);
            auto* texels = static_cast<std::uint32_t*>(locked.pBits);
            for (int i = 0; i < 16 * 16; ++i)
                texels[i] = MakeArgb(255, 80 * t, i & 0xFF, 255 - 80 * t);
            texture->UnlockRect(0);
            textures.push_back(texture);
            auto file = std::make_unique<CD3DFile>();
            file->CreateFromMemory(d, kQuad, static_cast<std::uint32_t>(std::strlen(kQuad)), "quad.x");
            file->SetTexture(texture);
            files.push_back(std::move(file));
        }
        for (int i = 0; i < kModels; ++i)
        {
            auto model = std::make_unique<CModel>();
            const bool additive = i >= kModels / 2;
            model->m_pMesh = files[additive ? 1 + i % 2 : 0].get();
            model->bDeferrable = deferred;
            model->m_dwCullMode = cull::None;
            if (additive)
            {
                model->bUseAlpha = true;
                model->bZWriteEnable = false;
                model->m_iAlphaFunction = CModel::kAlphaAdd;
            }
            model->m_dwTextureFactor = MakeArgb(200, i & 0xFF, 128, 255 - (i & 0xFF));
            models.push_back(std::move(model));
            const float x = float(i % 50) * 0.6f - 15.0f, z = float(i / 50) * 0.5f - 10.0f;
            places.push_back(MatrixMultiply(MatrixScaling(0.2f, 0.2f, 0.2f), MatrixTranslation(x, 0, z)));
        }
    }
    ~Scene()
    {
        models.clear();
        CDeferralBuffer::DestroyInstance();
        for (auto& file : files)
            file->Destroy();
        files.clear();
        for (Texture* t : textures)
            t->Release();
        CTextureCache::DestroyInstance();
        CCameraManager::DestroyInstance();
    }

    // The clear's colour changes from frame to frame: the device would not draw a frame that
    // repeats the last one again, and this measures drawing.
    std::uint32_t frames = 0;
    void Frame(Device* d)
    {
        d->Clear(0, nullptr, clear::Target, MakeArgb(255, 20, 20, 40 + (++frames & 1)), 1.0f, 0);
        d->BeginScene();
        for (int i = 0; i < kModels; ++i)
            models[i]->Render(places[i]);
        CDeferralBuffer::Instance()->FlushAll(); // the end of the entity pass
        d->EndScene();
        d->Present();
    }
};

RecordingDevice* MakeRecordingDevice()
{
    DeviceCaps caps;
    caps.MaxActiveLights = 8;
    caps.MaxUserClipPlanes = 6;
    PresentParameters pp;
    pp.BackBufferWidth = 640;
    pp.BackBufferHeight = 480;
    return new RecordingDevice(caps, pp);
}

// The draw calls of one frame of the scene, counted on the recording device.
double DrawsPerFrame(bool deferred)
{
    RecordingDevice* device = MakeRecordingDevice();
    device->SetStoreDraws(false);
    double draws = 0;
    {
        RenderFrame frame(device, 640, 480);
        device->AddRef(); // the frame releases one reference
        {
            Scene scene(device, deferred);
            scene.Frame(device); // the first frame prepares the models
            const std::uint32_t before = device->DrawCount();
            scene.Frame(device);
            draws = double(device->DrawCount() - before);
        }
    }
    device->Release();
    return draws;
}

void BM_RecordingDevice(benchmark::State& state)
{
    const bool deferred = state.range(0) != 0;
    RecordingDevice* device = MakeRecordingDevice();
    device->SetStoreDraws(false); // the device's own cost: checks and state, no copies kept
    {
        RenderFrame frame(device, 640, 480);
        device->AddRef();
        Scene scene(device, deferred);
        for (auto _ : state)
        {
            scene.Frame(device);
            device->ClearRecords();
        }
    }
    device->Release();
    state.counters["draws"] = DrawsPerFrame(deferred);
    state.SetLabel(deferred ? "deferred" : "direct");
}
BENCHMARK(BM_RecordingDevice)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GlDevice(benchmark::State& state)
{
    const bool deferred = state.range(0) != 0;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto window = plat::Window::Create("Bench", 640, 480, &error);
    DisplaySystem* display = window ? CreateDisplaySystem() : nullptr;
    PresentParameters pp;
    pp.Windowed = true;
    pp.BackBufferWidth = 640;
    pp.BackBufferHeight = 480;
    pp.BackBufferFormat = Format::X8R8G8B8;
    pp.hDeviceWindow = window.get();
    Device* device = nullptr;
    if (!display || display->CreateDevice(0, DevType::Hal, window.get(), create::HardwareVertexProcessing,
                                          &pp, &device) != result::Ok)
    {
        state.SkipWithError("no OpenGL device");
        if (display)
            display->Release();
        return;
    }
    {
        RenderFrame frame(device, 640, 480);
        device->AddRef();
        Scene scene(device, deferred);
        // The first frames compile the shaders of the scene's states: not what is measured.
        for (int i = 0; i < 3; ++i)
            scene.Frame(device);
        for (auto _ : state)
        {
            scene.Frame(device);
            std::uint32_t pixel = 0;
            device->ReadBackBuffer(0, 0, 1, 1, &pixel); // waits for the frame
            benchmark::DoNotOptimize(pixel);
        }
    }
    device->Release();
    display->Release();
    state.counters["draws"] = DrawsPerFrame(deferred);
    state.SetLabel(deferred ? "deferred" : "direct");
}
BENCHMARK(BM_GlDevice)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
