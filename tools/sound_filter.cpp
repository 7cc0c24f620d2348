#include "tools/sound_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

CSoundFilter::CSoundFilter(eType type, double cutoff, double sampleRate, double q)
{
    // The bilinear transform of the analogue second-order section.
    const double f = std::clamp(cutoff, 1.0, sampleRate * 0.49);
    const double w = 2.0 * std::numbers::pi * f / sampleRate;
    const double alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    if (type == eType::LowPass)
    {
        m_B0 = (1.0 - c) / 2.0 / a0;
        m_B1 = (1.0 - c) / a0;
    }
    else
    {
        m_B0 = (1.0 + c) / 2.0 / a0;
        m_B1 = -(1.0 + c) / a0;
    }
    m_B2 = m_B0;
    m_A1 = -2.0 * c / a0;
    m_A2 = (1.0 - alpha) / a0;
}

void CSoundFilter::Process(float* samples, std::size_t frames, std::size_t stride)
{
    for (std::size_t i = 0; i < frames; ++i)
    {
        float& s = samples[i * stride];
        const double x = s;
        const double y = m_B0 * x + m_B1 * m_X1 + m_B2 * m_X2 - m_A1 * m_Y1 - m_A2 * m_Y2;
        m_X2 = m_X1;
        m_X1 = x;
        m_Y2 = m_Y1;
        m_Y1 = y;
        s = static_cast<float>(y);
    }
}
