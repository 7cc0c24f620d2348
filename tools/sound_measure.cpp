#include "tools/sound_measure.h"

#include "tools/sound_buffer.h"

#include <algorithm>
#include <cmath>

tSoundMeasure MeasureSound(const CSoundBuffer& sound)
{
    tSoundMeasure m;
    m.m_Seconds = sound.Seconds();
    const std::vector<float>& x = sound.Samples();
    const std::size_t ch = static_cast<std::size_t>(sound.Channels());
    const std::size_t n = sound.Frames();
    if (n == 0)
        return m;
    m.m_Peak = PeakOf(x.data(), x.size(), 1);
    m.m_PeakDb = m.m_Peak > 0.0 ? 20.0 * std::log10(m.m_Peak) : -999.0;
    const std::size_t nearJoint = std::min(n / 2, static_cast<std::size_t>(sound.SampleRate() / 100));
    for (std::size_t c = 0; c < ch; ++c)
    {
        double sum = 0.0;
        for (std::size_t i = 0; i < n; ++i)
            sum += x[i * ch + c];
        const double mean = sum / static_cast<double>(n);
        if (std::fabs(mean) > std::fabs(m.m_DcOffset))
            m.m_DcOffset = mean;
        m.m_JointStep = std::max(m.m_JointStep, static_cast<double>(std::fabs(x[c] - x[(n - 1) * ch + c])));
        for (std::size_t i = 1; i <= nearJoint; ++i)
        {
            const std::size_t head = i;     // steps just after the joint
            const std::size_t tail = n - i; // steps just before it
            if (head < n)
                m.m_StepNearJoint =
                    std::max(m.m_StepNearJoint,
                             static_cast<double>(std::fabs(x[head * ch + c] - x[(head - 1) * ch + c])));
            if (tail >= 1)
                m.m_StepNearJoint =
                    std::max(m.m_StepNearJoint,
                             static_cast<double>(std::fabs(x[tail * ch + c] - x[(tail - 1) * ch + c])));
        }
    }
    return m;
}

double ZeroCrossingFrequency(const float* samples, std::size_t count, std::size_t stride, int sampleRate)
{
    // Rising crossings only (a square's falling edge moves with its duty), each placed between
    // its two samples by linear interpolation: periods counted over the time they span.
    double first = -1.0, last = -1.0;
    std::size_t rising = 0;
    for (std::size_t i = 1; i < count; ++i)
    {
        const double a = samples[(i - 1) * stride];
        const double b = samples[i * stride];
        if (a < 0.0 && b >= 0.0)
        {
            const double at = static_cast<double>(i - 1) + a / (a - b);
            if (rising++ == 0)
                first = at;
            last = at;
        }
    }
    if (rising < 2)
        return 0.0;
    return static_cast<double>(rising - 1) * sampleRate / (last - first);
}

double PeakOf(const float* samples, std::size_t count, std::size_t stride)
{
    double peak = 0.0;
    for (std::size_t i = 0; i < count; ++i)
        peak = std::max(peak, static_cast<double>(std::fabs(samples[i * stride])));
    return peak;
}
