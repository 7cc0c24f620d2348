#include "tools/envelope.h"

double CEnvelope::HeldLevel(double t) const
{
    if (t < m_Attack)
        return t / m_Attack;
    t -= m_Attack;
    if (t < m_Decay)
        return 1.0 - (1.0 - m_Sustain) * t / m_Decay;
    return m_Sustain;
}

double CEnvelope::Level(double t, double gate) const
{
    if (t < 0.0)
        return 0.0;
    if (t < gate)
        return HeldLevel(t);
    const double since = t - gate;
    if (since >= m_Release)
        return 0.0;
    return HeldLevel(gate) * (1.0 - since / m_Release);
}
