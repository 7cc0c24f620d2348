// One oscillator of the sound maker: sine, square with a duty cycle, saw, triangle or white
// noise, read one sample at a time at a frequency that may change from sample to sample (for
// slides and vibrato). Square and saw are band-limited at their edges, so high notes do not
// fold back into the audible range as harsh aliases.
#pragma once

#include <cstdint>
#include <string>

enum class eWave
{
    Sine,
    Square,
    Saw,
    Triangle,
    Noise,
};

// The wave of a recipe's name ("sine", "square", "saw", "triangle", "noise"); false when unknown.
bool WaveFromName(const std::string& name, eWave& wave);

class COscillator
{
  public:
    // duty: the part of a square's period spent high (0 < duty < 1); seed: the noise sequence,
    // so the same seed always gives the same noise.
    COscillator(eWave wave, double sampleRate, double duty = 0.5, std::uint32_t seed = 1);

    // The next sample (-1..1) at the given frequency in Hz; advances the phase by one sample.
    float Next(double frequency);

  private:
    eWave m_Wave;
    double m_SampleRate;
    double m_Duty;
    double m_Phase = 0.0; // 0..1, the position within the period
    std::uint32_t m_NoiseState;
};
