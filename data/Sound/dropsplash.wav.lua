-- A rain drop lands: a small wet splash and a plink.
local sfx = include "lib/sfx.lua"
local s = sound(0.35)
sfx.burst(s, 91, 0, 0.12, 0.35, 1500, 7000)
s:play{wave = "sine", freq = 1900, to = 2600, slide = 0.05, length = 0.1, attack = 0.002, decay = 0.05,
       sustain = 0, release = 0.04, gain = 0.3}
return sfx.finish(s)
