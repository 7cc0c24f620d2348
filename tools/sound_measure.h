// Figures measured on rendered samples, for the sound maker's checks and reports: length, peak
// level, DC offset, the step across a loop's joint, and a tone's frequency by its zero
// crossings.
#pragma once

#include <cstddef>

class CSoundBuffer;

struct tSoundMeasure
{
    double m_Seconds = 0.0;
    double m_Peak = 0.0;      // highest |sample|, 1.0 = full scale
    double m_PeakDb = -999.0; // the same in decibels of full scale (-999 for silence)
    double m_DcOffset = 0.0;  // the mean sample of the channel furthest from 0
    // Loop joint: the step from the last sample to the first, and the largest step between
    // neighbouring samples within 10 ms either side of the joint. A joint that steps no further
    // than the sound itself does around it is heard as continuous; a click is a step far larger.
    double m_JointStep = 0.0;
    double m_StepNearJoint = 0.0;
};

tSoundMeasure MeasureSound(const CSoundBuffer& sound);

// The frequency in Hz of a periodic wave from `count` samples read `stride` floats apart, by its
// rising zero crossings; 0 with fewer than two.
double ZeroCrossingFrequency(const float* samples, std::size_t count, std::size_t stride, int sampleRate);

// The largest |sample| of `count` samples read `stride` floats apart.
double PeakOf(const float* samples, std::size_t count, std::size_t stride);
