-- The play field's third music: a lively 16-bar loop at 136 beats a minute (28 s) over the
-- chords F, Dm, Bb and C. Bars 1 to 8 carry the melody, bars 9 to 16 an arpeggio; drums, bass and
-- pads run throughout. The loop's end joins its start: tails past the end sound at its start.
local level_loop = include "lib/level_loop.lua"
return level_loop{
  bpm = 136,
  chords = {{"F3", "A3", "C4"}, {"D3", "F3", "A3"}, {"A#3", "D4", "F4"}, {"C4", "E4", "G4"}},
  roots = {"F1", "D2", "A#1", "C2"},
  fifths = {"C2", "A1", "F2", "G2"},
  melody = "C6 - A5 - F5 - A5 - C6 - - - F6 - - - " ..
           "D6 - - - A5 - F5 - D5 - F5 - A5 - . . " ..
           "A#5 - - - F5 - D5 - F5 - A#5 - D6 - . . " ..
           "C6 - - - G5 - E5 - C5 - E5 - G5 - . . " ..
           "F5 - A5 - C6 - F6 - E6 - D6 - C6 - - - " ..
           "D6 - C6 - A5 - F5 - A5 - D6 - - - . . " ..
           "D6 - F6 - D6 - A#5 - F5 - A#5 - D6 - . . " ..
           "E6 - - - C6 - - - G5 - - - . . . . ",
}
