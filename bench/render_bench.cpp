// Screen text: a frame of 40 lines of 40 characters drawn by one bitmap font (the load of a
// dialog full of text, all through one dynamic vertex buffer refilled every 50 glyphs), and the
// extent of such a line; through the recording device, so the font's own work is measured.
#include "platform/gfx/recording_device.h"
#include "render/d3d_font.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using namespace gfx;

constexpr std::uint32_t kMarker = 0xFFFF00FF, kBaseline = 0xFF00FF00;

// A sheet of the 95 printable ASCII characters in cells 8 texels wide and 16 high, 512 wide.
struct Sheet
{
    std::uint32_t width = 512, height = 0;
    std::vector<std::uint32_t> texels;
    std::vector<std::uint8_t> codes;

    Sheet()
    {
        const int perLine = 512 / 9 - 1, lines = (95 + perLine - 1) / perLine;
        height = static_cast<std::uint32_t>(1 + lines * 17);
        texels.assign(static_cast<std::size_t>(width) * height, kMarker);
        for (int i = 0; i < 95; ++i)
        {
            const int x = 1 + (i % perLine) * 9, top = 1 + (i / perLine) * 17;
            for (int y = 0; y < 16; ++y)
                for (int c = 0; c < 8; ++c)
                    texels[static_cast<std::size_t>(top + y) * width + static_cast<std::size_t>(x + c)] =
                        (c + y) % 3 ? 0xFFFFFFFFu : 0u;
            texels[static_cast<std::size_t>(top + 12) * width + static_cast<std::size_t>(x - 1)] = kBaseline;
            codes.push_back(static_cast<std::uint8_t>(32 + i));
        }
        texels.back() = kBaseline;
    }
};

struct FontOnDevice
{
    RecordingDevice* device;
    CD3DFont font{"Bench"};

    FontOnDevice()
    {
        DeviceCaps caps;
        caps.MaxTextureWidth = caps.MaxTextureHeight = 4096;
        PresentParameters pp;
        pp.BackBufferWidth = 800;
        pp.BackBufferHeight = 600;
        pp.BackBufferFormat = Format::X8R8G8B8;
        device = new RecordingDevice(caps, pp);
        device->SetStoreDraws(false);
        Sheet sheet;
        font.m_dwTexWidth = sheet.width;
        font.m_dwTexHeight = sheet.height;
        font.ScanImage(reinterpret_cast<const std::uint8_t*>(sheet.texels.data()),
                       static_cast<std::int32_t>(sheet.width * 4), sheet.width, sheet.height, 4, sheet.codes,
                       "sheet", "font");
        font.m_pd3dDevice = device;
        font.RestoreDeviceObjects();
    }
    ~FontOnDevice()
    {
        font.InvalidateDeviceObjects();
        device->Release();
    }
};

const std::string kLine = "The quick brown fox jumps over 13 dogs.";

void BM_DrawTextFrame(benchmark::State& state)
{
    FontOnDevice f;
    for (auto _ : state)
        for (int line = 0; line < 40; ++line)
            f.font.DrawText(20, 12.0f * static_cast<float>(line), 0, 1, 1, kLine, 0xFFFFFFFF,
                            D3DFONT_ALIGN_TOP);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] =
        static_cast<double>(f.device->DrawCount()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DrawTextFrame);

void BM_TextExtent(benchmark::State& state)
{
    FontOnDevice f;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.font.GetTextExtent(kLine, 1, 1));
}
BENCHMARK(BM_TextExtent);

} // namespace
