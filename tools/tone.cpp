#include "tools/tone.h"

#include "tools/sound_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

std::vector<float> RenderTone(const tTone& tone, int sampleRate)
{
    const std::size_t frames = static_cast<std::size_t>(std::llround(tone.m_Length * sampleRate));
    std::vector<float> out(frames);
    COscillator osc(tone.m_Wave, sampleRate, tone.m_Duty, tone.m_Seed);
    const double gate = std::max(0.0, tone.m_Length - tone.m_Envelope.m_Release);
    const double slideTime = tone.m_SlideTime > 0.0 ? tone.m_SlideTime : tone.m_Length;
    const double slideOctaves = tone.m_SlideTo > 0.0 ? std::log2(tone.m_SlideTo / tone.m_Frequency) : 0.0;
    for (std::size_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / sampleRate;
        double octaves = slideOctaves * std::min(t / slideTime, 1.0);
        if (tone.m_VibratoDepth != 0.0)
            octaves += tone.m_VibratoDepth / 12.0 * std::sin(2.0 * std::numbers::pi * tone.m_VibratoRate * t);
        const double frequency = tone.m_Frequency * std::exp2(octaves);
        out[i] = static_cast<float>(osc.Next(frequency) * tone.m_Gain * tone.m_Envelope.Level(t, gate));
    }
    if (tone.m_LowPass > 0.0)
        CSoundFilter(CSoundFilter::eType::LowPass, tone.m_LowPass, sampleRate).Process(out.data(), frames, 1);
    if (tone.m_HighPass > 0.0)
        CSoundFilter(CSoundFilter::eType::HighPass, tone.m_HighPass, sampleRate)
            .Process(out.data(), frames, 1);
    return out;
}
