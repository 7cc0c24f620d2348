// A sound being made: interleaved float samples (mono or stereo) at a sample rate, with the
// operations recipes use on whole sounds: mixing voices and other sounds in, filtering, echo,
// gain, normalising and fades. A loop (as the sequencer makes) is treated as circular: what is
// mixed past its end continues at its start, and filters and echo run round it, so its end
// joins its start without a click.
#pragma once

#include <cstddef>
#include <vector>

struct tTone;

class CSoundBuffer
{
  public:
    static constexpr int kDefaultRate = 44100;

    CSoundBuffer(int sampleRate, int channels, std::size_t frames, bool loop = false);

    int SampleRate() const { return m_SampleRate; }
    int Channels() const { return m_Channels; }
    std::size_t Frames() const { return m_Frames; }
    double Seconds() const { return static_cast<double>(m_Frames) / m_SampleRate; }
    bool IsLoop() const { return m_bLoop; }
    // Interleaved: frame i of channel c is at i * Channels() + c.
    std::vector<float>& Samples() { return m_Samples; }
    const std::vector<float>& Samples() const { return m_Samples; }

    // Adds mono samples from `startFrame` on, times gain; pan -1..1 places them in a stereo
    // sound at constant power. Past the end they are dropped, or wrap round for a loop.
    void MixMono(const std::vector<float>& mono, long long startFrame, double gain, double pan);
    // Adds another sound (at the same rate) from `startFrame` on; a mono one is panned into a
    // stereo one, a stereo one is folded to the middle into a mono one.
    void Mix(const CSoundBuffer& other, long long startFrame, double gain, double pan);
    // Renders a voice and mixes it in at `startSeconds`, at the voice's own pan.
    void Play(const tTone& tone, double startSeconds);

    void LowPass(double cutoff, double q);
    void HighPass(double cutoff, double q);
    // Repeats of the sound `delay` seconds apart, each `feedback` times the last, added at `mix`.
    void Echo(double delay, double feedback, double mix);
    void Gain(double gain);
    // Scales the sound so its highest sample is at `peakDb` decibels of full scale (a silent
    // sound stays silent).
    void Normalize(double peakDb);
    // Linear fades at the start and the end, in seconds.
    void Fade(double fadeIn, double fadeOut);

  private:
    // Adds `count` samples read `stride` floats apart into one channel from `startFrame` on.
    void Add(const float* source, std::size_t stride, std::size_t count, long long startFrame, int channel,
             double gain);
    template <class F> void FilterChannels(F makeFilter);

    int m_SampleRate;
    int m_Channels;
    std::size_t m_Frames;
    bool m_bLoop;
    std::vector<float> m_Samples;
};
