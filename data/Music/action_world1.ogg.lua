-- The play field's music: a bright 16-bar loop at 128 beats a minute (30 s) over the chords
-- C, Am, F and G. Bars 1 to 8 carry the melody, bars 9 to 16 an arpeggio; drums, bass and pads
-- run throughout. The loop's end joins its start: tails past the end sound at its start.
local level_loop = include "lib/level_loop.lua"
return level_loop{
  bpm = 128,
  chords = {{"C4", "E4", "G4"}, {"A3", "C4", "E4"}, {"F3", "A3", "C4"}, {"G3", "B3", "D4"}},
  roots = {"C2", "A1", "F1", "G1"},
  fifths = {"G2", "E2", "C2", "D2"},
  melody = "E5 - G5 - C6 - G5 - E5 - D5 - C5 - - - " ..
           "A4 - C5 - E5 - A5 - G5 - E5 - C5 - . . " ..
           "F5 - A5 - C6 - A5 - G5 - F5 - E5 - D5 - " ..
           "D5 - - - G5 - - - B5 - A5 - G5 - . . " ..
           "C6 - . C6 B5 - G5 - E5 - G5 - C6 - - - " ..
           "C6 - B5 - A5 - E5 - A5 - - - . . . . " ..
           "A5 - G5 - F5 - C5 - F5 - G5 - A5 - C6 - " ..
           "B5 - - - D6 - - - G5 - - - . . . . ",
}
