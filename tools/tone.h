// One voice of the sound maker: an oscillator with an optional pitch slide and vibrato, shaped
// by an ADSR envelope and optionally filtered, rendered alone into mono samples.
#pragma once

#include "tools/envelope.h"
#include "tools/oscillator.h"

#include <cstdint>
#include <vector>

struct tTone
{
    eWave m_Wave = eWave::Sine;
    double m_Frequency = 440.0;  // Hz at the start
    double m_SlideTo = 0.0;      // Hz reached at the end of the slide; 0 = no slide
    double m_SlideTime = 0.0;    // seconds of the (exponential) slide; 0 = the whole voice
    double m_VibratoRate = 0.0;  // Hz
    double m_VibratoDepth = 0.0; // semitones either side
    double m_Duty = 0.5;         // square only
    std::uint32_t m_Seed = 1;    // noise only
    double m_Length = 0.25;      // seconds, release included: the note is let go at length - release
    CEnvelope m_Envelope;
    double m_Gain = 0.5;     // linear
    double m_Pan = 0.0;      // -1 left .. 1 right, used when mixed into a stereo sound
    double m_LowPass = 0.0;  // cut-off in Hz; 0 = none
    double m_HighPass = 0.0; // cut-off in Hz; 0 = none
};

// The voice's samples at the sample rate, gain and envelope applied, pan not.
std::vector<float> RenderTone(const tTone& tone, int sampleRate);
