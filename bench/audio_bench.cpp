// The mixer filling one second of audio (44,100 stereo frames, in device-sized blocks of 1,024)
// with 32 channels playing: 24 effect channels over four samples, one at a changed frequency,
// and 8 looping streams from an in-memory source. The "core_percent" counter is the share of one
// core this takes, in percent.
#include "platform/audio_mixer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

std::shared_ptr<const plat::PcmData> Tone(std::size_t frames, float pitch)
{
    auto data = std::make_shared<plat::PcmData>();
    data->rate = 44100;
    data->frames.resize(2 * frames);
    for (std::size_t f = 0; f < frames; ++f)
        data->frames[2 * f] = data->frames[2 * f + 1] = 0.1f * std::sin(float(f) * pitch);
    return data;
}

// A looping source of a few seconds held in memory, so only mixing is measured.
class MemorySource : public plat::StreamSource
{
  public:
    explicit MemorySource(std::shared_ptr<const plat::PcmData> data) : m_pData(std::move(data)) {}
    int Rate() const override { return m_pData->rate; }
    std::size_t Read(float* out, std::size_t count) override
    {
        const std::size_t n = std::min(count, m_pData->FrameCount() - m_Next);
        std::copy_n(m_pData->frames.data() + 2 * m_Next, 2 * n, out);
        m_Next += n;
        return n;
    }
    bool Rewind() override
    {
        m_Next = 0;
        return true;
    }

  private:
    std::shared_ptr<const plat::PcmData> m_pData;
    std::size_t m_Next = 0;
};

void BM_MixOneSecond32Channels(benchmark::State& state)
{
    plat::AudioMixer mixer(44100);
    std::vector<plat::AudioHandle> effects;
    for (int s = 0; s < 4; ++s)
    {
        // Ten seconds long, so no effect ends during the run.
        const plat::AudioHandle sample = mixer.AddSample(Tone(441000, 0.01f * float(s + 1)), 10);
        for (int c = 0; c < 6; ++c)
            effects.push_back(mixer.SampleGetChannel(sample));
    }
    mixer.SetAttributes(effects[0], 48000, 80, -30);
    for (plat::AudioHandle channel : effects)
        mixer.Play(channel, true);
    const auto music = Tone(44100 * 3, 0.02f);
    for (int s = 0; s < 8; ++s)
        mixer.Play(mixer.AddStream(std::make_unique<MemorySource>(music), true), true);

    constexpr std::size_t kBlock = 1024;
    std::vector<float> out(2 * kBlock);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        for (std::size_t done = 0; done < 44100; done += kBlock)
            mixer.Mix(out.data(), std::min(kBlock, 44100 - done));
        benchmark::DoNotOptimize(out.data());
        // Back to the start, so every iteration mixes the same second.
        for (plat::AudioHandle channel : effects)
            mixer.Play(channel, true);
    }
    // Seconds of one core per second of audio, in percent.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["core_percent"] = 100.0 * seconds / double(state.iterations());
}
BENCHMARK(BM_MixOneSecond32Channels)->Unit(benchmark::kMillisecond);

} // namespace
