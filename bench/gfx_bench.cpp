// Frames of 2,000 small textured quads with mixed states (the load a batch of deferred sprites
// puts on the device: texture, texture factor, world transform every quad, blend and alpha-test
// changes every few quads, half the quads from a dynamic buffer appended with no-overwrite
// locks), through the OpenGL device on the headless driver and through the recording device.
// Reported as frames per second ("fps"), after a few frames that compile the shaders. Also what
// the OpenGL device's frame record costs a frame of 2,000 draws: a busy frame and a still one, and
// what applying the state blocks of 250 models costs a frame.
#include "platform/gfx/display_system.h"
#include "platform/gfx/frame_record.h"
#include "platform/gfx/math.h"
#include "platform/gfx/recording_device.h"
#include "platform/window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace
{

using namespace gfx;

struct Vertex
{
    float x, y, z, nx, ny, nz;
    Color color;
    float u, v;
};
constexpr std::uint32_t kFvf = fvf::Xyz | fvf::Normal | fvf::Diffuse | fvf::Tex1;
constexpr int kQuads = 2000;

struct Scene
{
    std::vector<Texture*> textures;
    VertexBuffer* vb = nullptr;
    IndexBuffer* ib = nullptr;

    explicit Scene(Device* d)
    {
        for (int t = 0; t < 4; ++t)
        {
            Texture* texture = nullptr;
            d->CreateTexture(32, 32, 1, 0, Format::A8R8G8B8, Pool::Managed, &texture);
            LockedRect locked;
            texture->LockRect(0, &locked, nullptr, 0);
            auto* texels = static_cast<std::uint32_t*>(locked.pBits);
            for (int i = 0; i < 32 * 32; ++i)
                texels[i] = MakeArgb(i % 255, 40 * t, i & 0xFF, 255 - 40 * t);
            texture->UnlockRect(0);
            textures.push_back(texture);
        }
        d->CreateVertexBuffer(kQuads * 4 * sizeof(Vertex), usage::Dynamic | usage::WriteOnly, kFvf,
                              Pool::Default, &vb);
        d->CreateIndexBuffer(kQuads * 6 * 2, usage::Dynamic | usage::WriteOnly, Format::INDEX16,
                             Pool::Default, &ib);
        std::uint8_t* bytes = nullptr;
        ib->Lock(0, 0, &bytes, lock::Discard);
        auto* indices = reinterpret_cast<std::uint16_t*>(bytes);
        for (int q = 0; q < kQuads; ++q)
        {
            const std::uint16_t quad[6] = {0, 1, 2, 1, 3, 2};
            std::memcpy(indices + q * 6, quad, sizeof quad);
        }
        ib->Unlock();
        Matrix view = MatrixLookAtLH({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
        Matrix projection = MatrixPerspectiveFovLH(0.8f, 4.0f / 3.0f, 1, 100);
        d->SetTransform(TransformType::View, &view);
        d->SetTransform(TransformType::Projection, &projection);
        d->SetRenderState(RenderState::Lighting, 0);
        d->SetRenderState(RenderState::ZFunc, cmp::LessEqual);
        d->SetVertexShader(kFvf);
    }
    ~Scene()
    {
        for (Texture* t : textures)
            t->Release();
        vb->Release();
        ib->Release();
    }

    // The clear's colour changes from frame to frame: the device would not draw a frame that
    // repeats the last one again, and this measures drawing.
    std::uint32_t frames = 0;
    void Frame(Device* d)
    {
        d->Clear(0, nullptr, clear::Target | clear::ZBuffer, MakeArgb(255, 20, 20, 40 + (++frames & 1)), 1.0f, 0);
        d->BeginScene();
        std::uint32_t base = 0;
        for (int q = 0; q < kQuads; ++q)
        {
            if (q % 8 == 0)
            {
                bool additive = (q / 8) % 2;
                d->SetRenderState(RenderState::AlphaBlendEnable, 1);
                d->SetRenderState(RenderState::SrcBlend, additive ? blend::One : blend::SrcAlpha);
                d->SetRenderState(RenderState::DestBlend, additive ? blend::One : blend::InvSrcAlpha);
                d->SetRenderState(RenderState::AlphaTestEnable, 1);
                d->SetRenderState(RenderState::AlphaFunc, cmp::Greater);
                d->SetRenderState(RenderState::ZWriteEnable, additive ? 0 : 1);
                d->SetTextureStageState(0, TextureStageState::ColorArg2,
                                        additive ? ta::Diffuse : ta::TFactor);
            }
            d->SetTexture(0, textures[q % 4]);
            d->SetRenderState(RenderState::TextureFactor, MakeArgb(200, q & 0xFF, 128, 255 - (q & 0xFF)));
            float x = float(q % 50) * 0.3f - 7.5f, y = float(q / 50) * 0.15f - 3.0f;
            Matrix world = MatrixTranslation(x, y, float(q % 7));
            d->SetTransform(TransformType::World, &world);
            Vertex v[4] = {{0, 0.25f, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0},
                           {0.25f, 0.25f, 0, 0, 0, -1, 0xFFFFFFFF, 1, 0},
                           {0, 0, 0, 0, 0, -1, 0xFFFFFFFF, 0, 1},
                           {0.25f, 0, 0, 0, 0, -1, 0xFFFFFFFF, 1, 1}};
            if (q % 2 == 0)
            {
                const std::uint16_t quad[6] = {0, 1, 2, 1, 3, 2};
                d->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 4, 2, quad, Format::INDEX16, v,
                                          sizeof(Vertex));
            }
            else
            {
                std::uint8_t* bytes = nullptr;
                vb->Lock(base * sizeof(Vertex), 4 * sizeof(Vertex), &bytes,
                         base ? lock::NoOverwrite : lock::Discard);
                std::memcpy(bytes, v, sizeof v);
                vb->Unlock();
                d->SetStreamSource(0, vb, sizeof(Vertex));
                d->SetIndices(ib, base);
                d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4, 0, 2);
                base += 4;
            }
        }
        d->EndScene();
        d->Present();
    }
};

void BM_GlDeviceFrame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto window = plat::Window::Create("Bench", 640, 480, &error);
    DisplaySystem* display = window ? CreateDisplaySystem() : nullptr;
    PresentParameters pp;
    pp.Windowed = true;
    pp.BackBufferWidth = 640;
    pp.BackBufferHeight = 480;
    pp.BackBufferFormat = Format::X8R8G8B8;
    pp.EnableAutoDepthStencil = true;
    pp.AutoDepthStencilFormat = Format::D24S8;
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
        Scene scene(device);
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
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    device->Release();
    display->Release();
}
BENCHMARK(BM_GlDeviceFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A recording device of a 640x480 back buffer with a depth buffer.
RecordingDevice* NewRecordingDevice()
{
    DeviceCaps caps;
    PresentParameters pp;
    pp.BackBufferWidth = 640;
    pp.BackBufferHeight = 480;
    pp.EnableAutoDepthStencil = true;
    return new RecordingDevice(caps, pp);
}

void BM_RecordingDeviceFrame(benchmark::State& state)
{
    auto* device = NewRecordingDevice();
    device->SetStoreDraws(false); // the device's own cost: checks and state, no copies kept
    {
        Scene scene(device);
        for (auto _ : state)
        {
            scene.Frame(device);
            device->ClearRecords();
        }
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    device->Release();
}
BENCHMARK(BM_RecordingDeviceFrame)->Unit(benchmark::kMillisecond);

// What the frame record costs a frame of 2,000 draws on the OpenGL device: each draw recorded
// (state, vertices, where it lands) and the frame compared with the last one to find what to draw
// again. Arg 0: one draw in 16 moves every frame (a busy scene); arg 1: every frame repeats the
// last (a still screen).
void BM_FrameRecord(benchmark::State& state)
{
    const bool repeat = state.range(0) == 1;
    StateVector s;
    s.SetDefaults(true, 640, 480);
    Texture* texture = new Texture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed);
    s.textures[0] = texture;
    s.transforms[2] = MatrixPerspectiveFovLH(0.8f, 4.0f / 3.0f, 1, 100);
    std::vector<Vertex> vertices(4 * kQuads);
    std::vector<std::uint16_t> indices(6 * kQuads);
    for (int q = 0; q < kQuads; ++q)
    {
        for (int k = 0; k < 6; ++k)
            indices[q * 6 + k] = static_cast<std::uint16_t>((q % 16) * 4 + (k < 3 ? k : k - 2));
        for (int k = 0; k < 4; ++k)
            vertices[q * 4 + k] = {float(k & 1) * 0.25f, float(k >> 1) * 0.25f, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0};
    }
    FrameRecord record;
    record.SetTarget(640, 480);
    int frame = 0;
    std::size_t rects = 0;
    for (auto _ : state)
    {
        ++frame;
        for (int q = 0; q < kQuads; ++q)
        {
            const float moved = !repeat && q % 16 == 0 ? 0.01f * float(frame & 7) : 0.0f;
            s.transforms[0] = MatrixTranslation(float(q % 50) * 0.3f - 7.5f + moved, float(q / 50) * 0.15f - 3.0f, 10);
            DrawCall draw;
            draw.type = PrimitiveType::TriangleList;
            draw.primitiveCount = 2;
            draw.fvf = kFvf;
            draw.stride = sizeof(Vertex);
            draw.vertices = reinterpret_cast<const std::uint8_t*>(vertices.data());
            draw.firstVertex = (q % 16) * 4;
            draw.vertexCount = 4;
            draw.indices = indices.data() + q * 6;
            draw.indexCount = 6;
            record.OfferDraw(s, dirty::Transforms, draw);
        }
        if (record.HasUndrawn())
            rects += record.PlanRedraw().rects.size();
        record.EndFrame(0, 0, false);
    }
    state.SetItemsProcessed(state.iterations() * kQuads); // draws per second
    state.counters["rects"] = double(rects) / double(state.iterations());
    texture->Release();
}
BENCHMARK(BM_FrameRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A frame's state blocks as the game's models apply them: 250 blocks of 22 render and stage
// states each (depth, blend, alpha test, filters and the first two stages' operations), recorded
// one at a time between other allocations as models are, and applied once each in a shuffled
// order. First arg 0: back to back, everything in the caches; 1: each frame after 8 MiB of other
// memory was walked, as after a frame's other work (only the applies are timed). Second arg: how
// many different blocks there are among them, 250 or 5 (a level's few hundred models record a
// handful of different blocks). Items per second are blocks applied.
void BM_ApplyStateBlocks(benchmark::State& state)
{
    constexpr std::uint32_t kBlocks = 250;
    const bool cold = state.range(0) == 1;
    const auto kinds = static_cast<std::uint32_t>(state.range(1));
    auto* device = NewRecordingDevice();
    std::vector<std::uint32_t> tokens;
    std::vector<std::unique_ptr<char[]>> between; // what else a model allocates
    for (std::uint32_t n = 0; n < kBlocks; ++n)
    {
        const std::uint32_t b = n % kinds;
        between.emplace_back(new char[200 + 40 * (n % 7)]);
        device->BeginStateBlock();
        device->SetRenderState(RenderState::ZEnable, b % 2);
        device->SetRenderState(RenderState::ZWriteEnable, b % 3 != 0);
        device->SetRenderState(RenderState::ZFunc, cmp::LessEqual);
        device->SetRenderState(RenderState::CullMode, cull::None + b % 3);
        device->SetRenderState(RenderState::AlphaBlendEnable, b % 4 != 0);
        device->SetRenderState(RenderState::SrcBlend, b % 2 ? blend::One : blend::SrcAlpha);
        device->SetRenderState(RenderState::DestBlend, b % 2 ? blend::One : blend::InvSrcAlpha);
        device->SetRenderState(RenderState::TextureFactor, MakeArgb(b & 0xFF, 128, b * 7 & 0xFF, 40));
        device->SetRenderState(RenderState::AlphaTestEnable, 1);
        device->SetRenderState(RenderState::AlphaFunc, cmp::Greater);
        device->SetRenderState(RenderState::AlphaRef, 0);
        for (std::uint32_t stage = 0; stage < 2; ++stage)
        {
            device->SetTextureStageState(stage, TextureStageState::MagFilter, texf::Linear);
            device->SetTextureStageState(stage, TextureStageState::MinFilter, texf::Linear);
            device->SetTextureStageState(stage, TextureStageState::ColorOp, top::Modulate + stage * (b % 2));
            device->SetTextureStageState(stage, TextureStageState::ColorArg2, ta::TFactor);
        }
        device->SetTextureStageState(0, TextureStageState::AlphaOp, top::Modulate);
        device->SetTextureStageState(0, TextureStageState::AlphaArg1, ta::Texture);
        device->SetTextureStageState(0, TextureStageState::AlphaArg2, ta::TFactor);
        std::uint32_t token = 0;
        device->EndStateBlock(&token);
        tokens.push_back(token);
    }
    std::shuffle(tokens.begin(), tokens.end(), std::mt19937(2026));
    std::vector<char> other(cold ? 8u << 20 : 0);
    for (auto _ : state)
    {
        if (cold)
        {
            for (std::size_t i = 0; i < other.size(); i += 64)
                other[i] = static_cast<char>(other[i] + 1);
            benchmark::ClobberMemory();
        }
        const auto start = std::chrono::steady_clock::now();
        for (std::uint32_t token : tokens)
            device->ApplyStateBlock(token);
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
    for (std::uint32_t token : tokens)
        device->DeleteStateBlock(token);
    device->Release();
}
BENCHMARK(BM_ApplyStateBlocks)
    ->ArgsProduct({{0, 1}, {250, 5}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
