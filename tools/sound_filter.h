// A second-order low-pass or high-pass filter (12 dB per octave beyond the cut-off, Butterworth
// by default) over float samples, keeping its state between calls so a sound can be filtered in
// pieces or run twice round a loop.
#pragma once

#include <cstddef>

class CSoundFilter
{
  public:
    enum class eType
    {
        LowPass,
        HighPass,
    };

    // q: the resonance; 0.7071 is the flattest pass band. The cut-off is kept below Nyquist.
    CSoundFilter(eType type, double cutoff, double sampleRate, double q = 0.70710678118654752);

    // Filters `frames` samples in place, reading every `stride`-th float (one channel of an
    // interleaved sound).
    void Process(float* samples, std::size_t frames, std::size_t stride);

  private:
    double m_B0, m_B1, m_B2, m_A1, m_A2;
    double m_X1 = 0.0, m_X2 = 0.0, m_Y1 = 0.0, m_Y2 = 0.0;
};
