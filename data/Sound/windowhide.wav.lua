-- A dialog panel slides away: a soft falling swish.
local sfx = include "lib/sfx.lua"
local s = sound(0.5)
s:play{wave = "noise", seed = 102, length = 0.4, attack = 0.05, decay = 0.25, sustain = 0.1, release = 0.1,
       gain = 0.3, highpass = 600, lowpass = 3500}
sfx.sweep(s, "sine", 900, 400, 0.0, 0.35, 0.15)
return sfx.finish(s)
