-- The wizard's wave: a swelling whoosh with a glittering sweep up through it.
local sfx = include "lib/sfx.lua"
local s = sound(1.3)
s:play{wave = "noise", seed = 71, length = 1.1, attack = 0.3, decay = 0.5, sustain = 0.2, release = 0.3,
       gain = 0.35, highpass = 600, lowpass = 5000}
for i = 0, 7 do
  s:play{wave = "sine", freq = note("C6") * 2 ^ (i / 6), length = 0.25, at = 0.1 + i * 0.08, attack = 0.005,
         decay = 0.1, sustain = 0, release = 0.1, gain = 0.18}
end
return sfx.finish(s, 0.2)
