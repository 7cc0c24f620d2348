// The ADSR envelope of a voice: a linear rise to full level over the attack, a linear fall to the
// sustain level over the decay, the sustain level while the note is held, then a linear fall to
// silence over the release, starting from wherever the level was when the note was let go.
#pragma once

class CEnvelope
{
  public:
    double m_Attack = 0.002; // seconds
    double m_Decay = 0.0;    // seconds
    double m_Sustain = 1.0;  // level 0..1
    double m_Release = 0.01; // seconds

    // The level (0..1) at time t (seconds from the note's start) of a note held for `gate`
    // seconds.
    double Level(double t, double gate) const;

  private:
    double HeldLevel(double t) const;
};
