-- A gold tile cracks to silver: a richer, lower metallic clink.
local sfx = include "lib/sfx.lua"
local s = sound(0.7)
sfx.clink(s, 880, 0, 0.5, 0.6)
sfx.clink(s, 1175, 0.03, 0.25, 0.4)
sfx.burst(s, 6, 0, 0.1, 0.2, 2000, 8000)
return sfx.finish(s)
