-- The level slides in: a rising whoosh of air under a soft shimmer.
local sfx = include "lib/sfx.lua"
local s = sound(1.3)
s:play{wave = "noise", seed = 61, length = 1.1, attack = 0.6, decay = 0.3, sustain = 0.3, release = 0.2,
       gain = 0.35, highpass = 400, lowpass = 3000}
sfx.sweep(s, "triangle", 220, 880, 0.1, 1.0, 0.2, 3000)
return sfx.finish(s, 0.2)
