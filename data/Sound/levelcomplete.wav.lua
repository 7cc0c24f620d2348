-- The level is complete: a short bright fanfare climbing to a held major chord.
local sfx = include "lib/sfx.lua"
local s = sound(2.0)
local steps = {"C5", "E5", "G5", "C6"}
for i, name in ipairs(steps) do
  s:play{wave = "square", duty = 0.35, freq = note(name), length = 0.16, at = (i - 1) * 0.12,
         attack = 0.005, decay = 0.06, sustain = 0.6, release = 0.05, gain = 0.2, lowpass = 4000}
end
for _, name in ipairs({"C5", "E5", "G5", "C6"}) do
  s:play{wave = "triangle", freq = note(name), length = 1.1, at = 0.5, attack = 0.01, decay = 0.4,
         sustain = 0.5, release = 0.4, gain = 0.22, vibrato = 5, vibrato_depth = 0.08}
end
sfx.chime(s, {note("C7"), note("G7")}, 0.5, 0.08, 0.6, 0.12)
s:echo(0.15, 0.3, 0.3)
return sfx.finish(s, 0.2)
