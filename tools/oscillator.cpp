#include "tools/oscillator.h"

#include <cmath>
#include <numbers>

namespace
{

// The polynomial band-limited step: the correction that rounds a jump of 2 at phase 0 over the
// two samples around it.
double PolyBlep(double phase, double step)
{
    if (phase < step)
    {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step)
    {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

bool WaveFromName(const std::string& name, eWave& wave)
{
    static const struct
    {
        const char* name;
        eWave wave;
    } waves[] = {{"sine", eWave::Sine},
                 {"square", eWave::Square},
                 {"saw", eWave::Saw},
                 {"triangle", eWave::Triangle},
                 {"noise", eWave::Noise}};
    for (const auto& w : waves)
        if (name == w.name)
        {
            wave = w.wave;
            return true;
        }
    return false;
}

COscillator::COscillator(eWave wave, double sampleRate, double duty, std::uint32_t seed)
    : m_Wave(wave), m_SampleRate(sampleRate), m_Duty(duty), m_NoiseState(seed)
{
}

float COscillator::Next(double frequency)
{
    const double step = std::fmin(std::fabs(frequency) / m_SampleRate, 0.5);
    const double p = m_Phase;
    double value = 0.0;
    switch (m_Wave)
    {
    case eWave::Sine:
        value = std::sin(2.0 * std::numbers::pi * p);
        break;
    case eWave::Square:
    {
        value = p < m_Duty ? 1.0 : -1.0;
        value += PolyBlep(p, step);
        double fall = p - m_Duty;
        if (fall < 0.0)
            fall += 1.0;
        value -= PolyBlep(fall, step);
        break;
    }
    case eWave::Saw:
        value = 2.0 * p - 1.0 - PolyBlep(p, step);
        break;
    case eWave::Triangle:
        // Starts at 0 rising, like the sine, so a note begins without a step.
        value = p < 0.25 ? 4.0 * p : (p < 0.75 ? 2.0 - 4.0 * p : 4.0 * p - 4.0);
        break;
    case eWave::Noise:
        // A 32-bit linear congruential generator; its top bits are the sample.
        m_NoiseState = m_NoiseState * 1664525u + 1013904223u;
        value = static_cast<double>(m_NoiseState >> 8) / static_cast<double>(1u << 23) - 1.0;
        break;
    }
    m_Phase += step;
    if (m_Phase >= 1.0)
        m_Phase -= 1.0;
    return static_cast<float>(value);
}
