-- The full combo meter bursting into the rain: a warm whoosh rising out of a low thump, with
-- crackling sparks scattered through its tail.
local sfx = include "lib/sfx.lua"
local s = sound(1.2)
sfx.thump(s, 140, 55, 0, 0.35, 0.6)
s:play{wave = "noise", seed = 88, length = 0.8, attack = 0.12, decay = 0.4, sustain = 0.2, release = 0.25,
       gain = 0.3, highpass = 400, lowpass = 3500}
for i = 0, 11 do
  sfx.burst(s, 90 + i, 0.15 + i * 0.06 + (i % 4) * 0.011, 0.025, 0.16, 2500, 10000)
end
return sfx.finish(s, 0.15)
