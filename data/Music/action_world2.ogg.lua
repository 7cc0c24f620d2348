-- The play field's second music: a driving 16-bar loop at 120 beats a minute (32 s) over the
-- chords Am, F, C and G. Bars 1 to 8 carry the melody, bars 9 to 16 an arpeggio; drums, bass and
-- pads run throughout. The loop's end joins its start: tails past the end sound at its start.
local level_loop = include "lib/level_loop.lua"
return level_loop{
  bpm = 120,
  chords = {{"A3", "C4", "E4"}, {"F3", "A3", "C4"}, {"C4", "E4", "G4"}, {"G3", "B3", "D4"}},
  roots = {"A1", "F1", "C2", "G1"},
  fifths = {"E2", "C2", "G2", "D2"},
  melody = "A5 - - - C6 - B5 - A5 - E5 - - - . . " ..
           "F5 - A5 - C6 - A5 - G5 - F5 - E5 - - - " ..
           "E5 - G5 - C6 - E6 - D6 - C6 - G5 - . . " ..
           "D5 - G5 - B5 - D6 - C6 - B5 - G5 - - - " ..
           "A5 - C6 - E6 - - - D6 - C6 - B5 - A5 - " ..
           "F5 - - - A5 - C6 - F6 - E6 - C6 - . . " ..
           "G5 - E5 - C5 - E5 - G5 - C6 - E6 - . . " ..
           "D6 - - - B5 - - - G5 - - - . . . . ",
}
