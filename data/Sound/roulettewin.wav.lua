-- The roulette pays out: a happy jingle up to a bell.
local sfx = include "lib/sfx.lua"
local s = sound(1.3)
local steps = {"G5", "C6", "E6", "G6"}
for i, name in ipairs(steps) do
  s:play{wave = "square", duty = 0.25, freq = note(name), length = 0.12, at = (i - 1) * 0.08, attack = 0.003,
         decay = 0.05, sustain = 0.5, release = 0.04, gain = 0.2, lowpass = 5000}
end
sfx.chime(s, {note("C7"), note("G7")}, 0.34, 0.05, 0.7, 0.35)
return sfx.finish(s, 0.15)
