-- A dialog panel slides in: a soft rising swish.
local sfx = include "lib/sfx.lua"
local s = sound(0.5)
s:play{wave = "noise", seed = 101, length = 0.4, attack = 0.25, decay = 0.1, sustain = 0.2, release = 0.05,
       gain = 0.3, highpass = 800, lowpass = 4000}
sfx.sweep(s, "sine", 400, 900, 0.05, 0.35, 0.15)
return sfx.finish(s)
