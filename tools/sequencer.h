// The music sequencer: renders a loop of notes and drum hits from text patterns, one instrument
// per track. A pattern is a list of steps separated by spaces (bar lines "|" are ignored):
//   "C4", "F#3", "Bb5"  a note of the instrument at that pitch (A4 = 440 Hz)
//   "x", "X"            a hit at the instrument's own frequency, soft and accented
//   "-"                 holds the note before it one step longer
//   "."                 a rest
// A pattern shorter than the loop repeats. The loop is exactly bars x beats x steps long, and
// what sounds past its end (release tails, notes held over the end) continues at its start, so
// the loop plays on without a seam.
#pragma once

#include "tools/sound_buffer.h"
#include "tools/tone.h"

#include <optional>
#include <string>
#include <vector>

struct tTrack
{
    tTone m_Instrument; // its frequency is the hits' pitch; its length is unused
    std::string m_Pattern;
};

struct tLoopSpec
{
    double m_Bpm = 120.0;
    int m_BeatsPerBar = 4;
    int m_StepsPerBeat = 4;
    int m_Bars = 1;
    int m_Channels = 1;
    int m_SampleRate = CSoundBuffer::kDefaultRate;
    std::vector<tTrack> m_Tracks;
};

class CSequencer
{
  public:
    // The loop, or nothing with an error naming the track and step at fault.
    static std::optional<CSoundBuffer> Render(const tLoopSpec& spec, std::string& error);
    // The frequency of a note name such as "A4" or "C#3"; false when it is not one.
    static bool NoteFrequency(const std::string& name, double& hz);
};
