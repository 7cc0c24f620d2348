// The sound maker's recipe language: the functions a sound recipe (a Lua 5.2 script in data/)
// calls, and running a recipe to the sound it returns. All times are in seconds, frequencies
// in Hz, gains linear.
//
//   sound(seconds [, channels])   a silent sound, mono (1) or stereo (2)
//   tone{...}                     one voice alone, as a mono sound
//   loop{...}                     a loop of notes and drum hits from patterns
//   note("C#4")                   the frequency of a note name
//   s:play{... , at = t}          renders a voice into s at time t, at its own pan
//   s:mix(other [, at, gain, pan])
//   s:lowpass(hz [, q])   s:highpass(hz [, q])   s:echo(delay, feedback, mix)
//   s:gain(g)   s:normalize(peak_db)   s:fade(fade_in, fade_out)   s:seconds()   s:channels()
//
// A voice's fields: wave ("sine", "square", "saw", "triangle", "noise"), freq, to (slide
// target), slide (slide time), vibrato (rate), vibrato_depth (semitones), duty, seed, length,
// attack, decay, sustain, release, gain, pan, lowpass, highpass. A loop's fields: bpm, bars,
// beats (per bar), steps (per beat), channels, tracks: a list of voices without length, each
// with a pattern (see sequencer.h). Unknown fields and values out of range are errors.
// Recipes run in the data tools' common sandbox (see lua_recipe.h): include() and the seeded
// math.random are there too.
#pragma once

#include "tools/sound_buffer.h"

#include <optional>
#include <string>
#include <vector>

struct lua_State;

class CSoundRecipe
{
  public:
    // The longest sound a recipe may make.
    static constexpr double kMaxSeconds = 600.0;

    // Registers the recipe functions in the state's global table.
    static void Register(lua_State* L);
    // Runs a recipe file: the sound it returns, or nothing with "file:line: error: message".
    // `filesRead`, when given, receives the recipe and every file it included (the build's
    // dependencies), also on failure.
    static std::optional<CSoundBuffer> Run(const std::string& path, std::string& error,
                                           std::vector<std::string>* filesRead = nullptr);
};
