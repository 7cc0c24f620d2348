-- The world map's victory: a festive four-second fanfare, a rising call answered by full chords
-- over a drum roll, ending on a ringing major chord.
local sfx = include "lib/sfx.lua"
local s = sound(4.5, 2)
local call = {{"G4", 0}, {"C5", 0.18}, {"E5", 0.36}, {"G5", 0.54}, {"E5", 0.9}, {"G5", 1.08}, {"C6", 1.26}}
for _, n in ipairs(call) do
  s:play{wave = "square", duty = 0.35, freq = note(n[1]), length = 0.2, at = n[2], attack = 0.006, decay = 0.08,
         sustain = 0.6, release = 0.06, gain = 0.16, lowpass = 3800, pan = -0.2}
end
local chords = {{{"F4", "A4", "C5"}, 1.6}, {{"G4", "B4", "D5"}, 2.0}, {{"C5", "E5", "G5", "C6"}, 2.4}}
for i, ch in ipairs(chords) do
  local long = i == #chords
  for k, name in ipairs(ch[1]) do
    s:play{wave = "saw", freq = note(name), length = long and 1.8 or 0.35, at = ch[2], attack = 0.02, decay = 0.2,
           sustain = 0.6, release = long and 0.6 or 0.1, gain = 0.09, lowpass = 2600, pan = (k - 2.5) * 0.3,
           vibrato = long and 5 or 0, vibrato_depth = long and 0.08 or 0}
  end
end
for t = 1.4, 2.35, 0.05 do
  sfx.burst(s, 140 + math.floor(t * 100), t, 0.05, 0.12 + (t - 1.4) * 0.2, 800, 6000)
end
sfx.thump(s, 110, 45, 2.4, 0.5, 0.7)
sfx.chime(s, {note("C7"), note("G7")}, 2.45, 0.1, 1.2, 0.1)
s:echo(0.16, 0.3, 0.3)
return sfx.finish(s, 0.4)
