#include "tools/sound_buffer.h"

#include "tools/sound_filter.h"
#include "tools/tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

CSoundBuffer::CSoundBuffer(int sampleRate, int channels, std::size_t frames, bool loop)
    : m_SampleRate(sampleRate), m_Channels(channels), m_Frames(frames), m_bLoop(loop),
      m_Samples(frames * static_cast<std::size_t>(channels), 0.0f)
{
}

void CSoundBuffer::Add(const float* source, std::size_t stride, std::size_t count, long long startFrame,
                       int channel, double gain)
{
    if (m_Frames == 0 || gain == 0.0)
        return;
    const long long frames = static_cast<long long>(m_Frames);
    for (std::size_t i = 0; i < count; ++i)
    {
        long long at = startFrame + static_cast<long long>(i);
        if (m_bLoop)
            at = ((at % frames) + frames) % frames;
        else if (at < 0 || at >= frames)
            continue;
        float& s = m_Samples[static_cast<std::size_t>(at) * m_Channels + channel];
        s = static_cast<float>(s + source[i * stride] * gain);
    }
}

void CSoundBuffer::MixMono(const std::vector<float>& mono, long long startFrame, double gain, double pan)
{
    if (m_Channels == 1)
    {
        Add(mono.data(), 1, mono.size(), startFrame, 0, gain);
        return;
    }
    // Constant power: full left or right is sqrt(2) times the middle's level on that side.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    // A hard pan leaves the other side silent, not at a rounding error's level.
    const auto side = [](double g) { return std::fabs(g) < 1e-9 ? 0.0 : g * std::numbers::sqrt2; };
    Add(mono.data(), 1, mono.size(), startFrame, 0, gain * side(std::cos(angle)));
    Add(mono.data(), 1, mono.size(), startFrame, 1, gain * side(std::sin(angle)));
}

void CSoundBuffer::Mix(const CSoundBuffer& other, long long startFrame, double gain, double pan)
{
    if (other.m_Channels == 1)
    {
        MixMono(other.m_Samples, startFrame, gain, pan);
        return;
    }
    for (int c = 0; c < 2; ++c)
    {
        const float* side = other.m_Samples.data() + c;
        if (m_Channels == 1)
            Add(side, 2, other.m_Frames, startFrame, 0, gain * 0.5);
        else
        {
            // Stereo into stereo: each side stays on its side; a pan only lowers the other side.
            const double balance = c == 0 ? std::min(1.0, 1.0 - pan) : std::min(1.0, 1.0 + pan);
            Add(side, 2, other.m_Frames, startFrame, c, gain * std::clamp(balance, 0.0, 1.0));
        }
    }
}

void CSoundBuffer::Play(const tTone& tone, double startSeconds)
{
    MixMono(RenderTone(tone, m_SampleRate), std::llround(startSeconds * m_SampleRate), 1.0, tone.m_Pan);
}

template <class F> void CSoundBuffer::FilterChannels(F makeFilter)
{
    for (int c = 0; c < m_Channels; ++c)
    {
        auto filter = makeFilter();
        if (m_bLoop && m_Frames > 0)
        {
            // Once round the loop first, so the filter enters the start in the state it leaves
            // the end in; the first pass is then discarded.
            std::vector<float> warm(m_Frames);
            for (std::size_t i = 0; i < m_Frames; ++i)
                warm[i] = m_Samples[i * m_Channels + c];
            filter.Process(warm.data(), m_Frames, 1);
        }
        filter.Process(m_Samples.data() + c, m_Frames, static_cast<std::size_t>(m_Channels));
    }
}

void CSoundBuffer::LowPass(double cutoff, double q)
{
    FilterChannels([&] { return CSoundFilter(CSoundFilter::eType::LowPass, cutoff, m_SampleRate, q); });
}

void CSoundBuffer::HighPass(double cutoff, double q)
{
    FilterChannels([&] { return CSoundFilter(CSoundFilter::eType::HighPass, cutoff, m_SampleRate, q); });
}

void CSoundBuffer::Echo(double delay, double feedback, double mix)
{
    const std::size_t d = static_cast<std::size_t>(std::llround(delay * m_SampleRate));
    if (d == 0 || m_Frames == 0)
        return;
    const std::size_t ch = static_cast<std::size_t>(m_Channels);
    // The repeats alone: wet[i] = dry[i - d] + feedback * wet[i - d]. Round a loop the line runs
    // twice, so the repeats of the end carry over into the start.
    std::vector<float> wet(m_Samples.size(), 0.0f);
    const int passes = m_bLoop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (std::size_t i = 0; i < m_Frames; ++i)
        {
            std::size_t from;
            if (i >= d)
                from = i - d;
            else if (m_bLoop)
                from = (i + m_Frames - d % m_Frames) % m_Frames;
            else
                continue;
            for (std::size_t c = 0; c < ch; ++c)
                wet[i * ch + c] =
                    static_cast<float>(m_Samples[from * ch + c] + feedback * wet[from * ch + c]);
        }
    for (std::size_t i = 0; i < m_Samples.size(); ++i)
        m_Samples[i] += static_cast<float>(mix * wet[i]);
}

void CSoundBuffer::Gain(double gain)
{
    for (float& s : m_Samples)
        s = static_cast<float>(s * gain);
}

void CSoundBuffer::Normalize(double peakDb)
{
    float peak = 0.0f;
    for (float s : m_Samples)
        peak = std::max(peak, std::fabs(s));
    if (peak > 0.0f)
        Gain(std::pow(10.0, peakDb / 20.0) / peak);
}

void CSoundBuffer::Fade(double fadeIn, double fadeOut)
{
    const double in = fadeIn * m_SampleRate;
    const double out = fadeOut * m_SampleRate;
    for (std::size_t i = 0; i < m_Frames; ++i)
    {
        double g = 1.0;
        if (static_cast<double>(i) < in)
            g = static_cast<double>(i) / in;
        const double left = static_cast<double>(m_Frames - 1 - i);
        if (left < out)
            g = std::min(g, left / out);
        for (int c = 0; c < m_Channels; ++c)
            m_Samples[i * m_Channels + c] = static_cast<float>(m_Samples[i * m_Channels + c] * g);
    }
}
