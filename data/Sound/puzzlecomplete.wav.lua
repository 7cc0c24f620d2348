-- A picture puzzle is complete: a sparkling run up to a full chord.
local sfx = include "lib/sfx.lua"
local s = sound(1.8)
for i = 0, 7 do
  s:play{wave = "triangle", freq = note("C6") * 2 ^ (i / 8), length = 0.2, at = i * 0.05, attack = 0.003,
         decay = 0.08, sustain = 0.2, release = 0.06, gain = 0.2}
end
for _, name in ipairs({"F5", "A5", "C6", "F6"}) do
  s:play{wave = "sine", freq = note(name), length = 1.1, at = 0.42, attack = 0.01, decay = 0.4, sustain = 0.5,
         release = 0.4, gain = 0.25, vibrato = 5, vibrato_depth = 0.06}
end
s:echo(0.13, 0.3, 0.3)
return sfx.finish(s, 0.2)
