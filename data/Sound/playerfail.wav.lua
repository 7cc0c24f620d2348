-- The level is lost: four slow falling notes on a muted horn.
local sfx = include "lib/sfx.lua"
local s = sound(2.0)
local steps = {"G4", "F#4", "F4", "E4"}
for i, name in ipairs(steps) do
  local long = i == #steps
  s:play{wave = "saw", freq = note(name), length = long and 0.8 or 0.3, at = (i - 1) * 0.32, attack = 0.03,
         decay = 0.1, sustain = 0.7, release = 0.15, gain = 0.3, lowpass = 1400,
         vibrato = long and 5 or 0, vibrato_depth = long and 0.3 or 0}
end
return sfx.finish(s, 0.2)
